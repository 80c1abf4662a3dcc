#pragma once
// One pass over the selected households that gives every sum of the four
// statements of "Show New Set" and of the distribution charts.
//
// Each field is summed in household (HHID) order with plain double addition,
// exactly as SQLite's sum() does, so every figure is bit for bit the
// statements' figure. Threads split the fields, never the households, so the
// result is the same on any number of threads.
#include <QVector>
#include <QVariantList>
#include <array>
#include <optional>

#include "estimation/selection.h"
#include "estimation/surveystore.h"
#include "survey/database.h"

namespace veska {

// The sums over one selection.
struct Totals {
    int surveyed = 0;                                // households selected
    std::array<double, FieldCount> sum{};            // sum of each field (0 when none selected)
    double weights() const { return sum[fNWEIGHT]; } // sum of bldchar.NWEIGHT
};

// The four statements, in the order of "Show New Set".
enum class Statement { MainFuelUse, MainFuelCost, EndUseUse, EndUseCost };

// Sums every field over the selection.
Totals sumSelected(const SurveyStore &store, const Selection &selection);

// The one row the statement returns for these totals, with its field names
// (the statement's aliases) and values: doubles, null where SQLite gives NULL
// (no household selected, a division by zero). The statements are the survey
// description's; none when one sums a field the copy does not hold.
struct StatementDescription;
std::optional<Recordset> statementRow(const StatementDescription &statement, const Totals &totals);
// The same for the shipped description's statement of that place.
Recordset statementRow(Statement statement, const Totals &totals);

// The copy's field of "table.column" (any case); none when it holds no such field.
std::optional<Field> heldField(const QString &name);

// The rows of a distribution chart's grouped statement (charts/chartbuild's
// distributionStatement / regionZoneStatement) for kind 2, 3, 4 or 5 and a
// measure 0 to 7: field 0 the measure, then the group code(s), ordered by
// code. None when the kind or measure is unknown or the grouping column
// cannot be grouped here (NULLs, text); the caller runs the statement.
std::optional<QVector<QVariantList>> distributionRows(const SurveyStore &store, const Selection &selection,
                                                      int kindPosition, int measurePosition);

// Threads the passes use: 0 (the default) chooses by the amount of work and
// the cores; n > 0 uses exactly n wherever the work can be split (tests, bench).
void setPassThreads(int n);
int passThreads();

} // namespace veska
