#pragma once
// The figures on show as tab-separated text that a spreadsheet opens as rows
// and columns: the summary data (section 0) or one result grid (1 to 4).
#include <QString>
#include <QStringList>

#include "survey/gridlayout.h"

namespace veska {

struct GridText {
    QString text;       // the section's text, every line ended by line feed then carriage return
    QStringList errors; // one reason for each line left out
};

// A text of the analyst's (a set name, a note) or read from a stored set (the
// income text) as a spreadsheet reads it: a cell beginning with "=", "+", "-"
// or "@" would be a formula, so such a cell gets a leading apostrophe. The
// text's first character begins a cell when atCellStart; a tab or line break
// inside the text begins another. Every other character is kept as it is.
QString spreadsheetText(const QString &text, bool atCellStart = true);

// Whether any summary box or grid value cell shows something: a set whose row
// is gone or could not be read shows none, and is neither stored nor exported.
bool showsFigures(const SummaryTexts &summary, const GridTexts &grids);

// Any section other than 0 to 4 gives the empty text and no error.
GridText gridText(int section, const SummaryTexts &summary, const GridTexts &grids);

} // namespace veska
