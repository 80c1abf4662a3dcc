#pragma once
// What one table asks for: the row and column groups, the measure, the
// percentages and the households (the selection clause).
#include <QString>

#include "crosstab/crossmeasures.h"

namespace veska {

struct CrossRequest {
    int rowGroup = 0;  // position in crossGroups()
    int colGroup = -1; // position in crossGroups(); -1 for a one-way table
    int measure = 0;   // position in crossMeasures()
    CrossPercent percent = CrossPercent::None;
    QString clause; // the selection clause, as makewhere() writes it

    bool oneWay() const { return colGroup < 0; }
};

// Why the request cannot be tabulated, in words; empty when it can.
QString requestProblem(const CrossRequest &request);

} // namespace veska
