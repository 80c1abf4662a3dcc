#pragma once
// The base case: a frozen copy of forty grid figures and its caption.
#include <QString>
#include <array>

#include "survey/gridlayout.h"

namespace veska {

constexpr int baseCaptionLength = 50;

struct BaseCase {
    using Values = std::array<double, 4>;
    QString basecaption = QString(baseCaptionLength, QLatin1Char(' '));
    Values basefuelsqft{}, basefuelhh{}, basefuelocc{}, basefueltot{}, basefuelcost{};
    Values baseusesqft{}, baseusehh{}, baseuseocc{}, baseusetot{}, baseusecost{};

    // Cuts or pads the text to exactly 50 characters.
    void setCaption(const QString &text);
};

} // namespace veska
