/*
 * Lookup tables that turn a position picked in a list (chart kind or measure) into what a chart
 * needs: its family, the base case array, a result grid and column, or the SQL pieces for
 * grouping. The comparison functions share one measure position, so their tables must stay in the
 * same order as the measure texts. The distribution measures are read from the survey description
 * on first use and then kept. Out-of-range positions get a fallback value instead of an error.
 */
#include "charts/measures.h"

#include <QByteArray>
#include <vector>

#include "description/description.h"

namespace veska {

const QStringList &chartKinds()
{
    static const QStringList kinds = {"Fuel Comparison", "End-Use Comparison", "By Region",
                                      "By Zone",         "By Region and Zone", "By Vintage"};
    return kinds;
}

// Any position without a case of its own, such as -1 for no selection, ends up as Comparison.
ChartFamily chartFamily(int kindPosition)
{
    switch (kindPosition) {
    case ByRegion:
    case ByZone:
    case ByVintage:
        return ChartFamily::SingleDistribution;
    case ByRegionAndZone:
        return ChartFamily::RegionZone;
    default:
        return ChartFamily::Comparison;
    }
}

QString unitsKind(int kindPosition)
{
    // Positions 2 to 5 give a null string; 0 and 1, and anything outside the list such as -1 or 6,
    // give "energy".
    return kindPosition < 2 || kindPosition > 5 ? QStringLiteral("energy") : QString();
}

const QStringList &comparisonMeasures()
{
    static const QStringList texts = {"KBtus Per SqFt", "Mbtus Per Household", "MBtus Per Occupant",
                                      "TBtus Total Energy", "Energy Cost Per SqFt"};
    return texts;
}

bool validComparisonMeasure(int position)
{
    return position >= 0 && position < comparisonMeasureCount;
}

namespace {
using Member = BaseCase::Values BaseCase::*;
// Pointers to members, so one table serves whichever BaseCase is passed in. Entry i belongs to
// text i of comparisonMeasures().
const Member fuelArrays[comparisonMeasureCount] = {&BaseCase::basefuelsqft, &BaseCase::basefuelhh,
                                                   &BaseCase::basefuelocc, &BaseCase::basefueltot,
                                                   &BaseCase::basefuelcost};
const Member useArrays[comparisonMeasureCount] = {&BaseCase::baseusesqft, &BaseCase::baseusehh, &BaseCase::baseuseocc,
                                                  &BaseCase::baseusetot, &BaseCase::baseusecost};
// Positions 0 and 4 both use column 3 but differ in grid: for fuels, position 0 reads grid 0 and
// position 4 grid 1; for end uses, grids 2 and 3.
const int columns[comparisonMeasureCount] = {3, 2, 4, 1, 3};
} // namespace

const BaseCase::Values &baseFuelArray(const BaseCase &base, int position)
{
    return base.*fuelArrays[validComparisonMeasure(position) ? position : 0];
}

const BaseCase::Values &baseUseArray(const BaseCase &base, int position)
{
    return base.*useArrays[validComparisonMeasure(position) ? position : 0];
}

int comparisonColumn(int position)
{
    // 0 stands for no column, since no valid measure maps to it.
    return validComparisonMeasure(position) ? columns[position] : 0;
}

int fuelGrid(int position)
{
    return position == 4 ? 1 : 0;
}

int useGrid(int position)
{
    return position == 4 ? 3 : 2;
}

const std::array<DistributionMeasure, distributionMeasureCount> &distributionMeasures()
{
    // The survey description's measures; a "1.0 *" in an expression makes its
    // "/" a real division whatever the columns' types.
    static const std::vector<QByteArray> texts = [] {
        std::vector<QByteArray> t;
        for (const DistributionDescription &m : surveyDescription().distributions)
        {
            // Caption and expression alternate, so measure 1 has entries 2 and 3.
            t.push_back(m.caption.toLatin1());
            t.push_back(m.measure.text.toLatin1());
        }
        return t;
    }();
    static const std::array<DistributionMeasure, distributionMeasureCount> table = [] {
        std::array<DistributionMeasure, distributionMeasureCount> t{};
        const auto &measures = surveyDescription().distributions;
        // Stops at the shorter of the two lists; entries the description does not fill stay
        // value-initialised. constData() points into the byte arrays of texts, which is why that
        // vector is static and complete before this loop runs.
        for (size_t i = 0; i < t.size() && i < measures.size(); ++i)
            t[i] = {texts[2 * i].constData(), texts[2 * i + 1].constData(), float(measures[i].divisor)};
        return t;
    }();
    return table;
}

bool validDistributionMeasure(int position)
{
    return position >= 0 && position < distributionMeasureCount;
}

QStringList distributionMeasureTexts(int kindPosition)
{
    QStringList texts;
    // Region and zone together offers just the first two measures; list positions still match the
    // table's indexes.
    const int count = kindPosition == ByRegionAndZone ? 2 : distributionMeasureCount;
    for (int i = 0; i < count; ++i)
        texts.append(QString::fromLatin1(distributionMeasures()[size_t(i)].text));
    return texts;
}

const Grouping *grouping(int kindPosition)
{
    // Static, so the returned pointer stays valid after the call. The blanks at the ends of the
    // SQL pieces keep them apart from the text they are joined to.
    static const Grouping region = {", [regionc] from bldchar ", " group by regionc", 4, CensusRegion};
    static const Grouping zone = {", [zone] from bldchar ", " group by zone", 5, ClimateZone};
    static const Grouping vintage = {", [yearmade] from bldchar ", " group by yearmade", 14, YearBuilt};
    switch (kindPosition) {
    case ByRegion:
        return &region;
    case ByZone:
        return &zone;
    case ByVintage:
        return &vintage;
    default:
        // Null for the kinds that do not group by a single column, region and zone together
        // included; callers must check.
        return nullptr;
    }
}

} // namespace veska
