#pragma once
// The standard errors of one set on show: for every value cell of the grids
// and every summary estimate, its spread, the surveyed households behind it,
// its reliability mark and its replicate estimates (kept for the comparison
// with the base case).
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "estimation/design.h"
#include "estimation/figures.h"
#include "estimation/reliability.h"
#include "estimation/variance.h"

namespace veska {

class SurveyStore;
struct Selection;

struct FigureError {
    std::optional<Spread> spread; // none: no standard error (a replicate's denominator is 0)
    qint64 households = 0;        // selected surveyed households with a value in the figure
    Reliability mark = Reliability::Reliable;
    std::vector<std::optional<double>> replicates; // empty for a stored set
};

struct SetErrors {
    QString method; // methodText() of the design
    std::array<std::array<std::array<std::optional<FigureError>, gridCols>, gridRows>, gridCount> cells;
    std::array<std::optional<FigureError>, SummaryFigureCount> summary;

    const FigureError *cell(int g, int r, int c) const;
    bool empty() const { return method.isEmpty(); }
};

// The errors of every figure from the full sums and the replicates' sums.
// households(formula) gives the surveyed households behind a figure.
template<typename Households>
SetErrors computeErrors(const VarianceDesign &design, const Totals &full, const std::vector<Totals> &replicates,
                        Households households);

// The same with the households behind each figure counted over the selection:
// the selected households whose value in any of the figure's summed fields is not 0.
SetErrors computeErrors(const VarianceDesign &design, const SurveyStore &store, const Selection &selection,
                        const Totals &full, const std::vector<Totals> &replicates);

// One figure's error from its formula.
FigureError figureError(const VarianceDesign &design, const FigureFormula &formula, const Totals &full,
                        const std::vector<Totals> &replicates, qint64 households);

template<typename Households>
SetErrors computeErrors(const VarianceDesign &design, const Totals &full, const std::vector<Totals> &replicates,
                        Households households)
{
    SetErrors e;
    e.method = methodText(design);
    for (int g = 0; g < gridCount; ++g)
        for (int r = 0; r < gridRows; ++r)
            for (int c = 0; c < gridCols; ++c)
                if (const auto f = cellFormula(g, r, c))
                    e.cells[size_t(g)][size_t(r)][size_t(c)] =
                        figureError(design, *f, full, replicates, households(*f));
    for (int s = 0; s < SummaryFigureCount; ++s) {
        const FigureFormula f = summaryFormula(SummaryFigure(s));
        e.summary[size_t(s)] = figureError(design, f, full, replicates, households(f));
    }
    return e;
}

} // namespace veska
