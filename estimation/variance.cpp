/*
 * Turns replicate estimates into standard errors and intervals, and compares two estimates.
 * difference() subtracts the replicates pair by pair and hands the results to replicateSpread(),
 * so the error reflects how the two estimates move together. differenceText() then puts the
 * outcome into words. A missing or non-finite estimate gives no result instead of a partial one.
 */
#include "estimation/variance.h"

#include <QString>
#include <cmath>

namespace veska {

std::optional<Spread> replicateSpread(const VarianceDesign &design, double value,
                                      const std::vector<std::optional<double>> &replicates)
{
    if (int(replicates.size()) != design.replicates() || !std::isfinite(value))
        return std::nullopt;
    double squares = 0.0;
    for (const auto &r : replicates) {
        // One bad replicate voids the result: the multiplier is taken from the design alone, so a
        // sum over fewer squares would understate the error.
        if (!r || !std::isfinite(*r))
            return std::nullopt;
        squares += (*r - value) * (*r - value);
    }
    Spread s;
    s.value = value;
    s.se = std::sqrt(varianceMultiplier(design) * squares);
    if (value != 0.0)
        s.rse = s.se / std::fabs(value);
    s.low = value - confidenceQuantile * s.se;
    s.high = value + confidenceQuantile * s.se;
    return s;
}

std::optional<Difference> difference(const VarianceDesign &design, double caseValue,
                                     const std::vector<std::optional<double>> &caseReplicates, double baseValue,
                                     const std::vector<std::optional<double>> &baseReplicates)
{
    if (caseReplicates.size() != baseReplicates.size())
        return std::nullopt;
    std::vector<std::optional<double>> diffs(caseReplicates.size());
    for (size_t r = 0; r < diffs.size(); ++r)
        if (caseReplicates[r] && baseReplicates[r])
            diffs[r] = *caseReplicates[r] - *baseReplicates[r];
    const auto s = replicateSpread(design, caseValue - baseValue, diffs);
    if (!s)
        return std::nullopt;
    Difference d;
    d.spread = *s;
    // Dividing by the magnitude keeps the sign of the change: from -50 to -40 is +20%, which
    // differenceText() calls higher.
    if (baseValue != 0.0)
        d.percent = 100.0 * (caseValue - baseValue) / std::fabs(baseValue);
    // The comparison is strict, so equal estimates with no error at all are not significant.
    d.significant = std::fabs(s->value) > confidenceQuantile * s->se;
    return d;
}

QString differenceText(const Difference &d)
{
    QString t;
    if (d.spread.value == 0.0)
        t = QStringLiteral("Case is the same as base");
    else if (d.percent)
        t = QStringLiteral("Case is %1% %2 than base")
                .arg(QString::number(std::fabs(*d.percent), 'f', 1),
                     d.spread.value > 0 ? QStringLiteral("higher") : QStringLiteral("lower"));
    else
        t = QStringLiteral("Case is %1 than base")
                .arg(d.spread.value > 0 ? QStringLiteral("higher") : QStringLiteral("lower"));
    return t + (d.significant ? QStringLiteral(", significant at the 5% level")
                              : QStringLiteral(", not significant at the 5% level"));
}

} // namespace veska
