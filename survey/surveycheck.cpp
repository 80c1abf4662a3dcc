/*
 * Sorts what is wrong with a survey file into three lists: what cannot be read, what makes its
 * figures wrong, and what spoils only its standard errors. A check goes from the schema to the
 * columns, then to values and keys, to the households of the tables compared, and last to the
 * replicate table. Lasting verdicts are kept by path with the file's fingerprint, in one map under
 * a mutex. The functions that give a problem as text all start from that verdict, so asking
 * several of them need not repeat the check.
 */
#include "survey/surveycheck.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include "estimation/design.h"
#include "estimation/surveystore.h"
#include "survey/database.h"
#include "values/modulevalues.h"

namespace veska {

namespace {

const QString mainTables[3] = {QStringLiteral("bldchar"), QStringLiteral("energy"), QStringLiteral("expenses")};

// Makes a name an SQL identifier, which cannot be bound as a parameter. Quotes inside it are
// doubled: a"b becomes "a""b".
QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString households(qlonglong n)
{
    return n == 1 ? QStringLiteral("1 household") : QStringLiteral("%1 households").arg(n);
}

struct TableInfo {
    QString type; // as sqlite_master has it; empty when absent
    QString sql;
};

// One table's layout: its columns, and whether HHID is its integer key (then
// no two rows can share one).
struct Layout {
    QStringList columns;
    bool keyIsRowid = false;
};

std::optional<Layout> layoutOf(Database &db, const QString &table, QString *error)
{
    // The table name is bound as a value here, so it needs no quoting. A name without a table
    // gives no rows, hence a layout with no columns, not an error.
    auto rs =
        db.snapshot(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid"), {table}, error);
    if (!rs)
        return std::nullopt;
    Layout l;
    int keys = 0;
    bool hhidKey = false;
    for (const QVariantList &row : rs->rows) {
        const QString name = row.value(0).toString();
        l.columns << name;
        // pk is 0 outside the primary key, otherwise the column's place in it. hhidKey holds the
        // answer for the last key column seen, which counts only when keys ends at 1: a key of
        // HHID and a second column leaves keys at 2 and keyIsRowid false.
        if (row.value(2).toInt() > 0) {
            ++keys;
            hhidKey = name.compare(QLatin1String("HHID"), Qt::CaseInsensitive) == 0 &&
                      row.value(1).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        }
    }
    l.keyIsRowid = keys == 1 && hhidKey;
    return l;
}

bool hasColumn(const QStringList &columns, const QString &name)
{
    for (const QString &c : columns)
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Problems of one table's keys and summed values, counted in one statement.
void checkValues(Database &db, const QString &table, const Layout &layout, const QStringList &fields,
                 QStringList *problems, QString *error)
{
    // total() gives 0 for a table without rows, where sum() would give null. The type of a null is
    // 'null', so a missing HHID is counted here too.
    QString sql = QStringLiteral("SELECT count(*), total(typeof(HHID) <> 'integer')");
    if (!layout.keyIsRowid)
        sql += QStringLiteral(", count(*) - count(DISTINCT HHID)");
    for (const QString &f : fields) {
        const QString c = quoted(f);
        // Three counts for each field. The limit is the largest finite double, so only an infinity
        // exceeds it.
        sql += QStringLiteral(", total(%1 IS NULL), total(typeof(%1) IN ('text', 'blob')), "
                              "total(typeof(%1) = 'real' AND abs(%1) > 1.7976931348623157e308)")
                   .arg(c);
    }
    auto rs = db.snapshot(sql + QStringLiteral(" FROM ") + quoted(table), error);
    if (!rs || rs->rows.isEmpty())
        return;
    const QVariantList &row = rs->rows.front();
    // k follows the order in which the statement was built; column 0 is the row count. With
    // repeats counted and two fields, the type of HHID is column 1, the repeats 2, the first field
    // 3 to 5 and the second 6 to 8.
    int k = 1;
    if (const qlonglong bad = row.value(k++).toLongLong())
        *problems << QStringLiteral("%1.HHID is not a whole number for %2").arg(table, households(bad));
    // Must test the same condition as the building of the statement, or every later count is read
    // from the wrong column. Three rows for one household count as 2 repeats.
    if (!layout.keyIsRowid)
        if (const qlonglong twice = row.value(k++).toLongLong())
            *problems << QStringLiteral("%1 holds %2 more than once (%3 rows repeat an HHID)")
                             .arg(table)
                             .arg(twice == 1 ? QStringLiteral("a household") : QStringLiteral("households"))
                             .arg(twice);
    for (const QString &f : fields) {
        const qlonglong nulls = row.value(k++).toLongLong();
        const qlonglong texts = row.value(k++).toLongLong();
        const qlonglong infinite = row.value(k++).toLongLong();
        // A household without a weight drops out of every figure; another empty
        // field counts as zero, as the statements count it (the cross-tabulation says so).
        if (nulls && f.compare(QLatin1String("nweight"), Qt::CaseInsensitive) == 0)
            *problems << QStringLiteral("%1.%2 holds no value for %3").arg(table, f, households(nulls));
        if (texts)
            *problems << QStringLiteral("%1.%2 holds text or bytes instead of a number for %3")
                             .arg(table, f, households(texts));
        if (infinite)
            *problems << QStringLiteral("%1.%2 holds an infinite number for %3").arg(table, f, households(infinite));
    }
}

// Households of one table that the other does not hold, both ways.
void checkSameHouseholds(Database &db, const QString &a, const QString &b, QStringList *problems, QString *error)
{
    // A null in the inner list keeps NOT IN from being true and the count at 0; checkValues has by
    // then reported that null as an HHID that is not a whole number.
    const QString sql = QStringLiteral("SELECT (SELECT count(*) FROM %1 WHERE HHID NOT IN (SELECT HHID FROM %2)), "
                                       "(SELECT count(*) FROM %2 WHERE HHID NOT IN (SELECT HHID FROM %1))")
                            .arg(quoted(a), quoted(b));
    auto rs = db.snapshot(sql, error);
    if (!rs || rs->rows.isEmpty())
        return;
    if (const qlonglong n = rs->rows.front().value(0).toLongLong())
        *problems << QStringLiteral("%1 holds %2 that %3 does not").arg(a, households(n), b);
    if (const qlonglong n = rs->rows.front().value(1).toLongLong())
        *problems << QStringLiteral("%1 holds %2 that %3 does not").arg(b, households(n), a);
}

// A table whose rows the program reads must be an ordinary table.
QString notATable(const QString &name, const TableInfo &t)
{
    if (t.type == QLatin1String("view"))
        return QStringLiteral("%1 is a view, not a table").arg(name);
    // sqlite_master gives a virtual table the type 'table' as well, so only its SQL text tells the
    // two apart, and it is tested before the type is accepted.
    if (t.sql.trimmed().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
        return QStringLiteral("%1 is a virtual table, not a table").arg(name);
    if (t.type != QLatin1String("table"))
        return QStringLiteral("%1 is a %2, not a table").arg(name, t.type);
    return QString();
}

struct Checked {
    SurveyVerdict verdict;
    bool lasting = true; // false when a statement failed: a lock or a read error may pass
};

// A missing table or column is noted and the other tables are still looked at. A failed statement
// ends the check through fail, which adds its reason to what was found so far.
Checked check(const QString &path)
{
    Checked out;
    QStringList &problems = out.verdict.problems;
    QString error;
    auto fail = [&](const QString &why) {
        out.verdict.unreadable << why;
        out.lasting = false;
        return out;
    };
    auto db = Database::open(path, Database::Mode::ReadOnly, &error);
    if (!db)
        return fail(error);
    // No statement here reads a view or a virtual table: the schema first.
    QHash<QString, TableInfo> schema;
    {
        auto rs = db->snapshot(QStringLiteral("SELECT name, type, sql FROM sqlite_master"), &error);
        if (!rs)
            return fail(error);
        // Keyed in lower case because SQLite ignores case in table names; lookups must use lower
        // case too, as mainTables does.
        for (const QVariantList &row : rs->rows)
            schema.insert(row.value(0).toString().toLower(), {row.value(1).toString(), row.value(2).toString()});
    }
    std::array<Layout, 3> layouts;
    for (int t = 0; t < 3; ++t) {
        const QString &table = mainTables[t];
        const auto it = schema.constFind(table);
        if (it == schema.constEnd()) {
            out.verdict.unreadable << QStringLiteral("no such table: ") + table;
            // The layout stays without columns, so the value checks below skip this table.
            continue;
        }
        const QString wrong = notATable(table, *it);
        if (!wrong.isEmpty()) {
            problems << wrong;
            continue;
        }
        const auto layout = layoutOf(*db, table, &error);
        if (!layout)
            return fail(error);
        layouts[size_t(t)] = *layout;
        if (!hasColumn(layout->columns, QStringLiteral("HHID")))
            out.verdict.unreadable << QStringLiteral("table %1 has no column HHID (no such column: HHID)").arg(table);
        for (const FieldDef &f : fieldDefs())
            if (table == QLatin1String(f.table) && !hasColumn(layout->columns, QLatin1String(f.column)))
                out.verdict.unreadable << QStringLiteral("table %1 has no column %2 (no such column: %2)")
                                              .arg(table, QLatin1String(f.column));
    }
    // The design table must be a table too before anything reads it.
    if (const auto it = schema.constFind(QStringLiteral("vardesign")); it != schema.constEnd()) {
        const QString wrong = notATable(QStringLiteral("vardesign"), *it);
        if (!wrong.isEmpty()) {
            out.verdict.errorProblems << wrong;
            return out;
        }
    }
    if (!problems.isEmpty())
        return out;

    // The values of the tables that hold their key, each field that is there.
    std::array<bool, 3> keyed{};
    for (int t = 0; t < 3; ++t) {
        const Layout &layout = layouts[size_t(t)];
        keyed[size_t(t)] = hasColumn(layout.columns, QStringLiteral("HHID"));
        if (!keyed[size_t(t)])
            continue;
        // Only fields that exist may be named: SQLite can take an unknown name in double quotes
        // for a string, and each row would then count as text.
        QStringList fields;
        for (const FieldDef &f : fieldDefs())
            if (mainTables[t] == QLatin1String(f.table) && hasColumn(layout.columns, QLatin1String(f.column)))
                fields << QLatin1String(f.column);
        checkValues(*db, mainTables[t], layout, fields, &problems, &error);
        if (!error.isEmpty())
            return fail(error);
    }
    // Comparing the first table with each of the others is enough: if both hold exactly its
    // households, they hold each other's.
    for (int t = 1; t < 3; ++t) {
        if (!keyed[0] || !keyed[size_t(t)])
            continue;
        checkSameHouseholds(*db, mainTables[0], mainTables[t], &problems, &error);
        if (!error.isEmpty())
            return fail(error);
    }
    if (!problems.isEmpty() || !out.verdict.unreadable.isEmpty())
        return out;

    // The replicates: each household once (one without a row the run of the errors tells).
    const DesignReading reading = readDesign(*db);
    if (reading.design) {
        const QString table = reading.design->table;
        const auto it = schema.constFind(table.toLower());
        // A name the schema does not hold passes here: its layout then has no columns, and the key
        // check is skipped.
        const QString wrong = it == schema.constEnd() ? QString() : notATable(table, *it);
        if (!wrong.isEmpty()) {
            out.verdict.errorProblems << wrong;
            return out;
        }
        const auto layout = layoutOf(*db, table, &error);
        if (!layout)
            return fail(error);
        QStringList &rep = out.verdict.errorProblems;
        if (hasColumn(layout->columns, QStringLiteral("HHID")))
            checkValues(*db, table, *layout, {}, &rep, &error);
        if (!error.isEmpty())
            return fail(error);
    }
    return out;
}

struct Kept {
    Fingerprint print;
    SurveyVerdict verdict;
};

QMutex keptMutex;
// Made on first use and not deleted, so it lasts as long as the process. Callers hold keptMutex
// while they use the map or an iterator into it.
QHash<QString, Kept> &kept()
{
    static auto *k = new QHash<QString, Kept>;
    return *k;
}

} // namespace

SurveyVerdict checkSurveyFile(const QString &path)
{
    return check(path).verdict;
}

SurveyVerdict surveyVerdict(const QString &path)
{
    // Taken before the check and compared again after it: if the file was written to meanwhile,
    // the verdict may fit neither state and is returned but not kept.
    const Fingerprint before = fingerprintOf(path);
    if (before.size >= 0) {
        QMutexLocker lock(&keptMutex);
        const auto it = kept().constFind(path);
        if (it != kept().constEnd() && it->print == before)
            return it->verdict;
    }
    // Runs without the lock, so other threads can still fetch kept verdicts. Two threads may check
    // one file at once; the later insert replaces the earlier.
    const Checked c = check(path);
    // A verdict that rests on a failed statement is not kept either, so the next call tries again.
    if (c.lasting && before.size >= 0 && fingerprintOf(path) == before) {
        QMutexLocker lock(&keptMutex);
        kept().insert(path, {before, c.verdict});
    }
    return c.verdict;
}

namespace {
QString problemText(const QString &path, const QStringList &problems)
{
    return QStringLiteral("The survey database %1 cannot be used:").arg(QDir::toNativeSeparators(path)) + newline +
           problems.join(newline);
}
} // namespace

std::optional<QString> surveyProblem(const QString &path)
{
    const SurveyVerdict v = surveyVerdict(path);
    if (v.problems.isEmpty())
        return std::nullopt;
    return problemText(path, v.problems);
}

std::optional<QString> surveyStartProblem(const QString &path)
{
    const SurveyVerdict v = surveyVerdict(path);
    if (v.problems.isEmpty() && v.unreadable.isEmpty())
        return std::nullopt;
    return problemText(path, v.unreadable + v.problems);
}

std::optional<QString> surveyErrorsProblem(const QString &path)
{
    const SurveyVerdict v = surveyVerdict(path);
    // Problems of the survey itself come first and hide those of the replicates.
    if (!v.problems.isEmpty())
        return QStringLiteral("the survey cannot be used (%1)").arg(v.problems.join(QStringLiteral("; ")));
    if (!v.errorProblems.isEmpty())
        return v.errorProblems.join(QStringLiteral("; "));
    return std::nullopt;
}

} // namespace veska
