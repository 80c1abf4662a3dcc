#pragma once
// The sums behind a table: for each cell, the Total row and column, the
// households surveyed, their weights and the measure's weighted fields, and
// the same sums for each replicate where the survey has a replicate design.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "crosstab/crossrequest.h"
#include "estimation/design.h"

namespace veska {

class Database;

struct CellSums {
    int surveyed = 0;
    double weights = 0;                       // households represented
    double value = 0;                         // the measure's fields added up
    bool valueKnown = false;                  // false while every value added was null
    int unvalued = 0;                         // households without a number in one of the measure's fields
    std::vector<double> repWeights, repValue; // one per replicate, or none
};

struct TableSums {
    int rows = 0;       // categories of the row group
    int cols = 0;       // categories of the column group; 0 for a one-way table
    int replicates = 0; // 0 without a replicate design
    // (rows + 1) x (cols + 1) cells, row after row; row index rows is the
    // Total row, column index cols the Total column. A total counts each
    // household of the set once, whatever categories it falls in.
    std::vector<CellSums> cells;

    TableSums() = default;
    TableSums(int rowCount, int colCount, int replicateCount);
    CellSums &at(int r, int c) { return cells[size_t(r * (cols + 1) + c)]; }
    const CellSums &at(int r, int c) const { return cells[size_t(r * (cols + 1) + c)]; }
    // Adds one household, or a group of households that fall in the same
    // categories, to every cell and total it belongs to.
    void add(const std::vector<int> &rowCats, const std::vector<int> &colCats, const CellSums &part);
};

// The statement of a table: one scan of the set's households, grouped by the
// categories each falls in (a bit mask per group), with the count, the
// weights and the measure's sum, and their replicate sums when a design is given.
QString crossStatement(const CrossRequest &request, const VarianceDesign *design);

// The survey fields the table reads that the survey lacks, each with the
// group or measure that needs it ("walltype (Exterior Wall Material)").
QStringList missingFields(Database &db, const CrossRequest &request, QString *error);

// Runs the statement and spreads its rows over the cells.
std::optional<TableSums> sumsBySql(Database &db, const CrossRequest &request, const VarianceDesign *design,
                                   QString *error);

} // namespace veska
