/*
 * Looks up the captions, headings and row labels of the result grids in the survey description,
 * giving empty results for a grid or row it lacks.
 */
#include "survey/gridlayout.h"

#include "description/description.h"

namespace veska {

// The captions, headings and labels are the survey description's grids'.
const QStringList &gridTabCaptions()
{
    // Built on the first call and then kept, so later changes to the description would not show
    // here.
    static const QStringList caps = [] {
        QStringList c;
        for (const GridDescription &g : surveyDescription().grids)
            c << g.caption;
        return c;
    }();
    return caps;
}

QStringList gridHeadings(int g)
{
    const auto &grids = surveyDescription().grids;
    return g >= 0 && size_t(g) < grids.size() ? grids[size_t(g)].headings : QStringList();
}

QString gridRowLabel(int g, int r)
{
    const auto &grids = surveyDescription().grids;
    if (g < 0 || size_t(g) >= grids.size())
        return QString();
    const GridDescription &grid = grids[size_t(g)];
    // Row 7 is the total, whose label is held apart from the rows.
    if (r == 7)
        return grid.totalLabel;
    const GridRowDescription *row = grid.row(r);
    return row ? row->label : QString();
}

} // namespace veska
