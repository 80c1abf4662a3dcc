// The chart control: what is set reads back, reset clears it, every kind of
// content draws, the double click is reported, the large view's texts grow.
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLegend>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedBarSeries>
#include <QTemporaryDir>
#include <QTest>

#include "charts/graph_ui.h"

using veska::ChartStyle;

namespace {

// What a chart is given and what it must read back. The rows of content_data build one, fill()
// pushes it through the setters, and content() compares the chart with it. The lists may be
// shorter than the counts: a missing value is then expected as nullopt, a missing text as empty, a
// missing colour as 0.
struct Content {
    QString title, second;
    ChartStyle style = ChartStyle::SingleSeries;
    // The defaults match a chart just reset: one series, no points.
    int series = 1, points = 0;
    // values[series - 1][point - 1]; NaN stands for "no value".
    QList<QList<double>> values;
    QStringList labels, legends;
    QList<int> colours;
};

// Both numbers count from 1 and must not be lower, as only the upper ends are tested. The size
// tests come first so that the index is in range when isnan reads it. In the "region, two groups"
// row, series 1, point 3 reads values[0][2], which is NaN, and gives nullopt.
std::optional<double> valueOf(const Content &c, int s, int p)
{
    if (s > c.values.size() || p > c.values[s - 1].size() || std::isnan(c.values[s - 1][p - 1]))
        return std::nullopt;
    return c.values[s - 1][p - 1];
}

// The counts go in before the entries, because the setters refuse a number outside the counts. A
// failing QVERIFY returns from this function only; the caller carries on with a partly filled
// chart, though the test is already marked as failed.
void fill(Graph &g, const Content &c)
{
    g.reset();
    g.setStyle(c.style);
    g.setTitle(c.title);
    g.setSecondTitle(c.second);
    g.setSeriesCount(c.series);
    g.setPointCount(c.points);
    // Points without a value are left unset, never written as NaN, so they must read back as
    // nullopt.
    for (int s = 1; s <= c.series; ++s)
        for (int p = 1; p <= c.points; ++p)
            if (const auto v = valueOf(c, s, p))
                QVERIFY(g.setValue(s, p, *v));
    for (int p = 1; p <= c.labels.size(); ++p)
        QVERIFY(g.setLabel(p, c.labels[p - 1]));
    for (int s = 1; s <= c.legends.size(); ++s)
        QVERIFY(g.setLegend(s, c.legends[s - 1]));
    for (int p = 1; p <= c.colours.size(); ++p)
        QVERIFY(g.setPointColour(p, c.colours[p - 1]));
}

// NaN compares unequal even to itself, so valueOf() looks for it with isnan and hands on nullopt,
// which QCOMPARE can match.
const double none = std::nan("");

const QStringList vintages = {"1939 or Before", "1940 to 1949", "1950 to 1959", "1960 to 1969", "1970 to 1979",
                              "1980 to 1984",   "1985 to 1986", "1987",         "1988",         "1989",
                              "1990",           "1991",         "1992",         "1993"};

// Where pictures of the chart go: $VESKA_SHOT_DIR when set, else a temporary folder.
QString shotDir()
{
    // Static, so that the pictures of all rows share one folder, which is removed when the program
    // ends.
    static QTemporaryDir tmp;
    const QString dir = qEnvironmentVariable("VESKA_SHOT_DIR");
    if (dir.isEmpty())
        return tmp.path();
    QDir().mkpath(dir);
    return dir;
}

// Gives null when the chart has no series or its first one is of another kind. The series belongs
// to the chart, so comparisonColours asks for it again after its second redraw.
QStackedBarSeries *stackedSeries(Graph &g)
{
    const auto all = g.chartView()->chart()->series();
    return all.isEmpty() ? nullptr : qobject_cast<QStackedBarSeries *>(all.first());
}

} // namespace

// Lets a Content travel in a test data column, which is stored as a QVariant. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Content)

