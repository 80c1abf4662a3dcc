/*
 * Builds the sheets of cells that the workbook and CSV exports write. exportBook() fills the
 * summary sheet block by block, then adds a sheet for each chosen grid, taking the errors and
 * their wording from the same helpers as the text export. cellNumber() reads a shown text back as
 * a number, and suggestedFileName() makes a file name from a set's name.
 */
#include "export/exportbook.h"

#include <QRegularExpression>
#include <algorithm>

#include "values/modulevalues.h"
#include "values/numbers.h"

namespace veska {

namespace {
// Trailing blank lines are dropped so that no empty rows end a block; blank lines inside the text
// stay as rows.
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
                      const GridTexts &grids, const ExportParts &parts, const ErrorText &errors)
{
    const SetErrors *e = errors.carried() ? errors.errors : nullptr;
    ExportBook book;
    Sheet first;
    first.name = QStringLiteral("Summary");
    first.rows << QStringList{QStringLiteral("Data Set"), setName};
    first.rows << QStringList{QStringLiteral("Export Note"), note};
    // Goes into the note's row as a third cell, so it must run before further rows are added.
    if (!e && !errors.absent.isEmpty())
        first.rows.last() << errors.absent;
    if (parts.summary) {
        first.rows << QStringList{} << QStringList{QStringLiteral("General Household Data")};
        const std::pair<const char *, const QString *> figures[] = {
            {"Estimated Number of Households (Thousands)", &s.nblds},
            {"Number of Households in Survey", &s.nsurvey},
            {"Estimated Total Floorspace (Million Sq. Ft.)", &s.floorspace},
            {"Estimated Floorspace per Building (Thousand Sq. Ft.)", &s.floorspaceperbld},
            {"Estimated Number of Occupants (Thousands)", &s.noccs},
            {"Estimated Household Income Range ($)", &s.avgincome}};
        for (const auto &[label, value] : figures) {
            QStringList row{QString::fromLatin1(label), *value};
            // The label is the key of the lookup. The survey count and the income range are not in
            // its table, so their rows keep two cells.
            if (const FigureError *fe = e ? summaryLineError(*e, row.at(0)) : nullptr) {
                if (withheldFigure(fe, errors.withhold))
                    row[1] = withheldText;
                row << standardErrorText(*fe);
            }
            first.rows << row;
        }
    }
    if (parts.criteria) {
        first.rows << QStringList{} << QStringList{QStringLiteral("Criteria")};
        for (const QString &line : lines(description))
            first.rows << QStringList{line};
    }
    // With only the criteria chosen there are no errors in the book, and the lines explaining them
    // are left out.
    const bool anyFigures =
        parts.summary || std::find(parts.grids.begin(), parts.grids.end(), true) != parts.grids.end();
    if (e && anyFigures) {
        first.rows << QStringList{} << QStringList{QStringLiteral("Standard Errors")};
        for (const QString &line : lines(errorsNote(*e)))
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
            // Trimming makes a cell of blanks count as empty in the checks below.
            for (int c = 0; c < gridCols; ++c)
                row << grids[size_t(g)][size_t(r)][size_t(c)].trimmed();
            if (e) {
                // The standard error of each figure after the figures, the figure itself withheld as on screen.
                for (int c = 1; c < gridCols; ++c) {
                    // Errors are appended in column order, so that of column c ends up at index
                    // gridCols + c - 1, and the figures keep their own indexes.
                    const FigureError *fe = e->cell(g, r, c);
                    if (r == 0)
                        row << QStringLiteral("SE ") + row.at(c);
                    else if (!fe || row.at(c).isEmpty())
                        row << QString();
                    else
                        row << standardErrorText(*fe);
                    // Done after the error is appended, since a withheld figure still shows its
                    // error. Empty cells stay empty.
                    if (r > 0 && !row.at(c).isEmpty() && withheldFigure(fe, errors.withhold))
                        row[c] = withheldText;
                }
            }
            sheet.rows << row;
        }
        book.sheets << sheet;
    }
    return book;
}

std::optional<double> cellNumber(const QString &text)
{
    // Only a text written as the program writes its figures is a number: a
    // name such as "007" or "1e3" stays the text it is.
    static const QRegularExpression figure(QStringLiteral("^\\s*[-+]?(0|[1-9][0-9,]*)?(\\.[0-9]+)?\\s*$"));
    // "96,601", "-0.5" and ".25" pass; "007" fails because a leading zero may only stand alone.
    // Each part is optional, so blank text passes too and its result is left to readNumber().
    if (!figure.match(text).hasMatch())
        return std::nullopt;
    return readNumber(text);
}

QString suggestedFileName(const QString &setName, const QString &suffix)
{
    QString base = setName;
    // "Homes: A/B  1995" with "xls" becomes "Homes AB 1995.xls". Dots go as well, so the suffix
    // added below is the only one.
    base.remove(QRegularExpression(QStringLiteral("[^\\w \\-]"), QRegularExpression::UseUnicodePropertiesOption));
    base = base.simplified();
    if (base.isEmpty())
        base = QStringLiteral("veska95");
    return base + QLatin1Char('.') + suffix;
}

} // namespace veska
