#include "estimation/replicates.h"

#include <QFile>
#include <QHash>
#include <cmath>
#include <cstring>
#include <sqlite3.h>

#include "estimation/parallel.h"

namespace veska {

ReplicateSource shippedReplicates()
{
    ReplicateSource s;
    for (int r = 1; r <= 96; ++r)
        s.columns << QStringLiteral("rf%1").arg(r);
    return s;
}

double ReplicateFactors::factor(int household, int r) const
{
    if (units_ > 0)
        return unitFactors_[size_t(unitOf_[size_t(household)]) * size_t(replicates_) + size_t(r)];
    return dense_[size_t(household) * size_t(replicates_) + size_t(r)];
}

qint64 ReplicateFactors::bytes() const
{
    return qint64(unitOf_.size()) * 4 + qint64(unitFactors_.size() + dense_.size()) * 8;
}

namespace {

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A row of factors as a hash key: its bytes.
QByteArray rowKey(const double *row, int n)
{
    return QByteArray(reinterpret_cast<const char *>(row), n * int(sizeof(double)));
}

} // namespace

struct ReplicateLoader {
    static std::shared_ptr<const ReplicateFactors> load(const SurveyStore &store, const ReplicateSource &src,
                                                        QString *error)
    {
        auto fail = [&](const QString &why) -> std::shared_ptr<const ReplicateFactors> {
            if (error)
                *error = why;
            return nullptr;
        };
        const int R = int(src.columns.size());
        if (R == 0)
            return fail(QStringLiteral("the replicate design names no columns"));
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(store.path()).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
            != SQLITE_OK) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_close(db);
            return fail(why);
        }
        sqlite3_busy_timeout(db, 2000);
        QStringList cols{quoted(src.key)};
        for (const QString &c : src.columns)
            cols << quoted(c);
        const QByteArray sql = ("SELECT " + cols.join(QLatin1Char(',')) + " FROM " + quoted(src.table)
                                + " ORDER BY " + quoted(src.key))
                                   .toUtf8();
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_close(db);
            return fail(why);
        }

        auto f = std::make_shared<ReplicateFactors>();
        f->replicates_ = R;
        f->households_ = store.count();
        f->unitOf_.resize(size_t(store.count()));
        QHash<QByteArray, std::uint32_t> units;
        std::vector<double> row(static_cast<size_t>(R));
        const std::vector<qint64> &keys = store.keys();
        const double *weight = store.values(fNWEIGHT);
        size_t next = 0; // the store's next household
        QString problem;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const qint64 key = sqlite3_column_int64(st, 0);
            // Rows of households the survey does not hold are passed over.
            if (next >= keys.size() || key < keys[next])
                continue;
            if (key > keys[next]) {
                problem = QStringLiteral("%1 has no row for household %2").arg(src.table).arg(keys[next]);
                break;
            }
            for (int r = 0; r < R; ++r) {
                const int type = sqlite3_column_type(st, r + 1);
                const double v = sqlite3_column_double(st, r + 1);
                if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) {
                    problem = QStringLiteral("%1.%2 holds %3 for household %4")
                                  .arg(src.table, src.columns[r],
                                       type == SQLITE_NULL ? QStringLiteral("no value") : QStringLiteral("text"))
                                  .arg(key);
                    break;
                }
                if (!std::isfinite(v) || v < 0) {
                    problem = QStringLiteral("%1.%2 holds %3 for household %4")
                                  .arg(src.table, src.columns[r], QString::number(v))
                                  .arg(key);
                    break;
                }
                if (src.areWeights) {
                    if (weight[next] == 0.0) {
                        problem = QStringLiteral("household %1 has a weight of 0").arg(key);
                        break;
                    }
                    row[size_t(r)] = v / weight[next];
                } else {
                    row[size_t(r)] = v;
                }
            }
            if (!problem.isEmpty())
                break;
            const QByteArray k = rowKey(row.data(), R);
            auto it = units.constFind(k);
            std::uint32_t unit;
            if (it == units.constEnd()) {
                unit = std::uint32_t(units.size());
                units.insert(k, unit);
                f->unitFactors_.insert(f->unitFactors_.end(), row.begin(), row.end());
            } else {
                unit = it.value();
            }
            f->unitOf_[next] = unit;
            ++next;
        }
        if (problem.isEmpty() && rc != SQLITE_ROW && rc != SQLITE_DONE)
            problem = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (problem.isEmpty() && next < keys.size())
            problem = QStringLiteral("%1 has no row for household %2").arg(src.table).arg(keys[next]);
        if (!problem.isEmpty())
            return fail(problem);

        // Nearly one row per household: kept per household instead.
        f->units_ = int(units.size());
        if (qint64(f->units_) * 2 > qint64(store.count()) && store.count() > 0) {
            f->dense_.resize(size_t(store.count()) * size_t(R));
            for (int i = 0; i < store.count(); ++i)
                std::memcpy(&f->dense_[size_t(i) * size_t(R)], &f->unitFactors_[size_t(f->unitOf_[size_t(i)]) * size_t(R)],
                            size_t(R) * sizeof(double));
            std::vector<double>().swap(f->unitFactors_);
            std::vector<std::uint32_t>().swap(f->unitOf_);
            f->units_ = 0;
        }
        return f;
    }
};

