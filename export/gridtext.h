#pragma once
// The figures on show as tab-separated text that a spreadsheet opens as rows
// and columns: the summary data (section 0) or one result grid (1 to 4).
#include <QString>
#include <QStringList>

#include "survey/gridlayout.h"

namespace veska {

struct GridText {
    QString text;        // the section's text, every line ended by line feed then carriage return
    QStringList errors;  // one reason for each line left out
};

// Whether any summary box or grid value cell shows something: a set whose row
// is gone or could not be read shows none, and is neither stored nor exported.
bool showsFigures(const SummaryTexts &summary, const GridTexts &grids);

// Any section other than 0 to 4 gives the empty text and no error.
GridText gridText(int section, const SummaryTexts &summary, const GridTexts &grids);

} // namespace veska
