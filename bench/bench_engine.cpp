/*
 * Times the in-memory survey engine on one survey and returns a row for each measure.
 * measureEngine first loads the store, whose last copy serves the later measures, then the
 * replicate factors and a plain memory read that sets the lower limit for a pass. For each
 * selection it times picking, summing, replicate totals and the live count, and it ends with the
 * status label and the charts. The pass rows carry a note from sameAsStatements, which compares
 * the engine's figures with those of the SQL statements. writeStatements stands apart and saves
 * the SQL texts as JSON.
 */
#include "bench_engine.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <thread>
#include <vector>

#include "bench_selections.h"
#include "criteria/livecount_ui.h"
#include "survey/database.h"
#include "survey/statements.h"
#include "estimation/livecount.h"
#include "estimation/parallel.h"
#include "estimation/pass.h"
#include "estimation/replicates.h"
#include "estimation/selection.h"
#include "estimation/surveystore.h"

namespace bench {

namespace {
// Timed code adds its results here. A write to a volatile must take place, so the compiler cannot
// drop the work behind it as unused.
volatile double sink = 0;

// Indexed directly by chart kind, hence the two empty places in front: kind 4 gives "regionzone".
const char *const chartNames[] = {"", "", "region", "zone", "regionzone", "vintage"};

// Whether the pass gives the four statements' figures bit for bit at this size.
QString sameAsStatements(const QString &survey, const veska::SurveyStore &store, const QString &clause)
{
    using namespace veska;
    QString error;
    auto db = Database::open(survey, Database::Mode::ReadOnly, &error);
    const auto picked = select(store, clause);
    if (!db || !picked)
        return QStringLiteral("not compared");
    const Totals totals = sumSelected(store, *picked);
    // This array and builders run in parallel: place i must mean the same statement in both, as
    // place 1 is the main fuel cost in each.
    const Statement statements[4] = {Statement::MainFuelUse, Statement::MainFuelCost, Statement::EndUseUse,
                                     Statement::EndUseCost};
    QString (*const builders[4])(const QString &) = {&mfusesql, &mfcostsql, &euusesql, &eucostsql};
    int differ = 0, figures = 0;
    for (int i = 0; i < 4; ++i) {
        const auto rs = db->snapshot(builders[i](clause), &error);
        const Recordset mine = statementRow(statements[i], totals);
        if (!rs || rs->rows.isEmpty())
            return QStringLiteral("not compared");
        for (int f = 0; f < mine.rows[0].size(); ++f, ++figures) {
            // Two nulls agree, a null against a number differs (even against 0), and numbers must
            // be exactly equal, with no tolerance.
            const QVariant a = rs->rows[0].value(f), b = mine.rows[0][f];
            if (a.isNull() != b.isNull() || (!a.isNull() && a.toDouble() != b.toDouble()))
                ++differ;
        }
    }
    return differ == 0 ? QStringLiteral("all %1 figures as the statements give them").arg(figures)
                       : QStringLiteral("%1 of %2 figures differ from the statements").arg(differ).arg(figures);
}
// The memory's bandwidth as a plain read reaches it: `threads` threads each
// read a contiguous share of the copy's blocks once, in GB/s.
double readBandwidth(const veska::SurveyStore &store, int threads)
{
    // The blocks are read as one run of n doubles from the first block on.
    const double *data = store.block(0);
    const size_t n = size_t(store.count()) * veska::SurveyStore::blockStride;
    std::vector<double> part(static_cast<size_t>(threads));
    auto read = [&](int t) {
        // Each bound is rounded down to a multiple of 8, so the inner loop cannot run past the
        // end, and one share's end is the next one's start. With n = 100 and 3 threads the shares
        // are 0 to 32, 32 to 64 and 64 to 96; a remainder below 8 is not read.
        const size_t lo = n * size_t(t) / size_t(threads) / 8 * 8, hi = n * size_t(t + 1) / size_t(threads) / 8 * 8;
        // Eight separate sums allow the compiler to add in vector registers without changing the
        // order of any one sum.
        double a[8] = {};
        for (size_t i = lo; i < hi; i += 8)
            for (int j = 0; j < 8; ++j)
                a[j] += data[i + size_t(j)];
        part[size_t(t)] = a[0] + a[1] + a[2] + a[3] + a[4] + a[5] + a[6] + a[7];
    };
    QElapsedTimer timer;
    timer.start();
    // The calling thread reads share 0 itself, so only threads - 1 are started. All are joined
    // before the clock is read, because they use local variables by reference.
    std::vector<std::thread> others;
    for (int t = 1; t < threads; ++t)
        others.emplace_back(read, t);
    read(0);
    for (auto &o : others)
        o.join();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    for (double p : part)
        sink = sink + p;
    // Bytes over seconds, in units of 10^9: 1e8 doubles are 0.8 GB, and read in 0.04 s they give
    // 20 GB/s.
    return double(n) * sizeof(double) / seconds / 1e9;
}

} // namespace

QVector<Row> measureEngine(const Survey &s)
{
    using namespace veska;
    QVector<Row> rows;
    // Small surveys get three times the runs: with s.runs at 5, 10000 households are measured 15
    // times and 10001 only 5 times.
    const int runs = s.households <= 10000 ? s.runs * 3 : s.runs;
    std::shared_ptr<const SurveyStore> store;
    QString error;
    // A third of the runs, but at least three: 15 runs give 5 loads, 5 runs give 3.
    rows << sample(QStringLiteral("h.load"), s.households, std::max(3, runs / 3), [&] {
        // The copy from the run before is let go before the clock starts, so freeing it is not
        // timed.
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

    // When the factors cannot be loaded this stays null; the h.se rows of the selections are then
    // left out and the other measures still run.
    std::shared_ptr<const ReplicateFactors> factors;
    rows << sample(QStringLiteral("h.se.load"), s.households, std::max(3, runs / 3), [&] {
        factors.reset();
        QElapsedTimer t;
        t.start();
        factors = loadReplicates(*store, shippedReplicates(), &error);
        return msSince(t);
    });

    // The floor of a pass: the bytes it must touch over the bandwidth a plain
    // multi-threaded read of the blocks reaches (the best of the runs).
    const int cores = veska::usableCores();
    QVector<double> bandwidths;
    for (int r = 0; r < std::max(3, runs); ++r)
        bandwidths << readBandwidth(*store, cores);
    const double bandwidth = *std::max_element(bandwidths.begin(), bandwidths.end());
    {
        Row bw = fromValues(QStringLiteral("h.bandwidth"), s.households, QStringLiteral("GB/s"), bandwidths,
                            QStringLiteral("a plain read of the blocks on %1 threads, the best of %2").arg(cores).arg(bandwidths.size()));
        // The row shows the best reading in place of the median, the same figure the limits below
        // are worked out from; min and max stay as measured.
        bw.median = bandwidth;
        rows << bw;
    }

    // Each clause must be one that select and liveCount accept, since their results are used below
    // without a test.
    for (const Selection &sel : selections()) {
        {
            // Every line of each selected household's block is summed.
            const double touched = double(select(*store, sel.clause)->size()) * SurveyStore::blockStride * 8.0;
            Row limit;
            limit.measure = QStringLiteral("h.limit.") + sel.key;
            limit.households = s.households;
            limit.unit = QStringLiteral("ms");
            // Bytes over bytes per second, turned into milliseconds: 200 MB at 20 GB/s make 10 ms.
            limit.median = limit.min = limit.max = touched / (bandwidth * 1e9) * 1e3;
            limit.runs = 1;
            limit.note = QStringLiteral("%1 MB touched at %2 GB/s").arg(touched / 1e6, 0, 'f', 1).arg(bandwidth, 0, 'f', 1);
            rows << limit;
        }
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
            for (Statement st :
                 {Statement::MainFuelUse, Statement::MainFuelCost, Statement::EndUseUse, Statement::EndUseCost})
                sink = sink + statementRow(st, totals).rows.size();
            return msSince(t);
        };
        setPassThreads(1);
        rows << sample(QStringLiteral("h.pass1.") + sel.key, s.households, runs, pass);
        // The setting outlasts the call, so it must be changed here; left at 1, h.pass would
        // repeat h.pass1.
        setPassThreads(0);
        // The comparison with the database is an argument, worked out once per selection and
        // outside the timed runs.
        rows << sample(QStringLiteral("h.pass.") + sel.key, s.households, runs, pass,
                       sameAsStatements(s.survey, *store, sel.clause));
        if (factors) {
            // Picked once outside the clock, so h.se times the replicate totals alone, whereas
            // h.pass includes the picking.
            const auto picked = select(*store, sel.clause);
            rows << sample(
                QStringLiteral("h.se.") + sel.key, s.households, runs,
                [&] {
                    QElapsedTimer t;
                    t.start();
                    const auto reps = replicateTotals(*store, *factors, *picked);
                    sink = sink + reps[0].sum[0];
                    return msSince(t);
                },
                QStringLiteral("%1 replicates, %2 units").arg(factors->replicates()).arg(factors->units()));
        }
        rows << sample(QStringLiteral("h.live.") + sel.key, s.households, runs, [&] {
            QElapsedTimer t;
            t.start();
            sink = sink + liveCount(*store, sel.clause)->households;
            return msSince(t);
        });
    }
    // The status line from the click to the text shown: off the window's
    // thread and back, over the copy the program holds.
    if (StoreCache::get(s.survey)) {
        LiveCountLabel label;
        for (const Selection &sel : selections()) {
            rows << sample(QStringLiteral("h.livelabel.") + sel.key, s.households, runs, [&] {
                QEventLoop loop;
                // The loop is the receiver, so this connection ends with it after each run and the
                // shared label does not collect old ones.
                QObject::connect(&label, &LiveCountLabel::counted, &loop, &QEventLoop::quit);
                // Should no count arrive, the loop ends after ten seconds, and the run is recorded
                // as about 10000 ms instead of hanging the bench.
                QTimer::singleShot(10000, &loop, &QEventLoop::quit);
                QElapsedTimer t;
                t.start();
                label.setClause(s.survey, sel.clause);
                loop.exec();
                return msSince(t);
            });
        }
        StoreCache::clear();
    }
    // Kinds 2 to 5 are the named places of chartNames; each time covers both picking the
    // households and making the rows.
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

// Writes one object per selection, its four statements in the order main fuel use, main fuel cost,
// end-use use, end-use cost. An existing file is replaced; the result is false when the file
// cannot be opened or nothing is written.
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
