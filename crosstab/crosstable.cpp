/*
 * Turns the summed survey figures of a cross-tabulation into the table that is shown: values,
 * standard errors, reliability marks, texts and notes. makeTable works out a cell's full-sample
 * figure and its replicate figures through the same lambda, so the spread is that of the figure on
 * show, a percentage included. Total rows and columns are read from the margins of the sums and
 * not added up here. Withholding is applied by the small reading functions, through the table's
 * withhold flag, and leaves the stored values and texts as they are.
 */
#include "crosstab/crosstable.h"

#include <cmath>
#include <vector>

#include "crosstab/crossgroups.h"
#include "estimation/variance.h"

namespace veska {
namespace {

// The measure's estimate for one version of a cell's sums: the full sample
// (replicate -1) or replicate k.
std::optional<double> estimate(const CrossMeasure &m, const CellSums &s, int k)
{
    // No households, or an unknown value, gives no estimate instead of a zero, which would read as
    // a real figure.
    if (s.surveyed == 0 || !s.valueKnown)
        return std::nullopt;
    const double w = k < 0 ? s.weights : s.repWeights[size_t(k)];
    const double v = k < 0 ? s.value : s.repValue[size_t(k)];
    double e = v / m.divisor;
    // A per-household figure divides by the weights of the same version: a value of 6000 on
    // weights of 200 with a divisor of 1 gives 30. A replicate's weights can be zero although the
    // cell has households, hence the test before dividing.
    if (m.perHousehold) {
        if (w == 0)
            return std::nullopt;
        e = v / w / m.divisor;
    }
    return std::isfinite(e) ? std::optional<double>(e) : std::nullopt;
}

// The part as a percentage of the whole: 30 of 120 gives 25. A missing part, or a missing or zero
// whole, gives nothing, so no infinity reaches the table.
std::optional<double> percentOf(std::optional<double> part, std::optional<double> whole)
{
    if (!part || !whole || *whole == 0)
        return std::nullopt;
    const double p = *part / *whole * 100.0;
    return std::isfinite(p) ? std::optional<double>(p) : std::nullopt;
}

} // namespace

QString markedText(const CrossCell &cell)
{
    return cell.text.isEmpty() ? cell.text : cell.text + reliabilityMark(cell.mark);
}

bool isWithheld(const CrossTable &table, const CrossCell &cell)
{
    // An empty cell does not count as withheld and stays empty on show. The inner call is the
    // overload that judges a mark alone.
    return !cell.text.isEmpty() && isWithheld(cell.mark, table.withhold);
}

QString shownText(const CrossTable &table, const CrossCell &cell)
{
    return isWithheld(table, cell) ? withheldText : markedText(cell);
}

QStringList shownNotes(const CrossTable &table)
{
    // Works on a copy, so the notes do not pile up when the table is shown again with another
    // withhold setting.
    QStringList notes = table.notes;
    for (const CrossCell &c : table.cells)
        if (isWithheld(table, c)) {
            notes << QStringLiteral("withheld: a figure that is not reliable (%1), withheld as View, Withhold "
                                    "Unreliable Figures asks.")
                         .arg(reliabilityMark(Reliability::NotReliable));
            break;
        }
    return notes;
}

CrossTable makeTable(const CrossRequest &request, const TableSums &sums, const VarianceDesign *design)
{
    // The group and measure indexes are used unchecked. The sums must come from the same request,
    // since their row and column counts have to match the captions.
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
    // Total comes last to line up with index sums.rows, where the margin is kept.
    t.rowCaptions << crossTotalCaption;
    if (!request.oneWay()) {
        const CrossGroup &cg = groups[size_t(request.colGroup)];
        t.colGroup = cg.caption;
        for (const CrossCategory &c : cg.categories)
            t.colCaptions << c.caption;
    }
    t.colCaptions << crossTotalCaption;
    // Errors need a design with as many replicates as the sums carry; on a mismatch the table is
    // made without them.
    t.withErrors = design && sums.replicates > 0 && sums.replicates == design->replicates();

    // The version k of a cell's figure: the estimate, or its share of the margin.
    auto figure = [&](int r, int c, int k) -> std::optional<double> {
        // Cell and margin come from the same version k: with row percentages, a cell of 30 in a
        // row of 120 gives 25, and replicate k divides its own two estimates. Dividing by the
        // full-sample margin would leave the margin's variation out of the error.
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

    // The bounds take in the Total margins. Cells are appended row after row, the order from which
    // CrossTable::at computes its index.
    for (int r = 0; r <= sums.rows; ++r)
        for (int c = 0; c <= sums.cols; ++c) {
            CrossCell cell;
            cell.surveyed = sums.at(r, c).surveyed;
            cell.value = figure(r, c, -1);
            if (cell.value && t.withErrors) {
                std::vector<std::optional<double>> replicates;
                replicates.reserve(size_t(sums.replicates));
                // A replicate without a figure keeps its place as an empty entry, so position k
                // still belongs to replicate k.
                for (int k = 0; k < sums.replicates; ++k)
                    replicates.push_back(figure(r, c, k));
                if (const auto spread = replicateSpread(*design, *cell.value, replicates)) {
                    cell.se = spread->se;
                    cell.rse = spread->rse;
                }
            }
            if (cell.value) {
                cell.mark = reliability(cell.rse, cell.surveyed);
                cell.text = formatNumber(*cell.value, picture);
            }
            t.cells.push_back(cell);
        }

    if (sums.at(sums.rows, sums.cols).surveyed == 0)
        t.notes << QStringLiteral("The set has no households: every cell is empty.");
    // Households outside every box of a group (a code no box names) count in the Total only.
    const int all = sums.at(sums.rows, sums.cols).surveyed;
    auto outside = [&](const CrossGroup &g, bool rows) {
        if (g.multiResponse)
            return;
        // Compares the category margins with the grand total: 480 households inside out of 500
        // gives a note for 20. A group with several answers is left out because its households can
        // be counted more than once.
        int inside = 0;
        for (int i = 0; i < (rows ? sums.rows : sums.cols); ++i)
            inside += rows ? sums.at(i, sums.cols).surveyed : sums.at(sums.rows, i).surveyed;
        if (inside < all)
            t.notes << QStringLiteral("%1 surveyed households of the set are in none of the categories of %2: "
                                      "they count in the Total only.")
                           .arg(all - inside)
                           .arg(g.caption);
    };
    outside(rg, true);
    if (!request.oneWay())
        outside(groups[size_t(request.colGroup)], false);
    for (const CrossGroup *g : {&rg, request.oneWay() ? nullptr : &groups[size_t(request.colGroup)]})
        if (g && g->multiResponse)
            t.notes << QStringLiteral("A household can fall in several categories of %1: its cells do not add up "
                                      "to the Total, which counts each household once.")
                           .arg(g->caption);
    if (const int unvalued = sums.at(sums.rows, sums.cols).unvalued)
        t.notes << QStringLiteral("%1 surveyed households of the set have no number for %2 (missing or not a "
                                  "number): they count as zero in its figures.")
                       .arg(unvalued)
                       .arg(m.caption);
    if (m.perHousehold && request.percent != CrossPercent::None)
        t.notes << QStringLiteral("Percentages of a per-household measure compare each cell with the total's "
                                  "figure per household.");
    // withErrors implies a design, so the pointer can be followed here.
    if (t.withErrors)
        t.notes << QStringLiteral("Standard errors: ") + methodText(*design) + QLatin1Char('.');
    bool marked = false;
    // Cells without a value are passed over; one marked figure is enough to add the key to both
    // marks.
    for (const CrossCell &c : t.cells)
        marked = marked || (c.value && c.mark != Reliability::Reliable);
    if (marked)
        t.notes << reliabilityMark(Reliability::Caution) + QStringLiteral(": ") +
                       reliabilityText(Reliability::Caution) + QStringLiteral("; ") +
                       reliabilityMark(Reliability::NotReliable) + QStringLiteral(": ") +
                       reliabilityText(Reliability::NotReliable) + QLatin1Char('.');
    return t;
}

} // namespace veska
