#include "survey/database.h"
#include "values/cancel.h"
#include "values/modulevalues.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <sqlite3.h>

namespace veska {

int Recordset::indexOf(const QString &name) const
{
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::field(const QString &name) const
{
    return field(indexOf(name));
}

QVariant Recordset::field(int position) const
{
    if (current_ < 0 || current_ >= rows.size())
        return QVariant();
    const QVariantList &row = rows.at(current_);
    return position >= 0 && position < row.size() ? row.at(position) : QVariant();
}

namespace {
QAtomicInt connectionCounter;

QString errorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    const QString d = e.driverText().trimmed();
    if (t.isEmpty())
        t = d;
    else if (!d.isEmpty() && !t.contains(d))
        t += QStringLiteral(" (") + d + QLatin1Char(')');
    return t.isEmpty() ? QStringLiteral("unknown database error") : t;
}

// Every statement of the connection asks, every few thousand steps, whether
// the work of its thread has been asked to stop: a statement that would run
// for ever (a crafted survey) can be stopped like any other.
int stopRequested(void *)
{
    return cancelRequested() ? 1 : 0;
}

// A failed statement of work asked to stop: the work stops, not reported as a failure.
void throwIfStopped()
{
    throwIfCancelled();
}
} // namespace

QString failureMessage(const QString &reason, const QString &file, const QString &outcome)
{
    return reason + newline + newline + QStringLiteral("File: ") +
           QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()) + newline + outcome;
}

bool isRegularFile(const QString &path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isRegularOrAbsent(const QString &path)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

std::unique_ptr<Database> Database::open(const QString &file, Mode mode, QString *error)
{
    // A FIFO or a device would make the first read wait for ever, or read
    // what never ends: only a regular file is opened (a missing one fails below).
    if (!isRegularOrAbsent(file)) {
        if (error)
            *error = QDir::toNativeSeparators(file) + QStringLiteral(" is not a regular file");
        return nullptr;
    }
    std::unique_ptr<Database> d(new Database);
    d->name_ = QStringLiteral("veska-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    d->db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->name_);
    // A URI with mode=ro / mode=rw opens an existing file only: a missing
    // file is an error instead of a new empty database.
    const QString path = QFileInfo(file).absoluteFilePath();
    const QString uri = QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/")) +
                        (mode == Mode::ReadOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw"));
    d->db_.setDatabaseName(uri);
    QString options = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs);
    if (mode == Mode::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    d->db_.setConnectOptions(options);
    if (!d->db_.open()) {
        if (error)
            *error = errorText(d->db_.lastError());
        return nullptr;
    }
    const QVariant handle = d->db_.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        if (auto *raw = *static_cast<sqlite3 *const *>(handle.constData()))
            sqlite3_progress_handler(raw, progressSteps, &stopRequested, nullptr);
    if (mode == Mode::ReadOnly) {
        // No memory map: another program that cuts the survey short while it
        // is read would end this one with a bus error instead of an error.
        QSqlQuery q(d->db_);
        q.exec(QStringLiteral("PRAGMA mmap_size=0"));
    }
    return d;
}

Database::~Database()
{
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

std::optional<Recordset> Database::snapshot(const QString &sql, const QVariantList &params, QString *error)
{
    throwIfStopped();
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        if (error)
            *error = errorText(q.lastError());
        return std::nullopt;
    }
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec()) {
        throwIfStopped();
        if (error)
            *error = errorText(q.lastError());
        return std::nullopt;
    }
    Recordset rs;
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    for (int i = 0; i < n; ++i)
        rs.names << rec.fieldName(i);
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << q.value(i);
        rs.rows << row;
    }
    if (q.lastError().isValid()) {
        throwIfStopped();
        if (error)
            *error = errorText(q.lastError());
        return std::nullopt;
    }
    return rs;
}

bool Database::execute(const QString &sql, const QVariantList &params, QString *error, int *rowsAffected)
{
    throwIfStopped();
    QSqlQuery q(db_);
    if (!q.prepare(sql)) {
        if (error)
            *error = errorText(q.lastError());
        return false;
    }
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec()) {
        throwIfStopped();
        if (error)
            *error = errorText(q.lastError());
        return false;
    }
    if (rowsAffected)
        *rowsAffected = q.numRowsAffected();
    return true;
}

bool Database::begin(QString *error)
{
    // IMMEDIATE takes the write lock at once, so a locked file fails here
    // (after the busy timeout) before anything is written.
    return execute(QStringLiteral("BEGIN IMMEDIATE"), {}, error);
}

bool Database::commit(QString *error)
{
    if (execute(QStringLiteral("COMMIT"), {}, error))
        return true;
    rollback();
    return false;
}

void Database::rollback()
{
    // Also for work asked to stop: what it began is undone.
    QSqlQuery q(db_);
    q.exec(QStringLiteral("ROLLBACK"));
}

QStringList Database::columns(const QString &table, QString *error)
{
    QStringList out;
    auto rs = snapshot(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table}, error);
    if (!rs)
        return out;
    for (const QVariantList &row : rs->rows)
        out << row.value(0).toString();
    if (out.isEmpty() && error)
        *error = QStringLiteral("no such table: ") + table;
    return out;
}

} // namespace veska
