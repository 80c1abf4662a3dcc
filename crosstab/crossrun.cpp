/*
 * Takes a request through its checks to a finished table. A bad request, an unreadable survey or a
 * lacking field ends the run with a problem text, while trouble with the replicate design costs
 * just the standard errors and leaves a note. The sums come from the copy in memory when it can
 * give them and otherwise from SQL, and both routes feed the same makeTable.
 */
#include "crosstab/crossrun.h"

#include <QMutex>
#include <QMutexLocker>
#include <memory>

#include "crosstab/crossengine.h"
#include "estimation/errorrun.h"
#include "estimation/surveystore.h"
#include "survey/database.h"
#include "survey/surveycheck.h"

namespace veska {
namespace {

// The design's replicate factors grouped by unit: grouped again only when
// the factors the estimation keeps for the copy change.
std::shared_ptr<const CrossFactors> factorsFor(const std::shared_ptr<const SurveyStore> &store, const VarianceDesign &d,
                                               QString *error)
{
    const auto factors = replicateFactors(store, d, error);
    if (!factors)
        return nullptr;
    static QMutex mutex;
    static std::shared_ptr<const CrossFactors> held;
    // The lock is kept while grouping, so a second caller waits and then finds the grouped factors
    // ready.
    QMutexLocker lock(&mutex);
    if (!held || held->factors != factors)
        held = groupFactors(*store, factors);
    return held;
}

} // namespace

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
    if (const auto problem = surveyProblem(surveyPath)) {
        out.problem = *problem;
        return out;
    }
    const QStringList missing = missingFields(*db, request, &error);
    if (!missing.isEmpty()) {
        out.problem = QStringLiteral("The survey has no field %1: the table cannot be made.")
                          .arg(missing.join(QStringLiteral(", ")));
        return out;
    }
    DesignReading reading = readDesign(*db);
    if (const auto problem = surveyErrorsProblem(surveyPath); problem && reading.design) {
        reading.design.reset();
        reading.note = QStringLiteral("no standard errors: ") + *problem;
    }

    // The copy in memory first; the statement where the copy cannot answer.
    std::optional<TableSums> sums;
    if (const auto store = StoreCache::get(surveyPath)) {
        std::shared_ptr<const CrossFactors> factors;
        if (reading.design) {
            factors = factorsFor(store, *reading.design, &error);
            if (!factors) {
                reading.note = QStringLiteral("no standard errors: ") + error;
                // Dropping the design here also keeps replicates out of the SQL fallback and out
                // of makeTable.
                reading.design.reset();
            }
        }
        sums = sumsInMemory(*store, factors.get(), request);
    }
    // Taken after the last possible reset, since the pointer looks into reading.design and must
    // match what the sums were made with.
    const VarianceDesign *design = reading.design ? &*reading.design : nullptr;
    if (!sums)
        sums = sumsBySql(*db, request, design, &error);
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
