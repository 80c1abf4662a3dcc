#pragma once
// The shipped survey's variance design written out, and standard errors
// computed here in plain SQL over its replicate factors: what the program's
// errors are checked against, apart from its own engine.
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

#include "estimation/design.h"

namespace vt {

// The shipped file's design: Fay's BRR, coefficient 0.5, factors rf1 to rf96 of repwts.
veska::VarianceDesign shippedDesign();

// A figure over the full sample and in each of the 96 replicates.
struct Replicated {
    double full = 0.0;
    std::vector<double> replicates;
};

// total(top) / total(bottom) (bottom empty: total(top) alone) over the rows of
// from (its FROM, joins and WHERE), and the same with every row's terms times
// its factor, factors.rf1 to factors.rf96 (factors: the replicate table's name
// or alias in from). None, with a warning, when the statement fails.
std::optional<Replicated> replicatedBySql(QSqlDatabase db, const QString &top, const QString &bottom,
                                          const QString &from, const QString &factors);

// The figure's values one by one divided by another's (a share of a total).
Replicated dividedBy(const Replicated &figure, const Replicated &by);

// The standard error of the figure times factor under the shipped design:
// the root of 4 / 96 times the squared replicate differences.
double shippedSe(const Replicated &figure, double factor = 1.0);

} // namespace vt
