#pragma once
// The design-based test of independence of a two-way table of households:
// Pearson's chi-square of the weighted table (scaled to the number of
// households) with the Rao-Scott second-order correction from the replicate
// design, referred to an F distribution.
#include <optional>
#include <vector>

#include "estimation/design.h"

namespace veska {

// The households of the table: each one's row and column category (any
// integers; the categories are those that occur), its full weight and its
// weight in each replicate.
struct TableSample {
    std::vector<int> rows, columns;
    std::vector<double> weights;
    std::vector<std::vector<double>> replicateWeights; // [replicate][household]
};

struct IndependenceTest {
    double statistic = 0.0;     // the corrected F statistic
    double numeratorDf = 0.0;   // d = tr(D)^2 / tr(D^2) of the design effects matrix D
    double denominatorDf = 0.0; // d times the design's degrees of freedom
    double pValue = 1.0;
    double pearson = 0.0; // the uncorrected chi-square of the scaled table
    int designDf = 0;     // the design's degrees of freedom used
    int rowCategories = 0, columnCategories = 0;
};

// The test over the sample under the design, on df design degrees of freedom
// (none: designDegreesOfFreedom() of the sample's replicate weights). None
// when the sample does not fit the design, has fewer than two categories
// either way or no weight, or the correction cannot be formed.
std::optional<IndependenceTest> independenceTest(const VarianceDesign &design, const TableSample &sample,
                                                 std::optional<int> df = std::nullopt);

} // namespace veska
