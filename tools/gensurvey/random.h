// Random numbers and the few functions of real numbers the generator needs,
// written so that every machine and compiler gives the same bits: integer
// generators, and only the basic operations (+ - * / sqrt floor ldexp), which
// IEEE arithmetic rounds the same way everywhere.
#pragma once

#include <cmath>
#include <cstdint>

namespace gensurvey {

inline uint64_t splitmix64(uint64_t &state)
{
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A hash of a household and a purpose, for choosing households deterministically.
inline uint64_t mixKey(uint64_t seed, uint64_t household, uint64_t purpose)
{
    uint64_t s = seed ^ (household * 0xD1B54A32D192ED03ull) ^ (purpose * 0x8CB92BA72F3D8DD7ull);
    return splitmix64(s);
}

// xoshiro256**, one independent stream per household and stage, so that the
// draws of one household do not depend on how many households come before it.
class Rng {
public:
    Rng(uint64_t seed, uint64_t household, uint64_t stage)
    {
        uint64_t sm = seed ^ (household * 0xD1B54A32D192ED03ull) ^ (stage * 0x8CB92BA72F3D8DD7ull);
        for (uint64_t &w : s_)
            w = splitmix64(sm);
    }

    uint64_t next()
    {
        const uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    bool chance(double p) { return uniform() < p; }

    // Standard normal approximated by the sum of twelve uniforms (range -6..6).
    double normal()
    {
        double t = 0.0;
        for (int i = 0; i < 12; ++i)
            t += uniform();
        return t - 6.0;
    }

    // A normal factor 1 + sd * z, kept within [lo, hi].
    double factor(double sd, double lo, double hi)
    {
        const double f = 1.0 + sd * normal();
        return f < lo ? lo : (f > hi ? hi : f);
    }

    // Index 0..n-1 drawn with the given (not necessarily normalised) weights.
    int pick(const double *weights, int n)
    {
        double total = 0.0;
        for (int i = 0; i < n; ++i)
            total += weights[i];
        double u = uniform() * total;
        for (int i = 0; i < n; ++i) {
            if (u < weights[i])
                return i;
            u -= weights[i];
        }
        for (int i = n - 1; i >= 0; --i)
            if (weights[i] > 0.0)
                return i;
        return 0;
    }

private:
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t s_[4];
};

// e^x by range reduction to |r| <= ln2/2 and a Taylor series; basic operations only.
inline double detExp(double x)
{
    const double ln2 = 0.69314718055994530942;
    const double k = std::floor(x / ln2 + 0.5);
    const double r = x - k * ln2;
    double term = 1.0;
    double sum = 1.0;
    for (int i = 1; i <= 20; ++i) {
        term = term * r / static_cast<double>(i);
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

inline double clampTo(double x, double lo, double hi)
{
    return x < lo ? lo : (x > hi ? hi : x);
}

inline double roundHalfUp(double x)
{
    return std::floor(x + 0.5);
}

} // namespace gensurvey
