#pragma once
// The selected households as the distribution statistics take them: one
// value per household, its full weight and its weight in each replicate
// (full weight x the household's replicate factor), households in one order.
#include <optional>
#include <vector>

#include "estimation/design.h"

namespace veska {

struct ReplicatedSample {
    std::vector<double> values;                        // per household
    std::vector<double> weights;                       // full weights
    std::vector<std::vector<double>> replicateWeights; // [replicate][household]

    int size() const { return int(values.size()); }
    // Every vector of the same length and one replicate vector per design replicate.
    bool fits(const VarianceDesign &design) const;
};

// The design's degrees of freedom over these households: the rank of the
// matrix of replicate weights less one (columns whose part not explained by
// the earlier ones is under 1e-5 of their length do not count), as R's degf
// counts them for a replicate design; a small domain has fewer.
int designDegreesOfFreedom(const std::vector<std::vector<double>> &replicateWeights);

// The multiplier of an interval at the level (0.95: 95%): Student's t on df
// degrees of freedom, the normal quantile when df is none.
double intervalMultiplier(double level, std::optional<int> df);

// The variance of an estimate from its replicate estimates, centred on the
// full estimate: the design's multiplier times the sum of squared differences.
double replicateVariance(const VarianceDesign &design, double value, const std::vector<double> &replicates);

} // namespace veska
