#pragma once
// The reliability rule every figure follows, wherever it is shown: above 30%
// relative standard error a figure is to be used with caution; above 50%, or
// with fewer than 10 surveyed households behind it, it is not reliable (and
// withheld when the analyst asks for that).
#include <QString>
#include <optional>

namespace veska {

enum class Reliability { Reliable, Caution, NotReliable };

constexpr double cautionRse = 0.30;
constexpr double notReliableRse = 0.50;
constexpr int reliableHouseholds = 10;

// rse as a fraction; none (no standard error) judges by the households alone.
Reliability reliability(std::optional<double> rse, qint64 households);

// Whether a figure is shown as withheld: not reliable, and withholding asked
// for. The grids, the charts and the cross-tabulation decide by it.
bool isWithheld(Reliability r, bool withhold);

// The mark written after a figure: "" reliable, "*" caution, "**" not reliable.
QString reliabilityMark(Reliability r);

// The rule in words, for tooltips and the export's note.
QString reliabilityText(Reliability r);

// What a withheld figure shows in place of its number.
inline const QString withheldText = QStringLiteral("withheld");

} // namespace veska
