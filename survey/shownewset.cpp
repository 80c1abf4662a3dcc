#include "survey/shownewset.h"

#include <chrono>
#include <thread>

#include "estimation/onepass.h"
#include "estimation/surveystore.h"
#include "survey/database.h"
#include "survey/queryresults.h"
#include "survey/statements.h"
#include "survey/surveycheck.h"
#include "values/cancel.h"
#include "values/modulevalues.h"
#include "values/numbers.h"

namespace veska {

const QString noHouseholdsMessage = QStringLiteral("Sorry, there are no buildings that meet your criteria.");
const QString noHitsMessage = QStringLiteral("no hits");
const QString surveyChangedDuringRun =
    QStringLiteral("The survey changed while the set was computed: its figures were computed again from the file "
                   "as it is now.");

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

std::function<void(int)> betweenStatements;

// The four statements read the survey on one connection in one read
// transaction: one state of the file, whatever another program writes meanwhile.
class Statements {
public:
    explicit Statements(const QString &surveyPath) : path_(surveyPath) { }
    std::optional<Recordset> rows(const QString &sql, const ShowProgress &step, int percent, const QString &caption,
                                  QString *error)
    {
        if (!db_) {
            db_ = Database::open(path_, Database::Mode::ReadOnly, error);
            if (db_ && !db_->execute(QStringLiteral("BEGIN"), {}, error))
                db_.reset();
        }
        step(percent, caption);
        if (!db_)
            return std::nullopt;
        return db_->snapshot(sql, error);
    }
    ~Statements()
    {
        if (db_)
            db_->rollback(); // it only read
    }
    Statements(const Statements &) = delete;
    Statements &operator=(const Statements &) = delete;

private:
    QString path_;
    std::unique_ptr<Database> db_;
};

// A copy being read that will be there sooner than the statements would end
// is waited for, its progress shown; the wait stops when the work is asked to.
void waitForCopyWhenSooner(const QString &surveyPath, const ShowProgress &step)
{
    if (!engineEnabled())
        return;
    while (!StoreCache::peek(surveyPath)) {
        const auto progress = StoreCache::loading(surveyPath);
        if (!progress || !copySooner(*progress))
            return;
        const int read = int(100 * progress->rowsRead / std::max<qint64>(1, progress->rowsTotal));
        step(10, QStringLiteral("Reading the survey into memory (%1%)").arg(read));
        throwIfCancelled();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

ShowResult runOnce(const QString &surveyPath, const QString &clause, const ShowProgress &step,
                   const ConfirmFewHouseholds &confirmFew)
{
    ShowResult result;
    const QString first = QStringLiteral("Getting Main Fuels Consumption Data");
    step(10, first);
    // No figure from a survey whose values would make it wrong.
    if (const auto problem = surveyProblem(surveyPath)) {
        result.outcome = ShowResult::Outcome::Failed;
        result.error = *problem;
        return result;
    }
    waitForCopyWhenSooner(surveyPath, step);
    // The four statements' rows from one pass over the copy of the survey
    // when one is held; else (or for a clause the pass does not read) the
    // statements themselves.
    const auto pass = showNewSetRows(surveyPath, clause);
    Statements statements(surveyPath);
    auto rows = [&](int run, const QString &sql, int percent, const QString &caption,
                    QString *error) -> std::optional<Recordset> {
        std::optional<Recordset> rs;
        if (pass) {
            step(percent, caption);
            rs = (*pass)[size_t(run)];
        } else {
            rs = statements.rows(sql, step, percent, caption, error);
        }
        if (betweenStatements)
            betweenStatements(run);
        return rs;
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

} // namespace

void setBetweenStatementsHook(std::function<void(int)> hook)
{
    betweenStatements = std::move(hook);
}

ShowResult runShowNewSet(const QString &surveyPath, const QString &clause, const ShowProgress &progress,
                         const ConfirmFewHouseholds &confirmFew)
{
    const ShowProgress step = progress ? progress : [](int, const QString &) {};
    // One run reads one state of the file: a file changed between its start
    // and its end (replaced, or written by another program) is read again.
    constexpr int attempts = 3;
    for (int attempt = 1;; ++attempt) {
        const Fingerprint before = fingerprintOf(surveyPath);
        ShowResult result = runOnce(surveyPath, clause, step, confirmFew);
        const Fingerprint after = fingerprintOf(surveyPath);
        result.repeated = attempt > 1;
        result.surveyState = stateKey(after);
        if (before == after || attempt == attempts || result.outcome == ShowResult::Outcome::Declined)
            return result;
    }
}

} // namespace veska
