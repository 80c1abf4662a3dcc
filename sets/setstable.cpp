#include "sets/setstable.h"

#include <QCollator>
#include <algorithm>

#include "criteria/groups.h"
#include "sets/encoding.h"
#include "sets/seterrorstable.h"
#include "sets/sortkeys.h"
#include "survey/datafiles.h"
#include "values/numbers.h"

namespace veska {

std::unique_ptr<Database> openLocal(QString *error)
{
    return Database::open(localPath(), Database::Mode::ReadWrite, error);
}

const QStringList &setsColumns()
{
    // The sixteen criteria columns close the row, named as the criteria tables name them.
    static const QStringList cols =
        QStringList{"setname", "nblds",  "nsurvey", "occs",  "avgmpy",  "sqft",   "totpel", "totel",  "totng",
                    "totfo",   "totker", "totlp",   "total", "blankx",  "totelx", "totngx", "totfox", "totkerx",
                    "totlpx",  "totalx", "heat",    "cool",  "water",   "appl",   "refrig", "dish",   "totend",
                    "heatx",   "coolx",  "waterx",  "applx", "refrigx", "dishx",  "totendx"} +
        criteriaColumns();
    return cols;
}

QString createSetsTableSql()
{
    QStringList defs;
    const QStringList &cols = setsColumns();
    for (int i = 0; i < cols.size(); ++i) {
        QString type;
        if (i == 0)
            type = QStringLiteral("TEXT NOT NULL UNIQUE COLLATE NOCASE");
        else if (i == 4 || i >= firstCriteriaColumn)
            type = QStringLiteral("TEXT");
        else
            type = QStringLiteral("REAL");
        defs << QStringLiteral("[%1] %2").arg(cols.at(i), type);
    }
    return QStringLiteral("CREATE TABLE sets (") + defs.join(QStringLiteral(", ")) + QStringLiteral(")");
}

SetRow rowFromScreen(const QString &name, const SummaryTexts &s, const GridTexts &grids,
                     const QStringList &criteriaValues)
{
    SetRow row;
    auto number = [](const QString &text) {
        const auto v = readNumber(text);
        return v ? QVariant(*v) : QVariant();
    };
    row[0] = name;
    row[1] = number(s.nblds);
    row[2] = number(s.nsurvey);
    row[3] = number(s.noccs);
    row[4] = s.avgincome;
    row[5] = number(s.floorspace);
    for (int g = 0; g < gridCount; ++g)
        for (int r = 1; r <= 7; ++r)
            row[size_t(firstTotalColumn + 7 * g + r - 1)] = number(grids[size_t(g)][size_t(r)][1]);
    for (int k = 0; k < 16; ++k)
        row[size_t(firstCriteriaColumn + k)] = criteriaValues.value(k);
    return row;
}

namespace {

// The rowid and stored name of the row whose name equals name without regard
// to letter case, every letter folded (the database's own comparison folds
// only A to Z). Run inside the transaction that then writes, so that no other
// program can add the name between the look-up and the write. rowid 0 when
// there is none; nothing on failure.
std::optional<std::pair<qlonglong, QString>> rowNamed(Database &db, const QString &name, qlonglong except,
                                                      QString *error)
{
    auto rs = db.snapshot(QStringLiteral("SELECT rowid, setname FROM sets"), error);
    if (!rs)
        return std::nullopt;
    const QString folded = name.toCaseFolded();
    for (const QVariantList &row : rs->rows) {
        const qlonglong id = row.value(0).toLongLong();
        if (id != except && row.value(1).toString().toCaseFolded() == folded)
            return std::make_pair(id, row.value(1).toString());
    }
    return std::make_pair(qlonglong(0), QString());
}

} // namespace

bool checkSetsLayout(Database &db, QString *error)
{
    const QStringList cols = db.columns(QStringLiteral("sets"), error);
    if (cols.isEmpty())
        return false;
    if (cols.size() != setsColumnCount) {
        if (error)
            *error = QStringLiteral("table sets has %1 columns instead of %2").arg(cols.size()).arg(setsColumnCount);
        return false;
    }
    // Column names compare without regard to case, as the database compares them.
    for (int i = 0; i < setsColumnCount; ++i)
        if (cols.at(i).compare(setsColumns().at(i), Qt::CaseInsensitive) != 0) {
            if (error)
                *error = QStringLiteral("table sets has column %1 named \"%2\" instead of \"%3\"")
                             .arg(i + 1)
                             .arg(cols.at(i), setsColumns().at(i));
            return false;
        }
    return true;
}

StoreResult storeSet(Database &db, const SetRow &row, bool replace, QString *error, QString *existing,
                     const AlongsideWrite &alongside)
{
    // Only the program's own column names become statement text, and only
    // once the file's table is known to have exactly them.
    if (!checkSetsLayout(db, error))
        return StoreResult::Failed;
    const QStringList &names = setsColumns();
    if (!db.begin(error))
        return StoreResult::Failed;
    const auto found = rowNamed(db, row[0].toString(), 0, error);
    if (!found) {
        db.rollback();
        return StoreResult::Failed;
    }
    if (found->first != 0 && !replace) {
        db.rollback();
        if (existing)
            *existing = found->second;
        return StoreResult::Exists;
    }
    bool ok;
    if (found->first == 0) {
        QStringList used, marks;
        QVariantList values;
        for (int i = 0; i < setsColumnCount; ++i) {
            if (row[size_t(i)].isNull())
                continue;
            used << QStringLiteral("[%1]").arg(names.at(i));
            marks << QStringLiteral("?");
            values << row[size_t(i)];
        }
        ok = db.execute(QStringLiteral("INSERT INTO sets (%1) VALUES (%2)").arg(used.join(','), marks.join(',')),
                        values, error);
    } else {
        QStringList sets;
        QVariantList values;
        // A rewritten row holds exactly the set now shown: a blank value
        // empties its column instead of leaving the figure of the earlier set.
        for (int i = 0; i < setsColumnCount; ++i) {
            sets << QStringLiteral("[%1] = ?").arg(names.at(i));
            values << (row[size_t(i)].isNull() ? QVariant(QMetaType::fromType<QString>()) : row[size_t(i)]);
        }
        values << found->first;
        ok = db.execute(QStringLiteral("UPDATE sets SET %1 WHERE rowid = ?").arg(sets.join(',')), values, error);
    }
    ok = ok && (!alongside || alongside(db, error));
    if (!ok) {
        db.rollback();
        return StoreResult::Failed;
    }
    return db.commit(error) ? StoreResult::Stored : StoreResult::Failed;
}

bool writeSet(Database &db, const SetRow &row, QString *error)
{
    return storeSet(db, row, true, error) == StoreResult::Stored;
}

} // namespace veska

