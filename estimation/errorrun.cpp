/*
 * Gathers what a standard error needs and computes it: the design, the in-memory copy of the
 * survey, the selected records and the replicate factors. errorInputs collects these in that order
 * and stops at the first that fails, leaving the reason in the note; runErrors then sums the
 * selection and hands the sums to computeErrors. The factors last read are shared by all callers
 * through one cache behind a mutex.
 */
#include "estimation/errorrun.h"

#include <QMutex>
#include <QMutexLocker>

#include "estimation/pass.h"
#include "estimation/replicates.h"
#include "estimation/selection.h"
#include "estimation/surveystore.h"
#include "survey/database.h"
#include "survey/surveycheck.h"

namespace veska {
namespace {

const QString none = QStringLiteral("no standard errors: ");

// The factors of the last design read, for the copy they were read for.
struct FactorCache {
    // Guards the other members. It is held during a load too, so a second caller for the same
    // factors waits and then finds them here.
    QMutex mutex;
    // Weak, so that this entry does not keep a replaced copy in memory.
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

} // namespace

std::shared_ptr<const ReplicateFactors> replicateFactors(const std::shared_ptr<const SurveyStore> &store,
                                                         const VarianceDesign &d, QString *error)
{
    FactorCache &c = factorCache();
    QMutexLocker lock(&c.mutex);
    // The copy is compared by identity, not content. Method and rho are left out because the
    // factors are loaded without them: a change of rho from 0.3 to 0.5 reuses the same factors.
    if (c.factors && c.store.lock() == store && c.columns == d.columns && c.table == d.table && c.weights == d.weights)
        return c.factors;
    ReplicateSource source;
    source.table = d.table;
    source.columns = d.columns;
    source.areWeights = d.weights;
    auto factors = loadReplicates(*store, source, error);
    // A failed load leaves the previous entry in place, still matching its own key.
    if (factors) {
        c.store = store;
        c.columns = d.columns;
        c.table = d.table;
        c.weights = d.weights;
        c.factors = factors;
    }
    return factors;
}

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
    if (const auto problem = surveyErrorsProblem(surveyPath)) {
        DesignReading r;
        r.note = none + *problem;
        r.broken = true;
        return r;
    }
    return readDesign(*db);
}

std::optional<ErrorInputs> errorInputs(const QString &surveyPath, const QString &clause, QString *note)
{
    auto fail = [&](const QString &why) -> std::optional<ErrorInputs> {
        if (note)
            *note = why;
        return std::nullopt;
    };
    // The design is read first, so a survey without one never costs the loading of the copy.
    const DesignReading reading = readDesignOf(surveyPath);
    if (!reading.design)
        return fail(reading.note);
    QString error;
    const auto store = StoreCache::get(surveyPath, &error);
    if (!store)
        return fail(none + QStringLiteral("the survey cannot be held in memory (%1)").arg(error));
    auto selection = select(*store, clause);
    if (!selection)
        return fail(none + QStringLiteral("the selection cannot be evaluated in memory"));
    const auto factors = replicateFactors(store, *reading.design, &error);
    if (!factors)
        return fail(none + error);
    // Store and factors are shared pointers, so they outlive a replacement in the cache while a
    // run uses them.
    return ErrorInputs{*reading.design, store, factors, std::move(*selection)};
}

ErrorRun runErrors(const QString &surveyPath, const QString &clause)
{
    ErrorRun run;
    const auto in = errorInputs(surveyPath, clause, &run.note);
    // errorInputs returns nothing on failure, so the design has to be read again here.
    if (!in) {
        // A design the file names is kept even when its values cannot be used.
        run.design = readDesignOf(surveyPath).design;
        return run;
    }
    run.design = in->design;
    // Taken from the copy that is summed, not from the file as it may be by now.
    run.surveyState = stateKey(in->store->fingerprint());
    const Totals full = sumSelected(*in->store, in->selection);
    const std::vector<Totals> replicates = replicateTotals(*in->store, *in->factors, in->selection);
    run.errors = computeErrors(in->design, *in->store, in->selection, full, replicates);
    return run;
}

} // namespace veska
