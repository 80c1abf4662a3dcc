// Consumption and expenditure. Each household's raw consumption by end use and
// fuel comes from simple models of its climate, home and household; every
// (end use, fuel) cell is then scaled so that the weighted totals match the
// published table (electricity by end use and region at once), and prices are
// scaled to the published expenditures.
#include "random.h"
#include "stages.h"
#include "tables.h"

namespace gensurvey {

namespace {

// Models each household's energy use, then fits the sample to the published totals. computeEnergy
// fills raw for every household, sums it by cell and region with the weights, derives cellFactor
// from those sums, and last sets prices so that spending on each fuel meets its target.
// householdFigures turns raw, cellFactor, price and weight into rounded figures for one household,
// so computeEnergy must have run first and the weights must not change in between. kCellFuel gives
// the fuel of each cell and must stay in the order of Cell.
const Fuel kCellFuel[NCELL] = {EL, NG, LP, FO, KR, EL, NG, EL, NG, FO, KR, EL, NG, LP, FO, KR, EL, EL};

// Raw consumption of one household, million Btu.
void rawConsumption(Household &h, Rng &r)
{
    double *c = h.raw;
    // Some cells below are added to rather than set, so they must start from zero.
    for (int i = 0; i < NCELL; ++i)
        c[i] = 0.0;
    const int ti = h.type - 1;
    const double size = static_cast<double>(h.size);
    const double income = static_cast<double>(h.moneypy);
    const double owner = h.tenure == 1 ? 1.0 : 0.0;
    const double area = static_cast<double>(h.sqft) / 1800.0;
    // Half of the effect grows in proportion to the area and half with its square root: 1,800 sq
    // ft gives 1, and 7,200 sq ft, four times as much, gives 0.5 * 4 + 0.5 * 2 = 3.
    const double areaFactor = 0.5 * area + 0.5 * std::sqrt(area);
    const bool gasHome = h.fuelheat == 1 || h.fuelh20 == 1 || h.fuelfood == 1 || h.fuelcool == 1;
    const bool lpgHome = h.fuelheat == 2 || h.fuelh20 == 2 || h.fuelfood == 2;

    // Space heating: degree-days and floor area; less with insulation, better
    // windows, newer homes and shared walls.
    const double typeHeat[5] = {1.15, 1.0, 0.85, 0.75, 0.55};
    const double windowHeat[5] = {1.0, 0.92, 0.88, 0.86, 0.84};
    const double ageHeat[14] = {1.15, 1.1, 1.05, 1.0, 0.95, 0.9, 0.85, 0.85, 0.85, 0.85, 0.85, 0.85, 0.85, 0.85};
    const double insulation =
        1.0 - 0.12 * h.flag[HINATTIC] - 0.08 * h.flag[WALLINS] - 0.04 * h.flag[BASEINS] - 0.03 * h.flag[DUCTS];
    // Heat wanted, before losses in the equipment. With 5,000 degree-days, 1,800 sq ft and the
    // other factors at 1 it is 5 * 12 = 60 million Btu; met by gas alone, that becomes 60 / 0.78,
    // about 77.
    double demand = h.hdd / 1000.0 * 12.0 * areaFactor * typeHeat[ti] * insulation * windowHeat[h.windowgl - 1] *
                    ageHeat[h.yearmade - 1] * (h.flag[MAINTHT] ? 0.97 : 1.0) * r.factor(0.25, 0.3, 2.2);
    if (h.fuelheat == 0)
        demand = 0.0;
    double mainPart = 1.0;
    if (h.fuelheat != 0 && r.chance(0.25)) {
        // The main fuel keeps 85 to 97 percent. Where the rest falls to wood it enters no cell, so
        // the counted heating drops by that share.
        mainPart = 0.85 + 0.12 * r.uniform();
        // secondary holds a value of Fuel, not a survey code: KR is 3, while kerosene as fuelheat
        // is 4.
        if (h.fuelheat == 5)
            h.secondary = r.chance(0.3) ? KR : -1; // otherwise wood, not among the main fuels
        else
            h.secondary = r.chance(0.75) ? EL : KR;
        if (h.secondary == EL)
            c[EL_SPH] += (1.0 - mainPart) * demand;
        else if (h.secondary == KR)
            c[KR_SPH] += (1.0 - mainPart) * demand / 0.9;
    }
    const double main = mainPart * demand;
    switch (h.fuelheat) {
    case 1:
        c[NG_SPH] += main / 0.78;
        break;
    case 2:
        c[LP_SPH] += main / 0.78;
        break;
    case 3:
        c[FO_SPH] += main / 0.75;
        break;
    case 4:
        c[KR_SPH] += main / 0.9;
        break;
    case 5:
        // For 60 million Btu of demand, equipment 4 takes 30 of electricity, or 18 with UGRUNDHP.
        c[EL_SPH] += main * (h.equipm == 4 ? (h.flag[UGRUNDHP] ? 0.3 : 0.5) : 1.0);
        break;
    default:
        break; // wood, coal, other: not among the main fuels
    }
    if ((h.equipm == 3 || h.equipm == 6) && h.fuelheat != 5 && h.fuelheat != 0)
        c[EL_SPH] += 0.03 * demand; // furnace fans

    // Space cooling: cooling degree-days, mostly in homes with central air.
    const double typeCool[5] = {1.1, 1.0, 0.9, 0.8, 0.7};
    const double cool = h.cdd / 1000.0 * 10.0 * areaFactor * typeCool[ti] *
                        ((h.windowgl == 3 || h.windowgl == 5) ? 0.92 : 1.0) * r.factor(0.3, 0.2, 2.5);
    // Drawn for every household, though only the last branch uses it, so that later draws do not
    // shift with the cooling equipment.
    const bool fans = r.chance(0.4);
    if (h.fuelcool == 5) {
        c[EL_COL] += cool * (h.equipm == 4 ? 0.85 : 1.0);
    } else if (h.fuelcool == 1) {
        c[NG_COL] += 2.0 * cool;
        c[EL_COL] += 0.15 * cool;
    } else if (h.roomAC) {
        c[EL_COL] += 0.35 * cool;
    } else if (fans) {
        c[EL_COL] += 0.03 * cool;
    }

    // Water heating: household size, colder inlet water in cold zones.
    const double inlet[5] = {1.12, 1.06, 1.0, 0.94, 0.88};
    // Three people in zone 3 need 4.0 + 4.2 * 3 = 16.6 million Btu before savings and noise, which
    // takes about 18.4 of electricity or 27.7 of gas.
    const double water = (4.0 + 4.2 * size) * inlet[h.zone - 1] *
                         (1.0 - 0.03 * h.flag[PIPEINS] - 0.04 * h.flag[WATERINS]) * r.factor(0.2, 0.4, 2.0);
    switch (h.fuelh20) {
    case 5:
        c[EL_WHT] += water / 0.9 * (h.flag[UWATERHP] ? 0.45 : 1.0);
        break;
    case 1:
        c[NG_WHT] += water / 0.6;
        break;
    case 3:
        c[FO_WHT] += water / 0.55;
        break;
    case 2:
        c[LP_APL] += water / 0.6;
        break; // LPG water heating is counted with LPG appliances
    case 4:
        c[KR_WHT] += water / 0.6;
        break;
    case 8:
        c[EL_WHT] += 0.25 * water / 0.9;
        break; // electric back-up of solar
    default:
        break;
    }

    // Appliances: household size and income; cooking and drying by their fuels.
    h.dishwasher = r.chance(clampTo(-0.05 + 0.025 * income + 0.12 * owner - 0.1 * (h.type == 1), 0.03, 0.95));
    const bool dryer =
        r.chance(clampTo(0.25 + 0.45 * (h.type <= 3) + 0.1 * owner + 0.01 * (income - 15.0), 0.05, 0.97));
    const bool gasDryer = r.chance(0.4);
    const bool lpgDryer = r.chance(0.2);
    // Gas is tried before LPG, and a dryer that gets neither is electric.
    h.dryer = !dryer ? 0 : (gasHome && gasDryer) ? 2 : (lpgHome && lpgDryer) ? 3 : 1;
    h.fridges =
        1 + (r.chance(clampTo(0.1 + 0.12 * owner + 0.08 * (h.type == 2) + 0.005 * (income - 15.0), 0.0, 0.6)) ? 1 : 0);

    const double typeApl[5] = {1.0, 1.0, 0.95, 0.85, 0.8};
    // The noise covers only the general load; electric cooking and drying are added after it.
    // Dishwashers have their own cell.
    c[EL_APL] = (5.0 + 1.5 * size + 0.12 * income + 2.0 * std::sqrt(area)) * typeApl[ti] * r.factor(0.25, 0.3, 2.5) +
                (h.fuelfood == 5 ? 1.5 + 0.35 * size : 0.0) + (h.dryer == 1 ? 2.0 + 0.4 * size : 0.0);
    const double dwh = (0.5 + 0.12 * size) * r.factor(0.2, 0.4, 2.0);
    if (h.dishwasher)
        c[EL_DWH] = dwh;
    const double fridge = 3.8 * r.factor(0.2, 0.4, 2.0) * (h.type == 5 ? 0.85 : 1.0);
    c[EL_RFG] = fridge * static_cast<double>(h.fridges);

    const double gasOther = r.chance(0.05) ? 5.0 : 0.0;
    const double aplNoise = r.factor(0.2, 0.4, 2.0);
    c[NG_APL] = ((h.fuelfood == 1 ? 3.5 + 0.6 * size : 0.0) + (h.dryer == 2 ? 2.0 + 0.3 * size : 0.0) +
                 (gasHome ? gasOther : 0.0)) *
                aplNoise;
    // Added, not set, because LPG water heating may already be in this cell.
    c[LP_APL] += ((h.fuelfood == 2 ? 3.0 + 0.5 * size : 0.0) + (h.dryer == 3 ? 2.0 + 0.3 * size : 0.0)) * aplNoise;
    c[FO_APL] = ((h.fuelheat == 3 || h.fuelh20 == 3) ? 0.6 : 0.0) + (h.fuelfood == 3 ? 3.0 : 0.0);
    c[FO_APL] *= aplNoise;
    const bool keroHome = h.fuelheat == 4 || h.fuelh20 == 4 || h.equipm == 11 || h.secondary == KR;
    c[KR_APL] = keroHome ? 0.8 * aplNoise : 0.0;

    for (int i = 0; i < NCELL; ++i)
        c[i] *= 1000.0; // thousand Btu
}

} // namespace

void computeEnergy(Survey &s)
{
    auto &hs = s.households;
    for (Household &h : hs) {
        // Consumption and prices use separate streams (4 and 5), so a change in the number of
        // draws here leaves the prices' noise alone.
        Rng r(s.seed, static_cast<uint64_t>(h.hhid), 4);
        rawConsumption(h, r);
    }

    // Weighted raw sums by cell and region.
    double sum[NCELL][4] = {};
    double regionWeight[4] = {};
    for (const Household &h : hs) {
        regionWeight[h.region - 1] += h.weight;
        for (int c = 0; c < NCELL; ++c)
            sum[c][h.region - 1] += h.weight * h.raw[c];
    }

    // One factor per cell, except electricity, fitted to end uses and regions together.
    for (int c = 0; c < NCELL; ++c) {
        const double total = sum[c][0] + sum[c][1] + sum[c][2] + sum[c][3];
        // The 1e9 turns trillions of Btu into the thousands that raw is held in. A cell that no
        // household uses keeps a factor of 1.
        const double f = total > 0.0 ? kCellTarget[c] * 1e9 * s.scale / total : 1.0;
        for (int r = 0; r < 4; ++r)
            s.cellFactor[c][r] = f;
    }
    double regionTarget[4];
    double regionTargetSum = 0.0;
    for (int r = 0; r < 4; ++r) {
        regionTarget[r] = kElecPerHousehold[r] * 1000.0 * regionWeight[r];
        regionTargetSum += regionTarget[r];
    }
    // Keeps the proportions between the regions but makes them add up to the electricity total.
    for (int r = 0; r < 4; ++r)
        regionTarget[r] *= kElecTotal * 1e9 * s.scale / regionTargetSum;
    // Iterative proportional fitting: each pass scales the cells to their targets, which disturbs
    // the regions, then the regions, which disturbs the cells less and less. Both can hold
    // together only if the two sets of targets have the same sum. Regions come last, so they are
    // met most closely.
    for (int iter = 0; iter < 200; ++iter) {
        for (int c = 0; c < NCELL; ++c) {
            if (kCellFuel[c] != EL)
                continue;
            double t = 0.0;
            for (int r = 0; r < 4; ++r)
                t += sum[c][r] * s.cellFactor[c][r];
            if (t > 0.0)
                for (int r = 0; r < 4; ++r)
                    s.cellFactor[c][r] *= kCellTarget[c] * 1e9 * s.scale / t;
        }
        for (int r = 0; r < 4; ++r) {
            double t = 0.0;
            for (int c = 0; c < NCELL; ++c)
                if (kCellFuel[c] == EL)
                    t += sum[c][r] * s.cellFactor[c][r];
            if (t > 0.0)
                for (int c = 0; c < NCELL; ++c)
                    if (kCellFuel[c] == EL)
                        s.cellFactor[c][r] *= regionTarget[r] / t;
        }
    }

    // Prices: by region and a little by household, scaled to the expenditures
    // (electricity to the published figures of each region).
    double fuelUse[NFUEL][4] = {};
    for (Household &h : hs) {
        Rng r(s.seed, static_cast<uint64_t>(h.hhid), 5);
        double use[NFUEL] = {};
        for (int c = 0; c < NCELL; ++c)
            use[kCellFuel[c]] += h.weight * h.raw[c] * s.cellFactor[c][h.region - 1];
        for (int f = 0; f < NFUEL; ++f) {
            h.price[f] = kBasePrice[f][h.region - 1] * r.factor(0.08, 0.75, 1.3);
            // Thousand Btu times dollars per million Btu, over 1000, gives dollars: 10,000 at 8
            // dollars is 80.
            fuelUse[f][h.region - 1] += use[f] * h.price[f] / 1000.0;
        }
    }
    double priceFactor[NFUEL][4];
    double elecTarget[4], elecTargetSum = 0.0;
    for (int r = 0; r < 4; ++r) {
        elecTarget[r] = kElecDollarsPerHousehold[r] * regionWeight[r];
        elecTargetSum += elecTarget[r];
    }
    for (int r = 0; r < 4; ++r) {
        const double t = elecTarget[r] * kFuelDollars[EL] * 1e6 * s.scale / elecTargetSum;
        priceFactor[EL][r] = fuelUse[EL][r] > 0.0 ? t / fuelUse[EL][r] : 1.0;
    }
    // Starts at 1 because EL, which is 0, was fitted by region above.
    for (int f = 1; f < NFUEL; ++f) {
        const double spent = fuelUse[f][0] + fuelUse[f][1] + fuelUse[f][2] + fuelUse[f][3];
        const double pf = spent > 0.0 ? kFuelDollars[f] * 1e6 * s.scale / spent : 1.0;
        for (int r = 0; r < 4; ++r)
            priceFactor[f][r] = pf;
    }
    // Until this loop the prices hold only the base level and noise.
    for (Household &h : hs)
        for (int f = 0; f < NFUEL; ++f)
            h.price[f] *= priceFactor[f][h.region - 1];
}

void householdFigures(const Survey &s, const Household &h, Figures &f)
{
    for (int k = 0; k < NFUEL; ++k) {
        f.btuFuel[k] = 0.0;
        f.dolFuel[k] = 0.0;
    }
    for (int c = 0; c < NCELL; ++c) {
        const Fuel fuel = kCellFuel[c];
        // Includes the weight, so the figure stands for all the homes this household represents.
        f.btu[c] = roundHalfUp(h.weight * h.raw[c] * s.cellFactor[c][h.region - 1]);
        // Dollars come from the rounded Btu, and the totals below from rounded cells, so the
        // stored figures add up exactly.
        f.dol[c] = roundHalfUp(f.btu[c] * h.price[fuel] / 1000.0);
        f.btuFuel[fuel] += f.btu[c];
        f.dolFuel[fuel] += f.dol[c];
    }
    f.mfbtu5 = 0.0;
    f.dollarmf = 0.0;
    for (int k = 0; k < NFUEL; ++k) {
        f.mfbtu5 += f.btuFuel[k];
        f.dollarmf += f.dolFuel[k];
    }
}

} // namespace gensurvey
