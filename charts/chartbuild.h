#pragma once
// What the chart shows for each kind, built from plain values: the base case,
// the grid texts, the selector positions and texts, the selection clause and
// the rows of the grouped statements. The window reads the controls, runs the
// statements and hands the result to the chart control.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "charts/basecase.h"
#include "charts/chartcontent.h"
#include "criteria/groups.h"
#include "survey/gridlayout.h"

namespace veska {

// ---- comparison charts ----

// Eight bars pairing base and case, fuel by fuel (kind 0) or end use by end
// use (any other kind); the case values come from the grid cells. A measure
// position outside 0 to 4 gives eight bars of 0.
ChartContent comparisonChart(const BaseCase &base, const GridTexts &grids, int kindPosition, int measurePosition,
                             const QString &measureText);

// Point labels of the comparison kinds; empty for any other kind.
QStringList comparisonLabels(int kindPosition);

// ---- distribution charts ----

// The clause as the distribution statements use it: a clause shorter than
// ten characters ("WHERE ()", nothing ticked) counts as no clause.
QString effectiveClause(const QString &clause);

// "Distribution of Houses " + kind + " (" + measure + ")".
QString distributionTitle(const QString &kindText, const QString &measureText);

// The grouped statement of "By Region", "By Zone" or "By Vintage"; empty for
// any other kind or a measure position outside 0 to 7.
QString distributionStatement(int kindPosition, int measurePosition, const QString &clause);

// The statement of "By Region and Zone"; empty for a measure outside 0 to 7.
QString regionZoneStatement(int measurePosition, const QString &clause);

// Captions of a check-box group, index 0 the Ignore box, as the criteria tabs show them.
QStringList groupCaptions(Group g);

// The label of a group code: the caption of the box whose index is the code.
// Empty when the code is empty, not a whole number, or has no box other than
// the Ignore box.
QString groupLabel(const QStringList &captions, const QVariant &code);

// Title, no second title, single-series style, one series and the kind's
// number of points; no values yet. For kinds 2, 3 and 5.
ChartContent singleDistributionChart(int kindPosition, const QString &kindText, const QString &measureText);

// Puts the rows (field 0 the measure, field 1 the group code), in their
// order, into points 1, 2, ...: field 0 divided by the measure's divisor,
// labelled by the code. Rows beyond the number of points are left out; a
// null measure leaves its point without a value.
void fillSingleDistribution(ChartContent &chart, const QVector<QVariantList> &rows, int measurePosition,
                            const QStringList &captions);

// Title, region-and-zone style, five series (zones) "Zone 1" ... "Zone 5"
// and four points (regions) "Northeast" ... "West"; no values yet.
ChartContent regionZoneChart(const QString &kindText, const QString &measureText);

// Puts each row (field 0 the measure, field 1 the region, field 2 the zone)
// at point = region, series = zone, as field 0 divided by 1000 whatever the
// measure. Rows whose codes fall outside the regions or zones are left out.
void fillRegionZone(ChartContent &chart, const QVector<QVariantList> &rows);

} // namespace veska
