/*
 * Cuts the table's finished text into rows and cells, so the exported sheet follows that text's
 * layout.
 */
#include "crosstab/crossbook.h"

#include "crosstab/crosstext.h"
#include "values/modulevalues.h"

namespace veska {

ExportBook crossBook(const CrossTable &table, const QString &description)
{
    Sheet sheet;
    sheet.name = QStringLiteral("Cross-Tabulation");
    QStringList lines = crossText(table, description).split(newline);
    // A closing newline makes split() yield an empty last entry, which would become a blank row.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : lines)
        sheet.rows.append(line.isEmpty() ? QStringList() : line.split(tabchar));
    ExportBook book;
    book.sheets.append(sheet);
    return book;
}

} // namespace veska
