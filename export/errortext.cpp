/*
 * Adds standard errors to text that gridText() has already laid out, and supplies the lookups and
 * wording the other exports share. exportErrors() first settles whether errors are carried, and
 * gridTextWithErrors() falls back to the plain layout when they are not. Withheld grid figures are
 * replaced before the layout is made and the errors are appended to its finished lines, so the
 * line order here must match that of gridText().
 */
#include "export/errortext.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "export/exportbook.h"
#include "values/modulevalues.h"
#include "values/numbers.h"

namespace veska {
namespace {

// The summary lines that are estimates, by their label.
const struct {
    // Matched exactly by summaryLineError() and, with a tab after it, at the start of a line by
    // gridTextWithErrors(). A label reworded elsewhere but not here would lose its error without
    // notice.
    const char *label;
    SummaryFigure figure;
} summaryLines[] = {
    {"Estimated Number of Households (Thousands)", SumHouseholds},
    {"Estimated Total Floorspace (Million Sq. Ft.)", SumFloorspace},
    {"Estimated Floorspace per Building (Thousand Sq. Ft.)", SumFloorspacePerHousehold},
    {"Estimated Number of Occupants (Thousands)", SumOccupants},
    {"Estimated Floorspace per Household (Sq. Ft.)", SumFloorspacePerHousehold},
};

bool withheld(const FigureError *e, const ErrorText &t)
{
    return withheldFigure(e, t.withhold);
}

} // namespace

bool withheldFigure(const FigureError *e, bool withhold)
{
    return e && isWithheld(e->mark, withhold);
}

const FigureError *summaryLineError(const SetErrors &errors, const QString &label)
{
    for (const auto &s : summaryLines)
        if (label == QLatin1String(s.label)) {
            const auto &e = errors.summary[size_t(s.figure)];
            return e ? &*e : nullptr;
        }
    return nullptr;
}

// The result points to the caller's errors without owning them, so they must outlive it. An empty
// set of errors counts as none and gives the reason instead.
ErrorText exportErrors(bool show, const SetErrors *errors, bool withhold, const QString &absent)
{
    if (!show)
        return {};
    if (errors && !errors->empty())
        return {errors, withhold, QString()};
    return {nullptr, withhold, absent.isEmpty() ? QStringLiteral("no standard errors for this set") : absent};
}

std::optional<std::pair<double, QString>> markedNumber(const QString &text)
{
    // Exactly one blank before one or two asterisks at the end: "1,234.56 *" gives 1234.56 and
    // "*". A mark standing alone does not match.
    static const QRegularExpression marked(QStringLiteral("^(.*\\S) (\\*\\*?)$"));
    const QRegularExpressionMatch m = marked.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const std::optional<double> v = cellNumber(m.captured(1));
    if (!v)
        return std::nullopt;
    return std::make_pair(*v, m.captured(2));
}

namespace {
// Two decimals as the figures have, but a standard error under 0.1 keeps two
// significant digits (".0042", not ".00", which would read as no error at all).
QString seText(double se)
{
    // Zero and NaN also take this branch, which keeps them away from the logarithm below.
    if (!(se > 0.0) || se >= 0.1)
        return formatNumber(se, Picture::GroupedTwo);
    // For 0.0042 the logarithm is about -2.38, its floor -3, so 1 + 3 = 4 decimals give "0.0042".
    // The upper limit of 12 bounds the length for tiny errors.
    const int decimals = std::clamp(1 - int(std::floor(std::log10(se))), 3, 12);
    QString t = QString::number(se, 'f', decimals);
    if (t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    return t;
}
} // namespace

QString standardErrorText(const FigureError &e)
{
    QString t = e.spread ? seText(e.spread->se) : QString();
    const QString mark = reliabilityMark(e.mark);
    // Without a spread the mark stands alone, with no blank before it.
    if (!mark.isEmpty())
        t += (t.isEmpty() ? QString() : QStringLiteral(" ")) + mark;
    return t;
}

QString errorsNote(const SetErrors &errors)
{
    return QStringLiteral("Standard errors: ") + errors.method +
           QStringLiteral("; 95% confidence interval = figure +/- 1.96 standard errors") + newline +
           QStringLiteral("* use with caution (relative standard error above 30%); ** not reliable (relative standard "
                          "error above 50% or fewer than 10 surveyed households)") +
           newline;
}

GridText gridTextWithErrors(int section, const SummaryTexts &summary, const GridTexts &grids, const ErrorText &t)
{
    if (!t.carried())
        return gridText(section, summary, grids);
    const SetErrors &errors = *t.errors;
    if (section == 0) {
        GridText out = gridText(0, summary, grids);
        QStringList lines = out.text.split(newline);
        for (QString &line : lines)
            for (const auto &s : summaryLines)
                if (line.startsWith(QLatin1String(s.label) + tabchar)) {
                    const FigureError *e = summaryLineError(errors, QLatin1String(s.label));
                    // Withholding rewrites the whole line, so it has to come before the error is
                    // appended.
                    if (withheld(e, t))
                        line = QLatin1String(s.label) + tabchar + withheldText;
                    if (e)
                        line += tabchar + standardErrorText(*e);
                }
        out.text = lines.join(newline);
        return out;
    }
    if (section < 1 || section > gridCount)
        return gridText(section, summary, grids);
    const int g = section - 1;
    // The change is made in a copy because the loop below still reads the original grids to tell
    // which cells were empty.
    GridTexts shown = grids;
    for (int r = 1; r < gridRows; ++r)
        for (int c = 1; c < gridCols; ++c)
            if (withheld(errors.cell(g, r, c), t) && !shown[size_t(g)][size_t(r)][size_t(c)].isEmpty())
                shown[size_t(g)][size_t(r)][size_t(c)] = withheldText;
    GridText out = gridText(section, summary, shown);
    // The lines: an empty one, the title, then the rows in order (grid 1 has no row 1).
    QStringList lines = out.text.split(newline);
    int line = 2;
    for (int r = 0; r < gridRows && line < lines.size(); ++r) {
        // Skipped without advancing the line; otherwise each later row's errors would land one
        // line too low.
        if (g == 1 && r == 1)
            continue;
        QString extra;
        for (int c = 1; c < gridCols; ++c) {
            if (r == 0) {
                extra += QStringLiteral("SE ") + grids[size_t(g)][0][size_t(c)];
            } else if (const FigureError *e = errors.cell(g, r, c)) {
                if (!grids[size_t(g)][size_t(r)][size_t(c)].isEmpty())
                    extra += standardErrorText(*e);
            }
            // Added even when there is no error, so that the errors further right stay under their
            // headings.
            extra += tabchar;
        }
        lines[line++] += extra;
    }
    out.text = lines.join(newline);
    return out;
}

} // namespace veska
