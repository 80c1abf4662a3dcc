#include "charts/basecase.h"

namespace veska {

void BaseCase::setCaption(const QString &text)
{
    basecaption = text.left(baseCaptionLength).leftJustified(baseCaptionLength, QLatin1Char(' '));
}

} // namespace veska