std::shared_ptr<const ReplicateFactors> loadReplicates(const SurveyStore &store, const ReplicateSource &source,
                                                       QString *error)
{
    return ReplicateLoader::load(store, source, error);
}

namespace {
constexpr int fieldsPerTask = 4;
constexpr int fieldTasks = (FieldCount + fieldsPerTask - 1) / fieldsPerTask;
} // namespace

std::vector<Totals> replicateTotals(const SurveyStore &store, const ReplicateFactors &factors,
                                    const Selection &selection)
{
    const int R = factors.replicates_;
    std::vector<Totals> out(static_cast<size_t>(R));
    for (Totals &t : out)
        t.surveyed = selection.size();
    if (R == 0 || selection.empty())
        return out;

    if (factors.units_ > 0) {
        // Per field: the sum of each variance unit, in household order, then
        // each replicate as the units' sums times their factors, in unit order.
        const int U = factors.units_;
        const double work = double(selection.size()) * FieldCount + double(U) * R * FieldCount;
        runTasks(fieldTasks, threadsFor(work, fieldTasks), [&](int task) {
            const int first = task * fieldsPerTask;
            const int n = std::min(fieldsPerTask, FieldCount - first);
            std::vector<double> unitSums(size_t(U) * size_t(n), 0.0);
            const std::uint32_t *unitOf = factors.unitOf_.data();
            const double *v[fieldsPerTask] = {};
            for (int j = 0; j < n; ++j)
                v[j] = store.values(Field(first + j));
            for (const std::uint32_t r : selection.rows) {
                double *s = &unitSums[size_t(unitOf[r]) * size_t(n)];
                for (int j = 0; j < n; ++j)
                    s[j] += v[j][r];
            }
            for (int rep = 0; rep < R; ++rep) {
                double acc[fieldsPerTask] = {};
                for (int u = 0; u < U; ++u) {
                    const double fu = factors.unitFactors_[size_t(u) * size_t(R) + size_t(rep)];
                    const double *s = &unitSums[size_t(u) * size_t(n)];
                    for (int j = 0; j < n; ++j)
                        acc[j] += fu * s[j];
                }
                for (int j = 0; j < n; ++j)
                    out[size_t(rep)].sum[size_t(first + j)] = acc[j];
            }
        });
        return out;
    }

    // One row of factors per household: tasks of four fields by a block of replicates.
    constexpr int repBlock = 16;
    const int blocks = (R + repBlock - 1) / repBlock;
    const double work = double(selection.size()) * FieldCount * R;
    runTasks(fieldTasks * blocks, threadsFor(work, fieldTasks * blocks), [&](int task) {
        const int first = (task % fieldTasks) * fieldsPerTask;
        const int n = std::min(fieldsPerTask, FieldCount - first);
        const int r0 = (task / fieldTasks) * repBlock, r1 = std::min(R, r0 + repBlock);
        const int nr = r1 - r0;
        std::vector<double> acc(size_t(nr) * size_t(n), 0.0);
        const double *v[fieldsPerTask] = {};
        for (int j = 0; j < n; ++j)
            v[j] = store.values(Field(first + j));
        for (const std::uint32_t h : selection.rows) {
            const double *fr = &factors.dense_[size_t(h) * size_t(R) + size_t(r0)];
            for (int j = 0; j < n; ++j) {
                const double x = v[j][h];
                double *a = &acc[size_t(j) * size_t(nr)];
                for (int r = 0; r < nr; ++r)
                    a[r] += fr[r] * x;
            }
        }
        for (int j = 0; j < n; ++j)
            for (int r = 0; r < nr; ++r)
                out[size_t(r0 + r)].sum[size_t(first + j)] = acc[size_t(j) * size_t(nr) + size_t(r)];
    });
    return out;
}

} // namespace veska
