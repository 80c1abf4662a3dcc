#pragma once
// The four aggregate statements of "Show New Set".
#include <QString>

namespace veska {

// Each appends the selection clause when it is longer than 10 characters.
QString mfusesql(const QString &clause);
QString mfcostsql(const QString &clause);
QString euusesql(const QString &clause);
QString eucostsql(const QString &clause);

} // namespace veska
