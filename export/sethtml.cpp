#include "export/sethtml.h"

namespace veska {

namespace {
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
    QString criteria;
    bool inCriteria = false;
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
    for (const QStringList &row : summary.rows) {
        if (row.size() == 1 && row.constFirst() == QLatin1String("Criteria")) {
            inCriteria = true;
            continue;
        }
        if (inCriteria) {
            criteria += row.value(0).toHtmlEscaped() + QStringLiteral("<br>");
            continue;
        }
        if (row.isEmpty())
            continue;
        if (row.size() == 1) {
            html += QStringLiteral("<tr><td colspan=\"2\"><b>") + row.constFirst().toHtmlEscaped() +
                    QStringLiteral("</b></td></tr>");
            continue;
        }
        html += QStringLiteral("<tr>") + cell(QStringLiteral("td"), row.value(0), false) +
                cell(QStringLiteral("td"), row.value(1), bool(cellNumber(row.value(1)))) + QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    for (int s = 1; s < book.sheets.size(); ++s) {
        const Sheet &grid = book.sheets.at(s);
        html += QStringLiteral("<h3>") + grid.name.toHtmlEscaped() + QStringLiteral("</h3>");
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">");
        for (int r = 0; r < grid.rows.size(); ++r) {
            html += QStringLiteral("<tr>");
            for (const QString &text : grid.rows.at(r))
                html += cell(r == 0 ? QStringLiteral("th") : QStringLiteral("td"), text, bool(cellNumber(text)));
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
    }
    if (!chartImage.isEmpty())
        html += QStringLiteral("<p><img src=\"") + chartImage.toHtmlEscaped() + QStringLiteral("\" width=\"600\"></p>");
    if (!criteria.isEmpty())
        html += QStringLiteral("<h3>Criteria</h3><p>") + criteria + QStringLiteral("</p>");
    return html + QStringLiteral("</body></html>");
}

} // namespace veska
