// The chart rules: the base caption and the copy of the grids into the base
// case, the comparison chart, the distribution statements, group labels and
// the placing of grouped rows into points and series.
#include <QtTest>

#include "charts/basecase.h"
#include "charts/chartbuild.h"
#include "charts/measures.h"

using namespace veska;

namespace {

// Every value cell holds a number that tells where it stands: grid g, row r,
// column c give g * 1000 + r * 10 + c + 0.5, written with a thousands separator.
double cellValue(int g, int r, int c)
{
    // Each number names one cell as long as rows and columns stay below ten: grid 2, row 5, column
    // 3 gives 2053.5. The half has an exact binary form, so sums such as 51.5 + 61.5 carry no
    // rounding error into the comparisons.
    return g * 1000 + r * 10 + c + 0.5;
}

// The texts are formatted in the English locale whatever the machine's own is, so grid 1, row 2,
// column 3 reads "1,023.5". Grid 0 stays below a thousand and has no separator; the higher grids
// are what make the reader cope with one.
GridTexts numberedGrids()
{
    // Row 0 and column 0 keep their default empty text, because the loops start at 1 and number
    // the value cells alone.
    GridTexts t;
    for (int g = 0; g < gridCount; ++g)
        for (int r = 1; r < gridRows; ++r)
            for (int c = 1; c < gridCols; ++c)
                t[size_t(g)][size_t(r)][size_t(c)] = QLocale(QLocale::English).toString(cellValue(g, r, c), 'f', 1);
    return t;
}

// The four figures that the rows of one column give.
BaseCase::Values figures(int g, int c, bool fuel)
{
    // Fuel grids start at row 2, since row 1 is left out, and the fourth figure adds rows 5 and 6.
    // Grid 0, column 1 gives 21.5, 31.5, 41.5 and 51.5 + 61.5 = 113.
    if (fuel)
        return {cellValue(g, 2, c), cellValue(g, 3, c), cellValue(g, 4, c), cellValue(g, 5, c) + cellValue(g, 6, c)};
    // End-use grids start at row 1 and fold three rows into the fourth figure. Grid 2, column 3
    // gives 2013.5, 2023.5, 2033.5 and 2043.5 + 2053.5 + 2063.5 = 6160.5.
    return {cellValue(g, 1, c), cellValue(g, 2, c), cellValue(g, 3, c),
            cellValue(g, 4, c) + cellValue(g, 5, c) + cellValue(g, 6, c)};
}

using Member = BaseCase::Values BaseCase::*;

// QCOMPARE has its own overload for QList, which reports the index of the first element that
// differs, so a failure shows which of the four figures is wrong.
QList<double> asList(const BaseCase::Values &v)
{
    return {v[0], v[1], v[2], v[3]};
}

// Points count from 1, so list index 0 holds point 1. A point without a value stays in the list as
// an empty optional, which keeps "no value" distinct from 0.
QList<std::optional<double>> seriesValues(const ChartContent &s, int series)
{
    QList<std::optional<double>> out;
    for (int p = 1; p <= s.pointCount; ++p)
        out.append(s.value(series, p));
    return out;
}

} // namespace

// Test data columns travel through QVariant, so both types must be known to the meta-type system.
// The macro specialises a Qt template and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Member)
Q_DECLARE_METATYPE(QVector<QVariantList>)

class TestChartBuild : public QObject {
    Q_OBJECT
private slots:
    // QtTest finds the tests through these private slots. A slot ending in _data fills the table
    // for the slot of the same name without the ending, which then runs once per row; renaming one
    // of a pair means renaming the other.
    void baseCaption_data();
    void baseCaption();
    void copyIntoBase_data();
    void copyIntoBase();
    void unreadableCellKeepsPreviousValue_data();
    void unreadableCellKeepsPreviousValue();
    void comparison_data();
    void comparison();
    void baseFromTheShownSetEqualsTheCase();
    void distributionStatement_data();
    void distributionStatement();
    void regionZoneStatement();
    void groupLabel_data();
    void groupLabel();
    void singleDistribution_data();
    void singleDistribution();
    void regionZone();
    void measureLists();
};

