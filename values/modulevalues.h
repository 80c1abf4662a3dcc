#pragma once
// Values the whole program shares: the line break and cell separator of every
// multi-line text it builds, the factor from site to primary electricity, and
// the reading of a database value as a number.
#include <QString>
#include <QVariant>
#include <optional>

namespace veska {
inline const QString newline = QStringLiteral("\n\r"); // line feed, then carriage return
inline const QString tabchar = QStringLiteral("\t");
constexpr float primaryfactor = 3.25f;

// A field's value as a finite number; none for null, text or infinities.
std::optional<double> numberValue(const QVariant &v);
} // namespace veska
