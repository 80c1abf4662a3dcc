#pragma once
// The cross-tabulation: one table of 10 by 10 categories.
#include "bench_common.h"
#include "bench_program.h"

namespace bench {

// Rows h.crosstab (households) and h.crosstab.ratio (electricity per
// household): size of house by conservation factors, 10 by 10.
QVector<Row> measureCrossTab(const Survey &s);

} // namespace bench