// The caption is a field of exactly 50 characters: "Base = " takes 7, which leaves 43 for the
// name. "All Houses" makes 17 and needs 33 spaces; a name of 30 needs 13; a name of 43 fits
// exactly.
void TestChartBuild::baseCaption_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("short") << "All Houses"
                           << "Base = All Houses" + QString(33, ' ');
    QTest::newRow("30 characters") << QString(30, 'n') << "Base = " + QString(30, 'n') + QString(13, ' ');
    QTest::newRow("43 characters") << QString(43, 'n') << "Base = " + QString(43, 'n');
    // A longer name is cut, not rejected. The 17 letters b begin at position 44 of the name, so
    // none of them may appear.
    QTest::newRow("60 characters") << QString(43, 'a') + QString(17, 'b') << "Base = " + QString(43, 'a');
}

void TestChartBuild::baseCaption()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    BaseCase b;
    // A fresh base case already holds fifty blanks, so the width is constant even before the first
    // call of setCaption. The prefix is part of the argument and is not added by setCaption.
    QCOMPARE(b.basecaption, QString(50, ' '));
    b.setCaption("Base = " + name);
    QCOMPARE(b.basecaption, caption);
    QCOMPARE(b.basecaption.size(), 50);
}

// The columns do not follow the order of the arrays: 1 is total, 2 per household, 3 per square
// foot and 4 per occupant. Grids 0 and 1 hold fuel use and cost, grids 2 and 3 end use and cost,
// and both cost arrays read column 3.
void TestChartBuild::copyIntoBase_data()
{
    QTest::addColumn<Member>("array");
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("fuel");
    QTest::newRow("basefuelsqft") << &BaseCase::basefuelsqft << 0 << 3 << true;
    QTest::newRow("basefuelhh") << &BaseCase::basefuelhh << 0 << 2 << true;
    QTest::newRow("basefuelocc") << &BaseCase::basefuelocc << 0 << 4 << true;
    QTest::newRow("basefueltot") << &BaseCase::basefueltot << 0 << 1 << true;
    QTest::newRow("basefuelcost") << &BaseCase::basefuelcost << 1 << 3 << true;
    QTest::newRow("baseusesqft") << &BaseCase::baseusesqft << 2 << 3 << false;
    QTest::newRow("baseusehh") << &BaseCase::baseusehh << 2 << 2 << false;
    QTest::newRow("baseuseocc") << &BaseCase::baseuseocc << 2 << 4 << false;
    QTest::newRow("baseusetot") << &BaseCase::baseusetot << 2 << 1 << false;
    QTest::newRow("baseusecost") << &BaseCase::baseusecost << 3 << 3 << false;
}

// Each array from its grid and column; LPG joins kerosene, refrigerators and
// dishwashers join appliances; primary electricity (row 1 of grid 0) and the
// totals (row 7) never count.
void TestChartBuild::copyIntoBase()
{
    QFETCH(Member, array);
    QFETCH(int, grid);
    QFETCH(int, column);
    QFETCH(bool, fuel);
    BaseCase b;
    // The caption is set before the copy so that the last check can show that copying the grids
    // leaves it alone.
    b.setCaption("Base = x");
    copyGridsToBase(b, numberedGrids());
    QCOMPARE(asList(b.*array), asList(figures(grid, column, fuel)));
    QCOMPARE(b.basecaption.trimmed(), QString("Base = x"));
}

