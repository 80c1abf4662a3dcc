#pragma once
// The captions of the criteria tabs, marked "*" where criteria are set, and
// the income-range check made on leaving the Income tab.
#include <QStringList>

#include "criteria/criteria.h"

namespace veska {

// The eight captions: a tab is marked when one of its deciding Ignore boxes
// ("Ignore Income Level" on the Income tab) is clear.
QStringList tabMarks(const Criteria &c);

// True when the high end of the income range lies below its low end (list
// positions; a list without a selection counts as -1).
inline bool incomeRangeInverted(const Criteria &c)
{
    return c.hi < c.lo;
}

} // namespace veska
