/*
 * Reads the replicate factors of the survey's households from SQLite and sums a selection's fields
 * under each replicate. Loading splits the households into ranges, reads them in parallel, and
 * merges their distinct factor rows into one table of units with a unit number per household. When
 * few households share rows, the factors are kept per household instead, and units_ is 0 to say
 * so. The totals take a different path for each form, and both address households by their
 * position in the store, so the factors must be used with the store they were loaded from.
 */
#include "estimation/replicates.h"

#include <QFile>
#include <QHash>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <sqlite3.h>
#include <unordered_map>

#include "estimation/parallel.h"

namespace veska {

ReplicateSource shippedReplicates()
{
    ReplicateSource s;
    for (int r = 1; r <= 96; ++r)
        s.columns << QStringLiteral("rf%1").arg(r);
    return s;
}

// household is a position in the store, not its key, and r counts from 0. Neither is
// range-checked.
double ReplicateFactors::factor(int household, int r) const
{
    if (units_ > 0)
        return unitFactors_[size_t(unitOf_[size_t(household)]) * size_t(replicates_) + size_t(r)];
    return dense_[size_t(household) * size_t(replicates_) + size_t(r)];
}

// Counts the elements held, 4 bytes per unit number and 8 per factor, without spare vector
// capacity or the object itself.
qint64 ReplicateFactors::bytes() const
{
    return qint64(unitOf_.size()) * 4 + qint64(unitFactors_.size() + dense_.size()) * 8;
}

namespace {

// Identifiers cannot be bound as statement parameters, so they are quoted into the SQL; an inner
// quote is doubled, a"b becoming "a""b".
QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Hashes the bit patterns, which agrees with the memcmp in UnitTable::unitOf: 0.0 and -0.0 count
// as different. The shift brings high bits down, since multiplication only carries upwards.
quint64 rowHash(const double *row, int n)
{
    quint64 h = 0x9e3779b97f4a7c15ull;
    for (int i = 0; i < n; ++i) {
        quint64 bits;
        std::memcpy(&bits, &row[i], sizeof bits);
        h = (h ^ bits) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    return h;
}

// Distinct factor rows, numbered in the order they first appear.
struct UnitTable {
    int width = 0;
    std::vector<double> rows; // units x width
    // Unit numbers by row hash; a bucket holds several when different rows collide, so a match is
    // settled by comparing the rows themselves.
    std::unordered_map<quint64, std::vector<std::uint32_t>> byHash;

    // Returns the number of an equal row already held, or appends the row as a new unit. width
    // must be set and above 0, and row must not point into rows, which the insert may reallocate.
    std::uint32_t unitOf(const double *row)
    {
        auto &bucket = byHash[rowHash(row, width)];
        for (std::uint32_t u : bucket)
            if (std::memcmp(&rows[size_t(u) * size_t(width)], row, size_t(width) * sizeof(double)) == 0)
                return u;
        const auto u = std::uint32_t(rows.size() / size_t(width));
        rows.insert(rows.end(), row, row + width);
        bucket.push_back(u);
        return u;
    }
    int count() const { return width ? int(rows.size() / size_t(width)) : 0; }
};

// The replicate rows of the store's households first..last (positions), read
// on a connection of its own, with the units they form among themselves.
struct RangeRead {
    int first = 0, last = -1;
    UnitTable units;
    std::vector<std::uint32_t> unitOf; // per household of the range
    QString problem;
};

// Walks the table's rows and the store's keys side by side, which needs both in ascending order
// and a range that is not empty. Unit numbers given here are local to the range; load() renumbers
// them. A non-empty problem means the range failed.
void readRange(const SurveyStore &store, const ReplicateSource &src, RangeRead &rr)
{
    const int R = int(src.columns.size());
    rr.units.width = R;
    const std::vector<qint64> &keys = store.keys();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(store.path()).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the close. A failed open
        // can still leave a handle to close.
        rr.problem = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    sqlite3_busy_timeout(db, 2000);
    QStringList cols{quoted(src.key)};
    for (const QString &c : src.columns)
        cols << quoted(c);
    const QByteArray sql = ("SELECT " + cols.join(QLatin1Char(',')) + " FROM " + quoted(src.table) + " WHERE " +
                            quoted(src.key) + " BETWEEN ?1 AND ?2 ORDER BY " + quoted(src.key))
                               .toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        rr.problem = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    sqlite3_bind_int64(st, 1, keys[size_t(rr.first)]);
    sqlite3_bind_int64(st, 2, keys[size_t(rr.last)]);
    rr.unitOf.reserve(size_t(rr.last - rr.first + 1));
    std::vector<double> row(static_cast<size_t>(R));
    int next = rr.first; // the store's next household
    int rc;
    QString &problem = rr.problem;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // With store keys 1 and 3, a table row 2 is skipped because 2 < 3. A second row for a
        // household already read is skipped too, as next has moved on. The test of next comes
        // first because keys[next] may lie past the end.
        const qint64 key = sqlite3_column_int64(st, 0);
        // Rows of households the survey does not hold are passed over.
        if (next > rr.last || key < keys[size_t(next)])
            continue;
        // The table has jumped past the expected household: its row is absent, as rows come in key
        // order.
        if (key > keys[size_t(next)]) {
            problem = QStringLiteral("%1 has no row for household %2").arg(src.table).arg(keys[size_t(next)]);
            break;
        }
        for (int r = 0; r < R; ++r) {
            // The type is asked for before the value because a conversion may change it, and is
            // needed because sqlite3_column_double turns NULL into 0.0.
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
            // Replicate weights become factors on the full weight: 150 against a weight of 100
            // gives 1.5. A zero weight has no such factor, so it stops the load.
            if (src.areWeights) {
                const double weight = store.value(fNWEIGHT, next);
                if (weight == 0.0) {
                    problem = QStringLiteral("household %1 has a weight of 0").arg(key);
                    break;
                }
                row[size_t(r)] = v / weight;
            } else {
                row[size_t(r)] = v;
            }
        }
        if (!problem.isEmpty())
            break;
        rr.unitOf.push_back(rr.units.unitOf(row.data()));
        ++next;
    }
    if (problem.isEmpty() && rc != SQLITE_ROW && rc != SQLITE_DONE)
        problem = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Catches households missing at the end of the range, where no later row arrives to reveal the
    // gap.
    if (problem.isEmpty() && next <= rr.last)
        problem = QStringLiteral("%1 has no row for household %2").arg(src.table).arg(keys[size_t(next)]);
}

constexpr int householdsPerRange = 32768;

} // namespace

struct ReplicateLoader {
    // Returns null on failure, with the reason in error if given. A store without households gives
    // an object without factors, not null.
    static std::shared_ptr<const ReplicateFactors> load(const SurveyStore &store, const ReplicateSource &src,
                                                        QString *error)
    {
        auto fail = [&](const QString &why) -> std::shared_ptr<const ReplicateFactors> {
            if (error)
                *error = why;
            return nullptr;
        };
        const int R = int(src.columns.size());
        // A width of 0 would make UnitTable::unitOf divide by zero.
        if (R == 0)
            return fail(QStringLiteral("the replicate design names no columns"));
        auto f = std::make_shared<ReplicateFactors>();
        f->replicates_ = R;
        f->households_ = store.count();
        const int n = store.count();
        if (n == 0)
            return f;

        // Ranges of households on connections of their own; their units are
        // then numbered again in household order, the same on any split.
        const int cores = usableCores();
        // Whole multiples only: 100000 households allow 3 ranges, and fewer than 65536 are read as
        // one.
        const int rangeCount = std::clamp(n / householdsPerRange, 1, cores);
        std::vector<RangeRead> ranges(static_cast<size_t>(rangeCount));
        for (int r = 0; r < rangeCount; ++r) {
            // Neighbouring ranges meet without gap or overlap: 100000 households in 3 ranges start
            // at 0, 33333 and 66666. The 64-bit product cannot overflow.
            ranges[size_t(r)].first = int(qint64(n) * r / rangeCount);
            ranges[size_t(r)].last = int(qint64(n) * (r + 1) / rangeCount) - 1;
        }
        runTasks(rangeCount, std::max(1, std::min(rangeCount, cores - 1)),
                 [&](int r) { readRange(store, src, ranges[size_t(r)]); });
        for (const RangeRead &rr : ranges)
            if (!rr.problem.isEmpty())
                return fail(rr.problem);

        UnitTable all;
        all.width = R;
        f->unitOf_.resize(size_t(n));
        for (RangeRead &rr : ranges) {
            // Maps local unit numbers to global ones. If the first range found rows A, B and the
            // second B, C, the second's map is 1, 2. Taking the ranges in order keeps the
            // numbering that of first appearance over all households.
            std::vector<std::uint32_t> global(static_cast<size_t>(rr.units.count()));
            for (int u = 0; u < rr.units.count(); ++u)
                global[size_t(u)] = all.unitOf(&rr.units.rows[size_t(u) * size_t(R)]);
            for (size_t i = 0; i < rr.unitOf.size(); ++i)
                f->unitOf_[size_t(rr.first) + i] = global[rr.unitOf[i]];
            // Frees the range's rows as soon as they are merged, to hold down peak memory.
            rr = RangeRead();
        }
        f->units_ = all.count();
        f->unitFactors_ = std::move(all.rows);

        // Nearly one row per household: kept per household instead.
        if (qint64(f->units_) * 2 > qint64(n)) {
            // 501 units for 1000 households come here, 500 do not. Rows are copied out through
            // unitOf_, so both vectors must live until the loop ends; the swaps then release their
            // storage.
            f->dense_.resize(size_t(n) * size_t(R));
            for (int i = 0; i < n; ++i)
                std::memcpy(&f->dense_[size_t(i) * size_t(R)],
                            &f->unitFactors_[size_t(f->unitOf_[size_t(i)]) * size_t(R)], size_t(R) * sizeof(double));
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

// Each result is the sum of value times factor over the selected households, so sum[fNWEIGHT]
// becomes the replicate's total weight. surveyed is the same in all replicates. The two forms add
// in different orders and may differ in the last bits.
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
        // Summing by unit first saves work: values 10 and 20 in a unit with factor 2 give 2 * 30,
        // so households are read once and not once per replicate.
        const double work = double(selection.size()) * FieldCount + double(U) * R * FieldCount;
        const int parts = std::min(partsFor(selection.size(), store.count(), FieldCount), threadsFor(work, blockLines));
        runTasks(parts, parts, [&](int p) {
            // Parts are cut at multiples of 8 fields and do not overlap, so tasks write different
            // elements of out and need no lock. The last part is trimmed to FieldCount.
            const int first = 8 * firstLine(p, parts);
            const int n = std::min(8 * firstLine(p + 1, parts), int(FieldCount)) - first;
            std::vector<double> unitSums(size_t(U) * size_t(n), 0.0);
            const std::uint32_t *unitOf = factors.unitOf_.data();
            const double *base = store.block(0) + first;
            const size_t count = selection.rows.size();
            for (size_t k = 0; k < count; ++k) {
                const std::uint32_t r = selection.rows[k];
                // Selected rows can lie far apart in memory, so the row 16 places ahead is fetched
                // early, one request per 8 doubles.
                if (k + 16 < count) {
                    const double *ahead = base + size_t(selection.rows[k + 16]) * SurveyStore::blockStride;
                    for (int l = 0; l < n; l += 8)
                        __builtin_prefetch(ahead + l);
                }
                double *s = &unitSums[size_t(unitOf[r]) * size_t(n)];
                const double *v = base + size_t(r) * SurveyStore::blockStride;
                for (int j = 0; j < n; ++j)
                    s[j] += v[j];
            }
            for (int rep = 0; rep < R; ++rep) {
                double acc[8 * blockLines] = {};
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
    constexpr int fieldsPerTask = 8;
    constexpr int fieldTasks = (FieldCount + fieldsPerTask - 1) / fieldsPerTask;
    runTasks(fieldTasks * blocks, threadsFor(work, fieldTasks * blocks), [&](int task) {
        // The remainder picks the fields and the quotient the replicates: the second field task
        // starts at field 8, the second block at replicate 16. Each pair is a separate task.
        const int first = (task % fieldTasks) * fieldsPerTask;
        const int n = std::min(fieldsPerTask, FieldCount - first);
        const int r0 = (task / fieldTasks) * repBlock, r1 = std::min(R, r0 + repBlock);
        const int nr = r1 - r0;
        // Laid out field by field with replicates adjacent, so the innermost loop runs over
        // contiguous factors and sums.
        std::vector<double> acc(size_t(nr) * size_t(n), 0.0);
        const double *base = store.block(0) + first;
        for (const std::uint32_t h : selection.rows) {
            const double *fr = &factors.dense_[size_t(h) * size_t(R) + size_t(r0)];
            const double *v = base + size_t(h) * SurveyStore::blockStride;
            for (int j = 0; j < n; ++j) {
                const double x = v[j];
                double *a = &acc[size_t(j) * size_t(nr)];
                for (int r = 0; r < nr; ++r)
                    a[r] += fr[r] * x;
            }
        }
        // Results are stored once per task, which keeps threads from repeatedly writing to
        // neighbouring memory in out.
        for (int j = 0; j < n; ++j)
            for (int r = 0; r < nr; ++r)
                out[size_t(r0 + r)].sum[size_t(first + j)] = acc[size_t(j) * size_t(nr) + size_t(r)];
    });
    return out;
}

} // namespace veska
