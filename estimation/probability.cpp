#include "estimation/probability.h"

#include <cmath>
#include <limits>

namespace veska {
namespace {

// The continued fraction of I_x(a, b) by the modified Lentz method; it
// converges fast for x < (a + 1) / (a + b + 2).
double betaFraction(double x, double a, double b)
{
    constexpr double tiny = 1e-300;
    constexpr double eps = 1e-16;
    double c = 1.0;
    double d = 1.0 - (a + b) * x / (a + 1.0);
    if (std::fabs(d) < tiny)
        d = tiny;
    d = 1.0 / d;
    double h = d;
    // One term of the fraction: the factor it changes the value by.
    auto step = [&](double aa) {
        d = 1.0 + aa * d;
        if (std::fabs(d) < tiny)
            d = tiny;
        c = 1.0 + aa / c;
        if (std::fabs(c) < tiny)
            c = tiny;
        d = 1.0 / d;
        return d * c;
    };
    for (int m = 1; m <= 10000; ++m) {
        const double m2 = 2.0 * m;
        h *= step(m * (b - m) * x / ((a + m2 - 1.0) * (a + m2)));
        const double del = step(-(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1.0)));
        h *= del;
        if (std::fabs(del - 1.0) < eps)
            break;
    }
    return h;
}

// x^a (1 - x)^b / B(a, b), through logarithms.
double betaFront(double x, double a, double b)
{
    return std::exp(a * std::log(x) + b * std::log1p(-x) + std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b));
}

} // namespace

double incompleteBeta(double x, double a, double b)
{
    if (!(x > 0.0))
        return 0.0;
    if (!(x < 1.0))
        return 1.0;
    if (x < (a + 1.0) / (a + b + 2.0))
        return betaFront(x, a, b) * betaFraction(x, a, b) / a;
    return 1.0 - betaFront(x, a, b) * betaFraction(1.0 - x, b, a) / b;
}

double studentCdf(double t, double df)
{
    // P(|T| > |t|) = I_{df / (df + t^2)}(df / 2, 1 / 2).
    const double x = df / (df + t * t);
    const double tail = 0.5 * incompleteBeta(x, 0.5 * df, 0.5);
    return t > 0.0 ? 1.0 - tail : tail;
}

double studentQuantile(double p, double df)
{
    if (!(p > 0.0 && p < 1.0) || !(df > 0.0))
        return std::numeric_limits<double>::quiet_NaN();
    if (p == 0.5)
        return 0.0;
    // Bisection on a bracket, then Newton steps on the density to full precision.
    const double target = p < 0.5 ? p : 1.0 - p;
    double lo = -1.0, hi = 0.0;
    while (studentCdf(lo, df) > target)
        lo *= 2.0;
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        (studentCdf(mid, df) > target ? hi : lo) = mid;
    }
    double t = 0.5 * (lo + hi);
    const double logNorm =
        std::lgamma(0.5 * (df + 1.0)) - std::lgamma(0.5 * df) - 0.5 * std::log(df * 3.14159265358979323846);
    for (int i = 0; i < 5; ++i) {
        const double density = std::exp(logNorm - 0.5 * (df + 1.0) * std::log1p(t * t / df));
        const double step = (studentCdf(t, df) - target) / density;
        t -= step;
        if (std::fabs(step) <= 1e-16 * std::fabs(t))
            break;
    }
    return p < 0.5 ? t : -t;
}

double fUpperTail(double f, double d1, double d2)
{
    if (!(f > 0.0))
        return 1.0;
    // P(F > f) = I_{d2 / (d2 + d1 f)}(d2 / 2, d1 / 2).
    return incompleteBeta(d2 / (d2 + d1 * f), 0.5 * d2, 0.5 * d1);
}

} // namespace veska
