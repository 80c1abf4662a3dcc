/*
 * Measures the program over a launch and over a session: the time to the first event, to the
 * loaded copy and to the first figures, and the memory after repeated clicks. measureWindow runs
 * this same executable again as a child for each launch; windowOnce, in the child, prints lines of
 * a key and a value, which the parent reads back. Moments are compared across the two processes,
 * which works because both read the same system clock. measureSession runs in the calling process
 * and takes its memory from /proc, so this code needs Linux.
 */
#include "bench_session.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "kit/gauge.h"
#include "app/startup.h"
#include "bench_program.h"
#include "bench_selections.h"
#include "estimation/surveystore.h"

namespace bench {
namespace {

// Must equal the caption the gauge sends to the letter, spelling included. With any difference
// clickShow would miss the end and give up after ten minutes.
const QString endCaption = QStringLiteral("Fininshing setup...");

// The system's monotonic clock in ms: the same in the bench and in the
// programs it starts, so a child's moments are measured from its launch.
double monotonicMs()
{
    struct timespec t { };
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The field is given with its colon, as in "VmRSS:". The kernel reports kB, so a line with 204800
// kB gives 200 MB. The result is -1 if the file cannot be read or lacks the field.
double statusMb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

void pumpFor(int ms)
{
    // processEvents() returns early when nothing is pending, so the loop keeps polling until the
    // time is up.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Waits, the window's events running, until the program holds the copy of
// the survey; false after `limitMs`.
bool waitForCopy(const QString &survey, int limitMs)
{
    QElapsedTimer t;
    t.start();
    // The copy is looked for before the clock, so one already held returns true at once, whatever
    // the limit.
    while (!veska::StoreCache::peek(survey)) {
        if (t.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Clicks "Show New Set" and runs the window's events until the gauge ends
// (the figures are on show); the time from the click, -1 when it never ends.
double clickShow(QWidget *w)
{
    // The observer is in place before the click, since the gauge may run to its end inside click()
    // itself. Only the first end caption sets the time.
    QElapsedTimer t;
    double end = -1;
    veska::setGaugeObserver([&](const QString &caption, int) {
        if (caption == endCaption && end < 0)
            end = msSince(t);
    });
    t.start();
    w->findChild<QPushButton *>(QStringLiteral("showblds"))->click();
    while (end < 0 && t.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The observer refers to locals of this function and must be gone before they are.
    veska::setGaugeObserver(nullptr);
    return end;
}

QWidget *startWindow(const StartOptions &options)
{
    // Finds the started window among the top-level widgets by its address, to get it as a QWidget.
    // The caller deletes it. qFatal() ends the process, so no return follows it.
    const void *made = startup(options);
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top == made)
            return top;
    qFatal("the program did not start in %s", qPrintable(options.programDir));
}

void say(const QString &key, double value)
{
    // A key, one space and a number: measureWindow drops lines of any other shape, so a key must
    // not contain a space. The flush is there because output into a pipe is otherwise held back in
    // blocks.
    std::printf("%s %.4f\n", key.toLatin1().constData(), value);
    std::fflush(stdout);
}

} // namespace

// The child's side of measureWindow, one launch per process. "click" times the first click; any
// other value of what watches the copy load instead.
int windowOnce(const Survey &s, const QString &what)
{
    const StartOptions options = programDir(s, QStringLiteral("window"), s.local);
    QWidget *w = startWindow(options);
    // Answering: the first event the window's thread takes after it is up.
    bool answered = false;
    // A zero timer fires once the event loop gets to run, so it marks the moment the window can
    // react. Waiting for events avoids spinning until then.
    QTimer::singleShot(0, [&] { answered = true; });
    while (!answered)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    say(QStringLiteral("answered"), monotonicMs());
    if (what == QLatin1String("click")) {
        // The first click, before the copy is held (unless it is already).
        say(QStringLiteral("held"), veska::StoreCache::peek(options.survey) ? 1 : 0);
        say(QStringLiteral("click"), clickShow(w));
    } else {
        // The longest time the window's thread is held while the copy loads:
        // the widest gap between the ticks of a 10 ms timer.
        double last = monotonicMs(), widest = 0;
        // Ticks at 100, 110 and 190 ms make the widest gap 80 ms. The interval itself is part of
        // each gap, so a thread that is never held still shows about 10 ms.
        QTimer tick;
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const double now = monotonicMs();
            widest = std::max(widest, now - last);
            last = now;
        });
        tick.start();
        const bool held = waitForCopy(options.survey, 600000);
        const double now = monotonicMs();
        // Counts the stretch since the last tick too. The wait ends as soon as the copy is there,
        // so a hold just before that would otherwise have no tick to show it.
        widest = std::max(widest, now - last);
        // A moment on the clock, not a duration; the parent subtracts the launch and drops the -1
        // of a copy that never came.
        say(QStringLiteral("copy"), held ? now : -1);
        say(QStringLiteral("stall"), widest);
    }
    delete w;
    return 0;
}

QVector<Row> measureWindow(const Survey &s, const QString &label)
{
    QVector<Row> rows;
    QVector<double> answer, copy, stall, click;
    int heldAtClick = 0;
    // Both kinds of child report when they answered, so with five runs there are ten values for
    // d.answer but five at most for each other measure.
    for (const QString &what : {QStringLiteral("window"), QStringLiteral("click")}) {
        for (int r = 0; r < s.runs; ++r) {
            QProcess p;
            // The child's error output goes straight through to the bench's own, which leaves its
            // standard output to the figures.
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Taken before the start, so that creating the process counts as part of the launch.
            const double launched = monotonicMs();
            p.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("window-once"), QStringLiteral("--survey"), s.survey, QStringLiteral("--local"),
                     s.local, QStringLiteral("--households"), QString::number(s.households), QStringLiteral("--work"),
                     s.work, QStringLiteral("--raw"), QStringLiteral("-"), QStringLiteral("--what"), what});
            // Fifteen minutes is more than the ten a child allows its own waits, so a slow child
            // can report its failure first. A run that does not finish adds no values.
            if (!p.waitForFinished(900000)) {
                p.kill();
                p.waitForFinished();
                progress(QStringLiteral("window: a run did not end"));
                continue;
            }
            for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
                const QList<QByteArray> f = line.trimmed().split(' ');
                if (f.size() != 2)
                    continue;
                const double v = f[1].toDouble();
                // "answered" and "copy" are clock moments and need the launch taken off: 5800
                // after a launch at 5000 gives 800 ms. "stall" and "click" are durations already.
                if (f[0] == "answered")
                    answer << v - launched;
                else if (f[0] == "copy" && v > 0)
                    copy << v - launched;
                else if (f[0] == "stall")
                    stall << v;
                else if (f[0] == "click" && v >= 0)
                    click << v;
                else if (f[0] == "held")
                    heldAtClick += v > 0 ? 1 : 0;
            }
        }
    }
    // The label only picks the wording. The cores are not set here; the children inherit those
    // this process may use.
    const QString on = label == QLatin1String("two") ? QStringLiteral("on two cores (taskset -c 0,1)")
                                                     : QStringLiteral("on all cores");
    // Appends the label to the name, as in "d.answer.two", which is how the targets in report look
    // it up.
    auto add = [&](const QString &measure, const QVector<double> &values, const QString &note) {
        Row r = fromValues(measure + QLatin1Char('.') + label, s.households, QStringLiteral("ms"), values, note);
        progress(QStringLiteral("  %1 @ %2: %3 ms").arg(r.measure).arg(s.households).arg(r.median, 0, 'f', 1));
        rows << r;
    };
    add(QStringLiteral("d.answer"), answer, QStringLiteral("launch to the window's first event, ") + on);
    add(QStringLiteral("d.copy"), copy, QStringLiteral("launch to the copy of the survey held, ") + on);
    add(QStringLiteral("d.held"), stall,
        QStringLiteral("longest hold of the window's thread while the copy loads, ") + on);
    add(QStringLiteral("c.first"), click,
        QStringLiteral("first \"Show New Set\" at once after launch, to the figures, %1; the copy held at %2 of %3 "
                       "clicks")
            .arg(on)
            .arg(heldAtClick)
            .arg(click.size()));
    return rows;
}

QVector<Row> measureSession(const Survey &s)
{
    QVector<Row> rows;
    const StartOptions options = programDir(s, QStringLiteral("session"), s.local);
    QWidget *w = startWindow(options);
    if (!waitForCopy(options.survey, 600000))
        progress(QStringLiteral("session: the copy was never held"));
    // The first selection is "none", as the note on the growth row says.
    applySelection(w, selections().first());
    // One click to warm up, then six, each to its figures and the work it
    // leaves behind (the standard errors) done.
    clickShow(w);
    pumpFor(1000);
    // Read after the warm-up click, so memory that the first click takes and keeps is not counted
    // as growth.
    const double before = statusMb("VmRSS:");
    QVector<double> after;
    for (int i = 0; i < 6; ++i) {
        clickShow(w);
        pumpFor(1000);
        after << statusMb("VmRSS:");
    }
    // VmHWM is the highest resident size since the process began. Anything measured earlier in the
    // same process would count towards it, so this wants a fresh one.
    const double peak = statusMb("VmHWM:");
    delete w;
    QStringList each;
    // The note carries the difference after each click, to tell steady growth from a single step;
    // the row's figure is the last alone, so 500 MB before and 504 at the end give 4.
    for (double a : after)
        each << QString::number(a - before, 'f', 1);
    Row growth = fromValues(QStringLiteral("g.session.growth"), s.households, QStringLiteral("MB"),
                            {after.last() - before},
                            QStringLiteral("VmRSS after six \"none\" clicks minus after the first (%1 MB before; "
                                           "after each: %2)")
                                .arg(before, 0, 'f', 1)
                                .arg(each.join(QStringLiteral(", "))));
    rows << growth;
    rows << fromValues(QStringLiteral("g.session.peak"), s.households, QStringLiteral("MB"), {peak},
                       QStringLiteral("VmHWM at the end of the session: the copy loaded, seven clicks"));
    for (const Row &r : rows)
        progress(QStringLiteral("  %1 @ %2: %3 MB").arg(r.measure).arg(s.households).arg(r.median, 0, 'f', 1));
    return rows;
}

} // namespace bench
