#pragma once
// The spreadsheet export: an XLSX workbook with a sheet for each sheet of the
// book, shown numbers written as numbers, other texts as text.
#include <QString>

#include "export/exportbook.h"

namespace veska {

// Replaces a file of that name only once the whole workbook is written.
bool writeXlsxFile(const QString &path, const ExportBook &book, QString *error);

} // namespace veska
