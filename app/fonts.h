#pragma once
namespace veska {
// Maps the designed font names to metric-compatible fonts where the system lacks them.
void installFontSubstitutions();
} // namespace veska
