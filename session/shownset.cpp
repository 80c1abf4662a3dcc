/*
 * Lays headings, row labels and a caption around grid values, and hands a shown set's figures on
 * as a stored row.
 */
#include "session/shownset.h"

#include "export/gridtext.h"

namespace veska {

GridTexts withLabels(const GridTexts &values, const QString &caption)
{
    GridTexts t;
    for (int g = 0; g < gridCount; ++g) {
        auto &grid = t[size_t(g)];
        grid[0][0] = caption;
        const QStringList headings = gridHeadings(g);
        // Column 0 holds the row labels, so column 1 takes heading 0; gridHeadings() must give at
        // least gridCols - 1 texts.
        for (int c = 1; c < gridCols; ++c)
            grid[0][size_t(c)] = headings.at(c - 1);
        for (int r = 1; r < gridRows; ++r)
            grid[size_t(r)][0] = gridRowLabel(g, r);
        // Value cells above firstValueRow(g) stay empty, whatever values holds there.
        for (int r = firstValueRow(g); r < gridRows; ++r)
            for (int c = 1; c < gridCols; ++c)
                grid[size_t(r)][size_t(c)] = values[size_t(g)][size_t(r)][size_t(c)];
    }
    return t;
}

bool ShownSet::hasFigures() const
{
    return showsFigures(summary, grids);
}

SetRow ShownSet::row(const QString &rowName, const QStringList &criteriaValues) const
{
    return rowFromScreen(rowName, summary, grids, criteriaValues);
}

} // namespace veska
