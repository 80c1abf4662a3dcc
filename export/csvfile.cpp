#include "export/csvfile.h"

#include <QSaveFile>

namespace veska {

namespace {
QString field(const QString &text)
{
    if (const std::optional<double> v = cellNumber(text))
        return QString::number(*v, 'g', 15);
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
    QSaveFile f(path);
    const QByteArray bytes = csvText(book);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace veska
