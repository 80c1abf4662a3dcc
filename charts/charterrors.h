#pragma once
// Standard errors on the charts: the errors of the figures the comparison
// charts draw (sums of grid cells, so their replicate estimates are the sums of
// the cells'), the 95% intervals as error bars, and each case's difference from
// its base with its standard error from the replicate differences.
#include <array>
#include <optional>

#include "charts/chartcontent.h"
#include "charts/measures.h"
#include "estimation/seterrors.h"

namespace veska {

// The forty figures of the comparison charts: [kind (0 fuel, 1 end use)][measure][figure 0..3].
struct BarErrors {
    std::array<std::array<std::array<std::optional<FigureError>, 4>, comparisonMeasureCount>, 2> bars;
    const FigureError *bar(int kindPosition, int measurePosition, int figure) const;
};

// The bars' errors from the cells' errors; a bar whose cells keep no replicate
// estimates (a stored set) has none.
BarErrors barErrors(const VarianceDesign &design, const SetErrors &set);

// Whether the bars keep the replicate estimates the differences need.
bool hasReplicates(const BarErrors &bars);

// The stored bars with the replicate estimates of the same figures computed
// again: each bar keeps its stored value, error and mark, and takes the
// replicates that the differences from the base need. A bar absent from
// either stays as stored.
BarErrors withReplicates(const BarErrors &stored, const BarErrors &computed);

// Puts the 95% intervals of the comparison chart's bars (base bars from the
// base's errors, case bars from the set's, either may be absent), and for each
// pair the difference as the case bar's note, marked when significant at 5%.
// Each bar with an error takes its reliability; a bar with a standard error
// is drawn at its estimate, its interval centred on it, unless its figure was
// typed over (it is then no rounding of the estimate): that bar stays as typed.
void addComparisonErrors(ChartContent &chart, int kindPosition, int measurePosition, const VarianceDesign &design,
                         const BarErrors *caseErrors, const BarErrors *baseErrors);

} // namespace veska
