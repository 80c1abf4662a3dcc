#pragma once
// Where the chart and its two selectors stand on the main window, in twips:
// the normal view and the large one that "Zoom Graphic" toggles to.
#include <QRect>

namespace veska {

// left, top, width, height
constexpr QRect kindSelectorTwips(5865, 1320, 2370, 300);
constexpr QRect measureSelectorTwips(9960, 1320, 1950, 300);
constexpr QRect normalChartTwips(5870, 1635, 6045, 4050);
// The large view lies over the result grids and the criteria tabs.
constexpr QRect largeChartTwips(1, 1635, 12000, 6800);

} // namespace veska
