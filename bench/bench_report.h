#pragma once
// The result table: ratios, the targets, the console view and the file.
#include "bench_common.h"

namespace bench {

// Prints the table and the targets and writes them to outFile (tab-separated,
// '#' lines for the run's description and the targets). Returns the number
// of targets missed.
int report(const QVector<Row> &rows, const QStringList &meta, const QString &outFile);

} // namespace bench
