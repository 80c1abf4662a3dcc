// Drawing the characteristics of the households, each from its own random
// stream, with the relationships between them that the survey shows.
#include "random.h"
#include "stages.h"
#include "tables.h"

#include <algorithm>
#include <cstdlib>

namespace gensurvey {

namespace {

// Equipment codes and their shares within each main heating fuel (order of kHeatCodes).
const int kDrawnEquip[11] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0};
const double kEquipByHeat[9][11] = {
    {6.0, 39.5, 0, 0, 2.2, 3.3, 0, 0.2, 0, 0, 0}, // gas
    {0, 7.4, 10.0, 8.0, 0, 0.1, 0, 0, 0.5, 0, 0}, // electricity
    {6.8, 5.0, 0, 0, 0.2, 0, 0, 0, 0, 0, 0},      // fuel oil
    {0.1, 3.3, 0, 0, 0.5, 1.0, 0, 0.1, 0, 0, 0},  // LPG
    {0, 0, 0, 0, 0.1, 0.6, 0, 0, 0, 0.8, 0},      // kerosene
    {0, 0.4, 0, 0, 0, 0, 2.9, 0.2, 0, 0, 0},      // wood
    {0.05, 0, 0, 0, 0, 0, 0.25, 0, 0, 0, 0},      // coal
    {0, 0.1, 0, 0, 0, 0.1, 0, 0, 0, 0, 0},        // other
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0},          // none
};

// Water-heating fuel (order of kWaterCodes) within each main heating fuel.
const double kWaterByHeat[9][10] = {
    {90.5, 9.0, 0.2, 0, 0, 0, 0, 0, 0.1, 0.2},     {8.5, 90.0, 0.1, 1.0, 0, 0, 0, 0, 0, 0.4},
    {26.0, 33.0, 40.0, 0.5, 0, 0.1, 0, 0, 0, 0.4}, {1.0, 36.0, 0, 62.0, 0, 0.2, 0, 0, 0, 0.8},
    {8.0, 55.0, 0, 15.0, 0, 18.0, 0, 0, 0, 4.0},   {8.0, 62.0, 4.0, 18.0, 0, 0, 0, 5.0, 0, 3.0},
    {0, 45.0, 15.0, 10.0, 0, 0, 25.0, 0, 0, 5.0},  {30.0, 60.0, 0, 0, 0, 0, 0, 0, 10.0, 0},
    {25.0, 55.0, 0, 0, 0, 0, 0, 0, 0, 20.0},
};

