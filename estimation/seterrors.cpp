#include "estimation/seterrors.h"

#include <map>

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
    e.replicates.reserve(replicates.size());
    for (const Totals &t : replicates)
        e.replicates.push_back(evaluate(formula, t));
    if (const auto value = evaluate(formula, full))
        e.spread = replicateSpread(design, *value, e.replicates);
    e.mark = reliability(e.spread ? e.spread->rse : std::nullopt, households);
    return e;
}

SetErrors computeErrors(const VarianceDesign &design, const SurveyStore &store, const Selection &selection,
                        const Totals &full, const std::vector<Totals> &replicates)
{
    // Figures that share their summed fields share one count.
    std::map<std::vector<Field>, qint64> counted;
    auto households = [&](const FigureFormula &f) -> qint64 {
        auto it = counted.find(f.numerator);
        if (it != counted.end())
            return it->second;
        std::vector<const double *> columns;
        for (Field x : f.numerator)
            columns.push_back(store.values(x));
        qint64 n = 0;
        for (std::uint32_t row : selection.rows)
            for (const double *col : columns)
                if (col[row] != 0.0) {
                    ++n;
                    break;
                }
        counted.emplace(f.numerator, n);
        return n;
    };
    return computeErrors(design, full, replicates, households);
}

} // namespace veska