class TestGraph : public QObject {
    Q_OBJECT
private slots:
    void content_data();
    void content();
    void outOfRange_data();
    void outOfRange();
    void resetClearsContentKeepsTextSizes();
    void countsKeepEntriesInside();
    void comparisonColours();
    void pointWithoutValueDrawsNothing();
    void manyLabelsStandUpright();
    void largeViewEnlargesTexts();
    void valuesClearOfGridLines();
    void doubleClick_data();
    void doubleClick();
};

void TestGraph::content_data()
{
    QTest::addColumn<Content>("c");

    Content cmp;
    cmp.title = "Energy Use by Fuel Type (KBtus Per SqFt)";
    // Padded with spaces to 50 characters, so that content() can tell the stored caption from the
    // trimmed one shown.
    cmp.second = QString("Base = All Houses").leftJustified(50, ' ');
    cmp.points = 8;
    // The 0 at point 6 is a value and must read back as 0, unlike a point set to none.
    cmp.values = {{52.1, 48.3, 31.7, 40.2, 6.2, 0, 2.8, 3.9}};
    cmp.labels = {"Base Elec.", "Case Elec.", "Base Gas",   "Case Gas",
                  "Base Oil",   "Case Oil",   "Base Other", "Case Other"};
    // Points come in pairs, odd ones in colour 1 for the base and even ones in colour 9 for the
    // case.
    cmp.colours = {1, 9, 1, 9, 1, 9, 1, 9};
    QTest::newRow("comparison") << cmp;

    // Copied from the comparison, so the caption, the eight points and the colours stay the same.
    Content cost = cmp;
    cost.title = "Energy Cost by Fuel Type ($ Per Sq. Ft.)";
    cost.values = {{.39, .41, .27, .25, .05, .04, .02, .03}};
    cost.labels = {"Base Heat",   "Case Heat",   "Base Cool",  "Case Cool",
                   "Base HotH20", "Case HotH20", "Base Other", "Case Other"};
    QTest::newRow("end-use cost") << cost;

    Content region;
    region.title = "Distribution of Houses By Region (Number of Households)";
    region.points = 4;
    region.values = {{37846000, 21411000, none, none}};
    region.labels = {"South", "West", "", ""};
    QTest::newRow("region, two groups") << region;

    Content vintage;
    vintage.title = "Distribution of Houses By Vintage (Number of Households)";
    vintage.points = 14;
    vintage.values = {{20250000, 7500000, 12100000, 13560000, 17800000, 9000000, 3500000, 1400000, 1300000, 1250000,
                       1200000, 1100000, 1150000, none}};
    vintage.labels = vintages;
    // The last point has neither value nor label but still counts, leaving 13 values for 14
    // points.
    vintage.labels[13].clear();
    QTest::newRow("vintage, 14 points") << vintage;

    Content rz;
    rz.title = "Distribution of Houses By Region and Zone (Number of Households)";
    rz.style = ChartStyle::RegionZone;
    rz.series = 5;
    rz.points = 4;
    // The outer list runs over zones, the inner over regions: values[2][1] is 6800, Zone 3 in the
    // Midwest.
    rz.values = {{8200, 3900, none, 1200},
                 {7400, 9300, 2100, 1800},
                 {3900, 6800, 7300, 2500},
                 {none, 1200, 10400, 6600},
                 {none, none, 13100, 7200}};
    rz.labels = {"Northeast", "Midwest", "South", "West"};
    rz.legends = {"Zone 1", "Zone 2", "Zone 3", "Zone 4", "Zone 5"};
    QTest::newRow("region and zone, 5 x 4") << rz;

    // With no points the loops over points do nothing, yet the chart must still draw.
    Content empty;
    empty.title = "Energy Use by Fuel Type ()";
    QTest::newRow("no points") << empty;
}

