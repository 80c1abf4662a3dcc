#pragma once
// Turning the rows of the four aggregate statements into the texts of the
// summary boxes and the grid cells, with their number pictures.
#include <optional>

#include "survey/database.h"
#include "survey/gridlayout.h"

namespace veska {

// The divisors: households in thousands, occupants in thousands, floor space in million sq ft.
struct Divisors {
    std::optional<double> H, P, F;
};

// The first run: the six summary boxes from the row of mfusesql, with the exact divisors.
Divisors fillSummary(const Recordset &row, SummaryTexts &summary);

// The divisors as the summary boxes show them (what the later runs use).
Divisors shownDivisors(const SummaryTexts &summary);

// Column 1 of grid g (0 to 3) from the row of its statement, then columns 2 to 4
// derived from the shown totals. A cell whose value cannot be computed is left empty.
void fillGrid(int g, const Recordset &row, const Divisors &d, GridTexts &grids);
// The same from the grids of a given description.
struct SurveyDescription;
void fillGrid(const SurveyDescription &description, int g, const Recordset &row, const Divisors &d, GridTexts &grids);

// Columns 2 to 4 of one row of grid g from the text shown in its column 1.
void deriveRow(int g, int r, const Divisors &d, GridTexts &grids);

// Empties columns 1 to 4 of the value rows of grid g (a run that failed).
void clearGrid(int g, GridTexts &grids);

} // namespace veska
