#include "export/csvfile.h"

#include "export/errortext.h"
#include "export/exportfile.h"

namespace veska {

namespace {
QString field(const QString &cell)
{
    if (const std::optional<double> v = cellNumber(cell))
        return QString::number(*v, 'g', 15);
    // A standard error with its mark: the number written plain as the others are.
    if (const auto m = markedNumber(cell))
        return QString::number(m->first, 'g', 15) + QLatin1Char(' ') + m->second;
    // A text a spreadsheet would read as a formula is kept a text.
    const QString text = spreadsheetText(cell.left(1)) + cell.mid(1);
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
} // namespace

QByteArray csvText(const ExportBook &book)
{
    QString out;
    for (const Sheet &sheet : book.sheets) {
        out += field(sheet.name) + QStringLiteral("\r\n");
        for (const QStringList &row : sheet.rows) {
            QStringList fields;
            for (const QString &cell : row)
                fields << field(cell);
            out += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        }
        out += QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

bool writeCsvFile(const QString &path, const ExportBook &book, QString *error)
{
    return writeExportBytes(path, csvText(book), error);
}

} // namespace veska
