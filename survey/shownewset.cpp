#include "survey/shownewset.h"

#include "estimation/onepass.h"
#include "survey/database.h"
#include "survey/queryresults.h"
#include "survey/statements.h"
#include "survey/surveycheck.h"
#include "values/modulevalues.h"
#include "values/numbers.h"

namespace veska {

const QString noHouseholdsMessage = QStringLiteral("Sorry, there are no buildings that meet your criteria.");
const QString noHitsMessage = QStringLiteral("no hits");

QString fewHouseholdsMessage(double count)
{
    const bool one = count == 1.0;
    return (one ? QStringLiteral("There is only ") : QStringLiteral("There are only ")) + numberText(count) +
           (one ? QStringLiteral(" building in the survey that meets your criteria.")
                : QStringLiteral(" buildings in the survey that meet your criteria.")) +
           QStringLiteral("  This is an insufficient number to ensure statistical validity "
                          "(10 is the minimum survey size recommended by TAVIR).") +
           newline + newline + QStringLiteral("Do want to continue anyway?");
}

namespace {

struct Run {
    int grid;
    QString (*statement)(const QString &);
    QString caption;
    int start, opened, read, filled; // percentages; filled 0 = no step
};

// Each run opens the survey for itself and lets it go when its rows are read.
std::optional<Recordset> readRows(const QString &surveyPath, const QString &sql, const ShowProgress &step, int percent,
                                  const QString &caption, QString *error)
{
    auto db = Database::open(surveyPath, Database::Mode::ReadOnly, error);
    step(percent, caption);
    std::optional<Recordset> rs;
    if (db)
        rs = db->snapshot(sql, error);
    return rs;
}

} // namespace

ShowResult runShowNewSet(const QString &surveyPath, const QString &clause, const ShowProgress &progress,
                         const ConfirmFewHouseholds &confirmFew)
{
    const ShowProgress step = progress ? progress : [](int, const QString &) {};
    ShowResult result;
    const QString first = QStringLiteral("Getting Main Fuels Consumption Data");
    step(10, first);
    // No figure from a survey whose values would make it wrong.
    if (const auto problem = surveyProblem(surveyPath)) {
        result.outcome = ShowResult::Outcome::Failed;
        result.error = *problem;
        return result;
    }
    // The four statements' rows from one pass over the copy of the survey
    // when one is held; else (or for a clause the pass does not read) the
    // statements themselves.
    const auto pass = showNewSetRows(surveyPath, clause);
    auto rows = [&](int run, const QString &sql, int percent, const QString &caption,
                    QString *error) -> std::optional<Recordset> {
        if (pass) {
            step(percent, caption);
            return (*pass)[size_t(run)];
        }
        return readRows(surveyPath, sql, step, percent, caption, error);
    };
    std::optional<Recordset> rs = rows(0, mfusesql(clause), 15, first, &result.error);
    if (!rs) {
        result.outcome = ShowResult::Outcome::Failed;
        return result;
    }
    rs->moveFirst();
    const QVariant count = rs->field(QStringLiteral("nsurvey"));
    if (count.isNull()) {
        result.outcome = ShowResult::Outcome::NoHouseholds;
        return result;
    }
    result.surveyed = count.toDouble();
    result.tooFew = result.surveyed < minimumSurveyed;
    if (result.tooFew && confirmFew && !confirmFew(result.surveyed)) {
        result.outcome = ShowResult::Outcome::Declined;
        return result;
    }
    result.outcome = ShowResult::Outcome::Shown;
    const Divisors exact = fillSummary(*rs, result.summary);
    step(20, first + QStringLiteral("..."));
    fillGrid(0, *rs, exact, result.grids);
    step(25, first + QStringLiteral("..."));
    rs.reset();

    const Divisors shown = shownDivisors(result.summary);
    const Run later[3] = {
        {1, &mfcostsql, QStringLiteral("Getting Main Fuels Expenditure Data"), 30, 35, 40, 50},
        {2, &euusesql, QStringLiteral("Getting End-Use Consumption Data"), 55, 60, 70, 75},
        {3, &eucostsql, QStringLiteral("Getting End-Use Expenditure Data"), 80, 85, 95, 0},
    };
    for (const Run &run : later) {
        const QString working = run.caption + QStringLiteral("...");
        step(run.start, run.caption);
        QString error;
        rs = rows(run.grid, run.statement(clause), run.opened, working, &error);
        if (rs && rs->recordCount() == 0)
            error = noHitsMessage;
        if (!rs || rs->recordCount() == 0) {
            // No figures of another set stand beside the new ones.
            clearGrid(run.grid, result.grids);
            result.gridErrors[size_t(run.grid)] = error;
            continue;
        }
        rs->moveFirst();
        step(run.read, working);
        fillGrid(run.grid, *rs, shown, result.grids);
        if (run.filled > 0)
            step(run.filled, working);
    }
    return result;
}

} // namespace veska
