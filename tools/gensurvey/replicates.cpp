// Fay's balanced repeated replication with coefficient 0.5: households sorted by
// region, zone, type and income, cut into 48 strata of about equal size, each
// stratum into two halves drawn at random (a keyed hash of the household, so
// the draw is the same on every machine); halves cut from the sorted order
// would make every replicate difference systematic.
//
// The signs come from a Hadamard matrix of order 96, the Kronecker product of
// the Sylvester matrix of order 8 and the Paley matrix of order 12 (first
// construction over the field of 11 elements), normalised so that its first
// column is all +1. Stratum h takes column h + 1 (the all-ones column would put
// one half up in every replicate), so every used column sums to 0 over the 96
// replicates and any two are orthogonal: the design is fully balanced. Where
// the entry at row r is +1 the first half of the stratum gets factor 1.5 in
// replicate r and the second 0.5, where it is -1 the other way round.
//
// Each replicate is then calibrated as the full sample is: within each census
// region its factors are multiplied by one number, so that the replicate's
// weighted household count of the region equals the full sample's.
#include "stages.h"

#include "random.h"

#include <algorithm>

namespace gensurvey {

namespace {

const int kStrata = 48;
const int kReplicates = 96;
const uint64_t kHalfDraw = 0x48414C46; // purpose key of the draw of the halves

// Entry of the Sylvester matrix of order 8, row and column from 0.
int sylvester8(int row, int col)
{
    unsigned bits = static_cast<unsigned>(row & col);
    int parity = 0;
    while (bits) {
        parity ^= 1;
        bits &= bits - 1;
    }
    return parity ? -1 : 1;
}

// Quadratic character of x modulo 11: 0, 1 for a nonzero square, -1 otherwise.
int character11(int x)
{
    x = ((x % 11) + 11) % 11;
    if (x == 0)
        return 0;
    for (int y = 1; y < 11; ++y)
        if (y * y % 11 == x)
            return 1;
    return -1;
}

// Entry of the Paley matrix of order 12, row and column from 0, normalised so
// that its first row and column are all +1: I + [[0, 1'], [-1, Q]] with Q the
// Jacobsthal matrix Q(i, j) = chi(j - i), rows 1 to 11 negated.
int paley12(int row, int col)
{
    if (row == 0 || col == 0)
        return 1;
    const int entry = character11(col - row) + (row == col ? 1 : 0);
    return -entry;
}

// Entry of the Hadamard matrix of order 96 (Sylvester 8 times Paley 12), row and column from 1.
int hadamard96(int row, int col)
{
    const int r = row - 1, c = col - 1;
    return sylvester8(r / 12, c / 12) * paley12(r % 12, c % 12);
}

// The uncalibrated factor: 1.5 for the half that is up in replicate r, 0.5 for the other.
double halfFactor(const Household &h, int r)
{
    const bool firstHalfUp = hadamard96(r, h.stratum + 2) > 0;
    return (h.half == 0) == firstHalfUp ? 1.5 : 0.5;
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

    // Calibration: the full sample's weighted household count of each region
    // over the replicate's, in household order so the sums are the same everywhere.
    double full[4] = {};
    double replicate[kReplicates][4] = {};
    for (const Household &h : hs) {
        const int g = h.region - 1;
        full[g] += h.weight;
        for (int r = 1; r <= kReplicates; ++r)
            replicate[r - 1][g] += h.weight * halfFactor(h, r);
    }
    for (int r = 0; r < kReplicates; ++r)
        for (int g = 0; g < 4; ++g)
            s.replicateCalibration[r][g] = replicate[r][g] > 0.0 ? full[g] / replicate[r][g] : 1.0;
}

double replicateFactor(const Survey &s, const Household &h, int r)
{
    return halfFactor(h, r) * s.replicateCalibration[r - 1][h.region - 1];
}

} // namespace gensurvey
