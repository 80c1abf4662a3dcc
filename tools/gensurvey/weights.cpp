// Household weights and floor areas. The weights are drawn, raked to the
// published shares (iterative proportional fitting within the published weight
// range), made whole numbers summing exactly to the households represented;
// floor areas are whole square feet whose weighted sum is exactly the reference
// floorspace. Whole numbers keep every sum exact whatever the order of adding.
#include "random.h"
#include "stages.h"
#include "tables.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace gensurvey {

namespace {

// One set of target shares: each household falls in one cell; cells belong to
// groups whose total weight is fixed; a free cell keeps whatever weight it has
// (the rare codes given to fixed households), the others share the rest.
struct Margin {
    std::vector<int> cellOf;
    std::vector<int> groupOf;
    std::vector<double> share;
    std::vector<char> isFree;
    std::vector<double> groupTarget;
};

Margin nationalMargin(const Survey &s, const double *shares, int cells,
                      const std::function<int(const Household &)> &cell, int freeCell = -1)
{
    Margin m;
    m.groupOf.assign(static_cast<size_t>(cells), 0);
    m.share.assign(shares, shares + cells);
    m.isFree.assign(static_cast<size_t>(cells), 0);
    if (freeCell >= 0)
        m.isFree[static_cast<size_t>(freeCell)] = 1;
    m.groupTarget = {s.totalWeight};
    for (const Household &h : s.households)
        m.cellOf.push_back(cell(h));
    return m;
}

// Cells region x category, the region totals from the published households by region.
Margin regionalMargin(const Survey &s, const double *shares, int perRegion,
                      const std::function<int(const Household &)> &category, int freeCategory = -1)
{
    Margin m;
    const double regionSum = kRegionHouseholds[0] + kRegionHouseholds[1] + kRegionHouseholds[2] + kRegionHouseholds[3];
    for (int r = 0; r < 4; ++r) {
        m.groupTarget.push_back(s.totalWeight * kRegionHouseholds[r] / regionSum);
        for (int c = 0; c < perRegion; ++c) {
            m.groupOf.push_back(r);
            m.share.push_back(shares[r * perRegion + c]);
            m.isFree.push_back(c == freeCategory ? 1 : 0);
        }
    }
    for (const Household &h : s.households)
        m.cellOf.push_back((h.region - 1) * perRegion + category(h));
    return m;
}

// One step of the fitting: every cell's weights scaled to the cell's target.
// Returns the largest relative change.
double applyMargin(const Margin &m, std::vector<double> &weight)
{
    const size_t cells = m.share.size();
    std::vector<double> sum(cells, 0.0);
    for (size_t i = 0; i < weight.size(); ++i)
        sum[static_cast<size_t>(m.cellOf[i])] += weight[i];
    const size_t groups = m.groupTarget.size();
    std::vector<double> freeSum(groups, 0.0), shareSum(groups, 0.0);
    for (size_t c = 0; c < cells; ++c) {
        const size_t g = static_cast<size_t>(m.groupOf[c]);
        if (m.isFree[c])
            freeSum[g] += sum[c];
        else if (sum[c] > 0.0)
            shareSum[g] += m.share[c];
    }
    std::vector<double> factor(cells, 1.0);
    double change = 0.0;
    for (size_t c = 0; c < cells; ++c) {
        const size_t g = static_cast<size_t>(m.groupOf[c]);
        if (m.isFree[c] || sum[c] <= 0.0 || shareSum[g] <= 0.0)
            continue;
        const double target = (m.groupTarget[g] - freeSum[g]) * m.share[c] / shareSum[g];
        if (target > 0.0) {
            factor[c] = target / sum[c];
            change = std::max(change, std::abs(factor[c] - 1.0));
        }
    }
    for (size_t i = 0; i < weight.size(); ++i)
        weight[i] *= factor[static_cast<size_t>(m.cellOf[i])];
    return change;
}

void clipWeights(std::vector<double> &weight)
{
    for (double &w : weight)
        w = clampTo(w, kMinWeight, kMaxWeight);
}

// Scales the weights inside the range so that they sum to the total; weights at
// the bound towards which the scaling moves them stay there.
void scaleToTotal(std::vector<double> &weight, double total)
{
    for (int iter = 0; iter < 100; ++iter) {
        double sum = 0.0;
        for (double w : weight)
            sum += w;
        if (std::abs(sum - total) <= 1e-9 * total)
            return;
        const bool up = total > sum;
        auto held = [&](double w) { return up ? w >= kMaxWeight : w <= kMinWeight; };
        double heldSum = 0.0;
        for (double w : weight)
            if (held(w))
                heldSum += w;
        if (sum - heldSum <= 0.0)
            return;
        const double f = (total - heldSum) / (sum - heldSum);
        for (double &w : weight)
            if (!held(w))
                w = clampTo(w * f, kMinWeight, kMaxWeight);
    }
}

} // namespace

