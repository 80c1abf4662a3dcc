#pragma once
// The chart of a table: one group of bars per row category, one bar per
// column category (one bar, the Total, for a one-way table), each with its
// 95% confidence interval as an error bar where it has a standard error.
#include "charts/chartcontent.h"
#include "crosstab/crosstable.h"

namespace veska {

ChartContent crossChart(const CrossTable &table);

} // namespace veska
