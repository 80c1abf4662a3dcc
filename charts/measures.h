#pragma once
// The chart kinds of Combo1 and the measures of Combo3, with what each
// measure reads: base arrays and grid column (comparisons), aggregate
// expression and divisor (distributions).
#include <QString>
#include <QStringList>
#include <array>

#include "charts/basecase.h"
#include "criteria/groups.h"

namespace veska {

// Positions of Combo1.
enum ChartKind {
    FuelComparison = 0,
    EndUseComparison = 1,
    ByRegion = 2,
    ByZone = 3,
    ByRegionAndZone = 4,
    ByVintage = 5
};

enum class ChartFamily { Comparison, SingleDistribution, RegionZone };

// The six entries of Combo1, in list order.
const QStringList &chartKinds();
// Positions 2, 3 and 5 are single distributions, 4 the region-and-zone
// chart; every other position (also -1, nothing selected) a comparison.
ChartFamily chartFamily(int kindPosition);
// The measure list for a kind position: "energy" (the comparison list) for
// positions below 2 or above 5, the empty text (the distribution list) otherwise.
QString unitsKind(int kindPosition);

// ---- comparison measures (positions 0 to 4) ----
constexpr int comparisonMeasureCount = 5;
const QStringList &comparisonMeasures();
bool validComparisonMeasure(int position);
// Base array for the measure: the fuel arrays or the end-use arrays.
const BaseCase::Values &baseFuelArray(const BaseCase &base, int position);
const BaseCase::Values &baseUseArray(const BaseCase &base, int position);
// Grid column of the measure: 3, 2, 4, 1, 3.
int comparisonColumn(int position);
// Fuel grid 0 (1 for the cost measure), end-use grid 2 (3 for the cost measure).
int fuelGrid(int position);
int useGrid(int position);

// ---- distribution measures (positions 0 to 7) ----
struct DistributionMeasure {
    const char *text;
    const char *expression; // with its leading and trailing blank
    float divisor;
};
constexpr int distributionMeasureCount = 8;
const std::array<DistributionMeasure, distributionMeasureCount> &distributionMeasures();
bool validDistributionMeasure(int position);
// The measure texts offered for a distribution kind: only the first two for
// "By Region and Zone", all eight otherwise.
QStringList distributionMeasureTexts(int kindPosition);

// ---- groupings of the single distributions ----
struct Grouping {
    const char *fromPiece;  // ", [regionc] from bldchar "
    const char *groupPiece; // " group by regionc"
    int points;
    Group labels; // the check-box group whose captions label the codes
};
// For positions 2, 3 and 5; null for any other.
const Grouping *grouping(int kindPosition);

} // namespace veska
