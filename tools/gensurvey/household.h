// One surveyed household as the generator builds it, and the whole survey.
#pragma once

#include <cstdint>
#include <vector>

namespace gensurvey {

// Fuels of the consumption and expenditure fields.
enum Fuel { EL, NG, FO, KR, LP, NFUEL };

// The (end use, fuel) cells of consumption. Electric appliances are split into
// dishwashers and the rest; the stored BTUELapl is their sum.
enum Cell {
    EL_SPH,
    NG_SPH,
    LP_SPH,
    FO_SPH,
    KR_SPH,
    EL_COL,
    NG_COL,
    EL_WHT,
    NG_WHT,
    FO_WHT,
    KR_WHT,
    EL_APL,
    NG_APL,
    LP_APL,
    FO_APL,
    KR_APL,
    EL_RFG,
    EL_DWH,
    NCELL
};

// Conservation flags, in the order of their weighted shares.
enum Flag { BASEINS, DUCTS, HINATTIC, PIPEINS, WALLINS, WATERINS, UGRUNDHP, UWATERHP, ULOWE, MAINTHT, NFLAG };

struct Household {
    int64_t hhid = 0;

    // Characteristics, in the survey's codes.
    int region = 0;   // regionc 1..4
    int zone = 0;     // 1..5
    int type = 0;     // TypeHUQ 1..5
    int tenure = 0;   // kownrent 1 owner, 2 renter
    int yearmade = 0; // 1..14
    int size = 0;     // household members 1..10
    int walltype = 0;
    int windowgl = 0;
    int fuelheat = 0;
    int equipm = 0;
    int fuelcool = 0;
    int fuelh20 = 0;
    int fuelfood = 0;
    int moneypy = 0;
    int liheap = 0;
    int gotliheap = 0;
    int flag[NFLAG] = {};

    // Appliances and habits that shape consumption.
    bool roomAC = false;
    bool dishwasher = false;
    int dryer = 0;      // 0 none, 1 electric, 2 gas, 3 LPG
    int secondary = -1; // secondary heating fuel, -1 none
    int fridges = 1;

    double hdd = 0.0;   // heating degree-days of the home's place
    double cdd = 0.0;   // cooling degree-days
    double sqftZ = 0.0; // latent size score, also used for income
    double sqftRaw = 0.0;
    int64_t sqft = 0;
    bool fixedSqft = false; // held at exactly 8,000 sq ft

    double weight = 0.0; // NWEIGHT; whole numbers once the weights are final

    double raw[NCELL] = {};   // unweighted consumption, thousand Btu, before calibration
    double price[NFUEL] = {}; // dollars per million Btu

    // Variance stratum 0..47 and half 0/1 for the replicate factors.
    int stratum = 0;
    int half = 0;
};

struct Survey {
    uint64_t seed = 0;
    std::vector<Household> households;
    double totalWeight = 0.0;         // sum of NWEIGHT
    double totalFloorspace = 0.0;     // sum of homearea
    double scale = 1.0;               // totalWeight / 96,601,000
    double cellFactor[NCELL][4] = {}; // calibration factor per cell and region (index region-1)
    // Calibration of the replicate factors per replicate (index r-1) and region
    // (index region-1): each replicate's weighted household count of a region
    // equals the full sample's.
    double replicateCalibration[96][4] = {};
};

} // namespace gensurvey
