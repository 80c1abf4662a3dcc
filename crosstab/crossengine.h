#pragma once
// The sums of a table from the survey's copy in memory: each category's
// predicate is evaluated once into a selection, which marks its households;
// one pass over the set's households then adds each household into every
// cell and total it belongs to, with its replicate sums by variance unit.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "crosstab/crosssums.h"

namespace veska {

class SurveyStore;
class ReplicateFactors;

// The replicate factors as the pass reads them: households with the same row
// of factors form one unit, so a cell adds its households' values per unit
// and each replicate is the units' sums times their factors. A design with
// too many distinct rows is read household by household.
struct CrossFactors {
    std::shared_ptr<const ReplicateFactors> factors;
    int replicates = 0;
    int units = 0;                     // 0: read per household
    std::vector<std::uint32_t> unitOf; // per household, when units > 0
    std::vector<double> unitFactors;   // units x replicates
};
std::shared_ptr<const CrossFactors> groupFactors(const SurveyStore &store,
                                                 const std::shared_ptr<const ReplicateFactors> &factors);

// None when the copy does not take the set's clause or a category's
// predicate, or lacks a field the measure sums: the caller then runs the statement.
std::optional<TableSums> sumsInMemory(const SurveyStore &store, const CrossFactors *factors,
                                      const CrossRequest &request);

} // namespace veska
