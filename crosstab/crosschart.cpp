#include "crosstab/crosschart.h"

#include "crosstab/crosstext.h"
#include "estimation/variance.h"

namespace veska {

ChartContent crossChart(const CrossTable &t)
{
    ChartContent chart;
    chart.reset();
    chart.title = crossMeasureLine(t);
    chart.secondTitle = t.colGroup.isEmpty() ? t.rowGroup : t.rowGroup + QStringLiteral(" by ") + t.colGroup;
    chart.style = ChartStyle::RegionZone;
    chart.withhold = t.withhold;
    // The Total row and column stay in the table; a one-way table's only column is its Total.
    const int points = t.rowCount() - 1;
    const int series = t.colGroup.isEmpty() ? 1 : t.colCount() - 1;
    const int firstCol = t.colGroup.isEmpty() ? t.colCount() - 1 : 0;
    chart.setSeriesCount(series);
    chart.setPointCount(points);
    for (int p = 1; p <= points; ++p)
        chart.setLabel(p, t.rowCaptions.at(p - 1));
    for (int s = 1; s <= series; ++s) {
        chart.setLegend(s, t.colCaptions.at(firstCol + s - 1));
        for (int p = 1; p <= points; ++p) {
            const CrossCell &cell = t.at(p - 1, firstCol + s - 1);
            chart.setValue(s, p, cell.value);
            if (cell.value)
                chart.setReliability(s, p, cell.mark);
            // The 95% interval where the cell has a standard error.
            if (cell.value && cell.se)
                chart.setInterval(
                    s, p,
                    ErrorBar{*cell.value - confidenceQuantile * *cell.se, *cell.value + confidenceQuantile * *cell.se});
        }
    }
    return chart;
}

} // namespace veska
