#include "bench_engine.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "bench_selections.h"
#include "survey/statements.h"
#include "estimation/livecount.h"
#include "estimation/pass.h"
#include "estimation/replicates.h"
#include "estimation/selection.h"
#include "estimation/surveystore.h"

namespace bench {

namespace {
volatile double sink = 0;

const char *const chartNames[] = {"", "", "region", "zone", "regionzone", "vintage"};
} // namespace

QVector<Row> measureEngine(const Survey &s)
{
    using namespace veska;
    QVector<Row> rows;
    const int runs = s.households <= 10000 ? s.runs * 3 : s.runs;
    std::shared_ptr<const SurveyStore> store;
    QString error;
    rows << sample(QStringLiteral("h.load"), s.households, std::max(3, runs / 3), [&] {
        store.reset();
        QElapsedTimer t;
        t.start();
        store = SurveyStore::load(s.survey, &error);
        return msSince(t);
    });
    if (!store) {
        progress(QStringLiteral("engine: ") + error);
        return rows;
    }
    Row bytes;
    bytes.measure = QStringLiteral("h.bytes");
    bytes.households = s.households;
    bytes.unit = QStringLiteral("MB");
    bytes.median = bytes.min = bytes.max = double(store->bytes()) / 1e6;
    bytes.runs = 1;
    rows << bytes;

    std::shared_ptr<const ReplicateFactors> factors;
    rows << sample(QStringLiteral("h.se.load"), s.households, std::max(3, runs / 3), [&] {
        factors.reset();
        QElapsedTimer t;
        t.start();
        factors = loadReplicates(*store, shippedReplicates(), &error);
        return msSince(t);
    });

    for (const Selection &sel : selections()) {
        rows << sample(QStringLiteral("h.select.") + sel.key, s.households, runs, [&] {
            QElapsedTimer t;
            t.start();
            const auto picked = select(*store, sel.clause);
            sink = sink + double(picked->size());
            return msSince(t);
        });
        // The whole of the four statements' figures: clause, pass, rows.
        auto pass = [&] {
            QElapsedTimer t;
            t.start();
            const auto picked = select(*store, sel.clause);
            const Totals totals = sumSelected(*store, *picked);
            for (Statement st : {Statement::MainFuelUse, Statement::MainFuelCost, Statement::EndUseUse,
                                 Statement::EndUseCost})
                sink = sink + statementRow(st, totals).rows.size();
            return msSince(t);
        };
        setPassThreads(1);
        rows << sample(QStringLiteral("h.pass1.") + sel.key, s.households, runs, pass);
        setPassThreads(0);
        rows << sample(QStringLiteral("h.pass.") + sel.key, s.households, runs, pass);
        if (factors) {
            const auto picked = select(*store, sel.clause);
            rows << sample(QStringLiteral("h.se.") + sel.key, s.households, runs, [&] {
                QElapsedTimer t;
                t.start();
                const auto reps = replicateTotals(*store, *factors, *picked);
                sink = sink + reps[0].sum[0];
                return msSince(t);
            }, QStringLiteral("%1 replicates, %2 units").arg(factors->replicates()).arg(factors->units()));
        }
        rows << sample(QStringLiteral("h.live.") + sel.key, s.households, runs, [&] {
            QElapsedTimer t;
            t.start();
            sink = sink + liveCount(*store, sel.clause)->households;
            return msSince(t);
        });
    }
    for (int kind = 2; kind <= 5; ++kind) {
        rows << sample(QStringLiteral("h.chart.") + QLatin1String(chartNames[kind]), s.households, runs, [&] {
            QElapsedTimer t;
            t.start();
            const auto picked = select(*store, QStringLiteral("WHERE ()"));
            sink = sink + distributionRows(*store, *picked, kind, 4)->size();
            return msSince(t);
        });
    }
    return rows;
}

bool writeStatements(const QString &file)
{
    QJsonArray all;
    for (const Selection &sel : selections()) {
        QJsonArray statements;
        for (auto builder : {&veska::mfusesql, &veska::mfcostsql, &veska::euusesql, &veska::eucostsql})
            statements.append(builder(sel.clause));
        all.append(QJsonObject{{QStringLiteral("key"), sel.key}, {QStringLiteral("statements"), statements}});
    }
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(QJsonDocument(all).toJson()) > 0;
}

} // namespace bench
