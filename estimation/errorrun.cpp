#include "estimation/errorrun.h"

#include <QMutex>
#include <QMutexLocker>

#include "estimation/pass.h"
#include "estimation/replicates.h"
#include "estimation/selection.h"
#include "estimation/surveystore.h"
#include "survey/database.h"

namespace veska {
namespace {

const QString none = QStringLiteral("no standard errors: ");

// The factors of the last design read, for the copy they were read for.
struct FactorCache {
    QMutex mutex;
    std::weak_ptr<const SurveyStore> store;
    QStringList columns;
    QString table;
    bool weights = false;
    std::shared_ptr<const ReplicateFactors> factors;
};

FactorCache &factorCache()
{
    static FactorCache cache;
    return cache;
}

std::shared_ptr<const ReplicateFactors> factorsFor(const std::shared_ptr<const SurveyStore> &store,
                                                   const VarianceDesign &d, QString *error)
{
    FactorCache &c = factorCache();
    QMutexLocker lock(&c.mutex);
    if (c.factors && c.store.lock() == store && c.columns == d.columns && c.table == d.table && c.weights == d.weights)
        return c.factors;
    ReplicateSource source;
    source.table = d.table;
    source.columns = d.columns;
    source.areWeights = d.weights;
    auto factors = loadReplicates(*store, source, error);
    if (factors) {
        c.store = store;
        c.columns = d.columns;
        c.table = d.table;
        c.weights = d.weights;
        c.factors = factors;
    }
    return factors;
}

} // namespace

DesignReading readDesignOf(const QString &surveyPath)
{
    QString error;
    auto db = Database::open(surveyPath, Database::Mode::ReadOnly, &error);
    if (!db) {
        DesignReading r;
        r.note = none + QStringLiteral("the survey file cannot be opened (%1)").arg(error);
        r.broken = true;
        return r;
    }
    return readDesign(*db);
}

ErrorRun runErrors(const QString &surveyPath, const QString &clause)
{
    ErrorRun run;
    const DesignReading reading = readDesignOf(surveyPath);
    if (!reading.design) {
        run.note = reading.note;
        return run;
    }
    run.design = reading.design;
    QString error;
    const auto store = StoreCache::get(surveyPath, &error);
    if (!store) {
        run.note = none + QStringLiteral("the survey cannot be held in memory (%1)").arg(error);
        return run;
    }
    const auto selection = select(*store, clause);
    if (!selection) {
        run.note = none + QStringLiteral("the selection cannot be evaluated in memory");
        return run;
    }
    const auto factors = factorsFor(store, *run.design, &error);
    if (!factors) {
        run.note = none + error;
        return run;
    }
    const Totals full = sumSelected(*store, *selection);
    const std::vector<Totals> replicates = replicateTotals(*store, *factors, *selection);
    run.errors = computeErrors(*run.design, *store, *selection, full, replicates);
    return run;
}

} // namespace veska
