#include "support/localdb.h"

#include <QDebug>
#include <QFile>
#include <limits>

#include "sets/setstable.h"
#include "survey/rawfile.h"
#include "support/fixture.h"

namespace vt {

std::unique_ptr<veska::Database> local(const ProgramDir &dir)
{
    QString error;
    auto db = veska::Database::open(dir.file(veska::localFile), veska::Database::Mode::ReadWrite, &error);
    if (!db)
        qWarning() << error;
    return db;
}

bool sql(const ProgramDir &dir, const QString &statement, const QVariantList &params)
{
    auto db = local(dir);
    QString error;
    if (!db || !db->execute(statement, params, &error)) {
        qWarning() << statement << error;
        return false;
    }
    return true;
}

bool execOn(const QString &file, const QString &statement)
{
    QString error;
    auto db = veska::Database::open(file, veska::Database::Mode::ReadWrite, &error);
    const bool ok = db && db->execute(statement, {}, &error);
    if (!ok)
        qWarning() << statement << error;
    return ok;
}

bool addSet(const ProgramDir &dir, const QString &name, const QVariantMap &changes)
{
    auto db = local(dir);
    QString error;
    bool ok = db &&
              db->execute(QStringLiteral("CREATE TEMP TABLE copied AS SELECT * FROM sets WHERE setname = 'All Houses'"),
                          {}, &error) &&
              db->execute(QStringLiteral("UPDATE copied SET setname = ?"), {name}, &error);
    for (auto it = changes.begin(); ok && it != changes.end(); ++it)
        ok = db->execute(QStringLiteral("UPDATE copied SET [%1] = ?").arg(it.key()), {it.value()}, &error);
    ok = ok && db->execute(QStringLiteral("INSERT INTO sets SELECT * FROM copied"), {}, &error);
    if (!ok)
        qWarning() << name << error;
    return ok;
}

QVariant value(const ProgramDir &dir, const QString &name, const QString &column)
{
    auto db = local(dir);
    QString error;
    auto rs = db ? db->snapshot(QStringLiteral("SELECT [%1] FROM sets WHERE setname = ? COLLATE BINARY").arg(column),
                                {name}, &error)
                 : std::nullopt;
    if (!rs || rs->recordCount() == 0)
        return QVariant();
    rs->moveFirst();
    return rs->field(0);
}

QStringList names(const ProgramDir &dir)
{
    auto db = local(dir);
    QString error;
    auto rs = db ? db->snapshot(QStringLiteral("SELECT setname FROM sets ORDER BY rowid"), &error) : std::nullopt;
    QStringList out;
    if (rs)
        for (const QVariantList &row : rs->rows)
            out << row.value(0).toString();
    return out;
}

QVariantList setsRow(const QString &file, const QString &name)
{
    QString error;
    auto db = veska::Database::open(file, veska::Database::Mode::ReadOnly, &error);
    if (!db)
        return {};
    auto rs = db->snapshot(QStringLiteral("SELECT * FROM sets WHERE setname = ?"), {name}, &error);
    return rs && rs->recordCount() == 1 ? rs->rows.first() : QVariantList();
}

QString rowText(const QVariantList &row)
{
    QStringList cells;
    for (const QVariant &v : row)
        cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    return cells.join(QLatin1Char('|'));
}

QStringList setsDump(const QString &file)
{
    QString error;
    auto db = veska::Database::open(file, veska::Database::Mode::ReadOnly, &error);
    auto rs = db ? db->snapshot(QStringLiteral("SELECT * FROM sets ORDER BY rowid"), &error) : std::nullopt;
    if (!rs)
        return {error};
    QStringList out;
    for (const QVariantList &row : rs->rows)
        out << rowText(row);
    return out;
}

QStringList dump(const ProgramDir &dir)
{
    return setsDump(dir.file(veska::localFile));
}

QString integrity(const QString &file)
{
    QString error;
    auto db = veska::Database::open(file, veska::Database::Mode::ReadWrite, &error);
    if (!db)
        return error;
    auto rs = db->snapshot(QStringLiteral("PRAGMA integrity_check"), &error);
    if (!rs)
        return error;
    QStringList out;
    for (const QVariantList &row : rs->rows)
        out << row.value(0).toString();
    return out.join(QLatin1Char('|'));
}

QByteArray readBytes(const QString &path)
{
    // Through SQLite's file layer: the program under test may hold locks on it.
    return veska::readFileBytes(path, 0, std::numeric_limits<int>::max()).value_or(QByteArray());
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace vt
