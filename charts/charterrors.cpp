/*
 * Works out the sampling error of the comparison bars and puts it on a finished chart. barErrors
 * adds the grid cells behind each bar replicate by replicate, and withReplicates gives stored
 * errors the replicates of a fresh computation. addComparisonErrors has to run after the chart's
 * values are set, since it skips points without one and compares the others with the estimates.
 * Base and case share one design, whose replicates also decide whether the two differ
 * significantly.
 */
#include "charts/charterrors.h"

#include <algorithm>
#include <cmath>

namespace veska {

const FigureError *BarErrors::bar(int kind, int measure, int figure) const
{
    if (kind < 0 || kind > 1 || !validComparisonMeasure(measure) || figure < 0 || figure > 3)
        return nullptr;
    const auto &e = bars[size_t(kind)][size_t(measure)][size_t(figure)];
    // The pointer leads into this object, so it must not outlive it.
    return e ? &*e : nullptr;
}

namespace {

// The cells whose sum is figure i of a comparison column: as readFigures adds them.
std::vector<int> figureRows(int kind, int figure)
{
    const int first = kind == 0 ? 2 : 1;
    if (figure < 3)
        return {first + figure};
    std::vector<int> rows;
    // The fourth figure covers rows 5 and 6 for fuels (first = 2) and rows 4, 5 and 6 for end uses
    // (first = 1).
    for (int r = first + 3; r <= 6; ++r)
        rows.push_back(r);
    return rows;
}

// The largest rounding of a grid's figure: half the last place of one decimal.
constexpr double shownRounding = 0.05;

// Adds the cells within each replicate before taking the spread, so that estimates which rise and
// fall together are accounted for; adding the cells' variances would lose that.
std::optional<FigureError> sumOfCells(const VarianceDesign &design, const SetErrors &set, int grid, int column,
                                      const std::vector<int> &rows)
{
    FigureError sum;
    double value = 0.0;
    const size_t replicates = size_t(design.replicates());
    sum.replicates.assign(replicates, 0.0);
    for (int r : rows) {
        const FigureError *e = set.cell(grid, r, column);
        // One cell without errors leaves the whole sum without them. The size check also keeps the
        // loop over the replicates within bounds.
        if (!e || !e->spread || e->replicates.size() != replicates)
            return std::nullopt;
        value += e->spread->value;
        // Takes the largest count, not the total, which would count a household twice if it
        // appears in two cells.
        sum.households = std::max(sum.households, e->households);
        for (size_t i = 0; i < replicates; ++i) {
            // A replicate missing in one cell is missing in the sum, and testing the sum as well
            // keeps it missing for the cells that follow.
            if (!e->replicates[i] || !sum.replicates[i])
                sum.replicates[i].reset();
            else
                *sum.replicates[i] += *e->replicates[i];
        }
    }
    sum.spread = replicateSpread(design, value, sum.replicates);
    sum.mark = sum.spread ? reliability(sum.spread->rse, sum.households) : Reliability::NotReliable;
    return sum;
}

} // namespace

BarErrors barErrors(const VarianceDesign &design, const SetErrors &set)
{
    BarErrors b;
    for (int kind = 0; kind < 2; ++kind)
        for (int m = 0; m < comparisonMeasureCount; ++m) {
            // These are the grid and column comparisonChart reads for the case bars, so each error
            // belongs to the figure drawn.
            const int grid = kind == 0 ? fuelGrid(m) : useGrid(m);
            for (int i = 0; i < 4; ++i)
                b.bars[size_t(kind)][size_t(m)][size_t(i)] =
                    sumOfCells(design, set, grid, comparisonColumn(m), figureRows(kind, i));
        }
    return b;
}

bool hasReplicates(const BarErrors &bars)
{
    for (const auto &kind : bars.bars)
        for (const auto &measure : kind)
            for (const auto &bar : measure)
                if (bar && !bar->replicates.empty())
                    return true;
    return false;
}

BarErrors withReplicates(const BarErrors &stored, const BarErrors &computed)
{
    BarErrors b = stored;
    for (size_t kind = 0; kind < b.bars.size(); ++kind)
        for (size_t m = 0; m < b.bars[kind].size(); ++m)
            for (size_t i = 0; i < b.bars[kind][m].size(); ++i) {
                auto &bar = b.bars[kind][m][i];
                const auto &again = computed.bars[kind][m][i];
                // Only the replicates are taken over; spread and mark stay as stored, and a bar
                // absent on either side is left alone.
                if (bar && again)
                    bar->replicates = again->replicates;
            }
    return b;
}

void addComparisonErrors(ChartContent &chart, int kind, int measure, const VarianceDesign &design,
                         const BarErrors *caseErrors, const BarErrors *baseErrors)
{
    if (kind != FuelComparison && kind != EndUseComparison)
        return;
    auto interval = [&](int point, int figure, const FigureError *e) {
        const auto v = chart.value(1, point);
        if (!v || !e)
            return;
        // Set before the spread is looked at, so a bar without an interval still gets its mark and
        // can be withheld.
        chart.setReliability(1, point, e->mark);
        if (!e->spread)
            return;
        // The bar stands at the estimate, not at the rounded figures read from
        // the grids, so that its interval is centred on it (its label stays
        // rounded). A figure the user typed over is no rounding of the
        // estimate: its bar stays as typed, without the estimate's interval.
        const double estimate = e->spread->value;
        // Each added cell may be off by 0.05. An end-use fourth figure has three cells and so
        // 0.15: with an estimate of 12.28 a bar at 12.4 moves to it, while one at 12.5 stays. The
        // tiny factor below absorbs floating-point error at the limit.
        const double rounding = shownRounding * double(figureRows(kind, figure).size());
        if (std::abs(*v - estimate) > rounding * (1 + 1e-9))
            return;
        const double half = confidenceQuantile * e->spread->se;
        chart.setValue(1, point, estimate);
        chart.setInterval(1, point, ErrorBar{estimate - half, estimate + half});
    };
    for (int i = 0; i < 4; ++i) {
        const FigureError *base = baseErrors ? baseErrors->bar(kind, measure, i) : nullptr;
        const FigureError *other = caseErrors ? caseErrors->bar(kind, measure, i) : nullptr;
        interval(2 * i + 1, i, base);
        interval(2 * i + 2, i, other);
        // A comparison needs both spreads; with only one side known, that bar keeps what it was
        // given above.
        if (!base || !other || !base->spread || !other->spread)
            continue;
        if (const auto d =
                difference(design, other->spread->value, other->replicates, base->spread->value, base->replicates)) {
            // Note and mark go on the case bar, the even point of the pair.
            chart.setNote(2 * i + 2, differenceText(*d));
            chart.setMarked(2 * i + 2, d->significant);
        }
    }
}

} // namespace veska
