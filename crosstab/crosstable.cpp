#include "crosstab/crosstable.h"

#include <cmath>

#include "crosstab/crossgroups.h"

namespace veska {
namespace {

// The measure's estimate for one version of a cell's sums: the full sample
// (replicate -1) or replicate k.
std::optional<double> estimate(const CrossMeasure &m, const CellSums &s, int k)
{
    if (s.surveyed == 0 || !s.valueKnown)
        return std::nullopt;
    const double w = k < 0 ? s.weights : s.repWeights[size_t(k)];
    const double v = k < 0 ? s.value : s.repValue[size_t(k)];
    double e = v / m.divisor;
    if (m.perHousehold) {
        if (w == 0)
            return std::nullopt;
        e = v / w / m.divisor;
    }
    return std::isfinite(e) ? std::optional<double>(e) : std::nullopt;
}

std::optional<double> percentOf(std::optional<double> part, std::optional<double> whole)
{
    if (!part || !whole || *whole == 0)
        return std::nullopt;
    const double p = *part / *whole * 100.0;
    return std::isfinite(p) ? std::optional<double>(p) : std::nullopt;
}

} // namespace

CrossMark crossMark(std::optional<double> rse, int surveyed)
{
    if (surveyed < 10 || (rse && *rse > 0.5))
        return CrossMark::Unreliable;
    if (rse && *rse > 0.3)
        return CrossMark::Caution;
    return CrossMark::None;
}

QString crossMarkText(CrossMark mark)
{
    switch (mark) {
    case CrossMark::Caution:
        return QStringLiteral(" *");
    case CrossMark::Unreliable:
        return QStringLiteral(" **");
    case CrossMark::None:
        break;
    }
    return QString();
}

CrossTable makeTable(const CrossRequest &request, const TableSums &sums, std::optional<double> varianceFactor)
{
    const auto &groups = crossGroups();
    const CrossGroup &rg = groups[size_t(request.rowGroup)];
    const CrossMeasure &m = crossMeasures()[size_t(request.measure)];
    CrossTable t;
    t.rowGroup = rg.caption;
    t.measure = m.caption;
    if (request.percent != CrossPercent::None)
        t.percent = crossPercentTexts().at(int(request.percent));
    for (const CrossCategory &c : rg.categories)
        t.rowCaptions << c.caption;
    t.rowCaptions << crossTotalCaption;
    if (!request.oneWay()) {
        const CrossGroup &cg = groups[size_t(request.colGroup)];
        t.colGroup = cg.caption;
        for (const CrossCategory &c : cg.categories)
            t.colCaptions << c.caption;
    }
    t.colCaptions << crossTotalCaption;
    t.withErrors = varianceFactor.has_value() && sums.replicates > 0;

    // The version k of a cell's figure: the estimate, or its share of the margin.
    auto figure = [&](int r, int c, int k) -> std::optional<double> {
        const auto e = estimate(m, sums.at(r, c), k);
        switch (request.percent) {
        case CrossPercent::None:
            return e;
        case CrossPercent::Row:
            return percentOf(e, estimate(m, sums.at(r, sums.cols), k));
        case CrossPercent::Column:
            return percentOf(e, estimate(m, sums.at(sums.rows, c), k));
        case CrossPercent::Total:
            return percentOf(e, estimate(m, sums.at(sums.rows, sums.cols), k));
        }
        return e;
    };
    const Picture picture = request.percent == CrossPercent::None ? m.picture : Picture::GroupedOne;

    for (int r = 0; r <= sums.rows; ++r)
        for (int c = 0; c <= sums.cols; ++c) {
            CrossCell cell;
            cell.surveyed = sums.at(r, c).surveyed;
            cell.value = figure(r, c, -1);
            if (cell.value && t.withErrors) {
                double squares = 0;
                bool all = true;
                for (int k = 0; k < sums.replicates && all; ++k) {
                    const auto e = figure(r, c, k);
                    all = e.has_value();
                    if (all)
                        squares += (*e - *cell.value) * (*e - *cell.value);
                }
                if (all) {
                    cell.se = std::sqrt(*varianceFactor * squares);
                    if (*cell.value != 0)
                        cell.rse = *cell.se / std::fabs(*cell.value);
                }
            }
            if (cell.value) {
                cell.mark = crossMark(cell.rse, cell.surveyed);
                cell.text = formatNumber(*cell.value, picture);
            }
            t.cells.push_back(cell);
        }

    if (sums.at(sums.rows, sums.cols).surveyed == 0)
        t.notes << QStringLiteral("The set has no households: every cell is empty.");
    for (const CrossGroup *g : {&rg, request.oneWay() ? nullptr : &groups[size_t(request.colGroup)]})
        if (g && g->multiResponse)
            t.notes << QStringLiteral("A household can fall in several categories of %1: its cells do not add up "
                                      "to the Total, which counts each household once.")
                           .arg(g->caption);
    if (m.perHousehold && request.percent != CrossPercent::None)
        t.notes << QStringLiteral("Percentages of a per-household measure compare each cell with the total's "
                                  "figure per household.");
    if (t.withErrors)
        t.notes << QStringLiteral("* relative standard error above 30%: use with caution; ** above 50% or fewer "
                                  "than 10 surveyed households: not reliable.");
    return t;
}

} // namespace veska
