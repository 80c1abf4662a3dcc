/*
 * Turns one row of query results into formatted summary and cell texts. fillSummary returns the
 * unrounded divisors, while shownDivisors reads them back as rounded in the boxes; the caller
 * chooses which to pass to fillGrid. That fills column 1 first, then has deriveRow compute columns
 * 2 to 4 from the text in it. Missing values travel through the arithmetic as nullopt and end as
 * empty texts.
 */
#include "survey/queryresults.h"

#include <cmath>

#include "criteria/income.h"
#include "description/description.h"
#include "values/modulevalues.h"
#include "values/numbers.h"

namespace veska {
namespace {

std::optional<double> value(const Recordset &rs, int position)
{
    return numberValue(rs.field(position));
}

std::optional<double> value(const Recordset &rs, const char *name)
{
    return value(rs, rs.indexOf(QString::fromLatin1(name)));
}

std::optional<double> value(const Recordset &rs, const QString &name)
{
    return value(rs, rs.indexOf(name));
}

QString picture(std::optional<double> v, Picture p)
{
    return v ? formatNumber(*v, p) : QString();
}

std::optional<double> divide(std::optional<double> a, std::optional<double> b)
{
    // Zero is ruled out before dividing; the isfinite test below catches a quotient that overflows
    // or comes from a NaN.
    if (!a || !b || *b == 0.0)
        return std::nullopt;
    const double q = *a / *b;
    return std::isfinite(q) ? std::optional<double>(q) : std::nullopt;
}

std::optional<double> scale(std::optional<double> v, double divisor)
{
    return v ? std::optional<double>(*v / divisor) : std::nullopt;
}

} // namespace

Divisors fillSummary(const Recordset &rs, SummaryTexts &s)
{
    Divisors d;
    d.H = scale(value(rs, "nblds"), 1000.0);
    d.P = scale(value(rs, "occs"), 1000.0);
    d.F = scale(value(rs, "sqft"), 1000000.0);
    s.nblds = picture(d.H, Picture::Whole);
    s.nsurvey = picture(value(rs, "nsurvey"), Picture::Whole);
    s.noccs = picture(d.P, Picture::Whole);
    s.floorspace = picture(d.F, Picture::Whole);
    // Million square feet over thousand households gives thousands of square feet per household:
    // with F = 9 and H = 5 the box shows 1.8.
    s.floorspaceperbld = picture(divide(d.F, d.H), Picture::OneDecimal);
    const auto avg = value(rs, "avgmpy");
    s.avgincome = avg ? incomeText(*avg) : QString();
    return d;
}

Divisors shownDivisors(const SummaryTexts &s)
{
    return {readNumber(s.nblds), readNumber(s.noccs), readNumber(s.floorspace)};
}

void deriveRow(int g, int r, const Divisors &d, GridTexts &grids)
{
    auto &row = grids[size_t(g)][size_t(r)];
    // Read from the text, so the ratios agree with the rounded total on screen, not the exact one.
    // With 12.50 shown and H = 5, column 2 is 12500 / 5 = 2500.
    const auto t = readNumber(row[1]);
    std::optional<double> t1000;
    if (t)
        t1000 = *t * 1000.0;
    row[2] = picture(divide(t1000, d.H), Picture::GroupedOne);
    if (isExpenditureGrid(g))
        row[3] = picture(divide(t, d.F), Picture::GroupedTwo);
    else
        row[3] = picture(divide(t1000, d.F), Picture::GroupedOne);
    row[4] = picture(divide(t1000, d.P), Picture::GroupedOne);
}

void fillGrid(int g, const Recordset &rs, const Divisors &d, GridTexts &grids)
{
    fillGrid(surveyDescription(), g, rs, d, grids);
}

void fillGrid(const SurveyDescription &description, int g, const Recordset &rs, const Divisors &d, GridTexts &grids)
{
    auto &grid = grids[size_t(g)];
    auto put = [&](int r, std::optional<double> v) { grid[size_t(r)][1] = picture(v, Picture::GroupedTwo); };
    if (size_t(g) < description.grids.size()) {
        const GridDescription &shown = description.grids[size_t(g)];
        // Each row's column in the grid's unit, times the row's factor.
        for (const GridRowDescription &row : shown.rows) {
            const auto v = scale(value(rs, row.column), shown.unit);
            put(row.row, v && row.factor != 1.0 ? std::optional<double>(*v * row.factor) : v);
        }
        // The total adds the columns of its rows; a null column adds nothing.
        std::optional<double> sum;
        // The sum stays empty until a first value is found, so a total of nulls alone is left
        // blank and not shown as 0.
        for (int r : shown.total)
            if (const GridRowDescription *row = shown.row(r))
                if (const auto v = value(rs, row->column))
                    sum = sum.value_or(0.0) + *v;
        put(7, scale(sum, shown.unit));
    }
    // Must come after column 1 is written, since deriveRow reads its text.
    for (int r = firstValueRow(g); r < gridRows; ++r)
        deriveRow(g, r, d, grids);
}

void clearGrid(int g, GridTexts &grids)
{
    // Row labels in column 0 and the heading row keep their texts, as does row 1 of grid 1.
    for (int r = firstValueRow(g); r < gridRows; ++r)
        for (int c = 1; c < gridCols; ++c)
            grids[size_t(g)][size_t(r)][size_t(c)].clear();
}

} // namespace veska
