#pragma once
// The standard errors of "Show New Set": rows i.errors.none, i.errors.three and
// i.errors.eight, the time of the worker's whole computation for each selection
// (design read, selection, full and replicate sums, every figure's error), with
// the columnar copy and the replicate factors already held, as after the first run;
// rows i.errors.chart2 to chart5, the error bars of the distribution charts
// (by region, zone, region and zone, year built) over every household.
#include "bench_common.h"
#include "bench_program.h"

namespace bench {

QVector<Row> measureErrors(const Survey &s);

} // namespace bench