void drawOne(Household &h, Rng &r)
{
    h.region = 1 + r.pick(kRegionHouseholds, 4);
    const int ri = h.region - 1;
    h.zone = 1 + r.pick(kZoneByRegion[ri], 5);
    const int zi = h.zone - 1;
    h.hdd = r.uniform(kHddBand[zi][0], kHddBand[zi][1]);
    h.cdd = r.uniform(kCddBand[zi][0], kCddBand[zi][1]);

    h.type = 1 + r.pick(kTypeByRegion[ri], 5);
    const int ti = h.type - 1;
    h.tenure = r.chance(kOwnerByType[ti] / 100.0) ? 1 : 2;

    // Year built: the Northeast and Midwest older, the South and West newer;
    // few mobile homes from before 1950.
    double year[14];
    const double oldMul[4] = {1.9, 1.3, 0.55, 0.5};
    const double newMul[4] = {0.7, 0.85, 1.25, 1.2};
    for (int i = 0; i < 14; ++i) {
        year[i] = kYearShare[i];
        if (i < 2)
            year[i] *= oldMul[ri];
        if (i >= 4)
            year[i] *= newMul[ri];
        if (h.type == 1)
            year[i] *= (i == 0 ? 0.03 : i == 1 ? 0.1 : i == 2 ? 0.4 : i >= 4 ? 1.6 : 1.0);
    }
    h.yearmade = 1 + r.pick(year, 14);

    h.size = 1 + r.pick(kSizeByType[ti], 10);

    // Floor area: right-skewed within each type, larger for larger households and owners.
    const double sigma = kSqftSigma[ti];
    double z = 0.3 * (static_cast<double>(h.size) - 2.6) / 1.4 + 0.954 * r.normal();
    z += (h.tenure == 1 ? 0.12 : -0.2);
    h.sqftZ = z;
    h.sqftRaw = clampTo(kSqftMean[ti] * detExp(sigma * z - 0.5 * sigma * sigma), 160.0, 16000.0);

    // Walls: brick in the South, stucco in the West, siding in the North;
    // apartment buildings brick and concrete, mobile homes sided.
    double wall[7];
    for (int i = 0; i < 7; ++i)
        wall[i] = kWallByRegion[ri][i];
    if (h.type == 5) {
        wall[0] *= 1.5;
        wall[6] *= 2.0;
        wall[1] *= 0.5;
    } else if (h.type == 1) {
        wall[2] *= 1.6;
        wall[0] *= 0.1;
        wall[3] *= 0.3;
        wall[5] *= 0.1;
        wall[6] *= 0.2;
    }
    h.walltype = 1 + r.pick(wall, 7);

    // Windows: better glass in cold zones and newer homes.
    double win[5];
    for (int i = 0; i < 5; ++i)
        win[i] = kWindowShare[i];
    if (h.zone <= 2) {
        win[0] *= 0.8;
        win[1] *= 1.25;
        win[3] *= 1.6;
        win[4] *= 1.6;
    } else if (h.zone >= 4) {
        win[0] *= 1.2;
        win[1] *= 0.8;
        win[3] *= 0.5;
        win[4] *= 0.5;
    }
    if (h.yearmade >= 6) {
        win[0] *= 0.5;
        win[1] *= 1.4;
        win[2] *= 3.0;
        win[4] *= 3.0;
    } else if (h.yearmade <= 2) {
        win[0] *= 1.15;
    }
    h.windowgl = 1 + r.pick(win, 5);

    // Main heating fuel by region, with the type of house and the climate.
    double heat[9];
    for (int i = 0; i < 9; ++i)
        heat[i] = kHeatByRegion[ri][i];
    heat[7] = 0.0; // "other" is given to fixed households only
    if (h.type == 1) {
        heat[0] *= 0.6;
        heat[1] *= 1.3;
        heat[2] *= 0.8;
        heat[3] *= 3.0;
    } else if (h.type == 5) {
        heat[1] *= 1.4;
        heat[2] *= 1.1;
        heat[3] *= 0.1;
        heat[4] *= 0.3;
        heat[5] *= 0.05;
        heat[6] *= 0.2;
    } else if (h.type == 4) {
        heat[3] *= 0.3;
        heat[5] *= 0.3;
    }
    if (h.zone == 5) {
        heat[1] *= 1.5;
        heat[2] *= 0.3;
    } else if (h.zone == 1) {
        heat[1] *= 0.7;
        heat[5] *= 1.3;
    }
    const int hi = r.pick(heat, 9);
    h.fuelheat = kHeatCodes[hi];

    // Main heating equipment consistent with the fuel.
    double eq[11];
    for (int i = 0; i < 11; ++i)
        eq[i] = kEquipByHeat[hi][i];
    if (h.type >= 4) {
        eq[0] *= 1.4;
        eq[2] *= 0.3;
        eq[3] *= 2.0;
        eq[1] *= 0.85;
    } else if (h.type == 1) {
        eq[0] = 0.0;
        eq[1] *= 1.3;
        eq[2] *= 0.7;
    }
    if (h.region == 1) {
        eq[0] *= 1.25;
    } else if (h.region == 3) {
        eq[2] *= 1.6;
        eq[3] *= 0.6;
    }
    double eqTotal = 0.0;
    for (double v : eq)
        eqTotal += v;
    h.equipm = eqTotal > 0.0 ? kDrawnEquip[r.pick(eq, 11)] : kDrawnEquip[r.pick(kEquipByHeat[hi], 11)];

    // Central air: far more common in the South and in hot zones and newer homes.
    const double zoneMul[5] = {0.6, 0.85, 1.0, 0.9, 1.25};
    const double typeMul[5] = {0.8, 1.0, 1.0, 0.9, 0.95};
    double pCac = kCentralAirByRegion[ri] / 100.0 * zoneMul[zi] * typeMul[ti];
    if (h.yearmade <= 2)
        pCac *= 0.6;
    else if (h.yearmade >= 5)
        pCac *= 1.3;
    pCac = clampTo(pCac, 0.0, 0.95);
    if (r.chance(pCac))
        h.fuelcool = (h.fuelheat == 1 && r.chance(0.015)) ? 1 : 5;
    else
        h.fuelcool = 0;
    const double roomByRegion[4] = {0.45, 0.38, 0.55, 0.22};
    const double roomByZone[5] = {0.6, 0.9, 1.0, 1.0, 1.3};
    h.roomAC = h.fuelcool == 0 && r.chance(clampTo(roomByRegion[ri] * roomByZone[zi], 0.0, 0.9));

    // Water heating follows the heating fuel.
    double water[10];
    for (int i = 0; i < 10; ++i)
        water[i] = kWaterByHeat[hi][i];
    water[4] = 0.0; // solar is given to fixed households only
    h.fuelh20 = kWaterCodes[r.pick(water, 10)];

    // Cooking: gas where the home has gas, LPG where it has LPG.
    const bool gasHome = h.fuelheat == 1 || h.fuelh20 == 1;
    const bool lpgHome = h.fuelheat == 2 || h.fuelh20 == 2;
    double food[7];
    if (gasHome) {
        const double t[7] = {60.0, 39.0, 0.3, 0, 0, 0.2, 0.5};
        std::copy(t, t + 7, food);
    } else if (lpgHome) {
        const double t[7] = {0, 43.0, 55.0, 0.2, 0, 0.8, 1.0};
        std::copy(t, t + 7, food);
    } else {
        const double t[7] = {4.0, 92.5, 2.0, 0.1, 0.1, 0.3, 1.0};
        std::copy(t, t + 7, food);
    }
    if (h.fuelheat == 3)
        food[3] *= 5.0;
    if (h.fuelheat == 6)
        food[4] *= 20.0;
    if (h.fuelheat == 7)
        food[5] *= 10.0;
    h.fuelfood = kFoodCodes[r.pick(food, 7)];
}

} // namespace

