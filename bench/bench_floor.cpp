/*
 * Times the four statements of a selection in the sqlite3 shell and again through the program's
 * access layer, so that the two can be set side by side. measureFloor writes the scripts and takes
 * the runs in turn, runShell and accessLayerRun each give the timing of one run, and floorRows
 * turns the collected times into rows. The failures checked for here end the process through
 * qFatal instead of leaving a gap in the rows.
 */
#include "bench_floor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "bench_selections.h"
#include "survey/database.h"
#include "survey/shownewset.h"
#include "survey/statements.h"

namespace bench {

QStringList statementsFor(const QString &clause)
{
    // accessLayerRun takes the surveyed households from the first statement, so the order matters
    // to it as well.
    return {veska::mfusesql(clause), veska::mfcostsql(clause), veska::euusesql(clause), veska::eucostsql(clause)};
}

QString writeScript(const QString &file, const QStringList &statements)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        qFatal("cannot write %s", qPrintable(file));
    f.write(".timer on\n");
    // With no statements the script holds the .timer line alone; that is the empty run whose time
    // floorRows takes off.
    for (const QString &s : statements)
        f.write((s + QStringLiteral(";\n")).toUtf8());
    return file;
}

ShellRun runShell(const QString &survey, const QString &script)
{
    QProcess p;
    p.setStandardInputFile(script);
    QElapsedTimer t;
    // The clock starts before the process does and stops before its output is parsed, so wallMs
    // takes in launch and exit but not the reading of the timer lines.
    t.start();
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), survey});
    p.waitForFinished(-1);
    ShellRun r;
    r.wallMs = msSince(t);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    // Text on stderr counts as a failure even when the exit code is 0.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !err.isEmpty())
        qFatal("sqlite3 failed on %s: %s", qPrintable(script), qPrintable(err));
    static const QRegularExpression timer(QStringLiteral("Run Time: real ([0-9.]+)"));
    // The shell prints seconds, so lines of 0.012 and 0.030 add up to 42 ms.
    for (auto m = timer.globalMatch(out); m.hasNext();)
        r.timerMs += m.next().captured(1).toDouble() * 1000;
    return r;
}

double accessLayerRun(const QString &survey, const QString &clause, qint64 mmapBytes, double *nsurvey)
{
    QElapsedTimer t;
    t.start();
    // Zero is a real setting and goes on to the statements below: SQLite then reads without a
    // memory map.
    if (mmapBytes < 0) {
        const veska::ShowResult r = veska::runShowNewSet(survey, clause, {});
        const double ms = msSince(t);
        if (r.outcome != veska::ShowResult::Outcome::Shown)
            qFatal("the run failed: %s", qPrintable(r.error));
        if (nsurvey)
            *nsurvey = r.surveyed;
        return ms;
    }
    const QStringList statements = statementsFor(clause);
    for (int i = 0; i < statements.size(); ++i) {
        QString error;
        auto db = veska::Database::open(survey, veska::Database::Mode::ReadOnly, &error);
        if (!db)
            qFatal("cannot open %s: %s", qPrintable(survey), qPrintable(error));
        // The map size belongs to one connection, so it is set again on each new handle before its
        // statement runs.
        if (mmapBytes >= 0)
            db->execute(QStringLiteral("PRAGMA mmap_size=%1").arg(mmapBytes), {}, nullptr);
        auto rs = db->snapshot(statements.at(i), &error);
        if (!rs)
            qFatal("statement failed: %s", qPrintable(error));
        if (i == 0 && nsurvey)
            *nsurvey = rs->field(QStringLiteral("nsurvey")).toDouble();
    }
    return msSince(t);
}

QVector<Row> floorRows(const QString &key, qint64 households, FloorTimes t)
{
    // The shell's start-up and exit, measured by empty runs, are taken off.
    const double empty = fromValues(QString(), households, QString(), t.empty).median;
    // t is this function's own copy, so the caller's times stay as they were. With a median empty
    // run of 4 ms, a shell run of 50 ms counts as 46 ms.
    for (double &w : t.shell)
        w -= empty;
    QVector<Row> rows;
    rows << fromValues(QStringLiteral("a.") + key, households, QStringLiteral("ms"), t.shell,
                       QStringLiteral("shell runs minus empty run (%1 ms)").arg(empty, 0, 'f', 2));
    rows << fromValues(QStringLiteral("a.timer.") + key, households, QStringLiteral("ms"), t.timer,
                       QStringLiteral("sum of .timer real (1 ms steps)"));
    rows << fromValues(QStringLiteral("b.") + key, households, QStringLiteral("ms"), t.access,
                       QStringLiteral("surveyed %1").arg(qint64(t.nsurvey)));
    for (const Row &r : rows)
        progress(QStringLiteral("  %1 @ %2: %3 ms").arg(r.measure).arg(households).arg(r.median, 0, 'f', 3));
    return rows;
}

QVector<Row> measureFloor(const QString &survey, qint64 households, int runs, const QString &workDir, qint64 mmapBytes,
                          const QString &only)
{
    QVector<Row> rows;
    const QString empty = writeScript(QDir(workDir).filePath(QStringLiteral("empty.sql")), {});
    for (const Selection &s : selections()) {
        if (!only.isEmpty() && s.key != only)
            continue;
        const QStringList statements = statementsFor(s.clause);
        const QString script =
            writeScript(QDir(workDir).filePath(QStringLiteral("show-%1.sql").arg(s.key)), statements);
        FloorTimes t;
        // Pass -1 warms up and is thrown away, so 5 runs make 6 passes. The three kinds of run
        // alternate within a pass, so that a slow spell of the machine falls on all of them.
        for (int i = -1; i < runs; ++i) {
            const double e = runShell(survey, empty).wallMs;
            const ShellRun r = runShell(survey, script);
            const double b = accessLayerRun(survey, s.clause, mmapBytes, &t.nsurvey);
            if (i < 0)
                continue; // the warm-up
            t.empty << e;
            t.shell << r.wallMs;
            t.timer << r.timerMs;
            t.access << b;
        }
        rows << floorRows(s.key, households, t);
    }
    return rows;
}

} // namespace bench
