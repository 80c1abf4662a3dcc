#pragma once
// The measures that drive the real main window (offscreen): the click of
// "Show New Set", the start-up, the chart builds, the sets list and the
// store, and the peak memory of the central road.
#include "app/startup.h"
#include "bench_common.h"

namespace bench {

struct Survey {
    QString survey; // the survey file
    QString local;  // its local database with the "All Houses" row
    qint64 households = 0;
    QString work; // a directory of the bench's own for this size
    int runs = 5;
};

// A program directory of the bench's own under s.work: a fresh copy of the
// local database, the survey opened by its path.
::StartOptions programDir(const Survey &s, const QString &name, const QString &local);

// Rows a.<selection>, a.timer.<selection>, b.<selection>, c.<selection>,
// d.startup and e.<kind>.
QVector<Row> measureProgram(const Survey &s);
// Rows f.sortNN and f.store with 1,000 stored sets, and d.startup.1000sets.
QVector<Row> measureSets(const Survey &s, int setCount);
// Rows g.base and g.peak: resident memory of this process before the start-up
// and after the central road (meant to run in a fresh process).
QVector<Row> measureMemory(const Survey &s);
// Rows c.<selection>.<step>: the time from one gauge step of the click to the
// next (where the time of a click goes; for looking by hand).
QVector<Row> measureSteps(const Survey &s);

} // namespace bench
