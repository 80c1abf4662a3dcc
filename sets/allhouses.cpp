#include "sets/allhouses.h"

#include "survey/queryresults.h"
#include "survey/statements.h"

namespace veska {

std::optional<SetRow> allHousesRow(const QString &surveyPath, QString *error)
{
    auto survey = Database::open(surveyPath, Database::Mode::ReadOnly, error);
    if (!survey)
        return std::nullopt;
    const QString clause = QStringLiteral("WHERE ()");
    SummaryTexts summary;
    GridTexts grids;
    auto first = survey->snapshot(mfusesql(clause), error);
    if (!first)
        return std::nullopt;
    const Divisors exact = fillSummary(*first, summary);
    fillGrid(0, *first, exact, grids);
    const Divisors shown = shownDivisors(summary);
    const QString others[3] = {mfcostsql(clause), euusesql(clause), eucostsql(clause)};
    for (int g = 1; g < gridCount; ++g) {
        auto rs = survey->snapshot(others[g - 1], error);
        if (!rs)
            return std::nullopt;
        fillGrid(g, *rs, shown, grids);
    }
    QStringList criteria;
    for (int k = 0; k < 16; ++k)
        criteria << QStringLiteral("0");
    return rowFromScreen(allHousesName, summary, grids, criteria);
}

} // namespace veska