// Every case changes one cell of grid 0, column 1, the column that feeds basefueltot, and lists
// all four figures, so that a bad cell is also seen not to disturb its neighbours.
void TestChartBuild::unreadableCellKeepsPreviousValue_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<double>>("expected"); // basefueltot after the copy, from previous {1, 2, 3, 4}
    const double r2 = cellValue(0, 2, 1), r3 = cellValue(0, 3, 1), r4 = cellValue(0, 4, 1), r5 = cellValue(0, 5, 1),
                 r6 = cellValue(0, 6, 1);
    // Gas is the second figure, and its previous value 2 stays.
    QTest::newRow("empty gas cell") << 3 << "" << QList<double>{r2, 2, r4, r5 + r6};
    // Here the old value stands in for kerosene and LPG is still added to it: 4 + 61.5 = 65.5. The
    // result mixes the previous figure with the new row.
    QTest::newRow("kerosene not a number") << 5 << "n/a" << QList<double>{r2, r3, r4, 4 + r6};
    // The other way round the old 4 is gone, because the kerosene row replaces the figure and the
    // LPG row merely adds to it. With nothing to add, 51.5 remains.
    QTest::newRow("empty LPG cell") << 6 << "" << QList<double>{r2, r3, r4, r5};
    // Row 1 feeds none of the four figures, so its text may be anything.
    QTest::newRow("primary electricity unreadable") << 1 << "x" << QList<double>{r2, r3, r4, r5 + r6};
}

void TestChartBuild::unreadableCellKeepsPreviousValue()
{
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(QList<double>, expected);
    GridTexts t = numberedGrids();
    t[0][size_t(row)][1] = text;
    BaseCase b;
    // Four different starting values, none of them equal to a cell's number, show which old figure
    // was kept.
    b.basefueltot = {1, 2, 3, 4};
    copyGridsToBase(b, t);
    QCOMPARE(asList(b.basefueltot), expected);
}

// The measure's index is not the grid column: 0, 1, 2 and 3 read columns 3, 2, 4 and 1. Measure 4
// is cost and moves on to the next grid, from 0 to 1 for fuels and from 2 to 3 for end uses, where
// it reads column 3.
void TestChartBuild::comparison_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("measure");
    QTest::addColumn<QString>("measureText");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("grid"); // grid of the case values, -1 for none
    QTest::addColumn<int>("column");
    QTest::addColumn<Member>("base"); // null: base values 0
    QTest::addColumn<QString>("firstLabel");

    const QString use = "Energy Use by Fuel Type (";
    // The cost title is fixed, unlike the use title, which puts the text of the chosen measure
    // between its parentheses.
    const QString cost = "Energy Cost by Fuel Type ($ Per Sq. Ft.)";
    QTest::newRow("fuel, per sq ft") << 0 << 0 << "KBtus Per SqFt" << use + "KBtus Per SqFt)" << 0 << 3
                                     << &BaseCase::basefuelsqft << "Base Elec.";
    QTest::newRow("fuel, per household") << 0 << 1 << "Mbtus Per Household" << use + "Mbtus Per Household)" << 0 << 2
                                         << &BaseCase::basefuelhh << "Base Elec.";
    QTest::newRow("fuel, total") << 0 << 3 << "TBtus Total Energy" << use + "TBtus Total Energy)" << 0 << 1
                                 << &BaseCase::basefueltot << "Base Elec.";
    QTest::newRow("fuel, cost") << 0 << 4 << "Energy Cost Per SqFt" << cost << 1 << 3 << &BaseCase::basefuelcost
                                << "Base Elec.";
    QTest::newRow("end use, per occupant") << 1 << 2 << "MBtus Per Occupant" << use + "MBtus Per Occupant)" << 2 << 4
                                           << &BaseCase::baseuseocc << "Base Heat";
    QTest::newRow("end use, cost") << 1 << 4 << "Energy Cost Per SqFt" << cost << 3 << 3 << &BaseCase::baseusecost
                                   << "Base Heat";
    // Nothing selected in Combo1: end-use base values, no case values, no labels.
    QTest::newRow("no kind") << -1 << 0 << "KBtus Per SqFt" << use + "KBtus Per SqFt)" << -1 << 3
                             << &BaseCase::baseusesqft << "";
    // Without a measure all eight bars are 0 rather than missing, while the labels still follow
    // the kind. The empty measure text leaves "()" in the title.
    QTest::newRow("no measure") << 0 << -1 << "" << use + ")" << -1 << 0 << Member(nullptr) << "Base Elec.";
}

