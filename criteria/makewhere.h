#pragma once
// The selection clause: the one place where the criteria become SQL.
#include <QString>

#include "criteria/criteria.h"

namespace veska {

// The term one check-box group contributes: "NA" when the group places no
// restriction, else its condition (an OR-list of the ticked boxes' tags; the
// conservation factors joined by the mode; the two LIHEAP sub-groups joined
// with AND). A group with no box ticked counts as ignored even when its Ignore
// box is clear (only a damaged stored set gives that state).
QString groupTerm(const Criteria &c, Group g);

// The income term: "NA" when "Ignore Income Level" is ticked, else
// " bldchar.moneypy between  <lo> AND  <hi>" with the codes (position + 1).
QString incomeTerm(const Criteria &c);

// "WHERE (" + the parenthesised terms of every restricting group joined by
// " AND " + ")"; exactly "WHERE ()" when nothing restricts.
QString makewhere(const Criteria &c);

} // namespace veska
