#pragma once
// Every figure of the four grids and of the summary boxes that is an estimate,
// written as a function of the pass's sums, so that each can be computed again
// from every replicate's sums (a ratio is a ratio of replicate sums). The
// figures are those of the statements and of the grids' derived columns,
// before the pictures round them.
#include <array>
#include <optional>
#include <vector>

#include "estimation/pass.h"
#include "survey/gridlayout.h"

namespace veska {

// The summary boxes that are estimates, in this order.
enum SummaryFigure { SumHouseholds, SumOccupants, SumFloorspace, SumFloorspacePerHousehold, SummaryFigureCount };

// One figure: the sum of some fields times a factor, divided by one field
// (none: not divided).
struct FigureFormula {
    std::vector<Field> numerator;
    double factor = 1.0;
    std::optional<Field> denominator;
};

// The formula of value cell (row r, column c) of grid g; none for a cell that
// is no value cell.
std::optional<FigureFormula> cellFormula(int g, int r, int c);
// The same from the grids of a given description.
struct SurveyDescription;
std::optional<FigureFormula> cellFormula(const SurveyDescription &description, int g, int r, int c);
// The formula of a summary figure.
FigureFormula summaryFormula(SummaryFigure f);

// The figure for these sums; none when its denominator is 0 or it is not finite.
std::optional<double> evaluate(const FigureFormula &formula, const Totals &totals);

} // namespace veska