void settleWeights(Survey &s)
{
    auto &hs = s.households;
    const double n = static_cast<double>(hs.size());
    s.totalWeight = roundHalfUp(kReferenceWeight * n / kReferenceHouseholds);
    s.scale = s.totalWeight / kReferenceWeight;
    const double mean = s.totalWeight / n;

    // Design weights: right-skewed around the mean.
    const double sigma = 0.42;
    for (Household &h : hs) {
        Rng r(s.seed, static_cast<uint64_t>(h.hhid), 2);
        h.weight = clampTo(mean * detExp(sigma * r.normal() - 0.5 * sigma * sigma), kMinWeight, kMaxWeight);
    }

    double zoneShares[20], heatShares[36];
    for (int r = 0; r < 4; ++r) {
        for (int z = 0; z < 5; ++z)
            zoneShares[r * 5 + z] = kZoneByRegion[r][z];
        for (int f = 0; f < 9; ++f)
            heatShares[r * 9 + f] = kHeatByRegion[r][f];
    }
    const double ownerShares[2] = {kOwnerShare, 100.0 - kOwnerShare};
    double sizeShares[6] = {};
    for (int t = 0; t < 5; ++t)
        for (int k = 0; k < 10; ++k)
            sizeShares[k < 5 ? k : 5] += kTypeShare[t] * kSizeByType[t][k];

    auto codeIndex = [](const int *codes, int count, int code) {
        for (int i = 0; i < count; ++i)
            if (codes[i] == code)
                return i;
        return count - 1;
    };

    std::vector<Margin> margins;
    margins.push_back(regionalMargin(s, zoneShares, 5, [](const Household &h) { return h.zone - 1; }));
    margins.push_back(regionalMargin(
        s, heatShares, 9, [&](const Household &h) { return codeIndex(kHeatCodes, 9, h.fuelheat); }, 7));
    margins.push_back(nationalMargin(s, kTypeShare, 5, [](const Household &h) { return h.type - 1; }));
    margins.push_back(nationalMargin(s, ownerShares, 2, [](const Household &h) { return h.tenure - 1; }));
    margins.push_back(nationalMargin(s, kYearShare, 14, [](const Household &h) { return h.yearmade - 1; }));
    margins.push_back(nationalMargin(s, kWindowShare, 5, [](const Household &h) { return h.windowgl - 1; }));
    margins.push_back(nationalMargin(s, kWallShare, 7, [](const Household &h) { return h.walltype - 1; }));
    margins.push_back(
        nationalMargin(s, kCoolShare, 3, [&](const Household &h) { return codeIndex(kCoolCodes, 3, h.fuelcool); }));
    margins.push_back(nationalMargin(
        s, kWaterShare, 10, [&](const Household &h) { return codeIndex(kWaterCodes, 10, h.fuelh20); }, 4));
    margins.push_back(
        nationalMargin(s, kFoodShare, 7, [&](const Household &h) { return codeIndex(kFoodCodes, 7, h.fuelfood); }));
    margins.push_back(nationalMargin(
        s, kEquipShare, 12, [&](const Household &h) { return codeIndex(kEquipCodes, 12, h.equipm); }, 10));
    margins.push_back(
        nationalMargin(s, sizeShares, 6, [](const Household &h) { return h.size <= 5 ? h.size - 1 : 5; }));

    std::vector<double> weight(hs.size());
    for (size_t i = 0; i < hs.size(); ++i)
        weight[i] = hs[i].weight;
    for (int round = 0; round < 40; ++round) {
        double change = 0.0;
        for (const Margin &m : margins)
            change = std::max(change, applyMargin(m, weight));
        clipWeights(weight);
        if (change < 1e-9)
            break;
    }
    scaleToTotal(weight, s.totalWeight);
    for (size_t i = 0; i < hs.size(); ++i)
        hs[i].weight = weight[i];

    // Whole numbers, the remainder spread one by one over households inside the range.
    double sum = 0.0;
    for (Household &h : hs) {
        h.weight = clampTo(roundHalfUp(h.weight), kMinWeight, kMaxWeight);
        sum += h.weight;
    }
    int64_t rest = static_cast<int64_t>(s.totalWeight - sum);
    for (int pass = 0; rest != 0 && pass < 1000; ++pass) {
        for (Household &h : hs) {
            if (rest > 0 && h.weight < kMaxWeight) {
                h.weight += 1.0;
                --rest;
            } else if (rest < 0 && h.weight > kMinWeight) {
                h.weight -= 1.0;
                ++rest;
            }
            if (rest == 0)
                break;
        }
    }
    if (rest != 0)
        std::fprintf(stderr, "gensurvey: weights miss their total by %lld\n", static_cast<long long>(rest));
}

