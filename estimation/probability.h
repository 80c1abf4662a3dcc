#pragma once
// The distributions the design-based statistics need: Student's t quantile
// for intervals on the design's degrees of freedom, and the upper tail of the
// F distribution (non-integer degrees of freedom) for the tests on tables.
namespace veska {

// The regularized incomplete beta function I_x(a, b), a, b > 0, 0 <= x <= 1.
double incompleteBeta(double x, double a, double b);

// P(T <= t) for Student's t with df > 0 degrees of freedom.
double studentCdf(double t, double df);

// The quantile of Student's t: the t with P(T <= t) = p, 0 < p < 1.
double studentQuantile(double p, double df);

// P(F > f) for the F distribution with d1 and d2 degrees of freedom.
double fUpperTail(double f, double d1, double d2);

} // namespace veska
