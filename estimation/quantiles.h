#pragma once
// Weighted quantiles of a per-household value with their standard errors from
// the replicate design: the quantile computed again with each replicate's
// weights, its variance by the design's formula over those replicate
// quantiles, the interval the quantile plus or minus t on the design's
// degrees of freedom times the standard error.
#include <optional>
#include <vector>

#include "estimation/design.h"
#include "estimation/sample.h"

namespace veska {

// The p-quantile (0 < p < 1) of the values weighted by the weights: the
// smallest value whose weighted cumulative share reaches p (households of
// weight 0 left out). None when no household has a positive weight.
std::optional<double> weightedQuantile(const std::vector<double> &values, const std::vector<double> &weights, double p);

struct QuantileEstimate {
    double p = 0.5;
    double value = 0.0;             // the quantile with the full weights
    double se = 0.0;                // standard error
    double low = 0.0, high = 0.0;   // interval at the level asked
    int df = 0;                     // degrees of freedom of the interval
    std::vector<double> replicates; // the quantile in each replicate
};

// The quantiles ps of the sample under the design, at the interval level
// (0.95 for 95%) on df degrees of freedom (none: designDegreesOfFreedom() of
// the sample's replicate weights). None when the sample does not fit the
// design, is empty or has a p outside (0, 1).
std::optional<std::vector<QuantileEstimate>> estimateQuantiles(const VarianceDesign &design,
                                                               const ReplicatedSample &sample,
                                                               const std::vector<double> &ps, double level = 0.95,
                                                               std::optional<int> df = std::nullopt);

} // namespace veska
