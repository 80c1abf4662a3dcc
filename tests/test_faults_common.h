#pragma once
// What the fault tests share: a second program that holds a database locked,
// ways of damaging a database file, and checks that a file is whole.
#include <QtTest>
#include <QFile>
#include <QProcess>
#include <QMenu>
#include <QPushButton>

#include "app/veskamain.h"
#include "sets_helpers.h"
#include "survey/database.h"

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

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs statements on a database file beside the program.
inline bool execOn(const QString &file, const QString &statement)
{
    QString error;
    auto db = veska::Database::open(file, veska::Database::Mode::ReadWrite, &error);
    const bool ok = db && db->execute(statement, {}, &error);
    if (!ok)
        qWarning() << statement << error;
    return ok;
}

// "ok" for a file SQLite finds whole, else what it found. Opened for writing,
// as the program's load opens the local database: a journal left by a writer
// that died is rolled back first (a read-only handle cannot do that and fails
// with "attempt to write a readonly database").
inline QString integrity(const QString &file)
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

// The pop-up menu of the sets list on the selected entry, and one of its items.
inline void popUp(veskamain *w, int item)
{
    const QPoint at = entryPoint(w, selected(w));
    QTest::mouseClick(w->SetsList->viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
    QVERIFY(w->popupmsg2->isVisible());
    QTest::mouseClick(w->popupmsg2, Qt::LeftButton, {}, w->popupmsg2->actionGeometry(w->popsub1[size_t(item)]).center());
    QTRY_VERIFY(!w->popupmsg2->isVisible());
}

inline void clickStore(veskamain *w)
{
    QTest::mouseClick(w->store, Qt::LeftButton);
}

} // namespace vt
