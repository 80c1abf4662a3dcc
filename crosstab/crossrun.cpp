#include "crosstab/crossrun.h"

#include "survey/database.h"

namespace veska {

CrossOutcome runCrossTab(const CrossRequest &request, const QString &surveyPath)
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
    const DesignReading reading = readDesign(*db);
    const VarianceDesign *design = reading.design ? &*reading.design : nullptr;
    const auto sums = sumsBySql(*db, request, design, &error);
    if (!sums) {
        out.problem = error;
        return out;
    }
    out.table = makeTable(request, *sums, design);
    if (!design && !reading.note.isEmpty())
        out.table->notes << reading.note;
    return out;
}

} // namespace veska
