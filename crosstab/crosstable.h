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
#include "estimation/reliability.h"

namespace veska {

struct CrossCell {
    std::optional<double> value;              // estimate in the measure's unit, or a percentage
    std::optional<double> se;                 // its standard error, same unit
    std::optional<double> rse;                // se / |value|
    int surveyed = 0;                         // households surveyed in the cell
    Reliability mark = Reliability::Reliable; // the program's rule, by rse and surveyed
    QString text;                             // the figure in its picture; empty for a cell without households
};

struct CrossTable {
    QString rowGroup, colGroup;   // captions of the groups; colGroup empty for a one-way table
    QString measure;              // the measure's caption
    QString percent;              // the percentages' caption, empty for none
    QStringList rowCaptions;      // the categories, then "Total"
    QStringList colCaptions;      // the categories, then "Total" (only "Total" for a one-way table)
    std::vector<CrossCell> cells; // row after row
    bool withErrors = false;      // standard errors computed
    bool withhold = false;        // cells that are not reliable read "withheld" (the analyst's choice)
    QStringList notes;            // said under the table

    int rowCount() const { return int(rowCaptions.size()); }
    int colCount() const { return int(colCaptions.size()); }
    const CrossCell &at(int r, int c) const { return cells[size_t(r * colCount() + c)]; }
};

inline const QString crossTotalCaption = QStringLiteral("Total");

// The figures of the request from its sums; the design, when given and the
// sums carry its replicates, adds the standard errors.
CrossTable makeTable(const CrossRequest &request, const TableSums &sums, const VarianceDesign *design);

// A cell's figure with its reliability mark after it.
QString markedText(const CrossCell &cell);

// Whether the table shows the cell as withheld.
bool isWithheld(const CrossTable &table, const CrossCell &cell);
// A cell's text as shown, copied and exported: "withheld", or its marked figure.
QString shownText(const CrossTable &table, const CrossCell &cell);
// The notes said under the table: its own, and what is withheld.
QStringList shownNotes(const CrossTable &table);

} // namespace veska