void TestChartBuild::comparison()
{
    QFETCH(int, kind);
    QFETCH(int, measure);
    QFETCH(QString, measureText);
    QFETCH(QString, title);
    QFETCH(int, grid);
    QFETCH(int, column);
    QFETCH(Member, base);
    QFETCH(QString, firstLabel);

    BaseCase b;
    b.setCaption("Base = All Houses");
    // A base case different from the grids: every figure 100 above.
    copyGridsToBase(b, numberedGrids());
    // All ten arrays are raised, so a bar taken from the wrong side cannot pass. For fuel per
    // square foot the first pair is 123.5 for the base and 23.5 for the case.
    for (Member m : {&BaseCase::basefuelsqft, &BaseCase::basefuelhh, &BaseCase::basefuelocc, &BaseCase::basefueltot,
                     &BaseCase::basefuelcost, &BaseCase::baseusesqft, &BaseCase::baseusehh, &BaseCase::baseuseocc,
                     &BaseCase::baseusetot, &BaseCase::baseusecost})
        for (double &v : b.*m)
            v += 100;

    const ChartContent s = comparisonChart(b, numberedGrids(), kind, measure, measureText);
    QCOMPARE(s.title, title);
    QCOMPARE(s.secondTitle, b.basecaption);
    QCOMPARE(s.secondTitle.size(), 50);
    QCOMPARE(s.style, ChartStyle::SingleSeries);
    QCOMPARE(s.seriesCount, 1);
    QCOMPARE(s.pointCount, 8);
    const BaseCase::Values baseValues = base ? b.*base : BaseCase::Values{};
    // Grids 0 and 1 follow the fuel row scheme, the others the end-use one. Grid -1 stands for
    // four zeros.
    const BaseCase::Values caseValues = grid >= 0 ? figures(grid, column, grid < 2) : BaseCase::Values{};
    for (int i = 0; i < 4; ++i) {
        // Base and case alternate: figure 0 fills points 1 and 2, figure 3 fills points 7 and 8.
        // Odd points are the base and even points the case, and the colours follow the same rule.
        QCOMPARE(s.value(1, 2 * i + 1), std::optional<double>(baseValues[size_t(i)]));
        QCOMPARE(s.value(1, 2 * i + 2), std::optional<double>(caseValues[size_t(i)]));
        QCOMPARE(s.pointColour(2 * i + 1), 1);
        QCOMPARE(s.pointColour(2 * i + 2), 9);
    }
    QCOMPARE(s.label(1), firstLabel);
    // The row without a kind expects no labels at all, so there is no list to compare it with.
    if (!firstLabel.isEmpty())
        QCOMPARE(s.labels, comparisonLabels(kind));
}

// A base case taken from the set the grids still show pairs equal bars.
void TestChartBuild::baseFromTheShownSetEqualsTheCase()
{
    const GridTexts t = numberedGrids();
    BaseCase b;
    copyGridsToBase(b, t);
    // Both kinds run through every comparison measure, so a measure that read one column for the
    // base and another for the case would show up here.
    for (int kind : {0, 1})
        for (int m = 0; m < comparisonMeasureCount; ++m) {
            const ChartContent s = comparisonChart(b, t, kind, m, comparisonMeasures()[m]);
            for (int i = 0; i < 4; ++i)
                QCOMPARE(s.value(1, 2 * i + 1), s.value(1, 2 * i + 2));
        }
}

