#pragma once
// The set on show as one HTML page for printing: its name and note, the
// general household data, the result grids as tables, the chart picture and
// the criteria in words.
#include <QString>

#include "export/exportbook.h"

namespace veska {

// chartImage: the name under which the page's document holds the chart's picture; empty for none.
QString setHtml(const ExportBook &book, const QString &chartImage);

} // namespace veska
