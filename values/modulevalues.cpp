/*
 * Reads a database field as a double, dropping infinities and NaN even where the conversion itself
 * succeeds.
 */
#include "values/modulevalues.h"

#include <cmath>

namespace veska {

std::optional<double> numberValue(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

} // namespace veska
