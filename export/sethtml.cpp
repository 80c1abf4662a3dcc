#include "export/sethtml.h"

namespace veska {

namespace {
// A number, or a standard error with its mark: set right as numbers are.
bool numeric(const QString &text)
{
    return cellNumber(text) || markedNumber(text);
}

QString cell(const QString &tag, const QString &text, bool number)
{
    return QLatin1Char('<') + tag + (number ? QStringLiteral(" align=\"right\"") : QString()) + QLatin1Char('>') +
           text.toHtmlEscaped() + QStringLiteral("</") + tag + QLatin1Char('>');
}
} // namespace

QString setHtml(const ExportBook &book, const QString &chartImage)
{
    QString html = QStringLiteral("<html><body style=\"font-family: sans-serif; font-size: 9pt; color: black\">");
    if (book.sheets.isEmpty())
        return html + QStringLiteral("</body></html>");
    const Sheet &summary = book.sheets.constFirst();
    // The criteria and the statement of the standard errors' method close the
    // summary sheet, each a block of lines: they go under the grids and the chart.
    QString criteria, method;
    QString *block = nullptr;
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
    for (const QStringList &row : summary.rows) {
        if (row.size() == 1 && row.constFirst() == QLatin1String("Criteria")) {
            block = &criteria;
            continue;
        }
        if (row.size() == 1 && row.constFirst() == QLatin1String("Standard Errors")) {
            block = &method;
            continue;
        }
        if (block) {
            *block += row.value(0).toHtmlEscaped() + QStringLiteral("<br>");
            continue;
        }
        if (row.isEmpty())
            continue;
        if (row.size() == 1) {
            html += QStringLiteral("<tr><td colspan=\"2\"><b>") + row.constFirst().toHtmlEscaped() +
                    QStringLiteral("</b></td></tr>");
            continue;
        }
        // The label, the figure, and its standard error (or why there is none) where the row has one.
        html += QStringLiteral("<tr>");
        for (int c = 0; c < row.size(); ++c)
            html += cell(QStringLiteral("td"), row.at(c), c > 0 && numeric(row.at(c)));
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    for (int s = 1; s < book.sheets.size(); ++s) {
        const Sheet &grid = book.sheets.at(s);
        html += QStringLiteral("<h3>") + grid.name.toHtmlEscaped() + QStringLiteral("</h3>");
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">");
        for (int r = 0; r < grid.rows.size(); ++r) {
            html += QStringLiteral("<tr>");
            for (const QString &text : grid.rows.at(r))
                html += cell(r == 0 ? QStringLiteral("th") : QStringLiteral("td"), text, numeric(text));
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
    }
    if (!chartImage.isEmpty())
        html += QStringLiteral("<p><img src=\"") + chartImage.toHtmlEscaped() + QStringLiteral("\" width=\"600\"></p>");
    if (!criteria.isEmpty())
        html += QStringLiteral("<h3>Criteria</h3><p>") + criteria + QStringLiteral("</p>");
    if (!method.isEmpty())
        html += QStringLiteral("<h3>Standard Errors</h3><p>") + method + QStringLiteral("</p>");
    return html + QStringLiteral("</body></html>");
}

} // namespace veska
