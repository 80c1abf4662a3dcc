#pragma once
// The standard errors of "Show New Set": rows i.errors.none, i.errors.three and
// i.errors.eight, the time of the worker's whole computation for each selection
// (design read, selection, full and replicate sums, every figure's error), with
// the columnar copy and the replicate factors already held, as after the first run.
#include "bench_common.h"
#include "bench_program.h"

namespace bench {

QVector<Row> measureErrors(const Survey &s);

} // namespace bench
