#pragma once
// The criteria values of a stored set: the short text that holds the state of
// one criterion group in its column of the sets table, written and read back.
#include <QString>
#include <QStringList>

#include "criteria/criteria.h"

namespace veska {

// The sixteen criteria values of the snapshot, in the order of criteriaColumns():
// "0" for an ignored group; otherwise the ticked box indexes (" 1, 3, 12"),
// the two income list positions (" 3, 17", "-1" for a list without a selection),
// or the conservation mode followed by the ticked boxes (" 1, 2, 5").
QStringList encodeCriteria(const Criteria &criteria);

// The longest criteria value that is decoded (the program writes a few dozen
// characters; the recall reads no more than this of a stored value), and the
// number of errors of one value that are described.
constexpr int criteriaValueLimit = 1000000;
constexpr int criteriaErrorLimit = 10;

// Which part of the criteria a column restores; the column name decides,
// letter case included.
struct CriterionColumn {
    enum Kind { None, Boxes, Income, ConservationBoxes } kind = None;
    Group group = GroupCount; // the check-box group (Conservation also for a Conservation column)
};
CriterionColumn criterionColumn(const QString &column);

// Restores the group that the column names from its value: its boxes are
// cleared and the boxes the value gives are ticked (a value of one character
// ticks that one box; for income and conservation it means "ignore"). A piece
// that is not a number, or names a box, list entry or mode that does not
// exist, is skipped and described in *errors; the other pieces still apply.
// The first criteriaErrorLimit errors are described, one more line counts the
// rest. A value longer than criteriaValueLimit is not read at all: one error,
// and the group has nothing ticked. Time and memory grow with the value's
// length only, never with the number of errors beyond the first few.
// An empty or null value leaves the group with nothing ticked. Returns false
// (and changes nothing) when the column names no group.
bool decodeCriterion(Criteria &criteria, const QString &value, const QString &column, QStringList *errors);

} // namespace veska
