#pragma once
// The table of stored data sets: its fifty columns and the writing of one row.
#include <QStringList>
#include <QVariant>
#include <array>

#include "survey/database.h"
#include "survey/gridlayout.h"

namespace veska {

constexpr int setsColumnCount = 50;
constexpr int firstTotalColumn = 6;     // 6..33: column 1 of the four grids, rows 1 to 7
constexpr int firstCriteriaColumn = 34; // 34..49: the sixteen criteria values

inline const QString allHousesName = QStringLiteral("All Houses");
inline const QString untitledName = QStringLiteral("Untitled");

// The column names in their stored order.
const QStringList &setsColumns();
// The statement that creates the table.
QString createSetsTableSql();

// One row as written by the store: a null value writes nothing (a new row
// keeps the column empty, a rewritten one keeps its value).
using SetRow = std::array<QVariant, setsColumnCount>;

// The row for what the window shows: box and cell texts read as numbers,
// avgmpy as shown, and the sixteen criteria values.
SetRow rowFromScreen(const QString &name, const SummaryTexts &summary, const GridTexts &grids,
                     const QStringList &criteriaValues);

// Writes the row by name in one transaction: adds it, or rewrites the row of
// that name (compared without regard to case). Columns 6 to 49 are addressed
// by position. Nothing is changed when it fails.
bool writeSet(Database &db, const SetRow &row, QString *error);

} // namespace veska
