/*
 * Runs the set query and the error estimation over the same clause, builds a row from the texts
 * the query gives and hands row and errors to storeWithErrors(). The row is required but its
 * errors are not, so an estimation that gives none still leaves a set to store.
 */
#include "sets/allhouses.h"

#include "estimation/errorrun.h"
#include "sets/store.h"
#include "survey/shownewset.h"

namespace veska {

namespace {
// The clause of a set with every group ignored, as the window builds it.
const QString everyHousehold = QStringLiteral("WHERE ()");
} // namespace

std::optional<SetRow> allHousesRow(const QString &surveyPath, QString *error)
{
    const ShowResult shown = runShowNewSet(surveyPath, everyHousehold, {});
    // A grid error refuses the whole row, and the first one that is not empty is reported.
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
    // One ignored group for each of the sixteen values that encodeCriteria() gives.
    QStringList criteria;
    for (int k = 0; k < 16; ++k)
        criteria << QStringLiteral("0");
    return rowFromScreen(allHousesName, shown.summary, shown.grids, criteria);
}

std::optional<AllHousesSet> allHousesSet(const QString &surveyPath, QString *error)
{
    std::optional<SetRow> row = allHousesRow(surveyPath, error);
    if (!row)
        return std::nullopt;
    AllHousesSet set;
    set.row = *row;
    const ErrorRun run = runErrors(surveyPath, everyHousehold);
    // Without both, the errors and bars stay as built by default and *error is not told.
    if (run.errors && run.design) {
        set.errors = *run.errors;
        set.bars = barErrors(*run.design, *run.errors);
    }
    return set;
}

bool writeAllHouses(Database &db, const AllHousesSet &set, QString *error)
{
    return storeWithErrors(db, set.row, set.errors, set.bars, error);
}

} // namespace veska
