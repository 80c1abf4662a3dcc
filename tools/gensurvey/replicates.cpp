// Fay's balanced repeated replication with coefficient 0.5: households sorted by
// region, zone, type and income, cut into 48 strata of about equal size, each
// stratum into two halves drawn at random (a keyed hash of the household, so
// the draw is the same on every machine); halves cut from the sorted order
// would make every replicate difference systematic. The sign of a Sylvester Hadamard matrix of order 128
// at row r and column h (both counted from 1) decides which half of stratum h
// gets factor 1.5 and which 0.5 in replicate r.
#include "stages.h"

#include "random.h"

#include <algorithm>

namespace gensurvey {

namespace {

const int kStrata = 48;
const uint64_t kHalfDraw = 0x48414C46; // purpose key of the draw of the halves

// Entry of the Sylvester Hadamard matrix of order 128, row and column from 1.
int hadamard(int row, int col)
{
    unsigned bits = static_cast<unsigned>((row - 1) & (col - 1));
    int parity = 0;
    while (bits) {
        parity ^= 1;
        bits &= bits - 1;
    }
    return parity ? -1 : 1;
}

} // namespace

void assignReplicates(Survey &s)
{
    auto &hs = s.households;
    std::vector<size_t> order(hs.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Household &x = hs[a];
        const Household &y = hs[b];
        if (x.region != y.region)
            return x.region < y.region;
        if (x.zone != y.zone)
            return x.zone < y.zone;
        if (x.type != y.type)
            return x.type < y.type;
        if (x.moneypy != y.moneypy)
            return x.moneypy < y.moneypy;
        return x.hhid < y.hhid;
    });
    const size_t n = order.size();
    for (int h = 0; h < kStrata; ++h) {
        const size_t begin = n * static_cast<size_t>(h) / kStrata;
        const size_t end = n * static_cast<size_t>(h + 1) / kStrata;
        const size_t firstHalfEnd = begin + (end - begin + 1) / 2;
        // A random order within the stratum: by a hash of the household, ties by HHID.
        std::sort(order.begin() + static_cast<std::ptrdiff_t>(begin), order.begin() + static_cast<std::ptrdiff_t>(end),
                  [&](size_t a, size_t b) {
                      const uint64_t ka = mixKey(s.seed, static_cast<uint64_t>(hs[a].hhid), kHalfDraw);
                      const uint64_t kb = mixKey(s.seed, static_cast<uint64_t>(hs[b].hhid), kHalfDraw);
                      return ka != kb ? ka < kb : hs[a].hhid < hs[b].hhid;
                  });
        for (size_t j = begin; j < end; ++j) {
            hs[order[j]].stratum = h;
            hs[order[j]].half = j < firstHalfEnd ? 0 : 1;
        }
    }
}

double replicateFactor(const Household &h, int r)
{
    const bool firstHalfUp = hadamard(r, h.stratum + 1) > 0;
    return (h.half == 0) == firstHalfUp ? 1.5 : 0.5;
}

} // namespace gensurvey
