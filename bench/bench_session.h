#pragma once
// The program as a user meets it at a size: how soon its window answers
// after launch, how long the window's thread is held while the copy of the
// survey loads, the first click before the copy is held, and the resident
// memory over a session of clicks.
#include "bench_common.h"
#include "bench_program.h"

namespace bench {

// Rows d.answer.<label>, d.copy.<label>, d.held.<label> and c.first.<label>,
// each over s.runs fresh programs started by this bench (on the CPUs it may
// use: run it under taskset for "two").
QVector<Row> measureWindow(const Survey &s, const QString &label);
// One such program: prints "key value" lines (monotonic ms, or durations);
// `what` "window" waits for the copy, "click" clicks "Show New Set" at once.
int windowOnce(const Survey &s, const QString &what);
// Rows g.session.growth and g.session.peak: the resident set over six clicks
// of "Show New Set" with the copy held (meant to run in a fresh process).
QVector<Row> measureSession(const Survey &s);

} // namespace bench