// Reads back what was set and draws it, at normal size and in the large view.
void TestGraph::content()
{
    QFETCH(Content, c);
    Graph g;
    g.resize(403, 270);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    fill(g, c);
    g.redraw();

    const veska::ChartContent &s = g.content();
    QCOMPARE(s.title, c.title);
    QCOMPARE(s.secondTitle, c.second);
    QCOMPARE(s.style, c.style);
    QCOMPARE(s.seriesCount, c.series);
    QCOMPARE(s.pointCount, c.points);
    for (int se = 1; se <= c.series; ++se) {
        // Rows without legends expect an empty text for each series within the count.
        QCOMPARE(s.legend(se), se <= c.legends.size() ? c.legends[se - 1] : QString());
        for (int p = 1; p <= c.points; ++p)
            QCOMPARE(s.value(se, p), valueOf(c, se, p));
    }
    for (int p = 1; p <= c.points; ++p) {
        QCOMPARE(s.label(p), p <= c.labels.size() ? c.labels[p - 1] : QString());
        QCOMPARE(s.pointColour(p), p <= c.colours.size() ? c.colours[p - 1] : 0);
    }
    // The caption is shown without its padding, the padding stays in the description.
    if (!c.second.trimmed().isEmpty())
        QVERIFY(g.titleLabel()->text().contains(c.second.trimmed().toHtmlEscaped() + "</span>"));

    // Makes the row's name fit for a file name: "region and zone, 5 x 4" becomes
    // "region-and-zone-5-x-4".
    const QString name = QString(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
    // Lets pending layout and paint events run before the picture is taken.
    QCoreApplication::processEvents();
    const QImage normal = g.grab().toImage();
    // A grab is measured in device pixels, so this size holds at a device pixel ratio of 1.
    QCOMPARE(normal.size(), QSize(403, 270));
    QVERIFY(normal.save(shotDir() + "/graph-" + name + ".png"));

    // The large view reuses the content already set; only the widget's size and text group 2
    // change.
    g.resize(800, 453);
    g.setTextGroupSize(2, 200);
    QCoreApplication::processEvents();
    QVERIFY(g.grab().toImage().save(shotDir() + "/graph-" + name + "-large.png"));
}

void TestGraph::outOfRange_data()
{
    // Against counts of 2 series and 8 points, each row puts one number just outside, at 0 or one
    // past the end, and leaves the other at 1.
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("point");
    QTest::newRow("series 0") << 0 << 1;
    QTest::newRow("series beyond the count") << 3 << 1;
    QTest::newRow("point 0") << 1 << 0;
    QTest::newRow("point beyond the count") << 1 << 9;
}

// A number outside the counts changes nothing.
void TestGraph::outOfRange()
{
    QFETCH(int, series);
    QFETCH(int, point);
    Graph g;
    g.setSeriesCount(2);
    g.setPointCount(8);
    // A copy, so that it keeps the state from before the refused calls.
    const veska::ChartContent before = g.content();
    QVERIFY(!g.setValue(series, point, 1.5));
    // Labels, legends and colours take a single number, so where the row's own is a valid 1 it is
    // replaced by one past the end. For "series 0" the label is tried at 9 and the legend at 0;
    // for "point 0" the label is tried at 0 and the legend at 3.
    QVERIFY(!g.setLabel(point == 1 ? 9 : point, "x"));
    QVERIFY(!g.setLegend(series == 1 ? 3 : series, "x"));
    QVERIFY(!g.setPointColour(point == 1 ? 9 : point, 9));
    QCOMPARE(g.content().values, before.values);
    QCOMPARE(g.content().labels, before.labels);
    QCOMPARE(g.content().legends, before.legends);
    QCOMPARE(g.content().colours, before.colours);
    QCOMPARE(g.content().value(series, point), std::optional<double>());
    // Drawing must also cope with two series and eight points that hold no values.
    g.redraw();
}

void TestGraph::resetClearsContentKeepsTextSizes()
{
    Graph g;
    g.setTitle("t");
    g.setSecondTitle("s");
    g.setStyle(ChartStyle::RegionZone);
    g.setSeriesCount(5);
    g.setPointCount(4);
    // The last series and point are used, so the entries lie beyond the counts that reset goes
    // back to.
    g.setValue(5, 4, 2.0);
    g.setLabel(4, "West");
    g.setLegend(5, "Zone 5");
    g.setPointColour(1, 9);
    g.setCaptionStyle(100, veska::TextBold);
    g.setTextGroupSize(2, 200);
    g.redraw();
    g.reset();
    const veska::ChartContent &s = g.content();
    QVERIFY(s.title.isEmpty());
    QVERIFY(s.secondTitle.isEmpty());
    QCOMPARE(s.style, ChartStyle::SingleSeries);
    QCOMPARE(s.seriesCount, 1);
    QCOMPARE(s.pointCount, 0);
    QVERIFY(s.labels.isEmpty());
    // The one remaining series keeps an empty legend entry, whereas zero points leave no label
    // entries at all.
    QCOMPARE(s.legends, QStringList(QString()));
    QVERIFY(s.colours.empty());
    // Raising the counts again shows that reset dropped the old entries and did not merely hide
    // them behind smaller counts.
    g.setSeriesCount(5);
    g.setPointCount(4);
    QCOMPARE(g.content().value(5, 4), std::optional<double>());
    QCOMPARE(g.content().label(4), QString());
    QCOMPARE(g.content().legend(5), QString());
    QCOMPARE(g.content().pointColour(1), 0);
    // The zoom's text size and the caption style belong to the display, not the content.
    QCOMPARE(g.content().groupSize(2), 200);
    QCOMPARE(g.content().groupStyle(1), int(veska::TextBold));
}

void TestGraph::countsKeepEntriesInside()
{
    Graph g;
    g.setPointCount(8);
    for (int p = 1; p <= 8; ++p)
        g.setPointColour(p, p % 2 ? 1 : 9);
    g.setValue(1, 2, 4.0);
    g.setValue(1, 7, 3.0);
    // Going down to 4 discards points 5 to 8, and going back to 8 brings them back empty. Point 7
    // thus loses its colour 1 and its value 3.0, while points 3 and 4 keep colours 1 and 9.
    g.setPointCount(4);
    g.setPointCount(8);
    QCOMPARE(g.content().pointColour(3), 1);
    QCOMPARE(g.content().pointColour(4), 9);
    QCOMPARE(g.content().pointColour(7), 0);
    QCOMPARE(g.content().value(1, 2), std::optional<double>(4.0));
    QCOMPARE(g.content().value(1, 7), std::optional<double>());
    // A negative count is taken as 0.
    g.setPointCount(-3);
    QCOMPARE(g.content().pointCount, 0);
}

// Colours 1 and 9 are the base and case bars: two clearly different colours and a legend.
void TestGraph::comparisonColours()
{
    const QColor base = Graph::paletteColour(1), other = Graph::paletteColour(9);
    // The sum of the three channel differences, which can run from 0 to 765.
    const int distance = std::abs(base.red() - other.red()) + std::abs(base.green() - other.green()) +
                         std::abs(base.blue() - other.blue());
    QVERIFY2(distance > 250, qPrintable(QString::number(distance)));

    Graph g;
    g.setPointCount(4);
    for (int p = 1; p <= 4; ++p) {
        g.setPointColour(p, p % 2 ? 1 : 9);
        g.setValue(1, p, p);
    }
    g.redraw();
    QStackedBarSeries *series = stackedSeries(g);
    QVERIFY(series);
    // There is one bar set per colour, not per point: four points in two colours give two sets.
    QCOMPARE(series->count(), 2);
    QCOMPARE(series->barSets()[0]->label(), QString("Base"));
    QCOMPARE(series->barSets()[1]->label(), QString("Case"));
    QCOMPARE(series->barSets()[0]->color(), base);
    QCOMPARE(series->barSets()[1]->color(), other);
    QVERIFY(g.chartView()->chart()->legend()->isVisible());

    // A distribution chart has no point colours: one colour, no legend.
    g.reset();
    // The same chart is used again, so the colours and the legend of the comparison must be gone
    // after reset.
    g.setPointCount(4);
    g.setValue(1, 1, 5);
    g.redraw();
    QCOMPARE(stackedSeries(g)->count(), 1);
    QVERIFY(!g.chartView()->chart()->legend()->isVisible());
}

void TestGraph::pointWithoutValueDrawsNothing()
{
    Graph g;
    g.setPointCount(4);
    g.setValue(1, 1, 7.0);
    g.setValue(1, 2, 3.0);
    // Setting nullopt takes back the 3.0 set just before.
    g.setValue(1, 2, std::nullopt);
    g.redraw();
    QCOMPARE(g.content().value(1, 2), std::optional<double>());
    QBarSet *set = stackedSeries(g)->barSets().first();
    // The set keeps an entry for every point, with 0 where there is no value, so that bars and
    // categories stay in step.
    QCOMPARE(set->count(), 4);
    QCOMPARE(set->at(0), 7.0);
    for (int i = 1; i < 4; ++i)
        QCOMPARE(set->at(i), 0.0);
    // Empty labels of points without a group still give one category each.
    auto *axis = qobject_cast<QBarCategoryAxis *>(g.chartView()->chart()->axes(Qt::Horizontal).first());
    // QBarCategoryAxis does not take the same category twice, so four empty labels count as four
    // only if the chart makes them distinct.
    QCOMPARE(axis->count(), 4);
}

// The fourteen year-built labels do not fit side by side at normal size.
void TestGraph::manyLabelsStandUpright()
{
    Graph g;
    g.resize(403, 270);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.setPointCount(14);
    for (int p = 1; p <= 14; ++p) {
        g.setLabel(p, vintages[p - 1]);
        g.setValue(1, p, p * 1000.0);
    }
    g.redraw();
    // Polled, since the angle may settle only once events have been processed.
    QTRY_COMPARE(g.labelsAngle(), -90);

    // The same widget is used again, so the labels must also lie flat once four short ones fit,
    // not just turn upright once.
    g.reset();
    g.setPointCount(4);
    const QStringList regions = {"Northeast", "Midwest", "South", "West"};
    for (int p = 1; p <= 4; ++p)
        g.setLabel(p, regions[p - 1]);
    g.redraw();
    QTRY_COMPARE(g.labelsAngle(), 0);
}

// Text group 2 at 200 percent doubles the axis texts without a rebuild.
void TestGraph::largeViewEnlargesTexts()
{
    Graph g;
    g.setPointCount(2);
    g.setValue(1, 1, 1);
    g.redraw();
    QChart *chart = g.chartView()->chart();
    const double before = chart->axes(Qt::Horizontal).first()->labelsFont().pointSizeF();
    // The series pointers are kept to compare later: the same objects afterwards mean that nothing
    // was rebuilt.
    const QList<QAbstractSeries *> seriesBefore = chart->series();
    g.setTextGroupSize(2, 200);
    QCOMPARE(chart->axes(Qt::Horizontal).first()->labelsFont().pointSizeF(), before * 2);
    // Compared with the horizontal axis's old size, so both axes must start out with equal texts.
    QCOMPARE(chart->axes(Qt::Vertical).first()->labelsFont().pointSizeF(), before * 2);
    QCOMPARE(chart->series(), seriesBefore);
    g.setTextGroupSize(2, 100);
    QCOMPARE(chart->axes(Qt::Horizontal).first()->labelsFont().pointSizeF(), before);
    // Group 3 does not exist and is refused.
    QVERIFY(!g.setTextGroupSize(3, 200));
}

// A grid line through a bar's value stops at the value: no row of the value's
// box is mostly the grid's colour. The tallest value here crosses the 40,000,000 line.
void TestGraph::valuesClearOfGridLines()
{
    Graph g;
    g.resize(403, 270);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.setPointCount(4);
    g.setValue(1, 1, 37846000);
    g.setValue(1, 2, 21411000);
    g.redraw();
    QCoreApplication::processEvents();
    QChart *chart = g.chartView()->chart();
    auto *axis = qobject_cast<QCategoryAxis *>(chart->axes(Qt::Vertical).first());
    QVERIFY(axis);
    const QColor grid = axis->gridLineColor();
    // View positions are used below directly as pixels of this picture, which fits a device pixel
    // ratio of 1.
    const QImage shot = g.chartView()->grab().toImage();
    // A pixel counts as grid when each channel is less than 16 away from the line's colour, which
    // allows for blending at the edges.
    auto gridColoured = [&](int x, int y) {
        const QColor c = shot.pixelColor(x, y);
        return std::abs(c.red() - grid.red()) < 16 && std::abs(c.green() - grid.green()) < 16 &&
               std::abs(c.blue() - grid.blue()) < 16;
    };
    // Counts the grid lines that pass through a value's box. Without at least one, the row check
    // below would pass without having tested anything.
    int crossed = 0;
    for (QGraphicsItem *item : chart->childItems()) {
        auto *value = dynamic_cast<QGraphicsSimpleTextItem *>(item);
        if (!value || !value->isVisible() || value->text() == veska::significanceSign)
            continue;
        // The pixels wholly inside the value's box.
        const QRectF scene = value->sceneBoundingRect();
        const QPoint at = g.chartView()->mapFromScene(scene.topLeft());
        const QRect box(at.x() + 1, at.y() + 1, int(scene.width()) - 1, int(scene.height()) - 1);
        for (const QString &tick : axis->categoriesLabels()) {
            // A category's end value is where its grid line lies. The chart position is passed on
            // as a scene position, and the two agree while the chart sits at the scene's origin.
            const double y = g.chartView()->mapFromScene(chart->mapToPosition(QPointF(0, axis->endValue(tick)))).y();
            if (y > box.top() && y < box.bottom())
                ++crossed;
        }
        // Each pixel row of the box must be less than half grid colour: in a box 40 wide, 19 such
        // pixels pass and 20 fail.
        for (int y = box.top(); y <= box.bottom(); ++y) {
            int lined = 0;
            for (int x = box.left(); x <= box.right(); ++x)
                lined += gridColoured(x, y);
            QVERIFY2(lined * 2 < box.width(), qPrintable(QString("%1 struck at row %2").arg(value->text()).arg(y)));
        }
    }
    QVERIFY(crossed > 0);
}

void TestGraph::doubleClick_data()
{
    QTest::addColumn<bool>("onTitle");
    QTest::newRow("on the plot") << false;
    QTest::newRow("on the title") << true;
}

void TestGraph::doubleClick()
{
    QFETCH(bool, onTitle);
    Graph g;
    g.resize(403, 270);
    g.setTitle("Energy Use by Fuel Type (KBtus Per SqFt)");
    g.redraw();
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // Attached after the window is shown, so only the clicks below can be counted.
    QSignalSpy spy(&g, &Graph::doubleClicked);
    // A chart view gets its mouse events through its viewport, so the click is sent there and not
    // to the view itself.
    QWidget *target = onTitle ? static_cast<QWidget *>(g.titleLabel()) : g.chartView()->viewport();
    QTest::mouseDClick(target, Qt::LeftButton, {}, QPoint(target->width() / 2, target->height() / 2));
    // Exactly one report, although a simulated double click also contains ordinary presses.
    QCOMPARE(spy.count(), 1);
    QTest::mouseClick(target, Qt::LeftButton);
    // The count stays at 1, as a single click must not be reported.
    QCOMPARE(spy.count(), 1);
}

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestGraph)
#include "test_graph.moc"
