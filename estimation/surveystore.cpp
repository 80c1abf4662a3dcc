/*
 * Copies three tables of a survey file into memory and keeps the copies per path. A load splits
 * the households into key ranges, counts them, reads the tables in parallel straight into one
 * shared array of blocks, and then checks that the keys agree and that the file's fingerprint has
 * not moved. The cache in the second half hands out a copy while its fingerprint still matches the
 * file, and lets one read per path run at a time. Callers can read on their own thread, wait for a
 * background read, or just look at what is held.
 */
#include "estimation/surveystore.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QThreadPool>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cmath>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <algorithm>
#include <atomic>
#include <new>
#include <limits>

#include "estimation/job.h"
#include "estimation/parallel.h"
#include "survey/database.h"
#include "survey/rawfile.h"
#include "values/cancel.h"

namespace veska {

const std::array<FieldDef, FieldCount> &fieldDefs()
{
    // The position in this list is the Field value and also the place of the number within a
    // household's block, so entries cannot be reordered without changing Field. The table name
    // decides which of the three table reads fetches the column.
    static const std::array<FieldDef, FieldCount> defs = {{
        {"bldchar", "NWEIGHT"},   {"bldchar", "homearea"},  {"bldchar", "nhsldmem"},  {"bldchar", "wtdmpy"},
        {"bldchar", "famsize"},   {"bldchar", "mfbtu5"},    {"bldchar", "DOLLARMF"},  {"energy", "nweight"},
        {"energy", "n"},          {"energy", "BTUEL"},      {"energy", "BTUNG"},      {"energy", "BTUFO"},
        {"energy", "BTUKER"},     {"energy", "BTULP"},      {"energy", "BTUELSPH"},   {"energy", "BTUNGSPH"},
        {"energy", "BTULPSPH"},   {"energy", "BTUfoSPH"},   {"energy", "BTUkrSPH"},   {"energy", "BTUELCOL"},
        {"energy", "BTUNGCOL"},   {"energy", "BTUELwht"},   {"energy", "BTUNGwht"},   {"energy", "BTUfowht"},
        {"energy", "BTUkrwht"},   {"energy", "BTUELapl"},   {"energy", "BTUNGapl"},   {"energy", "BTULPapl"},
        {"energy", "BTUfoapl"},   {"energy", "BTUkrapl"},   {"energy", "BTUELrfg"},   {"energy", "BTUELdwh"},
        {"expenses", "DollarEL"}, {"expenses", "DollarNG"}, {"expenses", "DollarFO"}, {"expenses", "DollarKR"},
        {"expenses", "DollarLP"}, {"expenses", "DOLELSPH"}, {"expenses", "DOLNGSPH"}, {"expenses", "DOLLPSPH"},
        {"expenses", "DOLfoSPH"}, {"expenses", "DOLkrSPH"}, {"expenses", "DOLELCOL"}, {"expenses", "DOLNGCOL"},
        {"expenses", "DOLELwth"}, {"expenses", "DOLNGwth"}, {"expenses", "DOLfowth"}, {"expenses", "DOLkrwth"},
        {"expenses", "DOLELapl"}, {"expenses", "DOLNGapl"}, {"expenses", "DOLLPapl"}, {"expenses", "DOLfoapl"},
        {"expenses", "DOLkrapl"}, {"expenses", "DOLELrfg"}, {"expenses", "DOLELdwh"},
    }};
    return defs;
}

namespace {

qint64 nanoseconds(const struct timespec &t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

// When the file cannot be examined the result keeps its default values, and load() takes a
// negative size to mean that the file cannot be opened.
Fingerprint fingerprintOf(const QString &path)
{
    Fingerprint f;
    struct stat st { };
    const QByteArray local = QFile::encodeName(path);
    // Only a regular file is read: a FIFO or a device would block or never end.
    if (::stat(local.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return f;
    f.size = st.st_size;
    f.mtimeNs = nanoseconds(st.st_mtim);
    f.inode = quint64(st.st_ino);
    // Read through SQLite's file layer: a plain descriptor closed here would
    // drop the locks of this process's connections to the file.
    if (const auto counter = readFileBytes(path, 24, 4); counter && counter->size() == 4) {
        const QByteArray &c = *counter;
        // Bytes 24 to 27 of an SQLite file hold its change counter, high byte first: 0, 0, 1, 2
        // gives 258. The cast to quint8 comes first because a plain char may be signed and would
        // fill the upper bits with ones.
        f.changeCounter = quint32(quint8(c[0])) << 24 | quint32(quint8(c[1])) << 16 | quint32(quint8(c[2])) << 8 |
                          quint32(quint8(c[3]));
    }
    // In write-ahead mode a commit can leave the main file untouched and show in the -wal file
    // alone, so its size and time belong to the fingerprint too.
    struct stat wal { };
    if (::stat((local + "-wal").constData(), &wal) == 0) {
        f.walSize = wal.st_size;
        f.walMtimeNs = nanoseconds(wal.st_mtim);
    }
    return f;
}

QByteArray stateKey(const Fingerprint &f)
{
    // The colons keep neighbouring numbers apart: without them 1 and 23 would give the same key as
    // 12 and 3.
    return QByteArray::number(f.size) + ':' + QByteArray::number(f.mtimeNs) + ':' + QByteArray::number(f.inode) + ':' +
           QByteArray::number(f.changeCounter) + ':' + QByteArray::number(f.walSize) + ':' +
           QByteArray::number(f.walMtimeNs);
}

namespace {

// A bldchar column being read: as narrow a type as its values allow so far.
struct ColumnBuilder {
    // One of the three vectors is in use at a time, the one that matches type. Until the column
    // turns Unusable it holds one value per row read, so a position in it is a household's
    // position within the range.
    Criterion::Type type = Criterion::Type::Int8;
    bool hasNull = false;
    std::vector<std::int8_t> i8;
    std::vector<std::int16_t> i16;
    std::vector<double> real;

    // Works towards a wider type only: Int16 is reached from Int8, Real from either. The swaps
    // with empty vectors give the memory back, which clear() would not do.
    void widen(Criterion::Type to)
    {
        if (to == Criterion::Type::Int16) {
            i16.assign(i8.begin(), i8.end());
            std::vector<std::int8_t>().swap(i8);
        } else if (to == Criterion::Type::Real) {
            if (type == Criterion::Type::Int8)
                real.assign(i8.begin(), i8.end());
            else
                real.assign(i16.begin(), i16.end());
            std::vector<std::int8_t>().swap(i8);
            std::vector<std::int16_t>().swap(i16);
        }
        type = to;
    }

    void add(sqlite3_stmt *st, int col)
    {
        if (type == Criterion::Type::Unusable)
            return;
        const int t = sqlite3_column_type(st, col);
        if (t == SQLITE_TEXT || t == SQLITE_BLOB) {
            // One text or blob value rules out the whole column. What was gathered is dropped and
            // later rows return at the top of add(), so the vectors stay empty from here on.
            type = Criterion::Type::Unusable;
            std::vector<std::int8_t>().swap(i8);
            std::vector<std::int16_t>().swap(i16);
            std::vector<double>().swap(real);
            return;
        }
        // A null is stored as NaN. NaN is not a whole number, so the first null in a column moves
        // it to Real, whatever its other values are.
        double d = std::nan("");
        if (t == SQLITE_NULL)
            hasNull = true;
        else
            d = sqlite3_column_double(st, col);
        const bool whole = std::isfinite(d) && d == std::floor(d);
        if (type == Criterion::Type::Int8) {
            if (whole && d >= -128 && d <= 127) {
                i8.push_back(std::int8_t(d));
                return;
            }
            // After widening, control falls through to the block of the new type, which stores the
            // value. The values 3, 200, 0.5 take the column from Int8 to Int16 at 200 and to Real
            // at 0.5, and the earlier ones are converted on the way.
            widen(whole && d >= -32768 && d <= 32767 ? Criterion::Type::Int16 : Criterion::Type::Real);
        }
        if (type == Criterion::Type::Int16) {
            if (whole && d >= -32768 && d <= 32767) {
                i16.push_back(std::int16_t(d));
                return;
            }
            widen(Criterion::Type::Real);
        }
        real.push_back(d);
    }
};

// Households whose keys lie in [lo, hi]: their place in the store and number.
struct KeyRange {
    qint64 lo = 0, hi = -1;
    qint64 offset = 0, rows = 0;
};

// One table read over one key range, in key order: its keys, the summed
// fields it holds (written into the store's blocks), and (bldchar) its other
// columns.
struct TableRead {
    QString table;
    std::vector<Field> fields;
    bool withOthers = false;
    KeyRange range;
    // The start of the whole store's blocks, not of this range; readTable() adds the range's
    // offset. Reads running at once share this memory without a lock, since two of them differ in
    // their households or in the fields they write.
    double *blocks = nullptr;
    std::vector<qint64> keys;
    QStringList otherNames;
    std::vector<ColumnBuilder> others;
    QStringList columnNames;
    QString error;
};

QString sqliteError(sqlite3 *db, const QString &what)
{
    return what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
}

QString quoted(const QString &name)
{
    // An SQL identifier in double quotes has its inner quotes doubled: a"b becomes "a""b".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

sqlite3 *openReadOnly(const QString &path, QString *error)
{
    sqlite3 *db = nullptr;
    // SQLite usually hands back a connection even when opening fails. It carries the error
    // message, so the message is taken before the connection is closed. On success the caller must
    // close it, and NOMUTEX requires that one thread at a time uses it.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        *error = sqliteError(db, path);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    // The read stops when its work is asked to (the window closed meanwhile).
    sqlite3_progress_handler(
        db, progressSteps, [](void *) { return cancelRequested() ? 1 : 0; }, nullptr);
    return db;
}

const char *outOfMemory = "there is not enough memory for the copy of the survey: the figures come from the "
                          "statements, without standard errors";
const char *notSameHouseholds = "bldchar, energy and expenses do not hold the same households";

// The read under way, as loading() reports it.
struct Progress {
    std::atomic<qint64> rowsRead{0};
    std::atomic<qint64> rowsTotal{0};
    std::atomic<int> threads{1};
    std::chrono::steady_clock::time_point begun = std::chrono::steady_clock::now();
};
// Set by loadMarked() around the load and picked up by StoreLoader::load() on the same thread. The
// reading tasks get the pointer as an argument, because on another thread this variable has a
// value of its own.
thread_local Progress *loadProgress = nullptr; // of the read this thread makes

// Rows counted in steps, that the threads seldom touch the shared counter.
constexpr qint64 rowsPerCount = 4096;

void readTable(const QString &path, TableRead &t, Progress *progress)
{
    sqlite3 *db = openReadOnly(path, &t.error);
    if (!db)
        return;
    // Statements have to be finalized before this is called: sqlite3_close() refuses to close a
    // connection that still has one open.
    auto finish = [&](const QString &error) {
        t.error = error;
        sqlite3_close(db);
    };

    // The table's columns, to find each field whatever its case.
    sqlite3_stmt *st = nullptr;
    const QByteArray info = ("PRAGMA table_info(" + quoted(t.table) + ")").toUtf8();
    if (sqlite3_prepare_v2(db, info.constData(), -1, &st, nullptr) != SQLITE_OK)
        return finish(sqliteError(db, t.table));
    while (sqlite3_step(st) == SQLITE_ROW)
        t.columnNames << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    // SQLite answers table_info for an unknown table with no rows rather than an error, so an
    // empty list is how a missing table shows.
    if (t.columnNames.isEmpty())
        return finish(QStringLiteral("no such table: ") + t.table);

    QStringList select{QStringLiteral("HHID")};
    if (!t.columnNames.contains(QStringLiteral("HHID"), Qt::CaseInsensitive))
        return finish(QStringLiteral("no such column: ") + t.table + QStringLiteral(".HHID"));
    QStringList fieldNames;
    for (Field f : t.fields) {
        const QString name = QString::fromLatin1(fieldDefs()[size_t(f)].column);
        // The names are checked here because SQLite may take a double-quoted name that matches no
        // column as a string literal, so the query itself might not fail.
        if (!t.columnNames.contains(name, Qt::CaseInsensitive))
            return finish(QStringLiteral("no such column: ") + t.table + QLatin1Char('.') + name);
        fieldNames << name;
        select << quoted(name);
    }
    if (t.withOthers) {
        // The remaining columns are selected in the order in which they enter otherNames, after
        // the key and the summed fields. The row loop relies on it: column o of the others is
        // result column nf + 1 + o.
        for (const QString &c : t.columnNames) {
            if (c.compare(QLatin1String("HHID"), Qt::CaseInsensitive) == 0 ||
                fieldNames.contains(c, Qt::CaseInsensitive))
                continue;
            t.otherNames << c;
            select << quoted(c);
        }
    }

    const qint64 rows = t.range.rows;
    t.keys.reserve(size_t(rows));
    t.others.resize(size_t(t.otherNames.size()));
    for (auto &o : t.others)
        o.i8.reserve(size_t(rows));

    // The order by key gives each row its block: the three tables are read separately, and their
    // values meet in one block only because the n-th row of a range is the same household in all
    // of them. load() compares the keys afterwards to confirm it.
    const QByteArray sql = ("SELECT " + select.join(QLatin1Char(',')) + " FROM " + quoted(t.table) +
                            " WHERE HHID BETWEEN ?1 AND ?2 ORDER BY HHID")
                               .toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return finish(sqliteError(db, t.table));
    sqlite3_bind_int64(st, 1, t.range.lo);
    sqlite3_bind_int64(st, 2, t.range.hi);
    const int nf = int(t.fields.size());
    double *blocks = t.blocks + size_t(t.range.offset) * SurveyStore::blockStride;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) != SQLITE_INTEGER) {
            sqlite3_finalize(st);
            return finish(t.table + QStringLiteral(".HHID holds a value that is not a whole number"));
        }
        // Checked before the row is written: one row more than bldchar had in this range would
        // land in the first block of the next range, which another thread may be filling, or
        // beyond the last household.
        if (qint64(t.keys.size()) == rows) {
            sqlite3_finalize(st);
            return finish(QString::fromLatin1(notSameHouseholds));
        }
        // The number of keys so far is the row's index in the range, so the block must be worked
        // out before the key is appended.
        double *block = blocks + t.keys.size() * SurveyStore::blockStride;
        t.keys.push_back(sqlite3_column_int64(st, 0));
        // The rest below a full step is not added at the end: a read of 10000 rows reports 8192.
        // The sum over the reads can therefore stay below rowsTotal when the load is complete.
        if (progress && t.keys.size() % rowsPerCount == 0)
            progress->rowsRead += rowsPerCount;
        // Result column 0 is the key, so field i is in column i + 1. A null or an integer in a
        // summed field ends the read, and with it the load, instead of being converted.
        for (int i = 0; i < nf; ++i) {
            // Only REAL values are summed here exactly as sum() sums them.
            if (sqlite3_column_type(st, i + 1) != SQLITE_FLOAT) {
                sqlite3_finalize(st);
                return finish(t.table + QLatin1Char('.') + fieldNames[i] +
                              QStringLiteral(" holds a value that is not a real number"));
            }
            block[t.fields[size_t(i)]] = sqlite3_column_double(st, i + 1);
        }
        for (size_t o = 0; o < t.others.size(); ++o)
            t.others[o].add(st, nf + 1 + int(o));
    }
    sqlite3_finalize(st);
    // The loop also ends on an error or when the progress handler interrupts it; only SQLITE_DONE
    // means that the range was read to its end.
    if (rc != SQLITE_DONE)
        return finish(sqliteError(db, t.table));
    finish(QString());
}

// The households of bldchar and their keys' span; false with *error when unreadable.
bool surveySpan(const QString &path, qint64 *rows, qint64 *lo, qint64 *hi, QString *error)
{
    sqlite3 *db = openReadOnly(path, error);
    if (!db)
        return false;
    sqlite3_stmt *st = nullptr;
    bool ok =
        sqlite3_prepare_v2(db, "SELECT count(*), min(HHID), max(HHID) FROM bldchar", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW;
    // An empty table still gives one row, with a count of 0 and null keys that are read as 0, so a
    // survey without households is no error here.
    if (ok) {
        *rows = sqlite3_column_int64(st, 0);
        *lo = sqlite3_column_int64(st, 1);
        *hi = sqlite3_column_int64(st, 2);
    } else {
        *error = sqliteError(db, path);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

// Households of bldchar with keys in the range.
qint64 countRange(const QString &path, const KeyRange &r, QString *error)
{
    sqlite3 *db = openReadOnly(path, error);
    if (!db)
        return -1;
    sqlite3_stmt *st = nullptr;
    // Stays negative until a count has been read; load() takes a negative number as a failed range
    // and reports its error.
    qint64 n = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM bldchar WHERE HHID BETWEEN ?1 AND ?2", -1, &st, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_int64(st, 1, r.lo);
        sqlite3_bind_int64(st, 2, r.hi);
        if (sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
    }
    if (n < 0)
        *error = sqliteError(db, path);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

int rank(Criterion::Type t)
{
    // Gives the types the order in which a column widens, without relying on the order of the
    // enumeration. Unusable falls to the default and outranks the others.
    switch (t) {
    case Criterion::Type::Int8:
        return 0;
    case Criterion::Type::Int16:
        return 1;
    case Criterion::Type::Real:
        return 2;
    default:
        return 3;
    }
}

// A column's pieces, one per range, joined at the widest type among them.
void joinPieces(const std::vector<ColumnBuilder *> &pieces, ColumnBuilder *out)
{
    // The first pass finds the widest type, the second converts the pieces to it and appends them.
    // An Int8 piece and a Real piece give a Real column, and one Unusable piece makes the column
    // Unusable. The pieces must come in range order, as the joined values are matched to
    // households by position. A piece is emptied once appended, so its memory does not wait for
    // the others.
    Criterion::Type type = Criterion::Type::Int8;
    bool hasNull = false;
    for (ColumnBuilder *p : pieces) {
        if (rank(p->type) > rank(type))
            type = p->type;
        hasNull = hasNull || p->hasNull;
    }
    out->type = type;
    out->hasNull = hasNull;
    for (ColumnBuilder *p : pieces) {
        if (type == Criterion::Type::Unusable)
            break;
        if (p->type != type)
            p->widen(type);
        if (type == Criterion::Type::Int8)
            out->i8.insert(out->i8.end(), p->i8.begin(), p->i8.end());
        else if (type == Criterion::Type::Int16)
            out->i16.insert(out->i16.end(), p->i16.begin(), p->i16.end());
        else
            out->real.insert(out->real.end(), p->real.begin(), p->real.end());
        *p = ColumnBuilder();
    }
}

// Households per range read by one connection: enough for the connection's
// cost to vanish, few enough that every core gets a share.
constexpr qint64 householdsPerRange = 32768;

} // namespace

namespace {

// Bytes a copy may take, for tests (0: no bound but the machine's).
std::atomic<qint64> memoryLimit{0};

// Fails as an allocation fails when the bytes are beyond the limit.
void checkRoom(qint64 bytes)
{
    // Throws what a failed allocation throws, so the limit takes the same way out through
    // SurveyStore::load() as real lack of memory.
    const qint64 limit = memoryLimit.load();
    if (limit > 0 && bytes > limit)
        throw std::bad_alloc();
}

} // namespace

struct StoreLoader {
    static std::shared_ptr<const SurveyStore> load(const QString &path, QString *error)
    {
        auto fail = [&](const QString &why) -> std::shared_ptr<const SurveyStore> {
            throwIfCancelled(); // an interrupted read is no failure of the file
            if (error)
                *error = why;
            return nullptr;
        };
        // Taken before the first read and compared again after the last. The connections do not
        // share one transaction, so a write between two of them could mix old and new rows; the
        // comparison is what catches it.
        const Fingerprint before = fingerprintOf(path);
        if (before.size < 0)
            return fail(QStringLiteral("unable to open database file: ") + path);

        // The households, to make room for their blocks before the tables are read.
        qint64 rows = 0, lo = 0, hi = -1;
        QString why;
        if (!surveySpan(path, &rows, &lo, &hi, &why))
            return fail(why);
        // Keeps the number of households times blockStride within a 32-bit int, which also makes
        // the later conversion of rows to int exact.
        if (rows > 0x7fffffff / SurveyStore::blockStride)
            return fail(QStringLiteral("too many households"));
        std::shared_ptr<SurveyStore> s(new SurveyStore);
        s->blockBytes_ = qint64(rows) * SurveyStore::blockStride * qint64(sizeof(double));
        checkRoom(s->blockBytes_);
        if (!s->blockStorage_.allocate(size_t(s->blockBytes_)))
            throw std::bad_alloc();
        s->blocks_ = static_cast<const double *>(s->blockStorage_.start);

        // Key ranges of about equal size, read at once on connections of their own.
        const int cores = usableCores();
        // With 100000 households there are 3 ranges, on 1 core or more; with 10000 the division
        // gives 0 and is raised to 1. The upper bound is four ranges per core.
        const int rangeCount = rows == 0 ? 1 : int(std::clamp<qint64>(rows / householdsPerRange, 1, 4 * cores));
        std::vector<KeyRange> ranges(static_cast<size_t>(rangeCount));
        // Worked out in double because hi - lo could overflow 64 bits for keys far apart. With
        // keys 1 to 100000 and 3 ranges the inner borders are 33333/33334 and 66666/66667: the end
        // of a range and the start of the next come from the same expression, so no key falls
        // between. The first and last ranges are open to the limits of qint64, so that keys of
        // energy and expenses outside bldchar's span are read as well and show up as a mismatch.
        const double span = double(hi) - double(lo) + 1;
        for (int r = 0; r < rangeCount; ++r) {
            ranges[size_t(r)].lo = r == 0 ? std::numeric_limits<qint64>::min() : lo + qint64(span * r / rangeCount);
            ranges[size_t(r)].hi =
                r == rangeCount - 1 ? std::numeric_limits<qint64>::max() : lo + qint64(span * (r + 1) / rangeCount) - 1;
        }
        std::vector<QString> errors(ranges.size());
        runTasks(rangeCount, rangeCount, [&](int r) {
            try {
                ranges[size_t(r)].rows = countRange(path, ranges[size_t(r)], &errors[size_t(r)]);
            } catch (const std::bad_alloc &) {
                ranges[size_t(r)].rows = -1;
                errors[size_t(r)] = QString::fromLatin1(outOfMemory);
            }
        });
        qint64 offset = 0;
        for (size_t r = 0; r < ranges.size(); ++r) {
            if (ranges[r].rows < 0)
                return fail(errors[r]);
            // Each range starts where the one before ended: counts of 33333, 33333 and 33334 give
            // offsets 0, 33333 and 66666. The blocks were allocated for the earlier total, so the
            // sum has to equal it before a reader may write.
            ranges[r].offset = offset;
            offset += ranges[r].rows;
        }
        if (offset != rows)
            return fail(QStringLiteral("the survey changed while it was read"));

        const QString tables[3] = {QStringLiteral("bldchar"), QStringLiteral("energy"), QStringLiteral("expenses")};
        // Three reads per range, in the order of tables: the read of table t in range r is at r *
        // 3 + t, so energy in range 2 is element 7. The code below finds the pieces by this rule.
        std::vector<TableRead> reads(ranges.size() * 3);
        for (size_t r = 0; r < ranges.size(); ++r) {
            for (int t = 0; t < 3; ++t) {
                TableRead &read = reads[r * 3 + size_t(t)];
                read.table = tables[t];
                read.withOthers = t == 0;
                read.range = ranges[r];
                // The store offers its blocks as const, but the memory behind them is writable,
                // and until load() returns nobody else holds the store.
                read.blocks = const_cast<double *>(s->blocks_);
                for (int f = 0; f < FieldCount; ++f)
                    if (QLatin1String(fieldDefs()[size_t(f)].table) == tables[t])
                        read.fields.push_back(Field(f));
            }
        }
        // One core stays with the window, which runs the statements meanwhile.
        Progress *progress = loadProgress;
        const int readers = std::min(int(reads.size()), std::max(1, cores - 1));
        if (progress) {
            // A household counts three times, once per table, and readTable() adds its rows in the
            // same unit.
            progress->rowsTotal = rows * 3;
            progress->threads = readers;
        }
        runTasks(int(reads.size()), readers, [&](int i) {
            try {
                readTable(path, reads[size_t(i)], progress);
            } catch (const std::bad_alloc &) {
                reads[size_t(i)].error = QString::fromLatin1(outOfMemory);
            }
        });
        for (const auto &r : reads)
            if (!r.error.isEmpty())
                return fail(r.error);
        // Equal key lists mean that position n is the same household in the three tables, which
        // the blocks already assume. A household missing from energy or expenses, or an extra one,
        // fails here if readTable() has not stopped at it.
        for (size_t r = 0; r < ranges.size(); ++r) {
            const auto &keys = reads[r * 3].keys;
            if (qint64(keys.size()) != ranges[r].rows || reads[r * 3 + 1].keys != keys || reads[r * 3 + 2].keys != keys)
                return fail(QString::fromLatin1(notSameHouseholds));
        }
        if (fingerprintOf(path) != before)
            return fail(QStringLiteral("the survey changed while it was read"));

        s->path_ = path;
        s->fingerprint_ = before;
        s->count_ = int(rows);
        s->keys_.reserve(size_t(rows));
        for (size_t r = 0; r < ranges.size(); ++r) {
            s->keys_.insert(s->keys_.end(), reads[r * 3].keys.begin(), reads[r * 3].keys.end());
            std::vector<qint64>().swap(reads[r * 3].keys);
        }
        // Elements 1 and 2 are energy and expenses in the first range; the other ranges list the
        // same columns. The names are kept in lower case, as inJoinedTables() lowers the name it
        // looks up.
        for (int t = 1; t < 3; ++t)
            for (const QString &c : reads[size_t(t)].columnNames)
                s->joinedColumns_ << c.toLower();

        // The bldchar columns: summed fields point at their values.
        const TableRead &b = reads[0];
        // These columns are not stored twice: the criterion points at the field in the first block
        // and steps blockStride values to the next household. Its name becomes the file's own
        // spelling when that differs in case from the one in fieldDefs().
        for (Field f : b.fields) {
            Criterion c;
            c.name = QString::fromLatin1(fieldDefs()[size_t(f)].column);
            for (const QString &n : b.columnNames)
                if (n.compare(c.name, Qt::CaseInsensitive) == 0)
                    c.name = n;
            c.type = Criterion::Type::Real;
            c.data = s->blocks_ + f;
            c.stride = SurveyStore::blockStride;
            s->criteria_.push_back(c);
        }
        const int others = int(b.otherNames.size());
        s->int8Columns_.reserve(size_t(others));
        s->int16Columns_.reserve(size_t(others));
        s->realColumns_.reserve(size_t(others));
        for (int o = 0; o < others; ++o) {
            std::vector<ColumnBuilder *> pieces;
            for (size_t r = 0; r < ranges.size(); ++r)
                pieces.push_back(&reads[r * 3].others[size_t(o)]);
            ColumnBuilder cb;
            joinPieces(pieces, &cb);
            Criterion c;
            c.name = b.otherNames[o];
            c.type = cb.type;
            c.hasNull = cb.hasNull;
            if (cb.type == Criterion::Type::Int8) {
                // The criterion points into a vector that the store owns, so that vector must not
                // grow or be replaced once the pointer is taken.
                s->int8Columns_.push_back(std::move(cb.i8));
                c.data = s->int8Columns_.back().data();
            } else if (cb.type == Criterion::Type::Int16) {
                s->int16Columns_.push_back(std::move(cb.i16));
                c.data = s->int16Columns_.back().data();
            } else if (cb.type == Criterion::Type::Real) {
                s->realColumns_.push_back(std::move(cb.real));
                c.data = s->realColumns_.back().data();
            }
            // An Unusable column is listed too, without data: criterion() finds it, and the caller
            // has to look at the type before reading values.
            s->criteria_.push_back(c);
        }
        return s;
    }
};

namespace {
constexpr size_t largePage = size_t(2) << 20;
}

bool SurveyStore::Pages::allocate(size_t size)
{
    // Anonymous pages come zeroed: the readers' first writes fault them in,
    // on their own threads. The start is put on a large page's boundary.
    bytes = std::max<size_t>(size, 1) + largePage;
    void *p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        bytes = 0;
        return false;
    }
    mapping = p;
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    start = reinterpret_cast<void *>((address + largePage - 1) / largePage * largePage);
#ifdef MADV_HUGEPAGE
    ::madvise(start, size, MADV_HUGEPAGE);
#endif
    return true;
}

SurveyStore::Pages::~Pages()
{
    // Unmaps from the address mmap gave, over the full length, and not from start, which may lie
    // further in.
    if (mapping)
        ::munmap(mapping, bytes);
}

std::shared_ptr<const SurveyStore> SurveyStore::load(const QString &path, QString *error)
{
    // Out of memory the copy is given up and the statements answer instead.
    try {
        return StoreLoader::load(path, error);
    } catch (const std::bad_alloc &) {
        if (error)
            *error = QString::fromLatin1(outOfMemory);
        return nullptr;
    }
}

void SurveyStore::setMemoryLimit(qint64 bytes)
{
    memoryLimit.store(bytes);
}

const Criterion *SurveyStore::criterion(const QString &name) const
{
    // Compares without regard to case and returns the first match. The pointer leads into the
    // store, so the caller must keep the store alive while using it.
    for (const Criterion &c : criteria_)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

bool SurveyStore::inJoinedTables(const QString &name) const
{
    return joinedColumns_.contains(name.toLower());
}

qint64 SurveyStore::bytes() const
{
    qint64 n = qint64(keys_.size()) * 8;
    // The bytes of the blocks themselves, without the extra page of the mapping.
    n += blockBytes_;
    for (const auto &v : int8Columns_)
        n += qint64(v.size());
    for (const auto &v : int16Columns_)
        n += qint64(v.size()) * 2;
    for (const auto &v : realColumns_)
        n += qint64(v.size()) * 8;
    return n;
}

namespace {
// The copies held, and the files being read (by get() or in the background).
// The lock is never held while a survey is read, nor while a file's
// fingerprint is taken.
struct Cache {
    // Guards the members below. A path is in stores or in loading but not in both: markLoading()
    // takes the copy out as it marks the path, and loadMarked() removes the mark before it puts
    // the new copy in.
    std::mutex m;
    std::condition_variable loaded;
    QHash<QString, std::shared_ptr<const SurveyStore>> stores;
    QSet<QString> loading;
    QHash<QString, std::shared_ptr<Progress>> progress; // of the reads under way
    bool held = false;                                  // tests: reads wait to begin
    std::condition_variable released;
};
Cache &cache()
{
    // Allocated once and not destroyed at exit, so a loader thread that is still finishing can use
    // it.
    static Cache *c = new Cache;
    return *c;
}

// The threads that read copies in the background: a pool of their own, so
// that a read never takes a thread that painting or the statements need.
QThreadPool &loaders()
{
    static QThreadPool *p = [] {
        auto *q = new QThreadPool;
        q->setMaxThreadCount(2);
        stopAtExit(q);
        return q;
    }();
    return *p;
}

// The copy held for the path, whether current or not (under the lock).
std::shared_ptr<const SurveyStore> heldLocked(Cache &c, const QString &path)
{
    const auto it = c.stores.constFind(path);
    return it == c.stores.constEnd() ? nullptr : it.value();
}

// Reads the file; the path is already marked as loading.
std::shared_ptr<const SurveyStore> loadMarked(const QString &path, QString *error)
{
    Cache &c = cache();
    auto progress = std::make_shared<Progress>();
    std::shared_ptr<const SurveyStore> store;
    // The mark must go on failure as well as on success, or get() and await() would keep waiting
    // for a read that has ended and clear() would not return. A failed read leaves no copy behind,
    // so a later get() tries again.
    try {
        {
            std::unique_lock<std::mutex> lock(c.m);
            c.progress.insert(path, progress);
            // Waits in short steps so that a cancelled read leaves even while held. The exception
            // releases the lock as it leaves this block, before the handler below takes the same
            // mutex.
            while (c.held) {
                c.released.wait_for(lock, std::chrono::milliseconds(50));
                throwIfCancelled();
            }
        }
        progress->begun = std::chrono::steady_clock::now();
        loadProgress = progress.get();
        store = SurveyStore::load(path, error);
        loadProgress = nullptr;
    } catch (...) {
        // Stopped: the next use reads the file again.
        loadProgress = nullptr;
        const std::lock_guard<std::mutex> lock(c.m);
        c.loading.remove(path);
        c.progress.remove(path);
        c.loaded.notify_all();
        throw;
    }
    const std::lock_guard<std::mutex> lock(c.m);
    c.loading.remove(path);
    c.progress.remove(path);
    if (store)
        c.stores.insert(path, store);
    c.loaded.notify_all();
    return store;
}

// Marks the path as loading, dropping a stale copy first so that two copies
// are never held at once; false when a read is already under way.
bool markLoading(Cache &c, const QString &path)
{
    if (c.loading.contains(path))
        return false;
    c.stores.remove(path);
    c.loading.insert(path);
    return true;
}
} // namespace

std::shared_ptr<const SurveyStore> StoreCache::get(const QString &path, QString *error)
{
    Cache &c = cache();
    std::unique_lock<std::mutex> lock(c.m);
    for (;;) {
        // The lock is let go for isCurrent(), so another thread may replace the copy meanwhile. A
        // stale copy is therefore removed only if it is still the one that was examined, and the
        // loop then looks at the cache afresh.
        if (auto held = heldLocked(c, path)) {
            lock.unlock();
            if (held->isCurrent())
                return held;
            lock.lock();
            if (heldLocked(c, path) == held)
                c.stores.remove(path);
            continue;
        }
        if (!c.loading.contains(path))
            break;
        // Another thread reads it: waited for, unless this work is asked to stop.
        c.loaded.wait_for(lock, std::chrono::milliseconds(50));
        if (cancelRequested()) {
            lock.unlock();
            throw Cancelled();
        }
    }
    // Cannot fail here: the lock has been held since the loop saw that nobody was loading the
    // path. It is released before loadMarked(), which locks the same mutex itself.
    markLoading(c, path);
    lock.unlock();
    return loadMarked(path, error);
}

std::shared_ptr<const SurveyStore> StoreCache::await(const QString &path, const CancelToken &token)
{
    // Unlike get(), leaves the reading to the background threads and only waits. A cancelled token
    // ends the wait with null, while the read goes on for other callers.
    Cache &c = cache();
    bool read = true; // whether to start a read (none is under way for this caller yet)
    for (;;) {
        if (read)
            preload(path);
        read = false;
        std::unique_lock<std::mutex> lock(c.m);
        if (c.loading.contains(path)) {
            if (token.cancelled())
                return nullptr;
            // Looks at the token now and then; a read ending wakes it at once.
            c.loaded.wait_for(lock, std::chrono::milliseconds(50));
            continue;
        }
        const auto held = heldLocked(c, path);
        lock.unlock();
        // A read that ended without leaving a copy is not tried again, so a file that cannot be
        // read does not keep the loop going.
        if (!held)
            return nullptr; // the read failed
        if (held->isCurrent())
            return held;
        read = true; // the file changed since: read it again
    }
}

std::shared_ptr<const SurveyStore> StoreCache::peek(const QString &path)
{
    Cache &c = cache();
    std::shared_ptr<const SurveyStore> held;
    {
        const std::lock_guard<std::mutex> lock(c.m);
        held = heldLocked(c, path);
    }
    // A stale copy is not returned, but it is left in the cache; get() or a new read removes it.
    return held && held->isCurrent() ? held : nullptr;
}

void StoreCache::preload(const QString &path)
{
    Cache &c = cache();
    std::shared_ptr<const SurveyStore> held;
    {
        const std::lock_guard<std::mutex> lock(c.m);
        if (c.loading.contains(path))
            return;
        held = heldLocked(c, path);
    }
    if (held && held->isCurrent())
        return;
    {
        const std::lock_guard<std::mutex> lock(c.m);
        // The file was examined without the lock, so the state is checked again: if the copy held
        // is no longer the one seen above, null included, another thread has changed it and this
        // call starts nothing.
        if (heldLocked(c, path) != held || !markLoading(c, path))
            return; // another thread got there first
    }
    loaders().start([path] {
        // Stopped only with the program.
        const CancelScope scope{CancelToken()};
        // The reason for a failure is dropped here, and waiting callers see that no copy is there.
        // Cancelled ends at this handler because nobody above could take it, and loadMarked() has
        // already removed the mark.
        try {
            loadMarked(path, nullptr);
        } catch (const Cancelled &) {
        }
    });
}

std::shared_ptr<const SurveyStore> StoreCache::current(const QString &path)
{
    // Does not wait: while there is no current copy the answer is null, and a later call finds the
    // copy once the background read is done.
    auto store = peek(path);
    if (!store)
        preload(path);
    return store;
}

std::optional<LoadProgress> StoreCache::loading(const QString &path)
{
    Cache &c = cache();
    std::shared_ptr<Progress> p;
    {
        const std::lock_guard<std::mutex> lock(c.m);
        // Taking a share of the pointer keeps the counters alive if the read ends and drops its
        // entry while they are being copied.
        p = c.progress.value(path);
    }
    if (!p)
        return std::nullopt;
    LoadProgress out;
    out.rowsRead = p->rowsRead;
    out.rowsTotal = p->rowsTotal;
    out.threads = p->threads;
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - p->begun).count();
    return out;
}

void StoreCache::holdLoads(bool held)
{
    Cache &c = cache();
    {
        const std::lock_guard<std::mutex> lock(c.m);
        c.held = held;
    }
    c.released.notify_all();
}

bool copySooner(const LoadProgress &p)
{
    // Without rows, time or anything left to read there is no rate to work with; the answer is
    // then true only if the counted rows have reached the total.
    if (p.rowsRead <= 0 || p.seconds <= 0 || p.rowsTotal <= p.rowsRead)
        return p.rowsTotal > 0 && p.rowsRead >= p.rowsTotal;
    constexpr double statementShare = 0.2;
    const double rate = double(p.rowsRead) / p.seconds;
    const double copyLeft = double(p.rowsTotal - p.rowsRead) / rate;
    // The time of the statements is put at a fifth of what one thread would need for the rows.
    // With 100000 of 300000 rows read in 2 seconds by 4 threads, the rate is 50000 a second, the
    // copy needs 4 seconds more and the statements 4.8, so the copy is sooner. The rate cancels
    // out of the comparison: one thread must have read over 80% of the rows, four over 20%.
    const double statements = double(p.rowsTotal) / (rate / std::max(1, p.threads)) * statementShare;
    return copyLeft < statements;
}

void StoreCache::clear()
{
    Cache &c = cache();
    std::unique_lock<std::mutex> lock(c.m);
    // Waits for reads under way, as one that ended later would put its copy back. While
    // holdLoads(true) keeps a read from beginning, this waits too. Copies already handed out live
    // on with their holders.
    c.loaded.wait(lock, [&] { return c.loading.isEmpty(); });
    c.stores.clear();
}

} // namespace veska
