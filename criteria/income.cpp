#include "criteria/income.h"

#include <cmath>

namespace veska {

const QStringList &incomeRanges()
{
    static const QStringList ranges = {
        "LESS THAN $ 3,000", "$ 3,000 - $ 3,999", "$ 4,000 - $ 4,999", "$ 5,000 - $ 5,999", "$ 6,000 - $ 7,499",
        "$ 7,500 - $ 8,999", "$ 9,000 - $ 9,999", "$10,000 - $10,999", "$11,000 - $12,499", "$12,500 - $13,999",
        "$14,000 - $14,999", "$15,000 - $17,499", "$17,500 - $19,999", "$20,000 - $22,499", "$22,500 - $24,999",
        "$25,000 - $27,499", "$27,500 - $29,999", "$30,000 - $32,499", "$32,500 - $34,999", "$35,000 - $39,999",
        "$40,000 - $44,999", "$45,000 - $49,999", "$50,000 - $74,999", "$75,000 - $99,999", "$100,000 OR MORE"};
    return ranges;
}

QString incomeText(double avgmpy)
{
    if (!std::isfinite(avgmpy))
        return QString();
    const double k = std::nearbyint(avgmpy); // default rounding mode: half to even
    if (k < 1 || k > incomeRanges().size())
        return QString();
    return incomeRanges().at(int(k) - 1);
}

} // namespace veska
