/*
 * Turns the full sums and the replicates' sums into standard errors, figure by figure. A pass over
 * the selected households first counts how many stand behind each distinct numerator, and those
 * counts go through a callback to the template in the header, which calls figureError() for the
 * grid cells and the summary figures.
 */
#include "estimation/seterrors.h"

#include <algorithm>

#include "estimation/selection.h"
#include "estimation/surveystore.h"

namespace veska {

const FigureError *SetErrors::cell(int g, int r, int c) const
{
    if (g < 0 || g >= gridCount || r < 0 || r >= gridRows || c < 0 || c >= gridCols)
        return nullptr;
    const auto &e = cells[size_t(g)][size_t(r)][size_t(c)];
    return e ? &*e : nullptr;
}

FigureError figureError(const VarianceDesign &design, const FigureFormula &formula, const Totals &full,
                        const std::vector<Totals> &replicates, qint64 households)
{
    FigureError e;
    e.households = households;
    // A replicate whose formula gives no value keeps its place as an empty element, so element r
    // stays the estimate of replicate r.
    e.replicates.reserve(replicates.size());
    for (const Totals &t : replicates)
        e.replicates.push_back(evaluate(formula, t));
    if (const auto value = evaluate(formula, full))
        e.spread = replicateSpread(design, *value, e.replicates);
    // A figure without a standard error (a replicate's denominator is 0)
    // cannot be vouched for.
    e.mark = e.spread ? reliability(e.spread->rse, households) : Reliability::NotReliable;
    return e;
}

SetErrors computeErrors(const VarianceDesign &design, const SurveyStore &store, const Selection &selection,
                        const Totals &full, const std::vector<Totals> &replicates)
{
    // The distinct sets of summed fields of the figures, counted in one pass
    // over the selected households' blocks.
    std::vector<std::vector<Field>> sets;
    // Figures with the same numerator share one count. The fields are compared in order, so the
    // same fields listed differently make two sets with equal counts.
    auto note = [&](const FigureFormula &f) {
        if (std::find(sets.begin(), sets.end(), f.numerator) == sets.end())
            sets.push_back(f.numerator);
    };
    for (int g = 0; g < gridCount; ++g)
        for (int r = 0; r < gridRows; ++r)
            for (int c = 0; c < gridCols; ++c)
                if (const auto f = cellFormula(g, r, c))
                    note(*f);
    for (int s = 0; s < SummaryFigureCount; ++s)
        note(summaryFormula(SummaryFigure(s)));
    std::vector<qint64> counts(sets.size(), 0);
    for (std::uint32_t row : selection.rows) {
        const double *block = store.block(int(row));
        // One non-zero field is enough, and the break keeps a household from being counted twice
        // in a set: fields 0, 5 and 3 add 1.
        for (size_t i = 0; i < sets.size(); ++i)
            for (Field x : sets[i])
                if (block[x] != 0.0) {
                    ++counts[i];
                    break;
                }
    }
    auto households = [&](const FigureFormula &f) -> qint64 {
        const auto it = std::find(sets.begin(), sets.end(), f.numerator);
        return it == sets.end() ? 0 : counts[size_t(it - sets.begin())];
    };
    return computeErrors(design, full, replicates, households);
}

} // namespace veska
