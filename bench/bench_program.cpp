/*
 * Drives the real program inside the bench process and times what a user waits for: the click, the
 * start-up, the charts, the sorting and storing of sets, and the steps of a click, with the peak
 * memory besides. Each measure prepares a program directory, starts the window in it, works the
 * controls by name and returns rows. Times run to a caption seen by the gauge observer or to the
 * return of the call, and settle() clears pending events outside the clock. One shared guard
 * closes modal boxes, and boxesNote() moves their texts into a row's note. A window is deleted
 * before the next one starts.
 */
#include "bench_program.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <sys/resource.h>

#include "kit/gauge.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "bench_floor.h"
#include "bench_selections.h"
#include "session/session.h"
#include "sets/setstable.h"
#include "survey/database.h"

namespace bench {
namespace {

// Compared letter for letter with the caption the gauge reports, spelling included. Without a
// match timedToGaugeEnd falls back to the time of the return.
const QString endCaption = QStringLiteral("Fininshing setup...");
// The position in this list is the index set in Combo1, so the order has to follow that box; the
// strings themselves only name the rows.
const QStringList chartKinds = {QStringLiteral("fuel"), QStringLiteral("enduse"),     QStringLiteral("region"),
                                QStringLiteral("zone"), QStringLiteral("regionzone"), QStringLiteral("vintage")};

// Closes any modal box the program opens while the bench drives it (none is
// expected: a box means the measure is not what it claims), and counts them.
class ModalGuard : public QObject {
public:
    ModalGuard()
    {
        // A modal box runs an event loop of its own and holds up the click that opened it. The
        // timer still fires in that loop, which lets the box be closed and the measure go on.
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (QWidget *m = QApplication::activeModalWidget()) {
                QString text = m->windowTitle();
                if (auto *box = qobject_cast<QMessageBox *>(m))
                    text += QStringLiteral(": ") + box->text();
                // simplified() folds line breaks and runs of spaces into single spaces, so the
                // text stays on one line of the note.
                seen << text.simplified();
                m->close();
            }
        });
        timer_.start();
    }
    // Filled by the timer and emptied by boxesNote().
    QStringList seen;

private:
    QTimer timer_;
};

// Made on the first call, which has to come after the QApplication exists because the guard starts
// a timer. The measures call it before they open a window, so boxes shown during start-up are
// caught too.
ModalGuard *guard()
{
    static ModalGuard *g = new ModalGuard;
    return g;
}

// Hands over the boxes seen since the last call and forgets them, so each box is reported once. It
// therefore has to be called right after the measure it belongs to, or the text lands in a later
// row.
QString boxesNote()
{
    if (guard()->seen.isEmpty())
        return QString();
    const QString n = QStringLiteral("boxes closed: ") + guard()->seen.join(QStringLiteral(" | "));
    guard()->seen.clear();
    return n;
}

