#pragma once
// Standard errors from replicate estimates: the estimate computed again with
// each replicate's factors, the variance the design's multiplier times the sum
// of the squared differences from the full estimate.
#include <optional>
#include <vector>

#include "estimation/design.h"

namespace veska {

// The 95% interval uses the normal quantile (the replicate designs here have
// at least 48 degrees of freedom, where t differs from it by under 2%).
constexpr double confidenceQuantile = 1.96;

struct Spread {
    double value = 0.0;           // the full estimate
    double se = 0.0;              // standard error
    std::optional<double> rse;    // se / |value|; none when the value is 0
    double low = 0.0, high = 0.0; // 95% confidence interval
};

// The spread of an estimate from its replicate estimates (one per replicate);
// none when their number is not the design's or any is missing.
std::optional<Spread> replicateSpread(const VarianceDesign &design, double value,
                                      const std::vector<std::optional<double>> &replicates);

// A difference case - base and whether it is significant at the 5% level.
struct Difference {
    Spread spread;                 // of case - base, from the replicate differences
    std::optional<double> percent; // 100 (case - base) / base; none when base is 0
    bool significant = false;      // |difference| > 1.96 se
};
std::optional<Difference> difference(const VarianceDesign &design, double caseValue,
                                     const std::vector<std::optional<double>> &caseReplicates, double baseValue,
                                     const std::vector<std::optional<double>> &baseReplicates);

// "Case is 12.3% higher than base, significant at the 5% level".
QString differenceText(const Difference &d);

} // namespace veska
