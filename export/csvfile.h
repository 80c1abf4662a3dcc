#pragma once
// The CSV export (RFC 4180): one record per row, CRLF line ends, UTF-8, a
// field quoted when it holds a comma, a quote or a line break. Numbers are
// written plain (no grouping) so that a reader takes them as numbers; a text
// beginning with "=", "+", "-" or "@" gets a leading apostrophe, as in the
// tab-separated export, so that a spreadsheet does not take it as a formula.
#include <QByteArray>
#include <QString>

#include "export/exportbook.h"

namespace veska {

// The sheets one after the other, each headed by its name and followed by an empty record.
QByteArray csvText(const ExportBook &book);

bool writeCsvFile(const QString &path, const ExportBook &book, QString *error);

} // namespace veska
