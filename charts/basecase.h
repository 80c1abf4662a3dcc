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

// Which rows make the four figures of a grid column.
enum class Figures {
    Fuel,  // rows 2 to 5 (electricity, gas, oil, kerosene), then row 6 (LPG) added to the fourth
    EndUse // rows 1 to 4 (heating, cooling, water, appliances), then rows 5 and 6 added to the fourth
};

// Reads the four figures of one column of one grid into v. A cell that is no
// number leaves the element as it was (for the fourth: the sum so far).
void readFigures(BaseCase::Values &v, const GridTexts &grids, int grid, int column, Figures figures);

// Copies the shown grids into the ten arrays, in the fixed order of the
// arrays and cells; the caption is left alone.
void copyGridsToBase(BaseCase &base, const GridTexts &grids);

} // namespace veska