void settle()
{
    // processEvents() alone does not carry out deferred deletes when no event loop is running, so
    // they are sent by hand first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

// A program directory with a fresh copy of the local database; the survey is
// opened where it lies, by its own path, as a user names a survey of theirs
// (--survey): not through a link, which is not the file the user has.
StartOptions programDir(const Survey &s, const QString &name, const QString &local)
{
    const QString dir = QDir(s.work).filePath(name);
    // Nothing from an earlier run under the same name survives, so no open window may still be
    // using that directory.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const QString to = QDir(dir).filePath(veska::localFile);
    if (!QFile::copy(local, to))
        qFatal("cannot copy %s", qPrintable(local));
    // QFile::copy takes over the permissions of the source, so a read-only local database would
    // give a copy that cannot be written.
    QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return {dir, QFileInfo(s.survey).absoluteFilePath(), veska::localFile};
}

namespace {

// The main window startup() made, found among the top-level windows; the
// bench drives it by the names of its controls and slots, as a tool outside does.
QWidget *mainWindow(const void *made)
{
    // Only addresses are compared; the pointer is never followed. Null comes back when no
    // top-level window matches.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top == made)
            return top;
    return nullptr;
}

QWidget *start(const StartOptions &dir)
{
    QWidget *w = mainWindow(startup(dir));
    if (!w)
        qFatal("the program did not start in %s", qPrintable(dir.programDir));
    // Events left over from the start-up are handled here, so they are not charged to the first
    // measure.
    settle();
    return w;
}

// Times fn up to the gauge's "end" (or to its return when the gauge does not end).
double timedToGaugeEnd(const std::function<void()> &fn, bool *sawEnd)
{
    QElapsedTimer t;
    // Stays negative until the end caption is seen. Only its first appearance counts.
    double end = -1;
    veska::setGaugeObserver([&](const QString &caption, int) {
        if (caption == endCaption && end < 0)
            end = msSince(t);
    });
    // Started after the observer is in place, so that installing it is not timed.
    t.start();
    fn();
    const double returned = msSince(t);
    // The observer refers to locals of this function, so it must be gone before they are.
    veska::setGaugeObserver(nullptr);
    if (sawEnd)
        *sawEnd = end >= 0;
    // If the end shows at 40 ms and the call returns at 55, the result is 40; with no end shown it
    // is 55.
    return end >= 0 ? end : returned;
}

QPushButton *button(QWidget *w, const QString &name)
{
    // findChild gives null for an unknown name and the callers use the result directly, so the
    // name must be that of a control in the window.
    return w->findChild<QPushButton *>(name);
}

QComboBox *combo(QWidget *w, const QString &name)
{
    return w->findChild<QComboBox *>(name);
}

// Counts up to the return of fn; events that fn merely posts are left for the settle() that
// follows.
double timed(const std::function<void()> &fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return msSince(t);
}

qint64 statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // The field is passed with its colon. From "VmHWM:  20480 kB" the name is cut off, the blanks
    // trimmed and the first word taken, which gives 20480. A missing field or an unreadable file
    // gives -1.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

QVector<Row> measureProgram(const Survey &s)
{
    guard();
    QVector<Row> rows;
    const StartOptions dir = programDir(s, QStringLiteral("program"), s.local);

    // a, b and c of each selection, run by run in turn so that all three
    // meet the same state of the machine; one fresh window per selection.
    const QString empty = writeScript(QDir(s.work).filePath(QStringLiteral("empty.sql")), {});
    for (const Selection &sel : selections()) {
        const QStringList statements = statementsFor(sel.clause);
        const QString script =
            writeScript(QDir(s.work).filePath(QStringLiteral("show-%1.sql").arg(sel.key)), statements);
        QWidget *w = start(dir);
        // The clause the window itself arrives at. It is compared with the selection's own clause
        // below, because a difference would mean that c timed another query than a and b.
        const QString clause = applySelection(w, sel);
        FloorTimes floor;
        QVector<double> clicks;
        bool sawEnd = true;
        // As in measureFloor, pass -1 is a warm-up whose times are dropped.
        for (int i = -1; i < s.runs; ++i) {
            const double e = runShell(s.survey, empty).wallMs;
            const ShellRun r = runShell(s.survey, script);
            const double b = accessLayerRun(s.survey, sel.clause, -1, &floor.nsurvey);
            bool ended = false;
            // click() runs the connected slot before it returns, so the whole answer lies inside
            // the timed call.
            const double c = timedToGaugeEnd([&] { button(w, QStringLiteral("showblds"))->click(); }, &ended);
            settle();
            if (i < 0)
                continue; // the warm-up
            // One counted run without the end caption is enough to put the remark in the note,
            // since its time then means something else.
            sawEnd = sawEnd && ended;
            floor.empty << e;
            floor.shell << r.wallMs;
            floor.timer << r.timerMs;
            floor.access << b;
            clicks << c;
        }
        rows << floorRows(sel.key, s.households, floor);

        QStringList notes;
        if (clause != sel.clause)
            notes << QStringLiteral("window clause differs: ") + clause;
        if (!sawEnd)
            notes << QStringLiteral("no gauge end seen");
        notes << QStringLiteral("shows surveyed %1")
                     .arg(w->findChild<QTextEdit *>(QStringLiteral("nsurvey"))->toPlainText().trimmed());
        if (const QString b = boxesNote(); !b.isEmpty())
            notes << b;
        Row c = fromValues(QStringLiteral("c.") + sel.key, s.households, QStringLiteral("ms"), clicks,
                           notes.join(QStringLiteral("; ")));
        progress(QStringLiteral("  %1 @ %2: %3 ms").arg(c.measure).arg(s.households).arg(c.median, 0, 'f', 3));
        rows << c;
        delete w;
        settle();
    }

    // d: the start-up to the end of the load.
    Row d = sample(QStringLiteral("d.startup"), s.households, s.runs, [&] {
        QWidget *w = nullptr;
        // The window is only looked up here, not settled as start() does, so the time covers
        // startup() alone. All runs share one directory, so later ones find it as the earlier ones
        // left it.
        const double ms = timedToGaugeEnd([&] { w = mainWindow(startup(dir)); }, nullptr);
        if (!w)
            qFatal("the program did not start");
        // Deleted after the time is taken and before the next run, so that each start-up is the
        // only window.
        delete w;
        settle();
        return ms;
    });
    d.note = boxesNote();
    rows << d;

    // e: each chart kind, all houses shown.
    QWidget *w = start(dir);
    for (int k = 0; k < chartKinds.size(); ++k) {
        // Whatever the change of kind sets off is settled before the clock starts; the row then
        // times drawgraph() alone.
        combo(w, QStringLiteral("Combo1"))->setCurrentIndex(k);
        settle();
        Row e = sample(QStringLiteral("e.") + chartKinds.at(k), s.households, s.runs, [&] {
            const double ms = timed([&] { qobject_cast<MainWindow *>(w)->drawgraph(); });
            settle();
            return ms;
        });
        e.note = boxesNote();
        rows << e;
    }
    delete w;
    settle();
    return rows;
}

QVector<Row> measureSets(const Survey &s, int setCount)
{
    guard();
    QVector<Row> rows;
    // A local database holding setCount sets: "All Houses", "Untitled" and
    // others whose figures are those of "All Houses" scaled column by column,
    // so that every sort key gives a different order.
    const QString seed = QDir(s.work).filePath(QStringLiteral("veskaloc.%1sets.mdb").arg(setCount));
    // QFile::copy refuses to overwrite, so a seed left by an earlier call has to go first.
    QFile::remove(seed);
    QFile::copy(s.local, seed);
    QFile(seed).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    {
        // The block ends the life of the database handle and its snapshots before programDir
        // copies the seed.
        QString error;
        auto db = veska::Database::open(seed, veska::Database::Mode::ReadWrite, &error);
        if (!db)
            qFatal("%s", qPrintable(error));
        // Skips the waits for the disk while many rows are written. The seed is built anew on each
        // call, so losing it in a crash costs nothing.
        db->execute(QStringLiteral("PRAGMA synchronous=OFF"), {}, nullptr);
        auto all = db->snapshot(QStringLiteral("SELECT * FROM sets WHERE setname = ?"), {veska::allHousesName}, &error);
        if (!all || all->recordCount() != 1)
            qFatal("no All Houses row in %s", qPrintable(s.local));
        all->moveFirst();
        // Starts at 1 because the "All Houses" row already counts as one set: for 1000 sets, 999
        // rows are written.
        for (int k = 1; k < setCount; ++k) {
            veska::SetRow row;
            for (int i = 0; i < veska::setsColumnCount; ++i) {
                const QVariant v = all->field(i);
                // Columns 0 and 4, the criteria and nulls are copied unchanged. The rest are
                // multiplied by a factor from 0.05 to 1.049 that depends only on set and column,
                // so repeated calls build the same figures. For k = 1 and i = 1, 7919 + 104729 =
                // 112648 leaves 648, a factor of 0.698.
                if (i == 0 || i == 4 || i >= veska::firstCriteriaColumn || v.isNull())
                    row[size_t(i)] = v;
                else
                    row[size_t(i)] = v.toDouble() * (0.05 + double((k * 7919 + i * 104729) % 1000) / 1000.0);
            }
            // Replaces the name copied from "All Houses"; k = 2 gives "Set 0002".
            row[0] = k == 1 ? veska::untitledName : QStringLiteral("Set %1").arg(k, 4, 10, QLatin1Char('0'));
            if (!veska::writeSet(*db, row, &error))
                qFatal("cannot write a set: %s", qPrintable(error));
        }
        auto n = db->snapshot(QStringLiteral("SELECT count(*) FROM sets"), &error);
        n->moveFirst();
        // Catches a local database that already held other sets, which would make the row names
        // and the list check below wrong.
        if (n->field(0).toInt() != setCount)
            qFatal("the local database holds %d sets, not %d", n->field(0).toInt(), setCount);
    }
    const StartOptions dir = programDir(s, QStringLiteral("sets"), seed);
    const QString note = QStringLiteral("%1 sets").arg(setCount);

    Row d = sample(
        QStringLiteral("d.startup.%1sets").arg(setCount), s.households, s.runs,
        [&] {
            QWidget *w = nullptr;
            const double ms = timedToGaugeEnd([&] { w = mainWindow(startup(dir)); }, nullptr);
            delete w;
            settle();
            return ms;
        },
        note);
    rows << d;

    QWidget *w = start(dir);
    combo(w, QStringLiteral("Combo1"))->setCurrentIndex(0);
    settle();
    // One row for each sort key, f.sort00 to f.sort13.
    for (int i = 0; i < 14; ++i) {
        Row f = sample(
            QStringLiteral("f.sort%1").arg(i, 2, 10, QLatin1Char('0')), s.households, s.runs,
            [&] {
                const double ms = timed([&] { qobject_cast<MainWindow *>(w)->sortsets(i); });
                settle();
                return ms;
            },
            note);
        // A list of another length means the sort was timed on a different amount of work, so the
        // row says so.
        if (w->findChild<QListWidget *>(QStringLiteral("SetsList"))->count() != setCount)
            f.note +=
                QStringLiteral("; list shows %1").arg(w->findChild<QListWidget *>(QStringLiteral("SetsList"))->count());
        rows << f;
    }
    // The store of the set on show as "Untitled": the row and its errors in
    // one transaction and the names read back, as the window's store.
    veska::Session *session = qobject_cast<MainWindow *>(w)->session();
    // Counted inside the timed calls but reported after them, so that a failed store does not stop
    // the run.
    int failed = 0;
    Row store = sample(
        QStringLiteral("f.store"), s.households, s.runs,
        [&] {
            const double ms = timed([&] {
                if (session->store(veska::untitledName, session->shown().criteria).result != veska::StoreResult::Stored)
                    ++failed;
            });
            settle();
            return ms;
        },
        note);
    if (failed > 0)
        store.note += QStringLiteral("; %1 stores failed").arg(failed);
    if (const QString b = boxesNote(); !b.isEmpty())
        store.note += QStringLiteral("; ") + b;
    rows << store;
    delete w;
    settle();
    return rows;
}

QVector<Row> measureSteps(const Survey &s)
{
    guard();
    QVector<Row> rows;
    const StartOptions dir = programDir(s, QStringLiteral("steps"), s.local);
    for (const Selection &sel : selections()) {
        QWidget *w = start(dir);
        applySelection(w, sel);
        QStringList captions;
        // One entry per gauge call, each holding that step's time from every counted run.
        QVector<QVector<double>> deltas;
        for (int i = -1; i < s.runs; ++i) {
            QElapsedTimer t;
            QVector<double> at;
            QStringList seen;
            veska::setGaugeObserver([&](const QString &caption, int twips) {
                at << msSince(t);
                seen << QStringLiteral("%1 %2").arg(caption).arg(twips);
            });
            t.start();
            button(w, QStringLiteral("showblds"))->click();
            veska::setGaugeObserver(nullptr);
            settle();
            // The warm-up gives no times, but it fixes how many steps there are and what they are
            // called.
            if (i < 0) {
                captions = seen;
                deltas.resize(at.size());
                continue;
            }
            // The observer notes times since the click, and each step is the gap to the one
            // before: calls at 3, 5 and 9 ms give steps of 3, 2 and 4. Calls beyond the number
            // seen in the warm-up are ignored.
            for (int k = 0; k < at.size() && k < deltas.size(); ++k)
                deltas[k] << at[k] - (k ? at[k - 1] : 0);
        }
        // Work done after the last gauge call belongs to no step, so the steps need not add up to
        // the whole click.
        for (int k = 0; k < deltas.size(); ++k)
            rows << fromValues(QStringLiteral("c.%1.step%2").arg(sel.key).arg(k, 2, 10, QLatin1Char('0')), s.households,
                               QStringLiteral("ms"), deltas[k], QStringLiteral("up to: ") + captions.value(k));
        delete w;
        settle();
    }
    return rows;
}

QVector<Row> measureMemory(const Survey &s)
{
    guard();
    QVector<Row> rows;
    // VmHWM is the highest resident size so far and does not fall when memory is freed, so the
    // base has to be read before the program starts. The file gives kB, hence the division by
    // 1024.
    const double base = double(statusKb("VmHWM:")) / 1024;
    const StartOptions dir = programDir(s, QStringLiteral("memory"), s.local);
    QWidget *w = start(dir);
    for (const Selection &sel : selections()) {
        applySelection(w, sel);
        button(w, QStringLiteral("showblds"))->click();
        settle();
    }
    // The clicks and charts are not timed; they run one after another in the same window so that
    // the peak covers them all.
    for (int k = 0; k < chartKinds.size(); ++k) {
        combo(w, QStringLiteral("Combo1"))->setCurrentIndex(k);
        qobject_cast<MainWindow *>(w)->drawgraph();
        settle();
    }
    const double peak = double(statusKb("VmHWM:")) / 1024;
    const QString boxes = boxesNote();
    // A second reading of the peak from the kernel, put in the note for comparison; Linux gives
    // ru_maxrss in kB as well.
    struct rusage ru { };
    getrusage(RUSAGE_SELF, &ru);
    delete w;
    settle();
    rows << fromValues(QStringLiteral("g.base"), s.households, QStringLiteral("MB"), {base},
                       QStringLiteral("VmHWM before the start-up (Qt loaded)"));
    rows << fromValues(QStringLiteral("g.peak"), s.households, QStringLiteral("MB"), {peak},
                       QStringLiteral("VmHWM after start-up, 3 clicks, 6 charts; ru_maxrss %1 MB%2")
                           .arg(double(ru.ru_maxrss) / 1024, 0, 'f', 1)
                           .arg(boxes.isEmpty() ? QString() : QStringLiteral("; ") + boxes));
    return rows;
}

} // namespace bench