// A clause of up to nine characters is treated as no condition, which covers the "WHERE ()" of
// eight characters that holds nothing. Its place then stays empty between two spaces, hence the
// double space before "group by" in these statements.
void TestChartBuild::distributionStatement_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("measure");
    QTest::addColumn<QString>("clause");
    QTest::addColumn<QString>("statement");
    const QString where = "WHERE ((bldchar.regionc = 3 or bldchar.regionc = 4))";
    QTest::newRow("region, households, nothing ticked")
        << 2 << 0 << "WHERE ()"
        << "Select  sum(nweight) , [regionc] from bldchar  group by regionc";
    QTest::newRow("region, households, ticked")
        << 2 << 0 << where << "Select  sum(nweight) , [regionc] from bldchar " + where + " group by regionc";
    QTest::newRow("zone, average size") << 3 << 2 << where
                                        << "Select  1.0 * sum(homearea)/sum(nweight) , [zone] from bldchar " + where +
                                               " group by zone";
    QTest::newRow("vintage, cost")
        << 5 << 7 << ""
        << "Select  1.0 * Sum(DOLLARMF)/Sum(HOMEAREA) , [yearmade] from bldchar  group by yearmade";
    QTest::newRow("nine characters count as none") << 3 << 6 << "WHERE (x)"
                                                   << "Select  Sum(mfbtu5) , [zone] from bldchar  group by zone";
    QTest::newRow("ten characters are kept") << 3 << 6 << "WHERE (xy)"
                                             << "Select  Sum(mfbtu5) , [zone] from bldchar WHERE (xy) group by zone";
    // Kind 4 groups by two columns and has a builder of its own, so this one answers with an empty
    // statement, as it does when no measure is chosen.
    QTest::newRow("not a single distribution") << 4 << 0 << where << "";
    QTest::newRow("no measure") << 2 << -1 << where << "";
}

void TestChartBuild::distributionStatement()
{
    QFETCH(int, kind);
    QFETCH(int, measure);
    QFETCH(QString, clause);
    QFETCH(QString, statement);
    // The namespace is needed: inside the class the bare name would find the test slot, which
    // hides the function.
    QCOMPARE(veska::distributionStatement(kind, measure, clause), statement);
}

// The same short-clause rule holds here. The columns come as measure, region, zone, the order in
// which fillRegionZone reads its rows.
void TestChartBuild::regionZoneStatement()
{
    QCOMPARE(veska::regionZoneStatement(0, "WHERE ()"),
             QString("Select  sum(nweight) , REGIONC, zone  FROM bldchar  GROUP BY REGIONC, zone"));
    QCOMPARE(veska::regionZoneStatement(1, "WHERE ((bldchar.zone = 5))"),
             QString("Select  sum(homearea) , REGIONC, zone  FROM bldchar WHERE ((bldchar.zone = 5)) GROUP BY "
                     "REGIONC, zone"));
}

// A code is a position in the captions counted from 1. It may arrive as a double, an integer or
// text, but it has to be a whole number within the list: 2.5 is not rounded to a zone, and 5 lies
// beyond the four regions.
void TestChartBuild::groupLabel_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QVariant>("code");
    QTest::addColumn<QString>("label");
    QTest::newRow("region 1") << int(CensusRegion) << QVariant(1.0) << "Northeast";
    QTest::newRow("region 4") << int(CensusRegion) << QVariant(4) << "West";
    QTest::newRow("zone 5") << int(ClimateZone) << QVariant(5.0) << "Zone 5";
    QTest::newRow("vintage 1") << int(YearBuilt) << QVariant(1.0) << "1939 or Before";
    QTest::newRow("vintage 14") << int(YearBuilt) << QVariant(14.0) << "1993";
    QTest::newRow("no such box") << int(CensusRegion) << QVariant(5.0) << "";
    QTest::newRow("code 0 is no group") << int(CensusRegion) << QVariant(0.0) << "";
    QTest::newRow("empty code") << int(ClimateZone) << QVariant() << "";
    QTest::newRow("fraction") << int(ClimateZone) << QVariant(2.5) << "";
    QTest::newRow("code as text") << int(CensusRegion) << QVariant("3") << "South";
}