int64_t scaledCount(int64_t count, int64_t households)
{
    return (count * households + kReferenceHouseholds / 2) / kReferenceHouseholds;
}

void drawHouseholds(Survey &survey, int64_t count)
{
    survey.households.resize(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        Household &h = survey.households[static_cast<size_t>(i)];
        h.hhid = i + 1;
        Rng r(survey.seed, static_cast<uint64_t>(h.hhid), 1);
        drawOne(h, r);
    }
}

namespace {

// The first k households that satisfy the test, in an order fixed by a hash of the key.
template<typename Test>
std::vector<size_t> chooseHouseholds(const Survey &survey, int64_t k, uint64_t purpose, Test test)
{
    std::vector<std::pair<uint64_t, size_t>> candidates;
    for (size_t i = 0; i < survey.households.size(); ++i)
        if (test(survey.households[i]))
            candidates.emplace_back(mixKey(survey.seed, static_cast<uint64_t>(survey.households[i].hhid), purpose), i);
    std::sort(candidates.begin(), candidates.end());
    std::vector<size_t> chosen;
    for (size_t j = 0; j < candidates.size() && static_cast<int64_t>(chosen.size()) < k; ++j)
        chosen.push_back(candidates[j].second);
    return chosen;
}

} // namespace

void forceRareCodes(Survey &survey)
{
    const int64_t n = static_cast<int64_t>(survey.households.size());
    auto &hs = survey.households;

    for (size_t i : chooseHouseholds(survey, scaledCount(kSolarWater, n), 101, [](const Household &h) {
             return h.type == 2 && h.tenure == 1 && h.zone >= 4 && (h.fuelh20 == 5 || h.fuelh20 == 1);
         }))
        hs[i].fuelh20 = 8;

    for (size_t i : chooseHouseholds(survey, scaledCount(kCookingStove, n), 102, [](const Household &h) {
             return (h.fuelheat == 7 || h.fuelheat == 2 || h.fuelheat == 4) && h.type <= 2;
         }))
        hs[i].equipm = 12;

    for (size_t i : chooseHouseholds(survey, scaledCount(kOtherHeat, n), 103, [](const Household &h) {
             return (h.fuelheat == 1 || h.fuelheat == 5) && (h.equipm == 3 || h.equipm == 7) && h.fuelcool != 1;
         }))
        hs[i].fuelheat = 21;

    // Detached houses nearest to 8,000 sq ft are held at exactly 8,000.
    std::vector<std::pair<double, size_t>> near;
    for (size_t i = 0; i < hs.size(); ++i)
        if (hs[i].type == 2)
            near.emplace_back(std::abs(hs[i].sqftRaw - 8000.0), i);
    std::sort(near.begin(), near.end());
    const int64_t k = scaledCount(kExactly8000, n);
    for (size_t j = 0; j < near.size() && static_cast<int64_t>(j) < k; ++j) {
        Household &h = hs[near[j].second];
        h.fixedSqft = true;
        h.sqftRaw = 8000.0;
    }
}

} // namespace gensurvey
