#pragma once
// The one definition of the four result grids and the six summary boxes.
#include <QString>
#include <QStringList>
#include <array>

namespace veska {

constexpr int gridCount = 4;
constexpr int gridRows = 8;
constexpr int gridCols = 5;

// Texts of every cell of the four grids: [grid][row][column].
using GridTexts = std::array<std::array<std::array<QString, gridCols>, gridRows>, gridCount>;

// Texts of the six summary boxes as shown.
struct SummaryTexts {
    QString nblds, nsurvey, noccs, floorspace, floorspaceperbld, avgincome;
};

// Caption of the tab holding grid g.
const QStringList &gridTabCaptions();
// Headings of row 0, columns 1 to 4, of grid g.
QStringList gridHeadings(int g);
// Label of column 0 for row r (1..7) of grid g; row 1 of grid 1 has none.
QString gridRowLabel(int g, int r);
// Expenditure grids (1 and 3) write per-square-foot values with two decimals and no factor 1000.
inline bool isExpenditureGrid(int g)
{
    return g == 1 || g == 3;
}
// First value row of grid g (grid 1 leaves row 1 empty).
inline int firstValueRow(int g)
{
    return g == 1 ? 2 : 1;
}

// Layout in twips.
constexpr int labelColumnTwips = 1660;
constexpr int valueColumnTwips = 925;
constexpr int headingRowTwips = 840;
constexpr int valueRowTwips = 399;

} // namespace veska
