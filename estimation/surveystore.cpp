#include "estimation/surveystore.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <cmath>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

namespace veska {

const std::array<FieldDef, FieldCount> &fieldDefs()
{
    static const std::array<FieldDef, FieldCount> defs = {{
        {"bldchar", "NWEIGHT"}, {"bldchar", "homearea"}, {"bldchar", "nhsldmem"}, {"bldchar", "wtdmpy"},
        {"bldchar", "famsize"}, {"bldchar", "mfbtu5"}, {"bldchar", "DOLLARMF"},
        {"energy", "nweight"}, {"energy", "n"}, {"energy", "BTUEL"}, {"energy", "BTUNG"}, {"energy", "BTUFO"},
        {"energy", "BTUKER"}, {"energy", "BTULP"},
        {"energy", "BTUELSPH"}, {"energy", "BTUNGSPH"}, {"energy", "BTULPSPH"}, {"energy", "BTUfoSPH"},
        {"energy", "BTUkrSPH"}, {"energy", "BTUELCOL"}, {"energy", "BTUNGCOL"},
        {"energy", "BTUELwht"}, {"energy", "BTUNGwht"}, {"energy", "BTUfowht"}, {"energy", "BTUkrwht"},
        {"energy", "BTUELapl"}, {"energy", "BTUNGapl"}, {"energy", "BTULPapl"}, {"energy", "BTUfoapl"},
        {"energy", "BTUkrapl"}, {"energy", "BTUELrfg"}, {"energy", "BTUELdwh"},
        {"expenses", "DollarEL"}, {"expenses", "DollarNG"}, {"expenses", "DollarFO"}, {"expenses", "DollarKR"},
        {"expenses", "DollarLP"},
        {"expenses", "DOLELSPH"}, {"expenses", "DOLNGSPH"}, {"expenses", "DOLLPSPH"}, {"expenses", "DOLfoSPH"},
        {"expenses", "DOLkrSPH"}, {"expenses", "DOLELCOL"}, {"expenses", "DOLNGCOL"},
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

Fingerprint fingerprintOf(const QString &path)
{
    Fingerprint f;
    struct stat st {};
    const QByteArray local = QFile::encodeName(path);
    if (::stat(local.constData(), &st) != 0)
        return f;
    f.size = st.st_size;
    f.mtimeNs = nanoseconds(st.st_mtim);
    f.inode = quint64(st.st_ino);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray header = file.read(28);
        if (header.size() == 28)
            f.changeCounter = quint32(quint8(header[24])) << 24 | quint32(quint8(header[25])) << 16
                | quint32(quint8(header[26])) << 8 | quint32(quint8(header[27]));
    }
    struct stat wal {};
    if (::stat((local + "-wal").constData(), &wal) == 0) {
        f.walSize = wal.st_size;
        f.walMtimeNs = nanoseconds(wal.st_mtim);
    }
    return f;
}

namespace {

// A bldchar column being read: as narrow a type as its values allow so far.
struct ColumnBuilder {
    Criterion::Type type = Criterion::Type::Int8;
    bool hasNull = false;
    std::vector<std::int8_t> i8;
    std::vector<std::int16_t> i16;
    std::vector<double> real;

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
            type = Criterion::Type::Unusable;
            std::vector<std::int8_t>().swap(i8);
            std::vector<std::int16_t>().swap(i16);
            std::vector<double>().swap(real);
            return;
        }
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

// One table read in key order: its keys, the summed fields it holds, and
// (bldchar) its other columns.
struct TableRead {
    QString table;
    std::vector<Field> fields;
    std::vector<qint64> keys;
    std::vector<std::vector<double>> values; // per entry of fields
    QStringList otherNames;                  // bldchar: every other column
    std::vector<ColumnBuilder> others;
    QStringList columnNames;                 // every column of the table
    QString error;
};

QString sqliteError(sqlite3 *db, const QString &what)
{
    return what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

void readTable(const QString &path, TableRead &t, bool withOthers)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        t.error = sqliteError(db, path);
        sqlite3_close(db);
        return;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_exec(db, "PRAGMA mmap_size=1073741824", nullptr, nullptr, nullptr);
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
    if (t.columnNames.isEmpty())
        return finish(QStringLiteral("no such table: ") + t.table);

    QStringList select{QStringLiteral("HHID")};
    if (!t.columnNames.contains(QStringLiteral("HHID"), Qt::CaseInsensitive))
        return finish(QStringLiteral("no such column: ") + t.table + QStringLiteral(".HHID"));
    QStringList fieldNames;
    for (Field f : t.fields) {
        const QString name = QString::fromLatin1(fieldDefs()[size_t(f)].column);
        if (!t.columnNames.contains(name, Qt::CaseInsensitive))
            return finish(QStringLiteral("no such column: ") + t.table + QLatin1Char('.') + name);
        fieldNames << name;
        select << quoted(name);
    }
    if (withOthers) {
        for (const QString &c : t.columnNames) {
            if (c.compare(QLatin1String("HHID"), Qt::CaseInsensitive) == 0
                || fieldNames.contains(c, Qt::CaseInsensitive))
                continue;
            t.otherNames << c;
            select << quoted(c);
        }
    }

    qint64 rows = 0;
    const QByteArray countSql = ("SELECT count(*) FROM " + quoted(t.table)).toUtf8();
    if (sqlite3_prepare_v2(db, countSql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return finish(sqliteError(db, t.table));
    if (sqlite3_step(st) == SQLITE_ROW)
        rows = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    if (rows > 0x7fffffff)
        return finish(QStringLiteral("too many households"));

    t.keys.reserve(size_t(rows));
    t.values.resize(t.fields.size());
    for (auto &v : t.values)
        v.reserve(size_t(rows));
    t.others.resize(size_t(t.otherNames.size()));

    const QByteArray sql =
        ("SELECT " + select.join(QLatin1Char(',')) + " FROM " + quoted(t.table) + " ORDER BY HHID").toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return finish(sqliteError(db, t.table));
    const int nf = int(t.fields.size());
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) != SQLITE_INTEGER) {
            sqlite3_finalize(st);
            return finish(t.table + QStringLiteral(".HHID holds a value that is not a whole number"));
        }
        t.keys.push_back(sqlite3_column_int64(st, 0));
        for (int i = 0; i < nf; ++i) {
            // Only REAL values are summed here exactly as sum() sums them.
            if (sqlite3_column_type(st, i + 1) != SQLITE_FLOAT) {
                sqlite3_finalize(st);
                return finish(t.table + QLatin1Char('.') + fieldNames[i]
                              + QStringLiteral(" holds a value that is not a real number"));
            }
            t.values[size_t(i)].push_back(sqlite3_column_double(st, i + 1));
        }
        for (size_t o = 0; o < t.others.size(); ++o)
            t.others[o].add(st, nf + 1 + int(o));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return finish(sqliteError(db, t.table));
    finish(QString());
}

} // namespace

struct StoreLoader {
    static std::shared_ptr<const SurveyStore> load(const QString &path, QString *error)
    {
        auto fail = [&](const QString &why) -> std::shared_ptr<const SurveyStore> {
            if (error)
                *error = why;
            return nullptr;
        };
        const Fingerprint before = fingerprintOf(path);
        if (before.size < 0)
            return fail(QStringLiteral("unable to open database file: ") + path);

        std::array<TableRead, 3> reads;
        reads[0].table = QStringLiteral("bldchar");
        reads[1].table = QStringLiteral("energy");
        reads[2].table = QStringLiteral("expenses");
        for (int f = 0; f < FieldCount; ++f) {
            const QString table = QString::fromLatin1(fieldDefs()[size_t(f)].table);
            for (auto &r : reads)
                if (r.table == table)
                    r.fields.push_back(Field(f));
        }
        // The three tables on three connections at once.
        std::thread energy([&] { readTable(path, reads[1], false); });
        std::thread expenses([&] { readTable(path, reads[2], false); });
        readTable(path, reads[0], true);
        energy.join();
        expenses.join();
        for (const auto &r : reads)
            if (!r.error.isEmpty())
                return fail(r.error);
        if (reads[1].keys != reads[0].keys || reads[2].keys != reads[0].keys)
            return fail(QStringLiteral("bldchar, energy and expenses do not hold the same households"));
        if (fingerprintOf(path) != before)
            return fail(QStringLiteral("the survey changed while it was read"));

        std::shared_ptr<SurveyStore> s(new SurveyStore);
        s->path_ = path;
        s->fingerprint_ = before;
        s->count_ = int(reads[0].keys.size());
        s->keys_ = std::move(reads[0].keys);
        for (auto &r : reads)
            for (size_t i = 0; i < r.fields.size(); ++i)
                s->values_[size_t(r.fields[i])] = std::move(r.values[i]);
        for (int t = 1; t < 3; ++t)
            for (const QString &c : reads[size_t(t)].columnNames)
                s->joinedColumns_ << c.toLower();

        // The bldchar columns: summed fields point at their values.
        TableRead &b = reads[0];
        s->int8Columns_.reserve(b.others.size());
        s->int16Columns_.reserve(b.others.size());
        s->realColumns_.reserve(b.others.size());
        for (Field f : b.fields) {
            Criterion c;
            c.name = QString::fromLatin1(fieldDefs()[size_t(f)].column);
            for (const QString &n : b.columnNames)
                if (n.compare(c.name, Qt::CaseInsensitive) == 0)
                    c.name = n;
            c.type = Criterion::Type::Real;
            c.data = s->values_[size_t(f)].data();
            s->criteria_.push_back(c);
        }
        for (size_t o = 0; o < b.others.size(); ++o) {
            ColumnBuilder &cb = b.others[o];
            Criterion c;
            c.name = b.otherNames[int(o)];
            c.type = cb.type;
            c.hasNull = cb.hasNull;
            if (cb.type == Criterion::Type::Int8) {
                s->int8Columns_.push_back(std::move(cb.i8));
                c.data = s->int8Columns_.back().data();
            } else if (cb.type == Criterion::Type::Int16) {
                s->int16Columns_.push_back(std::move(cb.i16));
                c.data = s->int16Columns_.back().data();
            } else if (cb.type == Criterion::Type::Real) {
                s->realColumns_.push_back(std::move(cb.real));
                c.data = s->realColumns_.back().data();
            }
            s->criteria_.push_back(c);
        }
        return s;
    }
};

std::shared_ptr<const SurveyStore> SurveyStore::load(const QString &path, QString *error)
{
    return StoreLoader::load(path, error);
}

const Criterion *SurveyStore::criterion(const QString &name) const
{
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
    for (const auto &v : values_)
        n += qint64(v.size()) * 8;
    for (const auto &v : int8Columns_)
        n += qint64(v.size());
    for (const auto &v : int16Columns_)
        n += qint64(v.size()) * 2;
    for (const auto &v : realColumns_)
        n += qint64(v.size()) * 8;
    return n;
}

namespace {
QMutex cacheMutex;
QHash<QString, std::shared_ptr<const SurveyStore>> &cache()
{
    static QHash<QString, std::shared_ptr<const SurveyStore>> c;
    return c;
}
} // namespace

std::shared_ptr<const SurveyStore> StoreCache::get(const QString &path, QString *error)
{
    QMutexLocker lock(&cacheMutex);
    auto &c = cache();
    auto it = c.find(path);
    if (it != c.end() && it.value()->isCurrent())
        return it.value();
    // A stale copy goes before the new one is read, so that two copies are
    // never held at once.
    c.remove(path);
    auto store = SurveyStore::load(path, error);
    if (store)
        c.insert(path, store);
    return store;
}

std::shared_ptr<const SurveyStore> StoreCache::peek(const QString &path)
{
    QMutexLocker lock(&cacheMutex);
    auto it = cache().constFind(path);
    if (it != cache().constEnd() && it.value()->isCurrent())
        return it.value();
    return nullptr;
}

void StoreCache::clear()
{
    QMutexLocker lock(&cacheMutex);
    cache().clear();
}

} // namespace veska