void TestChartBuild::groupLabel()
{
    QFETCH(int, group);
    QFETCH(QVariant, code);
    QFETCH(QString, label);
    QCOMPARE(veska::groupLabel(groupCaptions(Group(group)), code), label);
}

// Each row is a measure and a group code, in the column order of the statement. Rows fill the
// points in the order they come, not by code: with South (3) and West (4) alone, South stands at
// point 1 and the points left over have neither value nor label.
void TestChartBuild::singleDistribution_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("measure");
    QTest::addColumn<QVector<QVariantList>>("rows");
    QTest::addColumn<QList<std::optional<double>>>("values");
    QTest::addColumn<QStringList>("labels");
    using V = std::optional<double>;
    const V none;

    QTest::newRow("South and West only") << 2 << 0 << QVector<QVariantList>{{33400000.0, 3.0}, {20400000.0, 4.0}}
                                         << QList<V>{33400000.0, 20400000.0, none, none}
                                         << QStringList{"South", "West", "", ""};
    // Square feet are divided by a thousand: 2.5e9 becomes 2.5e6.
    QTest::newRow("total sq ft in thousands")
        << 3 << 1 << QVector<QVariantList>{{2.5e9, 1.0}, {5e9, 2.0}} << QList<V>{2.5e6, 5e6, none, none, none}
        << QStringList{"Zone 1", "Zone 2", "", "", ""};
    // This measure is divided by 1e9, so 1.5e12 becomes 1500.
    QTest::newRow("TBtus") << 2 << 6 << QVector<QVariantList>{{1.5e12, 1.0}} << QList<V>{1500.0, none, none, none}
                           << QStringList{"Northeast", "", "", ""};
    // A sum over no floor area is null: that point keeps no value, but its label.
    QTest::newRow("null measure") << 2 << 3 << QVector<QVariantList>{{QVariant(), 2.0}, {7.0, 3.0}}
                                  << QList<V>{none, 7.0, none, none} << QStringList{"Midwest", "South", "", ""};
    // An empty code and a code beyond the captions lose the label, but the value is still drawn.
    QTest::newRow("unknown code keeps no label") << 2 << 0 << QVector<QVariantList>{{5.0, QVariant()}, {6.0, 9.0}}
                                                 << QList<V>{5.0, 6.0, none, none} << QStringList{"", "", "", ""};
    // The chart has four points for the regions, so the fifth row is dropped.
    QTest::newRow("more rows than points")
        << 2 << 0 << QVector<QVariantList>{{1.0, 1.0}, {2.0, 2.0}, {3.0, 3.0}, {4.0, 4.0}, {5.0, 5.0}}
        << QList<V>{1.0, 2.0, 3.0, 4.0} << QStringList{"Northeast", "Midwest", "South", "West"};
    // The number of points comes from the kind, not from the rows, so an empty result still gives
    // a chart of fourteen blank points.
    QTest::newRow("no rows") << 5 << 0 << QVector<QVariantList>{} << QList<V>(14, none) << QStringList(14, "");
}

void TestChartBuild::singleDistribution()
{
    QFETCH(int, kind);
    QFETCH(int, measure);
    QFETCH(QVector<QVariantList>, rows);
    QFETCH(QList<std::optional<double>>, values);
    QFETCH(QStringList, labels);
    // The chart is made first with its title and points, and filled in place afterwards. The
    // caption checks come in between and so hold without any rows.
    ChartContent s = singleDistributionChart(kind, chartKinds()[kind], distributionMeasures()[size_t(measure)].text);
    QCOMPARE(s.title, "Distribution of Houses " + chartKinds()[kind] + " (" +
                          distributionMeasures()[size_t(measure)].text + ")");
    QVERIFY(s.secondTitle.isEmpty());
    QCOMPARE(s.style, ChartStyle::SingleSeries);
    // The result of grouping is dereferenced without a check, so the data rows may use just the
    // kinds that have a single grouping: 2, 3 and 5.
    fillSingleDistribution(s, rows, measure, groupCaptions(grouping(kind)->labels));
    QCOMPARE(seriesValues(s, 1), values);
    QCOMPARE(s.labels, labels);
}

