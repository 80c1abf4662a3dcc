#pragma once
// The criteria of a data set in plain language, as exported and copied
// beside its figures.
#include <QString>

#include "criteria/criteria.h"

namespace veska {

// One line per criterion group that restricts the set, headed by a line
// naming the set (or the all-houses line), closed by an empty line.
// Every line ends with the program's line break, line feed then carriage return.
QString describeSet(const Criteria &criteria, const QString &setName);
// The same lines for criteria ticked but not shown as a set: headed as the
// criteria as ticked, never by a set's name.
QString describeTicked(const Criteria &criteria);

} // namespace veska
