#pragma once
// The cross-tabulation: one table of 10 by 10 categories.
#include "bench_common.h"
#include "bench_program.h"

namespace bench {

// Rows h.crosstab (households, no standard errors) and h.crosstab.se (a
// per-household ratio with its standard errors): size of house by
// conservation factors over every household.
QVector<Row> measureCrossTab(const Survey &s);

} // namespace bench
