#pragma once
// A table's figures from its sums: each cell's estimate (or percentage), its
// standard error from the replicate estimates, its surveyed households, its
// reliability and its text in the program's number pictures.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "crosstab/crossrequest.h"
#include "crosstab/crosssums.h"

namespace veska {

// How far a figure can be trusted: the relative standard error above 30%
// asks for caution; above 50%, or fewer than 10 surveyed households behind
// the figure, it is not reliable.
enum class CrossMark { None, Caution, Unreliable };
CrossMark crossMark(std::optional<double> rse, int surveyed);
// The mark as written after a cell's figure: "", " *" or " **".
QString crossMarkText(CrossMark mark);

struct CrossCell {
    std::optional<double> value; // estimate in the measure's unit, or a percentage
    std::optional<double> se;    // its standard error, same unit
    std::optional<double> rse;   // se / |value|
    int surveyed = 0;            // households surveyed in the cell
    CrossMark mark = CrossMark::None;
    QString text;                // empty for a cell without households
};

struct CrossTable {
    QString rowGroup, colGroup;   // captions of the groups; colGroup empty for a one-way table
    QString measure;              // the measure's caption
    QString percent;              // the percentages' caption, empty for none
    QStringList rowCaptions;      // the categories, then "Total"
    QStringList colCaptions;      // the categories, then "Total" (only "Total" for a one-way table)
    std::vector<CrossCell> cells; // row after row
    bool withErrors = false;      // standard errors computed
    QStringList notes;            // said under the table

    int rowCount() const { return int(rowCaptions.size()); }
    int colCount() const { return int(colCaptions.size()); }
    const CrossCell &at(int r, int c) const { return cells[size_t(r * colCount() + c)]; }
};

inline const QString crossTotalCaption = QStringLiteral("Total");

// The figures of the request from its sums. varianceFactor: the design's
// multiplier of the squared replicate differences (none without a design).
CrossTable makeTable(const CrossRequest &request, const TableSums &sums, std::optional<double> varianceFactor);

} // namespace veska
