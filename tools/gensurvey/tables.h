// The figures the survey reproduces, and the conditional shares from which the
// households are drawn. Percentages unless said otherwise.
#pragma once

namespace gensurvey {

inline constexpr int kReferenceHouseholds = 7111;
inline constexpr double kReferenceWeight = 96601000.0;         // households represented
inline constexpr double kReferenceFloorspace = 180513000000.0; // sq ft
inline constexpr double kMinWeight = 3800.0;
inline constexpr double kMaxWeight = 80000.0;

// Households by region, million: Northeast, Midwest, South, West.
inline constexpr double kRegionHouseholds[4] = {19.5, 23.3, 33.4, 20.4};

// Climate zone 1..5 within each region.
inline constexpr double kZoneByRegion[4][5] = {
    {15.0, 55.0, 30.0, 0.0, 0.0},
    {18.0, 55.0, 27.0, 0.0, 0.0},
    {0.0, 0.0, 18.0, 40.0, 42.0},
    {7.72, 12.46, 15.19, 29.22, 35.41},
};
// Degree-day bands of the zones (30-year normals).
inline constexpr double kHddBand[5][2] = {{7000, 9500}, {5500, 6999}, {4000, 5499}, {2000, 3999}, {300, 3000}};
inline constexpr double kCddBand[5][2] = {{100, 900}, {300, 1400}, {600, 1999}, {300, 1999}, {2000, 4200}};

// TypeHUQ 1..5 within each region; national 6, 62, 7.5, 9.5, 15.
inline constexpr double kTypeByRegion[4][5] = {
    {2.5, 52.0, 9.0, 17.0, 19.5},
    {5.0, 68.0, 4.5, 10.0, 12.5},
    {9.0, 64.0, 8.0, 5.5, 13.5},
    {6.5, 60.0, 8.0, 8.0, 17.5},
};
inline constexpr double kTypeShare[5] = {6.0, 62.0, 7.5, 9.5, 15.0};

// Share of owners by type; national 64.
inline constexpr double kOwnerByType[5] = {80.0, 84.0, 52.0, 20.0, 12.0};
inline constexpr double kOwnerShare = 64.0;

// yearmade 1..14.
inline constexpr double kYearShare[14] = {19, 9, 14, 16, 20, 9, 4.5, 1.8, 1.6, 1.5, 1.4, 1.2, 1.0, 0.5};

// Household size 1..10 by type.
inline constexpr double kSizeByType[5][10] = {
    {24, 33, 17, 14, 7, 3, 1.2, 0.5, 0.2, 0.1},      {16.5, 34, 18.5, 17.5, 8.8, 2.7, 1.1, 0.5, 0.25, 0.15},
    {28, 31, 17, 13, 6, 3, 1.2, 0.5, 0.2, 0.1},      {38, 30, 14, 10, 4.5, 2, 0.8, 0.4, 0.2, 0.1},
    {48, 30, 11, 7, 2.5, 0.9, 0.3, 0.15, 0.1, 0.05},
};

// Floor area by type: mean sq ft and spread of its logarithm.
inline constexpr double kSqftMean[5] = {1000, 2300, 1800, 1150, 850};
inline constexpr double kSqftSigma[5] = {0.30, 0.50, 0.40, 0.40, 0.40};

// walltype 1..7 by region; national 23, 21, 34, 10, 4, 3, 5.
inline constexpr double kWallByRegion[4][7] = {
    {12, 30, 45, 2, 5, 3, 3},
    {18, 20, 50, 2, 4, 3, 3},
    {35, 18, 28, 6, 4, 3, 6},
    {12, 22, 22, 33, 3, 3, 5},
};
inline constexpr double kWallShare[7] = {23, 21, 34, 10, 4, 3, 5};

// windowgl 1..5.
inline constexpr double kWindowShare[5] = {55, 40, 2, 2.5, 0.5};

// Main heating fuel codes and their shares by region. "Other" (21) is given
// to a fixed number of households and never drawn.
inline constexpr int kHeatCodes[9] = {1, 5, 3, 2, 4, 7, 6, 21, 0};
inline constexpr double kHeatByRegion[4][9] = {
    {48.0, 10.0, 36.0, 2.0, 1.5, 1.7, 0.5, 0.2, 0.1},
    {73.0, 12.0, 6.0, 5.5, 0.6, 2.2, 0.3, 0.2, 0.2},
    {37.0, 45.0, 6.8, 5.3, 2.4, 2.5, 0.3, 0.2, 0.5},
    {51.662, 26.176, 4.425, 6.805, 1.054, 8.343, 0.109, 0.2, 1.225},
};

// Main heating equipment codes and shares; the cooking stove (12) is given to a
// fixed number of households, and "none" is exactly the households without heating fuel.
inline constexpr int kEquipCodes[12] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0};
inline constexpr double kEquipShare[12] = {14, 55, 10, 8, 3, 5, 3, 0.5, 0.5, 0.8, 0.2, 0.5};

