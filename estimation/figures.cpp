#include "estimation/figures.h"

#include <cmath>

#include "values/modulevalues.h"

namespace veska {
namespace {

// Column 1 of each grid: the fields its total adds and the unit it is shown in.
std::vector<Field> totalFields(int g, int r)
{
    switch (g) {
    case 0:
        switch (r) {
        case 1:
        case 2:
            return {fBTUEL};
        case 3:
            return {fBTUNG};
        case 4:
            return {fBTUFO};
        case 5:
            return {fBTUKER};
        case 6:
            return {fBTULP};
        case 7:
            return {fBTUEL, fBTUNG, fBTUFO, fBTUKER, fBTULP};
        }
        break;
    case 1:
        switch (r) {
        case 2:
            return {fDollarEL};
        case 3:
            return {fDollarNG};
        case 4:
            return {fDollarFO};
        case 5:
            return {fDollarKR};
        case 6:
            return {fDollarLP};
        case 7:
            return {fDollarEL, fDollarNG, fDollarFO, fDollarKR, fDollarLP};
        }
        break;
    case 2: {
        std::vector<Field> heat{fBTUELSPH, fBTUNGSPH, fBTULPSPH, fBTUfoSPH, fBTUkrSPH};
        std::vector<Field> cool{fBTUELCOL, fBTUNGCOL};
        std::vector<Field> water{fBTUELwht, fBTUNGwht, fBTUfowht, fBTUkrwht};
        std::vector<Field> apl{fBTUELapl, fBTUNGapl, fBTULPapl, fBTUfoapl, fBTUkrapl};
        switch (r) {
        case 1:
            return heat;
        case 2:
            return cool;
        case 3:
            return water;
        case 4:
            return apl;
        case 5:
            return {fBTUELrfg};
        case 6:
            return {fBTUELdwh};
        case 7: {
            // "Total End-Uses" adds heating, cooling, water, appliances and refrigerators.
            std::vector<Field> all = heat;
            for (const auto *part : {&cool, &water, &apl})
                all.insert(all.end(), part->begin(), part->end());
            all.push_back(fBTUELrfg);
            return all;
        }
        }
        break;
    }
    case 3: {
        std::vector<Field> heat{fDOLELSPH, fDOLNGSPH, fDOLLPSPH, fDOLfoSPH, fDOLkrSPH};
        std::vector<Field> cool{fDOLELCOL, fDOLNGCOL};
        std::vector<Field> water{fDOLELwth, fDOLNGwth, fDOLfowth, fDOLkrwth};
        std::vector<Field> apl{fDOLELapl, fDOLNGapl, fDOLLPapl, fDOLfoapl, fDOLkrapl};
        switch (r) {
        case 1:
            return heat;
        case 2:
            return cool;
        case 3:
            return water;
        case 4:
            return apl;
        case 5:
            return {fDOLELrfg};
        case 6:
            return {fDOLELdwh};
        case 7: {
            std::vector<Field> all = heat;
            for (const auto *part : {&cool, &water, &apl})
                all.insert(all.end(), part->begin(), part->end());
            all.push_back(fDOLELrfg);
            return all;
        }
        }
        break;
    }
    }
    return {};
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
