#include "export/exportbook.h"

#include <QRegularExpression>

#include "values/modulevalues.h"
#include "values/numbers.h"

namespace veska {

namespace {
QStringList lines(const QString &text)
{
    QString t = text;
    t.replace(newline, QStringLiteral("\n"));
    QStringList out = t.split(QLatin1Char('\n'));
    while (!out.isEmpty() && out.last().trimmed().isEmpty())
        out.removeLast();
    return out;
}
} // namespace

ExportBook exportBook(const QString &setName, const QString &note, const QString &description, const SummaryTexts &s,
                      const GridTexts &grids, const ExportParts &parts)
{
    ExportBook book;
    Sheet first;
    first.name = QStringLiteral("Summary");
    first.rows << QStringList{QStringLiteral("Data Set"), setName};
    first.rows << QStringList{QStringLiteral("Export Note"), note};
    if (parts.summary) {
        first.rows << QStringList{} << QStringList{QStringLiteral("General Household Data")};
        const std::pair<const char *, const QString *> figures[] = {
            {"Estimated Number of Households (Thousands)", &s.nblds},
            {"Number of Households in Survey", &s.nsurvey},
            {"Estimated Total Floorspace (Million Sq. Ft.)", &s.floorspace},
            {"Estimated Floorspace per Building (Thousand Sq. Ft.)", &s.floorspaceperbld},
            {"Estimated Number of Occupants (Thousands)", &s.noccs},
            {"Estimated Household Income Range ($)", &s.avgincome}};
        for (const auto &[label, value] : figures)
            first.rows << QStringList{QString::fromLatin1(label), *value};
    }
    if (parts.criteria) {
        first.rows << QStringList{} << QStringList{QStringLiteral("Criteria")};
        for (const QString &line : lines(description))
            first.rows << QStringList{line};
    }
    book.sheets << first;

    for (int g = 0; g < gridCount; ++g) {
        if (!parts.grids[size_t(g)])
            continue;
        Sheet sheet;
        sheet.name = gridTabCaptions().at(g);
        for (int r = 0; r < gridRows; ++r) {
            if (g == 1 && r == 1) // always empty in the main-fuels expenditure grid
                continue;
            QStringList row;
            for (int c = 0; c < gridCols; ++c)
                row << grids[size_t(g)][size_t(r)][size_t(c)].trimmed();
            sheet.rows << row;
        }
        book.sheets << sheet;
    }
    return book;
}

std::optional<double> cellNumber(const QString &text)
{
    return readNumber(text);
}

QString suggestedFileName(const QString &setName, const QString &suffix)
{
    QString base = setName;
    base.remove(QRegularExpression(QStringLiteral("[^\\w \\-]"), QRegularExpression::UseUnicodePropertiesOption));
    base = base.simplified();
    if (base.isEmpty())
        base = QStringLiteral("veska95");
    return base + QLatin1Char('.') + suffix;
}

} // namespace veska
