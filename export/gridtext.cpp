/*
 * Turns the texts of the summary boxes and grid cells into tab-separated lines. gridText is the
 * entry: it sends section 0 to the summary writer and 1 to 4 to the grid writer, and both append
 * to the GridText it returns. The income text and the set's name in a grid's corner pass through
 * spreadsheetText on the way. Nothing is kept between calls, and problems come back as a list
 * beside the text instead of stopping it.
 */
#include "export/gridtext.h"

#include "values/modulevalues.h"

#include "values/numbers.h"

namespace veska {

namespace {
// What reading a box that shows no number reports.
const QString notANumber = QStringLiteral("Type mismatch");

// Indexed by section number: 0 is the summary and grid g has its title at g + 1, so the order must
// follow that of the grids.
const char *const sectionTitles[] = {"General Household Data:", "Main Fuels: Consumption", "Main Fuels: Expenditures",
                                     "End-Use: Consumption", "End-Use: Expenditures"};

void summarySection(const SummaryTexts &s, GridText &out)
{
    out.text += QString::fromLatin1(sectionTitles[0]) + newline;
    const struct {
        const char *label;
        const QString &box;
    } lines[] = {
        {"Estimated Number of Households (Thousands)", s.nblds},
        {"Number of Households in Survey", s.nsurvey},
        {"Estimated Total Floorspace (Million Sq. Ft.)", s.floorspace},
        {"Estimated Floorspace per Building (Thousand Sq. Ft.)", s.floorspaceperbld},
        {"Estimated Number of Occupants (Thousands)", s.noccs},
        {"Estimated Floorspace per Household (Sq. Ft.)", s.floorspaceperbld},
    };
    for (const auto &line : lines) {
        // A box without a number loses its whole line, label included, and adds one error; the
        // lines after it are still written.
        const std::optional<double> value = readNumber(line.box);
        if (!value) {
            out.errors.append(notANumber);
            continue;
        }
        out.text += QString::fromLatin1(line.label) + tabchar + numberText(*value) + newline;
    }
    // The income is copied as text and not parsed, so it cannot add an error.
    out.text += QStringLiteral("Estimated Household Income Range ($)") + tabchar + spreadsheetText(s.avgincome) +
                newline + newline;
}

void gridSection(int g, const GridTexts &grids, GridText &out)
{
    out.text += newline + QString::fromLatin1(sectionTitles[g + 1]) + newline;
    for (int r = 0; r < gridRows; ++r) {
        if (g == 1 && r == 1) // always empty in the main-fuels expenditure grid
            continue;
        // The corner cell holds the set's name.
        for (int c = 0; c < gridCols; ++c)
            out.text +=
                (r == 0 && c == 0 ? spreadsheetText(grids[size_t(g)][0][0]) : grids[size_t(g)][size_t(r)][size_t(c)]) +
                tabchar;
        out.text += newline;
    }
}
} // namespace

QString spreadsheetText(const QString &text, bool atCellStart)
{
    auto formula = [](QChar c) {
        return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@');
    };
    QString out;
    out.reserve(text.size());
    // Example: "=A1" becomes "'=A1". With atCellStart off it stays as it is, but a "-" right after
    // a tab still gets its apostrophe.
    bool cellStart = atCellStart;
    for (const QChar c : text) {
        if (cellStart && formula(c))
            out += QLatin1Char('\'');
        out += c;
        cellStart = c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    }
    return out;
}

bool showsFigures(const SummaryTexts &s, const GridTexts &grids)
{
    for (const QString *box : {&s.nblds, &s.nsurvey, &s.noccs, &s.floorspace, &s.floorspaceperbld, &s.avgincome})
        if (!box->isEmpty())
            return true;
    // Row 0 and column 0 do not count, so a set's name in the corner alone is no figure.
    for (int g = 0; g < gridCount; ++g)
        for (int r = 1; r < gridRows; ++r)
            for (int c = 1; c < gridCols; ++c)
                if (!grids[size_t(g)][size_t(r)][size_t(c)].isEmpty())
                    return true;
    return false;
}

GridText gridText(int section, const SummaryTexts &summary, const GridTexts &grids)
{
    GridText out;
    if (section == 0)
        summarySection(summary, out);
    else if (section >= 1 && section <= gridCount)
        gridSection(section - 1, grids, out);
    return out;
}

} // namespace veska
