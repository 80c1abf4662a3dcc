#pragma once
// The measures of the estimation engine on its own: reading the survey into
// memory, the clause, the one pass of "Show New Set" (one thread and all),
// the replicate sums of the standard errors, the live count and the
// distribution charts.
#include "bench_common.h"
#include "bench_program.h"

namespace bench {

// Rows h.load, h.select.<sel>, h.pass1.<sel>, h.pass.<sel>, h.se.<sel>,
// h.se.load, h.live.<sel>, h.chart.<kind>, h.bytes.
QVector<Row> measureEngine(const Survey &s);

// The four statements of each selection as JSON ([{"key", "statements": [...]}]).
bool writeStatements(const QString &file);

} // namespace bench
