#pragma once
// What the fault tests share: a second program that holds a database locked,
// and the ways a database file fails as a whole.
#include <QtTest>
#include <QFile>
#include <QProcess>
#include <memory>
#include <QMenu>
#include <QPushButton>

#include "support/vt.h"

namespace vt {

// Another process holding an EXCLUSIVE lock on a database file until it is
// released or the holder ends: every other connection's read and write waits
// for the busy timeout and then fails with "database is locked".
class LockHolder {
public:
    explicit LockHolder(const QString &file)
    {
        process_.start(QStringLiteral(STORE_LOOP), {QStringLiteral("lock"), file});
        if (process_.waitForStarted(10000))
            while (!locked_ && process_.waitForReadyRead(10000))
                locked_ = process_.readAllStandardOutput().contains("locked");
        if (!locked_)
            qWarning() << "no lock:" << process_.readAllStandardError();
    }
    ~LockHolder() { release(); }
    bool locked() const { return locked_; }
    void release()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished();
        }
        locked_ = false;
    }

private:
    QProcess process_;
    bool locked_ = false;
};

// One way a database file fails as a whole, with part of the database's own
// words for it.
struct FileFault {
    QString row, fault, reason;
};

// Every such way, for a file whose first table read is this one.
inline QList<FileFault> fileFaults(const QString &table)
{
    return {
        {QStringLiteral("missing"), QStringLiteral("missing"), QStringLiteral("unable to open")},
        {QStringLiteral("not a database"), QStringLiteral("garbage"), QStringLiteral("file is not a database")},
        {QStringLiteral("empty file"), QStringLiteral("empty"), QStringLiteral("no such table: ") + table},
        {QStringLiteral("cut short"), QStringLiteral("cut"), QStringLiteral("malformed")},
        {QStringLiteral("no table ") + table, QStringLiteral("DROP TABLE ") + table,
         QStringLiteral("no such table: ") + table},
        {QStringLiteral("locked by another program"), QStringLiteral("locked"), QStringLiteral("database is locked")}};
}

// Puts a fault of fileFaults(), or any statement, on the file; the holder keeps a lock.
inline bool damageFile(const QString &file, const QString &fault, std::unique_ptr<LockHolder> *lock)
{
    if (fault == QLatin1String("missing"))
        return QFile::remove(file);
    if (fault == QLatin1String("garbage"))
        return writeBytes(file, QByteArray(65536, '\x5a'));
    if (fault == QLatin1String("empty"))
        return writeBytes(file, QByteArray());
    if (fault == QLatin1String("cut")) { // the schema and the first pages only
        const QByteArray bytes = readBytes(file);
        return writeBytes(file, bytes.left(qMin(qsizetype(65536), bytes.size() / 4)));
    }
    if (fault == QLatin1String("locked")) {
        lock->reset(new LockHolder(file));
        return (*lock)->locked();
    }
    return execOn(file, fault);
}

} // namespace vt
