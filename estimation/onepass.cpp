#include "estimation/onepass.h"

#include "estimation/pass.h"
#include "estimation/selection.h"
#include "estimation/surveystore.h"

namespace veska {

bool engineEnabled()
{
    const QByteArray v = qgetenv("VESKA95_STATEMENTS");
    return v.isEmpty() || v == "0";
}

std::optional<std::array<Recordset, 4>> showNewSetRows(const QString &surveyPath, const QString &clause)
{
    if (!engineEnabled())
        return std::nullopt;
    const auto store = StoreCache::current(surveyPath);
    if (!store)
        return std::nullopt;
    const auto selection = select(*store, clause);
    if (!selection)
        return std::nullopt;
    const Totals totals = sumSelected(*store, *selection);
    return std::array<Recordset, 4>{statementRow(Statement::MainFuelUse, totals),
                                    statementRow(Statement::MainFuelCost, totals),
                                    statementRow(Statement::EndUseUse, totals),
                                    statementRow(Statement::EndUseCost, totals)};
}

std::optional<QVector<QVariantList>> chartRows(const QString &surveyPath, const QString &clause, int kindPosition,
                                               int measurePosition)
{
    // The chart statements take a clause of 10 characters, the others do not.
    if (!engineEnabled() || clause.size() == 10)
        return std::nullopt;
    const auto store = StoreCache::current(surveyPath);
    if (!store)
        return std::nullopt;
    const auto selection = select(*store, clause);
    if (!selection)
        return std::nullopt;
    return distributionRows(*store, *selection, kindPosition, measurePosition);
}

} // namespace veska
