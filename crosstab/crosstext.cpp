/*
 * Writes a table as tab-separated text in up to three blocks of one layout: the figures as shown,
 * the standard errors when the table has them, and the surveyed households. They all go through
 * block, which gets a cell's text from a function passed in, so rows and columns line up between
 * the blocks.
 */
#include "crosstab/crosstext.h"

#include "values/modulevalues.h"

namespace veska {
namespace {

// The header line and one line per row; cell(r, c) gives a cell's text.
template<typename Cell>
QString block(const CrossTable &t, Cell cell)
{
    QString text = t.rowGroup + (t.colGroup.isEmpty() ? QString() : QStringLiteral(" \\ ") + t.colGroup);
    for (const QString &c : t.colCaptions)
        text += tabchar + c;
    text += newline;
    for (int r = 0; r < t.rowCount(); ++r) {
        text += t.rowCaptions.at(r);
        for (int c = 0; c < t.colCount(); ++c)
            text += tabchar + cell(t.at(r, c));
        text += newline;
    }
    return text;
}

} // namespace

QString crossMeasureLine(const CrossTable &t)
{
    return t.percent.isEmpty() ? t.measure : t.measure + QStringLiteral(", ") + t.percent;
}

QString crossText(const CrossTable &t, const QString &description)
{
    QString text = description + crossMeasureLine(t) + newline + newline;
    text += block(t, [&](const CrossCell &c) { return shownText(t, c); });
    if (t.withErrors) {
        text += newline + QStringLiteral("Standard Errors") + newline;
        text +=
            block(t, [&](const CrossCell &c) { return c.se ? formatNumber(*c.se, Picture::GroupedTwo) : QString(); });
    }
    text += newline + QStringLiteral("Surveyed Households") + newline;
    // A cell with no households is left blank instead of showing a zero.
    text +=
        block(t, [](const CrossCell &c) { return c.surveyed ? formatNumber(c.surveyed, Picture::Whole) : QString(); });
    const QStringList notes = shownNotes(t);
    if (!notes.isEmpty()) {
        text += newline;
        for (const QString &n : notes)
            text += n + newline;
    }
    return text;
}

QString crossFileText(const CrossTable &table, const QString &description)
{
    // The conversion runs over the finished text, so breaks in the description that use the
    // program's newline become CR LF too.
    return crossText(table, description).replace(newline, QStringLiteral("\r\n"));
}

} // namespace veska
