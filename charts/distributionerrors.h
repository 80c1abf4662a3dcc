#pragma once
// Standard errors of the distribution charts: each bar is the measure over the
// households of one group (region, zone, year built, region and zone) within
// the selection, so its replicate estimates are the measure over the same
// households with each replicate's sums.
#include <QString>

#include "charts/chartcontent.h"
#include "estimation/errorrun.h"

namespace veska {

// The measure of a distribution chart as a figure of the sums, divided as the
// chart divides it (by the measure's divisor, or by 1000 for the region and
// zone chart).
std::optional<FigureFormula> distributionFormula(int kindPosition, int measurePosition);

// The errors of the bars of the chart kind (2 to 5) and measure, in the
// chart's series and points; none when the groups of the selection are not
// the chart's points (a code outside the groups).
struct DistributionErrors {
    // errors[series - 1][point - 1]
    std::vector<std::vector<std::optional<FigureError>>> errors;
};
std::optional<DistributionErrors> distributionErrors(const ErrorInputs &in, int kindPosition, int measurePosition);

// The 95% intervals of the bars that have a value, centred on them, and
// their reliabilities.
void addDistributionErrors(ChartContent &chart, const DistributionErrors &errors);

} // namespace veska
