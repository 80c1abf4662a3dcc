/*
 * Serves the texts of the income criterion from the description's income group and turns a mean
 * income code into its range text.
 */
#include "criteria/income.h"

#include <QByteArray>
#include <cmath>

#include "criteria/groups.h"
#include "description/description.h"

namespace veska {

const QStringList &incomeRanges()
{
    return incomeDescription().ranges;
}

const char *incomeCaption()
{
    // Static, because the returned pointer must outlive the call.
    static const QByteArray text = incomeDescription().ignore.toLatin1();
    return text.constData();
}

const char *incomeColumn()
{
    static const QByteArray text = incomeDescription().setsColumn.toLatin1();
    return text.constData();
}

const char *incomeHeading()
{
    static const QByteArray text = incomeDescription().heading.toLatin1();
    return text.constData();
}

QString incomeCodeColumn()
{
    return incomeDescription().column;
}

int incomeTab()
{
    return incomeDescription().tab;
}

QString incomeText(double avgmpy)
{
    // NaN would pass both range comparisons below and reach the int conversion.
    if (!std::isfinite(avgmpy))
        return QString();
    // For example, 3.5 and 4.5 both give 4, the range at position 3.
    const double k = std::nearbyint(avgmpy); // default rounding mode: half to even
    if (k < 1 || k > incomeRanges().size())
        return QString();
    return incomeRanges().at(int(k) - 1);
}

} // namespace veska
