/*
 * Computes a figure and its 96 replicates in one SELECT and reduces them to a standard error. The
 * result of the query can go straight to shippedSe(), or through dividedBy() first when a share is
 * wanted. The same replicate count drives the column names, the reading of the row and the
 * divisor.
 */
#include "support/replicatesql.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>

namespace vt {

namespace {
constexpr int replicateCount = 96;
}

veska::VarianceDesign shippedDesign()
{
    veska::VarianceDesign d;
    d.table = QStringLiteral("repwts");
    for (int r = 1; r <= replicateCount; ++r)
        d.columns << QStringLiteral("rf%1").arg(r);
    d.method = veska::ReplicateMethod::Fay;
    d.rho = 0.5;
    return d;
}

std::optional<Replicated> replicatedBySql(QSqlDatabase db, const QString &top, const QString &bottom,
                                          const QString &from, const QString &factors)
{
    // Both texts go in with one arg() call, so a "%1" inside top is not taken for a placeholder.
    QString sql = QStringLiteral("select total(%1) / %2")
                      .arg(top, bottom.isEmpty() ? QStringLiteral("1") : QStringLiteral("total(%1)").arg(bottom));
    for (int r = 1; r <= replicateCount; ++r) {
        const QString factor = QStringLiteral("%1.rf%2").arg(factors).arg(r);
        sql += QStringLiteral(", total(%1 * (%2)) / %3")
                   .arg(factor, top,
                        bottom.isEmpty() ? QStringLiteral("1") : QStringLiteral("total(%1 * %2)").arg(factor, bottom));
    }
    QSqlQuery q(db);
    if (!q.exec(sql + QLatin1Char(' ') + from) || !q.next()) {
        qWarning() << q.lastError().text();
        return std::nullopt;
    }
    Replicated v;
    v.full = q.value(0).toDouble();
    // Column 0 is the full sample, so replicate r sits in column r.
    for (int r = 1; r <= replicateCount; ++r)
        v.replicates.push_back(q.value(r).toDouble());
    return v;
}

Replicated dividedBy(const Replicated &figure, const Replicated &by)
{
    Replicated v{figure.full / by.full, {}};
    // The share is formed inside each replicate, so numerator and total vary together. The divisor
    // needs at least as many replicates as the figure.
    for (size_t r = 0; r < figure.replicates.size(); ++r)
        v.replicates.push_back(figure.replicates[r] / by.replicates[r]);
    return v;
}

double shippedSe(const Replicated &figure, double factor)
{
    const double full = figure.full * factor;
    double squares = 0.0;
    for (double r : figure.replicates)
        squares += std::pow(r * factor - full, 2);
    // Fay's factor is 1 / (96 * (1 - 0.5)^2) = 4 / 96. If all replicates differ from the full
    // figure by 3, the squares sum to 864 and the error is sqrt(36) = 6.
    return std::sqrt(4.0 / replicateCount * squares);
}

} // namespace vt
