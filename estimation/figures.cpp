#include "estimation/figures.h"

#include <cmath>
#include <utility>

#include "values/modulevalues.h"

namespace veska {
namespace {

// Column 1 of each grid: the fields each of rows 1 to 6 adds (none: the row
// holds no value), and the rows whose fields row 7, the grid's total, adds in turn.
struct GridTotals {
    std::array<std::vector<Field>, 6> rows;
    std::vector<int> totalAdds;
};

GridTotals endUseTotals(std::vector<Field> heat, std::vector<Field> cool, std::vector<Field> water,
                        std::vector<Field> apl, Field rfg, Field dwh)
{
    // "Total End-Uses" adds heating, cooling, water, appliances and refrigerators.
    return {{std::move(heat), std::move(cool), std::move(water), std::move(apl), {rfg}, {dwh}}, {1, 2, 3, 4, 5}};
}

const std::array<GridTotals, gridCount> &gridTotals()
{
    static const std::array<GridTotals, gridCount> t{
        GridTotals{{{{fBTUEL}, {fBTUEL}, {fBTUNG}, {fBTUFO}, {fBTUKER}, {fBTULP}}}, {2, 3, 4, 5, 6}},
        GridTotals{{{{}, {fDollarEL}, {fDollarNG}, {fDollarFO}, {fDollarKR}, {fDollarLP}}}, {2, 3, 4, 5, 6}},
        endUseTotals({fBTUELSPH, fBTUNGSPH, fBTULPSPH, fBTUfoSPH, fBTUkrSPH}, {fBTUELCOL, fBTUNGCOL},
                     {fBTUELwht, fBTUNGwht, fBTUfowht, fBTUkrwht},
                     {fBTUELapl, fBTUNGapl, fBTULPapl, fBTUfoapl, fBTUkrapl}, fBTUELrfg, fBTUELdwh),
        endUseTotals({fDOLELSPH, fDOLNGSPH, fDOLLPSPH, fDOLfoSPH, fDOLkrSPH}, {fDOLELCOL, fDOLNGCOL},
                     {fDOLELwth, fDOLNGwth, fDOLfowth, fDOLkrwth},
                     {fDOLELapl, fDOLNGapl, fDOLLPapl, fDOLfoapl, fDOLkrapl}, fDOLELrfg, fDOLELdwh),
    };
    return t;
}

std::vector<Field> totalFields(int g, int r)
{
    const GridTotals &t = gridTotals()[size_t(g)];
    if (r >= 1 && r <= 6)
        return t.rows[size_t(r - 1)];
    std::vector<Field> all;
    if (r == 7)
        for (int part : t.totalAdds)
            all.insert(all.end(), t.rows[size_t(part - 1)].begin(), t.rows[size_t(part - 1)].end());
    return all;
}

} // namespace

std::optional<FigureFormula> cellFormula(int g, int r, int c)
{
    if (g < 0 || g >= gridCount || r < firstValueRow(g) || r >= gridRows || c < 1 || c >= gridCols)
        return std::nullopt;
    FigureFormula f;
    f.numerator = totalFields(g, r);
    if (f.numerator.empty())
        return std::nullopt;
    // Column 1 in trillion Btu or million dollars; grid 0 row 1 is primary electricity.
    const double unit = isExpenditureGrid(g) ? 1e6 : 1e9;
    f.factor = 1.0 / unit;
    if (g == 0 && r == 1)
        f.factor *= double(primaryfactor);
    // Columns 2 to 4 divide (total x 1000) by households and occupants in
    // thousands and floorspace in million sq ft (expenditure per sq ft without x 1000).
    switch (c) {
    case 2:
        f.factor *= 1000.0 * 1000.0;
        f.denominator = fNweight;
        break;
    case 3:
        f.factor *= (isExpenditureGrid(g) ? 1.0 : 1000.0) * 1e6;
        f.denominator = fHomearea;
        break;
    case 4:
        f.factor *= 1000.0 * 1000.0;
        f.denominator = fNhsldmem;
        break;
    default:
        break;
    }
    return f;
}

FigureFormula summaryFormula(SummaryFigure s)
{
    switch (s) {
    case SumHouseholds:
        return {{fNweight}, 1.0 / 1000.0, std::nullopt};
    case SumOccupants:
        return {{fNhsldmem}, 1.0 / 1000.0, std::nullopt};
    case SumFloorspace:
        return {{fHomearea}, 1.0 / 1e6, std::nullopt};
    default:
        // Million sq ft over thousands of households: thousand sq ft per household.
        return {{fHomearea}, 1000.0 / 1e6, fNweight};
    }
}

std::optional<double> evaluate(const FigureFormula &f, const Totals &t)
{
    double top = 0.0;
    for (Field x : f.numerator)
        top += t.sum[size_t(x)];
    double v = top * f.factor;
    if (f.denominator) {
        const double bottom = t.sum[size_t(*f.denominator)];
        if (bottom == 0.0)
            return std::nullopt;
        v /= bottom;
    }
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

} // namespace veska
