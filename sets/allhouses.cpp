#include "sets/allhouses.h"

#include "survey/shownewset.h"

namespace veska {

std::optional<SetRow> allHousesRow(const QString &surveyPath, QString *error)
{
    const ShowResult shown = runShowNewSet(surveyPath, QStringLiteral("WHERE ()"), {});
    QString why = shown.outcome == ShowResult::Outcome::Failed         ? shown.error
                  : shown.outcome == ShowResult::Outcome::NoHouseholds ? noHouseholdsMessage
                                                                       : QString();
    for (const QString &gridError : shown.gridErrors)
        if (why.isEmpty())
            why = gridError;
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    QStringList criteria;
    for (int k = 0; k < 16; ++k)
        criteria << QStringLiteral("0");
    return rowFromScreen(allHousesName, shown.summary, shown.grids, criteria);
}

} // namespace veska
