#include "estimation/figures.h"

#include <cmath>
#include <utility>

#include "description/description.h"

namespace veska {
namespace {

// The copy's fields a statement column adds; none when one is not held.
std::optional<std::vector<Field>> columnFields(const SurveyDescription &d, const QString &statement,
                                               const QString &alias)
{
    const ColumnDescription *c = d.column(statement, alias);
    if (!c)
        return std::nullopt;
    std::vector<Field> fields;
    for (const QString &name : c->numerator) {
        const auto f = heldField(name);
        if (!f)
            return std::nullopt;
        fields.push_back(*f);
    }
    return fields;
}

// Column 1 of row r of the grid: the fields it adds (rows 1 to 6: its
// column; row 7: the columns of the rows the total adds); empty for no value.
std::vector<Field> totalFields(const SurveyDescription &d, const GridDescription &grid, int r)
{
    std::vector<Field> all;
    QList<int> rows;
    if (r >= 1 && r <= 6)
        rows << r;
    else if (r == 7)
        rows = grid.total;
    for (int part : rows) {
        const GridRowDescription *row = grid.row(part);
        const auto fields = row ? columnFields(d, grid.statement, row->column) : std::nullopt;
        if (!fields)
            return {};
        all.insert(all.end(), fields->begin(), fields->end());
    }
    return all;
}

} // namespace

std::optional<FigureFormula> cellFormula(int g, int r, int c)
{
    return cellFormula(surveyDescription(), g, r, c);
}

std::optional<FigureFormula> cellFormula(const SurveyDescription &d, int g, int r, int c)
{
    if (g < 0 || g >= gridCount || size_t(g) >= d.grids.size() || r < firstValueRow(g) || r >= gridRows || c < 1 ||
        c >= gridCols)
        return std::nullopt;
    const GridDescription &grid = d.grids[size_t(g)];
    FigureFormula f;
    f.numerator = totalFields(d, grid, r);
    if (f.numerator.empty())
        return std::nullopt;
    // Column 1 in the grid's unit (trillion Btu, million dollars), times the
    // row's factor (primary electricity).
    f.factor = 1.0 / grid.unit;
    if (const GridRowDescription *row = grid.row(r); row && row->factor != 1.0)
        f.factor *= row->factor;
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
