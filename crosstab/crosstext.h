#pragma once
// A table as tab-separated text, as copied and exported: the set's
// description and the measure on top, the table with its headers, then the
// standard errors and the surveyed households in the same layout, and the notes.
#include <QString>

#include "crosstab/crosstable.h"

namespace veska {

// Each line ends with the program's line break.
QString crossText(const CrossTable &table, const QString &description);

// The same text as an export file writes it: each line ended by CR LF, as
// the program's other export files end theirs.
QString crossFileText(const CrossTable &table, const QString &description);

// The measure line: the measure, with its percentages when asked for.
QString crossMeasureLine(const CrossTable &table);

} // namespace veska