void settleFloorArea(Survey &s)
{
    auto &hs = s.households;
    const int64_t target = static_cast<int64_t>(roundHalfUp(kReferenceFloorspace * s.scale));
    s.totalFloorspace = static_cast<double>(target);

    // Scale each type to its mean floor area, all together to the total.
    double typeWeight[5] = {}, fixedArea[5] = {}, rawArea[5] = {};
    for (const Household &h : hs) {
        typeWeight[h.type - 1] += h.weight;
        if (h.fixedSqft)
            fixedArea[h.type - 1] += 8000.0 * h.weight;
        else
            rawArea[h.type - 1] += h.sqftRaw * h.weight;
    }
    double meanArea = 0.0;
    for (int t = 0; t < 5; ++t)
        meanArea += kSqftMean[t] * typeWeight[t];
    double typeFactor[5];
    for (int t = 0; t < 5; ++t) {
        const double wanted = kSqftMean[t] * typeWeight[t] * static_cast<double>(target) / meanArea;
        typeFactor[t] = rawArea[t] > 0.0 ? (wanted - fixedArea[t]) / rawArea[t] : 1.0;
    }
    int64_t sum = 0;
    for (Household &h : hs) {
        if (h.fixedSqft) {
            h.sqft = 8000;
        } else {
            h.sqft = static_cast<int64_t>(roundHalfUp(h.sqftRaw * typeFactor[h.type - 1]));
            if (h.sqft < 100)
                h.sqft = 100;
            if (h.sqft == 8000) // exactly 8,000 only for the households held there
                h.sqft = 8001;
        }
        sum += h.sqft * static_cast<int64_t>(h.weight);
    }

    // Steps of one square foot take up remainders of at least one weight.
    int64_t rest = target - sum;
    bool changed = true;
    while (rest != 0 && changed) {
        changed = false;
        for (Household &h : hs) {
            if (h.fixedSqft)
                continue;
            const int64_t w = static_cast<int64_t>(h.weight);
            if (rest >= w && h.sqft + 1 != 8000) {
                h.sqft += 1;
                rest -= w;
                changed = true;
            } else if (-rest >= w && h.sqft > 100 && h.sqft - 1 != 8000) {
                h.sqft -= 1;
                rest += w;
                changed = true;
            }
        }
    }

    // The last remainder, smaller than any weight: move weight between two households
    // whose floor areas differ by d square feet, d dividing the remainder; households
    // of one region first, so that the region totals stay as they are.
    if (rest != 0) {
        std::vector<size_t> order;
        for (size_t i = 0; i < hs.size(); ++i)
            if (!hs[i].fixedSqft)
                order.push_back(i);
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            if (hs[a].sqft != hs[b].sqft)
                return hs[a].sqft < hs[b].sqft;
            return hs[a].hhid < hs[b].hhid;
        });
        const int64_t t = rest > 0 ? rest : -rest;
        bool done = false;
        for (int pass = 0; pass < 2 && !done; ++pass) {
            for (size_t x = 0; x < order.size() && !done; ++x) {
                Household &lo = hs[order[x]];
                for (size_t y = x + 1; y < order.size() && !done; ++y) {
                    Household &hi = hs[order[y]];
                    const int64_t d = hi.sqft - lo.sqft;
                    if (d > 64)
                        break;
                    if (d == 0 || t % d != 0 || (pass == 0 && hi.region != lo.region))
                        continue;
                    const double moved = static_cast<double>(t) / static_cast<double>(d); // exact: d divides t
                    Household &giver = rest > 0 ? lo : hi;
                    Household &taker = rest > 0 ? hi : lo;
                    if (giver.weight - moved >= kMinWeight && taker.weight + moved <= kMaxWeight) {
                        giver.weight -= moved;
                        taker.weight += moved;
                        rest = 0;
                        done = true;
                    }
                }
            }
        }
    }
    if (rest != 0)
        std::fprintf(stderr, "gensurvey: floorspace misses its total by %lld sq ft\n", static_cast<long long>(rest));
}

} // namespace gensurvey
