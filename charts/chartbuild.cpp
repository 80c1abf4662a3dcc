/*
 * Builds chart contents from plain values, keeping no state between calls. A comparison chart is
 * complete after one call. A distribution chart takes three steps: compose the grouped statement,
 * make an empty chart of the right size, then fill it from the rows the statement returned. The
 * sizing has to come before the filling, because positions beyond the chart's counts are ignored.
 */
#include "charts/chartbuild.h"

#include <cmath>

#include "charts/measures.h"
#include "values/modulevalues.h"

namespace veska {

namespace {

constexpr int comparisonPoints = 8;
constexpr int baseColour = 1;
constexpr int caseColour = 9;
constexpr int regionCount = 4;
constexpr int zoneCount = 5;

std::optional<int> wholeNumber(const QVariant &v)
{
    const auto d = numberValue(v);
    // 3.0 gives 3 while 2.5 gives nothing. The limit keeps the conversion to int in range and also
    // turns infinity away; a NaN fails the floor comparison.
    if (!d || std::floor(*d) != *d || std::fabs(*d) > 1e9)
        return std::nullopt;
    return int(*d);
}

} // namespace

QStringList comparisonLabels(int kindPosition)
{
    if (kindPosition == FuelComparison)
        return {"Base Elec.", "Case Elec.", "Base Gas", "Case Gas", "Base Oil", "Case Oil", "Base Other", "Case Other"};
    if (kindPosition == EndUseComparison)
        return {"Base Heat",   "Case Heat",   "Base Cool",  "Case Cool",
                "Base HotH20", "Case HotH20", "Base Other", "Case Other"};
    return {};
}

ChartContent comparisonChart(const BaseCase &base, const GridTexts &grids, int kindPosition, int measurePosition,
                             const QString &measureText)
{
    ChartContent chart;
    chart.style = ChartStyle::SingleSeries;
    chart.title = QStringLiteral("Energy Use by Fuel Type (") + measureText + QStringLiteral(")");
    chart.secondTitle = base.basecaption;
    chart.setPointCount(comparisonPoints);
    // Odd points are base bars and even points case bars, the same pairing as in the labels and
    // the values below.
    for (int p = 1; p <= comparisonPoints; ++p)
        chart.setPointColour(p, p % 2 == 1 ? baseColour : caseColour);

    // Both start at zero because readFigures skips cells that are no number; such a case bar is
    // therefore drawn as 0, not left without a value.
    BaseCase::Values baseValues{}, caseValues{};
    if (validComparisonMeasure(measurePosition)) {
        baseValues =
            kindPosition == FuelComparison ? baseFuelArray(base, measurePosition) : baseUseArray(base, measurePosition);
        const int column = comparisonColumn(measurePosition);
        if (kindPosition == FuelComparison)
            readFigures(caseValues, grids, fuelGrid(measurePosition), column, Figures::Fuel);
        else if (kindPosition == EndUseComparison)
            readFigures(caseValues, grids, useGrid(measurePosition), column, Figures::EndUse);
        if (measurePosition == 4)
            chart.title = QStringLiteral("Energy Cost by Fuel Type ($ Per Sq. Ft.)");
    }
    for (int i = 0; i < 4; ++i) {
        // Figure i fills points 2i+1 and 2i+2: i = 2 gives points 5 and 6, labelled "Base Oil" and
        // "Case Oil" in the fuel chart.
        chart.setValue(1, 2 * i + 1, baseValues[size_t(i)]);
        chart.setValue(1, 2 * i + 2, caseValues[size_t(i)]);
    }
    const QStringList labels = comparisonLabels(kindPosition);
    for (int p = 1; p <= labels.size(); ++p)
        chart.setLabel(p, labels[p - 1]);
    return chart;
}

QString effectiveClause(const QString &clause)
{
    return clause.size() < 10 ? QString() : clause;
}

QString distributionTitle(const QString &kindText, const QString &measureText)
{
    return QStringLiteral("Distribution of Houses ") + kindText + QStringLiteral(" (") + measureText +
           QStringLiteral(")");
}

QString distributionStatement(int kindPosition, int measurePosition, const QString &clause)
{
    const Grouping *g = grouping(kindPosition);
    if (!g || !validDistributionMeasure(measurePosition))
        return QString();
    // No blanks are inserted between the parts, so fromPiece and groupPiece must bring their own.
    // The result has to deliver the measure as field 0 and the group code as field 1 for
    // fillSingleDistribution.
    return QStringLiteral("Select ") + QLatin1String(distributionMeasures()[size_t(measurePosition)].expression) +
           QLatin1String(g->fromPiece) + effectiveClause(clause) + QLatin1String(g->groupPiece);
}

QString regionZoneStatement(int measurePosition, const QString &clause)
{
    if (!validDistributionMeasure(measurePosition))
        return QString();
    // The column order is a contract with fillRegionZone, which reads the measure, region and zone
    // as fields 0, 1 and 2.
    return QStringLiteral("Select ") + QLatin1String(distributionMeasures()[size_t(measurePosition)].expression) +
           QStringLiteral(", REGIONC, zone ") + QStringLiteral(" FROM bldchar ") + effectiveClause(clause) +
           QStringLiteral(" GROUP BY REGIONC, zone");
}

QStringList groupCaptions(Group g)
{
    const GroupDef &def = group(g);
    QStringList captions{QString::fromLatin1(def.ignoreCaption)};
    for (const BoxDef &b : def.boxes)
        captions.append(QString::fromLatin1(b.caption));
    return captions;
}

QString groupLabel(const QStringList &captions, const QVariant &code)
{
    const std::optional<int> c = wholeNumber(code);
    // With five captions the codes 1 to 4 have a label; 0 is refused because that entry belongs to
    // the Ignore box.
    if (!c || *c < 1 || *c >= captions.size())
        return QString();
    return captions.at(*c);
}

ChartContent singleDistributionChart(int kindPosition, const QString &kindText, const QString &measureText)
{
    ChartContent chart;
    chart.style = ChartStyle::SingleSeries;
    chart.title = distributionTitle(kindText, measureText);
    chart.secondTitle.clear();
    // An unknown kind leaves the chart with no points, so filling it later adds nothing.
    if (const Grouping *g = grouping(kindPosition))
        chart.setPointCount(g->points);
    return chart;
}

void fillSingleDistribution(ChartContent &chart, const QVector<QVariantList> &rows, int measurePosition,
                            const QStringList &captions)
{
    // The position indexes the measures table below, so it must be checked first.
    if (!validDistributionMeasure(measurePosition))
        return;
    const double divisor = distributionMeasures()[size_t(measurePosition)].divisor;
    for (int i = 1; i <= rows.size() && i <= chart.pointCount; ++i) {
        const QVariantList &row = rows[i - 1];
        // A row without a number still uses up its point and sets the label, so the rows after it
        // do not move forward.
        if (const std::optional<double> v = numberValue(row.value(0)))
            chart.setValue(1, i, *v / divisor);
        chart.setLabel(i, groupLabel(captions, row.value(1)));
    }
}

ChartContent regionZoneChart(const QString &kindText, const QString &measureText)
{
    ChartContent chart;
    chart.style = ChartStyle::RegionZone;
    chart.title = distributionTitle(kindText, measureText);
    chart.secondTitle.clear();
    chart.setSeriesCount(zoneCount);
    chart.setPointCount(regionCount);
    const QStringList zones = {"Zone 1", "Zone 2", "Zone 3", "Zone 4", "Zone 5"};
    const QStringList regions = {"Northeast", "Midwest", "South", "West"};
    for (int s = 1; s <= zoneCount; ++s)
        chart.setLegend(s, zones[s - 1]);
    for (int p = 1; p <= regionCount; ++p)
        chart.setLabel(p, regions[p - 1]);
    return chart;
}

void fillRegionZone(ChartContent &chart, const QVector<QVariantList> &rows)
{
    for (const QVariantList &row : rows) {
        const std::optional<int> region = wholeNumber(row.value(1));
        const std::optional<int> zone = wholeNumber(row.value(2));
        const std::optional<double> v = numberValue(row.value(0));
        // setValue itself refuses codes outside the chart, which is how such rows drop out. A row
        // of 2500, region 3 and zone 2 puts 2.5 at "South" in the series "Zone 2"; if two rows
        // share their codes, the later one wins.
        if (region && zone && v)
            chart.setValue(*zone, *region, *v / 1000);
    }
}

} // namespace veska
