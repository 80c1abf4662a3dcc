#pragma once
// What a table's cells measure: households, floorspace, and for each fuel
// and for the main fuels together, consumption and expenditure, in total or
// per household (a ratio over the cell's households).
#include <QString>
#include <QStringList>
#include <vector>

#include "values/numbers.h"

namespace veska {

struct CrossMeasure {
    QString caption;           // as the measure list shows it
    QString table;             // survey table of the summed fields: bldchar, energy or expenses
    QStringList fields;        // the weighted fields added up (several for the main fuels together)
    bool perHousehold = false; // the sum divided by the households' weights
    double divisor = 1;        // from the survey's unit to the shown unit (for a ratio: of sum / weights)
    Picture picture = Picture::GroupedTwo;
};

// The measure list: households, floorspace, then for each of the five fuels
// and "Total Main Fuels": consumption, consumption per household,
// expenditure, expenditure per household.
// Built from the survey description's summary columns and main fuels grids.
const std::vector<CrossMeasure> &crossMeasures();
struct SurveyDescription;
std::vector<CrossMeasure> crossMeasures(const SurveyDescription &description);

// The percentages offered: none, of the row's total, of the column's total,
// of the table's total.
enum class CrossPercent { None, Row, Column, Total };
const QStringList &crossPercentTexts();

} // namespace veska
