/*
 * Works out a standard error for each bar of a distribution chart and puts it on the chart as an
 * interval and a reliability mark. The measure is first turned into a formula over the survey's
 * sums; the selection is then cut into one group of households per bar, and the formula is
 * evaluated on each group's full and replicate totals. The results stand in a grid by series and
 * point, which the last step matches against the chart's own values. An empty result means the
 * whole chart goes without errors.
 */
#include "charts/distributionerrors.h"

#include "charts/measures.h"
#include "description/description.h"
#include "estimation/pass.h"
#include "estimation/replicates.h"

namespace veska {

std::optional<FigureFormula> distributionFormula(int kind, int measure)
{
    if (kind < ByRegion || kind > ByVintage || !validDistributionMeasure(measure))
        return std::nullopt;
    // The fields of the measure's expression in the survey description.
    const ColumnDescription &m = surveyDescription().distributions[size_t(measure)].measure;
    // A numerator of several fields gets no formula, since only a single held field is taken.
    const auto top = m.numerator.size() == 1 ? heldField(m.numerator.front()) : std::nullopt;
    const auto bottom = m.denominator.isEmpty() ? std::nullopt : heldField(m.denominator);
    // No denominator means a plain sum and is accepted. One that is named but not held must be
    // refused, or the ratio would pass as a sum.
    if (!top || (!m.denominator.isEmpty() && !bottom))
        return std::nullopt;
    // The divisor becomes a factor on the sums: with 1000, a total of 2500000 gives 2500.
    const double divisor = kind == ByRegionAndZone ? 1000.0 : double(distributionMeasures()[size_t(measure)].divisor);
    return FigureFormula{{*top}, 1.0 / divisor, bottom};
}

std::optional<DistributionErrors> distributionErrors(const ErrorInputs &in, int kind, int measure)
{
    const auto formula = distributionFormula(kind, measure);
    if (!formula)
        return std::nullopt;
    const SurveyStore &store = *in.store;
    auto group = [&](const QString &column, int code) {
        const auto s = select(store, QStringLiteral("bldchar.%1 = %2").arg(column).arg(code));
        return s ? std::optional<Selection>(intersect(in.selection, *s)) : std::nullopt;
    };
    auto error = [&](const Selection &households) {
        const Totals full = sumSelected(store, households);
        return figureError(in.design, *formula, full, replicateTotals(store, *in.factors, households),
                           households.size());
    };
    DistributionErrors out;
    // Counts the households that fall in some group, for the check against the selection at the
    // end.
    int covered = 0;
    if (kind == ByRegionAndZone) {
        out.errors.assign(5, std::vector<std::optional<FigureError>>(4));
        for (int region = 1; region <= 4; ++region) {
            const auto inRegion = group(QStringLiteral("regionc"), region);
            if (!inRegion)
                return std::nullopt;
            for (int zone = 1; zone <= 5; ++zone) {
                const auto inZone = group(QStringLiteral("zone"), zone);
                if (!inZone)
                    return std::nullopt;
                const Selection cell = intersect(*inRegion, *inZone);
                covered += cell.size();
                // Zones are the series and regions the points, so region 3 in zone 5 goes to
                // errors[4][2]. An empty cell keeps its place without an error.
                if (!cell.empty())
                    out.errors[size_t(zone - 1)][size_t(region - 1)] = error(cell);
            }
        }
    } else {
        const QString column = kind == ByRegion ? QStringLiteral("regionc")
                               : kind == ByZone ? QStringLiteral("zone")
                                                : QStringLiteral("yearmade");
        const int codes = grouping(kind)->points;
        out.errors.assign(1, std::vector<std::optional<FigureError>>(size_t(codes)));
        // The grouped statement's rows are the codes present, in order: point i is the i-th of them.
        int point = 0;
        for (int code = 1; code <= codes; ++code) {
            const auto households = group(column, code);
            if (!households)
                return std::nullopt;
            covered += households->size();
            // The point advances only for a group with households: with codes 1, 3 and 4 present,
            // code 3 takes index 1 and the last slot stays empty.
            if (!households->empty())
                out.errors[0][size_t(point++)] = error(*households);
        }
    }
    // If 100 households are selected and one has a code outside the groups, 99 are covered and the
    // chart gets no errors at all.
    if (covered != in.selection.size())
        return std::nullopt;
    return out;
}

void addDistributionErrors(ChartContent &chart, const DistributionErrors &d)
{
    for (int s = 1; s <= chart.seriesCount && s <= int(d.errors.size()); ++s)
        for (int p = 1; p <= chart.pointCount && p <= int(d.errors[size_t(s - 1)].size()); ++p) {
            const auto &e = d.errors[size_t(s - 1)][size_t(p - 1)];
            const auto v = chart.value(s, p);
            // The mark needs no spread, so a bar can carry its reliability without an interval.
            if (e && v)
                chart.setReliability(s, p, e->mark);
            if (e && e->spread && v) {
                const double half = confidenceQuantile * e->spread->se;
                chart.setInterval(s, p, ErrorBar{*v - half, *v + half});
            }
        }
}

} // namespace veska