// Central air-conditioning fuel codes 0, 1, 5 and their shares.
inline constexpr int kCoolCodes[3] = {0, 1, 5};
inline constexpr double kCoolShare[3] = {57.7, 0.3, 42.0};
inline constexpr double kCentralAirByRegion[4] = {14.0, 41.0, 67.0, 33.0};

// Water-heating fuel codes and shares; solar (8) is given to a fixed number.
inline constexpr int kWaterCodes[10] = {1, 5, 3, 2, 8, 4, 6, 7, 21, 0};
inline constexpr double kWaterShare[10] = {53, 37, 5, 4, 0.1, 0.3, 0.05, 0.1, 0.05, 0.4};

// Cooking fuel codes and shares.
inline constexpr int kFoodCodes[7] = {1, 5, 2, 3, 6, 7, 0};
inline constexpr double kFoodShare[7] = {36, 59, 4, 0.1, 0.1, 0.3, 0.5};

// Income range codes 1..25 (the 25 ranges of the income lists); median about $31,000.
inline constexpr double kIncomeShare[25] = {1.56, 0.57, 0.86, 1.14, 2.15, 2.55, 1.86, 1.96, 3.05,
                                            3.12, 2.09, 5.19, 5.02, 4.77, 4.48, 4.18, 3.87, 3.58,
                                            3.31, 5.86, 4.98, 4.23, 13.6, 6.67, 9.35};

inline constexpr double kLiheapShare = 30.0;
inline constexpr double kGotLiheapShare = 5.0;
// baseins, ducts, hinattic, pipeins, wallins, waterins, ugrundhp, uwaterhp, ulowe, maintht
inline constexpr double kFlagShare[10] = {35, 20, 85, 25, 70, 25, 0.3, 0.5, 3, 45};

// Consumption by cell, trillion Btu (order of enum Cell).
inline constexpr double kCellTarget[18] = {407, 3645, 200,  885, 45,  455, 5,  380, 1105,
                                           170, 10,   1517, 200, 184, 15,  20, 500, 25};
// Electricity per household by region, million Btu, and national total, trillion Btu.
inline constexpr double kElecPerHousehold[4] = {24.1, 31.8, 45.1, 27.7};
inline constexpr double kElecTotal = 3284.0;

// Expenditure, million dollars, by fuel (order of enum Fuel: EL, NG, FO, KR, LP).
inline constexpr double kFuelDollars[5] = {81100, 27900, 6900, 600, 4200};
// Electricity expenditure per household by region, dollars.
inline constexpr double kElecDollarsPerHousehold[4] = {809, 753, 1019, 672};
// Starting prices, dollars per million Btu, by fuel and region; scaled to the totals.
inline constexpr double kBasePrice[5][4] = {
    {33.6, 23.7, 22.6, 24.3}, {7.0, 5.1, 6.2, 5.6}, {6.6, 6.2, 6.3, 6.5}, {8.3, 7.8, 8.0, 8.1}, {11.5, 9.8, 11.2, 11.0},
};

// Households given rare codes in the 7,111-household survey (scaled for others).
inline constexpr int kSolarWater = 1;   // fuelh20 = 8
inline constexpr int kCookingStove = 9; // equipm = 12
inline constexpr int kOtherHeat = 10;   // fuelheat = 21
inline constexpr int kExactly8000 = 3;  // sqft = 8000

} // namespace gensurvey
