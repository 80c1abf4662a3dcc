/*
 * Turns the texts of the shown grids into the numbers of a base case: copyGridsToBase calls
 * readFigures once per array, and readFigures overwrites only elements whose cells parse, so the
 * others keep what the caller put there.
 */
#include "charts/basecase.h"

#include "values/numbers.h"

namespace veska {

void BaseCase::setCaption(const QString &text)
{
    basecaption = text.left(baseCaptionLength).leftJustified(baseCaptionLength, QLatin1Char(' '));
}

void readFigures(BaseCase::Values &v, const GridTexts &grids, int grid, int column, Figures figures)
{
    if (grid < 0 || grid >= gridCount || column < 1 || column >= gridCols)
        return;
    const auto &g = grids[size_t(grid)];
    auto text = [&](int row) { return g[size_t(row)][size_t(column)]; };
    const int first = figures == Figures::Fuel ? 2 : 1;
    for (int i = 0; i < 4; ++i)
        if (const std::optional<double> x = readNumber(text(first + i)))
            v[size_t(i)] = *x;
    const int lastAdded = 6;
    // Fuel starts at row 2, so only row 6 is added here; EndUse starts at row 1, so rows 5 and 6
    // are.
    for (int row = first + 4; row <= lastAdded; ++row)
        if (const std::optional<double> x = readNumber(text(row)))
            v[3] += *x;
}

void copyGridsToBase(BaseCase &base, const GridTexts &grids)
{
    // comparisonChart sets these figures beside cells found through fuelGrid, useGrid and
    // comparisonColumn, so the grid and column numbers here must stay in step with those.
    readFigures(base.basefuelsqft, grids, 0, 3, Figures::Fuel);
    readFigures(base.basefuelhh, grids, 0, 2, Figures::Fuel);
    readFigures(base.basefuelocc, grids, 0, 4, Figures::Fuel);
    readFigures(base.basefueltot, grids, 0, 1, Figures::Fuel);
    readFigures(base.basefuelcost, grids, 1, 3, Figures::Fuel);
    readFigures(base.baseusesqft, grids, 2, 3, Figures::EndUse);
    readFigures(base.baseusehh, grids, 2, 2, Figures::EndUse);
    readFigures(base.baseuseocc, grids, 2, 4, Figures::EndUse);
    readFigures(base.baseusetot, grids, 2, 1, Figures::EndUse);
    readFigures(base.baseusecost, grids, 3, 3, Figures::EndUse);
}

} // namespace veska
