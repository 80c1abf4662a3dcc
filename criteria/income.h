#pragma once
// The income range criterion: the texts of its two lists, its box, column,
// heading and tab, and the text of a mean income code.
#include <QString>
#include <QStringList>

namespace veska {

// The 25 income ranges of mpy(0) and mpy(1); code = position + 1.
const QStringList &incomeRanges();

// The income range text for a weighted mean code (rounded half to even); empty out of range.
QString incomeText(double avgmpy);

// Its Ignore caption, sets-table column, heading, the column its codes are in
// and its tab, as the survey description gives them.
const char *incomeCaption();
const char *incomeColumn();
const char *incomeHeading();
QString incomeCodeColumn();
int incomeTab();

} // namespace veska