// Thousands of households at point = region, series = zone, whatever the measure.
void TestChartBuild::regionZone()
{
    ChartContent s = regionZoneChart("By Region and Zone", "Number of Households");
    QCOMPARE(s.title, QString("Distribution of Houses By Region and Zone (Number of Households)"));
    QVERIFY(s.secondTitle.isEmpty());
    QCOMPARE(s.style, ChartStyle::RegionZone);
    QCOMPARE(s.seriesCount, 5);
    QCOMPARE(s.pointCount, 4);
    QCOMPARE(s.legends, (QStringList{"Zone 1", "Zone 2", "Zone 3", "Zone 4", "Zone 5"}));
    QCOMPARE(s.labels, (QStringList{"Northeast", "Midwest", "South", "West"}));
    // Each row is measure, region, zone. 1500000 households in region 1, zone 2 become 1500 at
    // series 2, point 1, and 2500 become 2.5 at series 5, point 3. Region 5 and zone 6 do not
    // exist, and the last row has no measure.
    fillRegionZone(
        s, {{1500000.0, 1.0, 2.0}, {2500.0, 3.0, 5.0}, {99.0, 5.0, 1.0}, {98.0, 1.0, 6.0}, {QVariant(), 4.0, 4.0}});
    QCOMPARE(s.value(2, 1), std::optional<double>(1500.0));
    QCOMPARE(s.value(5, 3), std::optional<double>(2.5));
    QCOMPARE(s.value(4, 4), std::optional<double>());
    // Counting over all twenty places shows that the rows with an unknown region or zone were
    // dropped and not put somewhere else.
    int withValue = 0;
    for (int z = 1; z <= 5; ++z)
        for (int r = 1; r <= 4; ++r)
            withValue += s.value(z, r).has_value();
    QCOMPARE(withValue, 2);
}

// The per-household measure is spelled differently in the two lists; the
// region-and-zone chart offers two measures; kinds map to their lists.
void TestChartBuild::measureLists()
{
    QCOMPARE(comparisonMeasures()[1], QString("Mbtus Per Household"));
    QCOMPARE(distributionMeasureTexts(ByRegion)[4], QString("MBtus Per Household"));
    QCOMPARE(distributionMeasureTexts(ByRegionAndZone), (QStringList{"Number of Households", "Total Sq. Ft."}));
    QCOMPARE(distributionMeasureTexts(ByVintage).size(), 8);
    // The range runs one past each end of the valid kinds 0 to 5. Both ends count as energy, like
    // the two comparisons, while the distributions give an empty text.
    const QList<int> kinds = {-1, 0, 1, 2, 3, 4, 5, 6};
    QStringList units;
    for (int k : kinds)
        units.append(unitsKind(k));
    QCOMPARE(units, (QStringList{"energy", "energy", "energy", "", "", "", "", "energy"}));
    // No selection counts as a comparison, in line with the "no kind" row of the comparison test.
    QCOMPARE(chartFamily(-1), ChartFamily::Comparison);
    QCOMPARE(chartFamily(4), ChartFamily::RegionZone);
    QCOMPARE(chartFamily(5), ChartFamily::SingleDistribution);
}

// This main creates no application object, so the tests here must not come to need a widget, the
// clipboard or an event loop.
QTEST_APPLESS_MAIN(TestChartBuild)
#include "test_chartbuild.moc"
