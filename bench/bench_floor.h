#pragma once
// The engine's floor (the four statements of "Show New Set" in the sqlite3
// shell) and the same statements through the program's access layer.
#include "bench_common.h"

namespace bench {

// The four statements of one selection, in the order the click runs them.
QStringList statementsFor(const QString &clause);

// A script for the shell: ".timer on" and the statements.
QString writeScript(const QString &file, const QStringList &statements);

struct ShellRun {
    double wallMs = 0;  // the whole process, start to exit
    double timerMs = 0; // sum of the shell's own ".timer" lines
};
// One run of `sqlite3 -readonly FILE < script`.
ShellRun runShell(const QString &survey, const QString &script);

// "Show New Set" below the window: the program's own run for the clause.
// mmapBytes >= 0 runs the statements instead, each on a handle of its own
// with that memory map (for trying settings by hand). *nsurvey gets the
// surveyed households.
double accessLayerRun(const QString &survey, const QString &clause, qint64 mmapBytes = -1, double *nsurvey = nullptr);

// The rows of a and b for a measured selection from the timings of its runs.
struct FloorTimes {
    QVector<double> empty, shell, timer, access;
    double nsurvey = 0;
};
QVector<Row> floorRows(const QString &key, qint64 households, FloorTimes t);

// a and b alone, run by run in turn, for trying file layouts and settings.
// only: the key of one selection, or empty for all.
QVector<Row> measureFloor(const QString &survey, qint64 households, int runs, const QString &workDir,
                          qint64 mmapBytes = -1, const QString &only = QString());

} // namespace bench
