#pragma once
// What the fault tests share: a second program that holds a database locked.
#include <QtTest>
#include <QFile>
#include <QProcess>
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

} // namespace vt
