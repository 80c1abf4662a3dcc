#pragma once
// Values the whole program shares: the line break and cell separator of every
// multi-line text it builds, and the factor from site to primary electricity.
#include <QString>

namespace veska {
inline const QString newline = QStringLiteral("\n\r"); // line feed, then carriage return
inline const QString tabchar = QStringLiteral("\t");
constexpr float primaryfactor = 3.25f;
} // namespace veska