namespace veska {

std::optional<QStringList> readSetNames(Database &db, const QString &expression, const QString &direction,
                                        QString *error)
{
    // The alphabetical order is the user's: names are sorted here with the
    // collation of the user's language ("Ärger" before "Zebra"), which the
    // database's comparison of codes cannot give.
    const bool alphabetical = expression == QLatin1String(alphabeticalExpression);
    auto rs =
        db.snapshot(alphabetical ? QStringLiteral("Select [setname] from sets order by rowid")
                                 : QStringLiteral("Select [setname] from sets order by ") + expression + direction,
                    error);
    if (!rs)
        return std::nullopt;
    QStringList names;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        names << rs->field(0).toString();
    if (alphabetical) {
        // Under the C locale (no language chosen) the collation would be the
        // codes' order again; English collation orders every Latin letter.
        const QLocale user;
        QCollator collator(user.language() == QLocale::C ? QLocale(QLocale::English) : user);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(false);
        std::stable_sort(names.begin(), names.end(),
                         [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        if (direction.trimmed().compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0)
            std::reverse(names.begin(), names.end());
    }
    return names;
}

QStringList listEntries(const QStringList &names, bool alphabetical)
{
    if (!alphabetical)
        return names;
    QStringList entries{allHousesName};
    for (const QString &n : names)
        if (n != allHousesName)
            entries << n;
    return entries;
}

bool isReservedName(const QString &typed)
{
    const QString lower = typed.toLower();
    return lower == QLatin1String("all houses") || lower == QLatin1String("untitled");
}

bool isReservedRow(const QString &name)
{
    return name == allHousesName || name == untitledName;
}

std::optional<Recordset> readSet(Database &db, const QString &name, QString *error)
{
    // The program's own columns that the file's table has, in the program's
    // order and spelling (a table of another layout is still read, whatever
    // its columns are named); the criteria values read up to a bound.
    const QStringList cols = db.columns(QStringLiteral("sets"), error);
    if (cols.isEmpty())
        return std::nullopt;
    QStringList select;
    for (int i = 0; i < setsColumnCount; ++i) {
        const QString &c = setsColumns().at(i);
        if (!cols.contains(c, Qt::CaseInsensitive))
            select << QStringLiteral("NULL AS [%1]").arg(c);
        else if (i >= firstCriteriaColumn)
            select << QStringLiteral("substr([%1], 1, %2) AS [%1]").arg(c).arg(criteriaValueLimit + 1);
        else
            select << QStringLiteral("[%1]").arg(c);
    }
    return db.snapshot(QStringLiteral("SELECT %1 FROM sets WHERE setname = ?").arg(select.join(QLatin1Char(','))),
                       {name}, error);
}

std::optional<bool> setExists(Database &db, const QString &name, QString *error)
{
    const auto found = rowNamed(db, name, 0, error);
    if (!found)
        return std::nullopt;
    return found->first != 0;
}

namespace {
// The rowid of the row of exactly that name, 0 when there is none; nothing on failure.
std::optional<qlonglong> rowOf(Database &db, const QString &name, QString *error)
{
    auto rs = db.snapshot(QStringLiteral("SELECT rowid FROM sets WHERE setname = ?"), {name}, error);
    if (!rs)
        return std::nullopt;
    rs->moveFirst();
    return rs->eof() ? 0 : rs->field(0).toLongLong();
}
} // namespace

ChangeResult renameSet(Database &db, const QString &from, const QString &to, QString *clash, QString *error)
{
    if (!db.begin(error))
        return ChangeResult::Failed;
    const auto row = rowOf(db, from, error);
    if (!row || *row == 0) {
        db.rollback();
        return row ? ChangeResult::Missing : ChangeResult::Failed;
    }
    const auto other = rowNamed(db, to, *row, error);
    if (!other) {
        db.rollback();
        return ChangeResult::Failed;
    }
    if (other->first != 0) {
        db.rollback();
        if (clash)
            *clash = other->second;
        return ChangeResult::Clash;
    }
    if (!db.execute(QStringLiteral("UPDATE sets SET setname = ? WHERE rowid = ?"), {to, *row}, error) ||
        !renameSetErrors(db, from, to, error)) {
        db.rollback();
        return ChangeResult::Failed;
    }
    return db.commit(error) ? ChangeResult::Done : ChangeResult::Failed;
}

ChangeResult deleteSet(Database &db, const QString &name, QString *error)
{
    if (!db.begin(error))
        return ChangeResult::Failed;
    int deleted = 0;
    if (!db.execute(QStringLiteral("DELETE FROM sets WHERE setname = ?"), {name}, error, &deleted) ||
        !deleteSetErrors(db, name, error)) {
        db.rollback();
        return ChangeResult::Failed;
    }
    if (deleted == 0) {
        db.rollback();
        return ChangeResult::Missing;
    }
    return db.commit(error) ? ChangeResult::Done : ChangeResult::Failed;
}

} // namespace veska
