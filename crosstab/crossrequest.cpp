/*
 * Checks the positions in a request and returns the message for the first one out of range, so
 * that the tabulation can index the group and measure tables directly.
 */
#include "crosstab/crossrequest.h"

#include "crosstab/crossgroups.h"

namespace veska {

QString requestProblem(const CrossRequest &r)
{
    if (r.rowGroup < 0 || r.rowGroup >= crossGroupCount)
        return QStringLiteral("Choose a group for the rows.");
    // -1 passes, as it means a one-way table.
    if (r.colGroup >= crossGroupCount || r.colGroup < -1)
        return QStringLiteral("Choose a group for the columns.");
    if (r.colGroup == r.rowGroup)
        return QStringLiteral("The rows and the columns show the same group: choose another group for one of them.");
    if (r.measure < 0 || r.measure >= int(crossMeasures().size()))
        return QStringLiteral("Choose a measure.");
    return QString();
}

} // namespace veska
