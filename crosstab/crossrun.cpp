#include "crosstab/crossrun.h"

#include "survey/database.h"

namespace veska {

CrossOutcome runCrossTab(const CrossRequest &request, const QString &surveyPath, const ReplicateDesign *design)
{
    CrossOutcome out;
    out.problem = requestProblem(request);
    if (!out.problem.isEmpty())
        return out;
    QString error;
    auto db = Database::open(surveyPath, Database::Mode::ReadOnly, &error);
    if (!db) {
        out.problem = error;
        return out;
    }
    const QStringList missing = missingFields(*db, request, &error);
    if (!missing.isEmpty()) {
        out.problem = QStringLiteral("The survey has no field %1: the table cannot be made.")
                          .arg(missing.join(QStringLiteral(", ")));
        return out;
    }
    const auto sums = sumsBySql(*db, request, design, &error);
    if (!sums) {
        out.problem = error;
        return out;
    }
    out.table = makeTable(request, *sums,
                          design ? std::optional<double>(design->varianceFactor) : std::nullopt);
    return out;
}

} // namespace veska
