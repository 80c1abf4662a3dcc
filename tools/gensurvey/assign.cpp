// Income range, energy assistance and conservation flags. Each household gets a
// score from its characteristics plus noise; the households are then ranked by
// score and given codes so that the weighted shares come out as published, which
// keeps both the shares and the relationships.
#include "random.h"
#include "stages.h"
#include "tables.h"

#include <algorithm>

namespace gensurvey {

namespace {

// Households in ascending order of score; households are stored in key order,
// so the index breaks ties as the key does.
std::vector<size_t> rankByScore(const std::vector<double> &score)
{
    struct Entry {
        double score;
        size_t index;
    };
    std::vector<Entry> entries(score.size());
    for (size_t i = 0; i < score.size(); ++i)
        entries[i] = {score[i], i};
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.score != b.score)
            return a.score < b.score;
        return a.index < b.index;
    });
    std::vector<size_t> order(score.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = entries[i].index;
    return order;
}

// 1 for the highest-scoring households up to the share of the total weight.
std::vector<int> topShare(const std::vector<double> &weight, const std::vector<double> &score, double percent,
                          double total)
{
    std::vector<int> mark(weight.size(), 0);
    const std::vector<size_t> order = rankByScore(score);
    const double limit = total * percent / 100.0;
    double cum = 0.0;
    for (size_t j = order.size(); j-- > 0;) {
        const double w = weight[order[j]];
        if (cum + 0.5 * w > limit)
            break;
        cum += w;
        mark[order[j]] = 1;
    }
    return mark;
}

} // namespace

void assignIncomeAndFlags(Survey &s)
{
    auto &hs = s.households;
    const size_t n = hs.size();

    std::vector<double> weight(n);
    for (size_t i = 0; i < n; ++i)
        weight[i] = hs[i].weight;

    // All draws of this stage, in a fixed order per household.
    std::vector<double> noise(n * 13);
    for (size_t i = 0; i < n; ++i) {
        Rng r(s.seed, static_cast<uint64_t>(hs[i].hhid), 3);
        for (int k = 0; k < 13; ++k)
            noise[i * 13 + static_cast<size_t>(k)] = r.normal();
    }

    // Income rises with floor area and ownership; renters and mobile homes poorer.
    const double typeEffect[5] = {-0.45, 0.1, 0.0, -0.2, -0.15};
    const double regionEffect[4] = {0.12, 0.0, -0.12, 0.05};
    std::vector<double> score(n);
    for (size_t i = 0; i < n; ++i) {
        const Household &h = hs[i];
        score[i] = 0.55 * h.sqftZ + (h.tenure == 1 ? 0.55 : -0.3) + typeEffect[h.type - 1] +
                   regionEffect[h.region - 1] + 0.08 * (static_cast<double>(std::min(h.size, 5)) - 2.5) +
                   (h.yearmade >= 6 ? 0.15 : 0.0) + 0.9 * noise[i * 13];
    }
    {
        const std::vector<size_t> order = rankByScore(score);
        double cumShare[25];
        double c = 0.0, shareSum = 0.0;
        for (double v : kIncomeShare)
            shareSum += v;
        for (int k = 0; k < 25; ++k) {
            c += kIncomeShare[k];
            cumShare[k] = c / shareSum;
        }
        double cum = 0.0;
        int code = 0;
        for (size_t idx : order) {
            Household &h = hs[idx];
            const double mid = (cum + 0.5 * h.weight) / s.totalWeight;
            while (code < 24 && mid >= cumShare[code])
                ++code;
            h.moneypy = code + 1;
            cum += h.weight;
        }
    }

    // Eligibility for energy assistance among the lowest incomes, larger households
    // first; the assistance received almost only by eligible households.
    for (size_t i = 0; i < n; ++i)
        score[i] = -static_cast<double>(hs[i].moneypy) + 0.4 * (static_cast<double>(hs[i].size) - 2.5) +
                   1.8 * noise[i * 13 + 1];
    std::vector<int> mark = topShare(weight, score, kLiheapShare, s.totalWeight);
    for (size_t i = 0; i < n; ++i)
        hs[i].liheap = mark[i];
    for (size_t i = 0; i < n; ++i)
        score[i] = (hs[i].liheap ? 0.0 : -1.0) - 0.6 * static_cast<double>(hs[i].moneypy) +
                   (hs[i].zone <= 2 ? 0.8 : 0.0) + 2.5 * noise[i * 13 + 2];
    mark = topShare(weight, score, kGotLiheapShare, s.totalWeight);
    for (size_t i = 0; i < n; ++i)
        hs[i].gotliheap = mark[i];

    // Conservation flags.
    for (int f = 0; f < NFLAG; ++f) {
        for (size_t i = 0; i < n; ++i) {
            const Household &h = hs[i];
            const double owner = h.tenure == 1 ? 1.0 : 0.0;
            const double newer = h.yearmade >= 5 ? 1.0 : 0.0;
            const double cold = h.zone <= 2 ? 1.0 : 0.0;
            const double z = noise[i * 13 + 3 + static_cast<size_t>(f)];
            double v = 0.0;
            switch (f) {
            case BASEINS:
                v = 0.9 * owner + 0.7 * (h.type == 2 || h.type == 3) - 1.0 * (h.type == 5) + 0.4 * cold + 0.5 * newer -
                    0.8 * (h.type == 1);
                break;
            case DUCTS:
                v = 3.0 * (h.equipm == 3 || h.equipm == 4 || h.equipm == 6 || h.fuelcool != 0) + 0.5 * owner +
                    0.3 * newer;
                break;
            case HINATTIC:
                v = 1.0 * owner + 0.6 * (h.type <= 3) - 0.5 * (h.type == 5) + 0.5 * cold + 0.4 * newer;
                break;
            case PIPEINS:
                v = 0.6 * owner + 0.5 * cold + 0.3 * (h.fuelh20 == 1 || h.fuelh20 == 2 || h.fuelh20 == 3);
                break;
            case WALLINS:
                v = 0.8 * owner + 0.9 * newer + 0.5 * cold - 0.5 * (h.yearmade <= 2);
                break;
            case WATERINS:
                v = 0.7 * owner + 0.4 * (h.fuelh20 == 5);
                break;
            case UGRUNDHP:
                v = h.equipm == 4 ? 3.0 + owner : -20.0;
                break;
            case UWATERHP:
                v = h.fuelh20 == 5 ? 2.0 : -20.0;
                break;
            case ULOWE:
                v = (h.windowgl == 3 || h.windowgl == 5) ? 10.0 : 0.0;
                break;
            case MAINTHT:
                v = h.equipm == 0 ? -20.0
                                  : 0.9 * owner + 0.6 * (h.equipm == 2 || h.equipm == 3 || h.equipm == 4) +
                                        0.3 * (h.fuelheat == 1 || h.fuelheat == 3);
                break;
            default:
                break;
            }
            score[i] = v + z;
        }
        mark = topShare(weight, score, kFlagShare[f], s.totalWeight);
        for (size_t i = 0; i < n; ++i)
            hs[i].flag[f] = mark[i];
    }
}

} // namespace gensurvey
