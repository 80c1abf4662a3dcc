#pragma once
// A table as a sheet of cells for the workbook and CSV exports: the same
// lines and cells as its text.
#include <QString>

#include "crosstab/crosstable.h"
#include "export/exportbook.h"

namespace veska {

ExportBook crossBook(const CrossTable &table, const QString &description);

} // namespace veska
