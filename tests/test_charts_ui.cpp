// The chart of the main window as the analyst drives it: the selectors, the
// distribution charts over the survey, the base case command and the zoom.
#include <QtTest>
#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>

#include <QGraphicsView>
#include "charts/measures.h"
#include "support/vt.h"
#include "survey/database.h"

using namespace veska;

namespace {

QComboBox *combo(QWidget *w, const char *name)
{
    return w->findChild<QComboBox *>(QLatin1String(name));
}

QStringList items(QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out.append(c->itemText(i));
    return out;
}

double sum(const ChartContent &s)
{
    double total = 0;
    for (int se = 1; se <= s.seriesCount; ++se)
        for (int p = 1; p <= s.pointCount; ++p)
            total += s.value(se, p).value_or(0);
    return total;
}

// Sum of a column over the survey, read independently of the program.
double surveySum(const QString &dir, const QString &sql)
{
    QString error;
    auto db = Database::open(QDir(dir).filePath(surveyFile), Database::Mode::ReadOnly, &error);
    auto rs = db ? db->snapshot(sql, &error) : std::nullopt;
    return rs ? rs->field(0).toDouble() : -1;
}

constexpr int px(int twips)
{
    return (twips + 7) / 15;
}

} // namespace

class TestChartsUi : public QObject {
    Q_OBJECT
private slots:
    void startupComparesAllHousesWithItself();
    void choosingAKindResetsTheMeasure_data();
    void choosingAKindResetsTheMeasure();
    void regionChartOfTickedRegions();
    void regionAndZoneInThousandsWithStatementOnClipboard();
    void comparisonFollowsTheGrids();
    void setBaseCase_data();
    void setBaseCase();
    void baseKeptAcrossRestarts();
    void zoomToggles_data();
    void zoomToggles();
    void missingSurveyIsReportedOnce();
};

void TestChartsUi::startupComparesAllHousesWithItself()
{
    vt::Program p;
    QVERIFY(p.w);
    QCOMPARE(combo(p.w, "Combo1")->currentText(), QString("Fuel Comparison"));
    QCOMPARE(items(combo(p.w, "Combo3")), (QStringList{"KBtus Per SqFt", "Mbtus Per Household", "MBtus Per Occupant",
                                                       "TBtus Total Energy", "Energy Cost Per SqFt"}));
    QCOMPARE(combo(p.w, "Combo3")->currentIndex(), 0);
    const ChartContent &s = vt::chart(p.w);
    QCOMPARE(s.title, QString("Energy Use by Fuel Type (KBtus Per SqFt)"));
    QCOMPARE(s.secondTitle, QString("Base = All Houses").leftJustified(50));
    QCOMPARE(s.groupStyle(1), int(TextBold));
    QCOMPARE(s.pointCount, 8);
    QCOMPARE(s.label(1), QString("Base Elec."));
    for (int i = 0; i < 4; ++i) {
        QVERIFY(s.value(1, 2 * i + 1).value_or(0) > 0);
        QCOMPARE(s.value(1, 2 * i + 1), s.value(1, 2 * i + 2));
    }
    QCOMPARE(vt::find<QWidget>(p.w, QStringLiteral("Graph1"))->size(), QSize(px(6045), px(4050)));
}

void TestChartsUi::choosingAKindResetsTheMeasure_data()
{
    QTest::addColumn<int>("fromKind");
    QTest::addColumn<int>("fromMeasure");
    QTest::addColumn<int>("toKind");
    QTest::addColumn<int>("measures");
    QTest::addColumn<QString>("title");
    QTest::newRow("zone TBtus to vintage")
        << 3 << 6 << 5 << 8 << "Distribution of Houses By Vintage (Number of Households)";
    QTest::newRow("to region and zone") << 2 << 3 << 4 << 2
                                        << "Distribution of Houses By Region and Zone (Number of Households)";
    QTest::newRow("distribution to end-use comparison")
        << 3 << 5 << 1 << 5 << "Energy Use by Fuel Type (KBtus Per SqFt)";
    QTest::newRow("comparison cost to region")
        << 0 << 4 << 2 << 8 << "Distribution of Houses By Region (Number of Households)";
}

// Every choice of a kind refills the measures, selects the first and builds once.
void TestChartsUi::choosingAKindResetsTheMeasure()
{
    QFETCH(int, fromKind);
    QFETCH(int, fromMeasure);
    QFETCH(int, toKind);
    QFETCH(int, measures);
    QFETCH(QString, title);
    vt::Program p;
    QComboBox *kinds = combo(p.w, "Combo1"), *units = combo(p.w, "Combo3");
    kinds->setCurrentIndex(fromKind);
    units->setCurrentIndex(fromMeasure);
    QCOMPARE(units->currentIndex(), fromMeasure);

    QSignalSpy builds(vt::find<QWidget>(p.w, QStringLiteral("Graph1")), SIGNAL(redrawn()));
    kinds->setCurrentIndex(toKind);
    QCOMPARE(builds.count(), 1);
    QCOMPARE(units->count(), measures);
    QCOMPARE(units->currentIndex(), 0);
    QCOMPARE(vt::chart(p.w).title, title);

    // A measure chosen afterwards builds again, once.
    units->setCurrentIndex(1);
    QCOMPARE(builds.count(), 2);
    QVERIFY(vt::chart(p.w).title.contains(units->itemText(1)));
}

// Only South and West ticked: two groups in points 1 and 2, the others empty.
void TestChartsUi::regionChartOfTickedRegions()
{
    vt::Program p;
    vt::find<QTabWidget>(p.w, QStringLiteral("SSTab1"))->setCurrentIndex(2);
    QVERIFY(vt::tick(p.w, QStringLiteral("theRegion(3)")));
    QVERIFY(vt::tick(p.w, QStringLiteral("theRegion(4)")));
    QVERIFY(!vt::groupBox(p.w, CensusRegion, 0)->isChecked());
    combo(p.w, "Combo1")->setCurrentIndex(ByRegion);
    const ChartContent &s = vt::chart(p.w);
    QCOMPARE(s.title, QString("Distribution of Houses By Region (Number of Households)"));
    QVERIFY(s.secondTitle.isEmpty());
    QCOMPARE(s.pointCount, 4);
    QCOMPARE(s.labels, (QStringList{"South", "West", "", ""}));
    const double south = surveySum(p.dir.path(), "select sum(nweight) from bldchar where regionc = 3");
    const double west = surveySum(p.dir.path(), "select sum(nweight) from bldchar where regionc = 4");
    QCOMPARE(s.value(1, 1), std::optional<double>(south));
    QCOMPARE(s.value(1, 2), std::optional<double>(west));
    QCOMPARE(s.value(1, 3), std::optional<double>());
    QCOMPARE(s.value(1, 4), std::optional<double>());

    // The vintage chart of the same households has its fourteen labelled groups.
    combo(p.w, "Combo1")->setCurrentIndex(ByVintage);
    QCOMPARE(vt::chart(p.w).pointCount, 14);
    QCOMPARE(vt::chart(p.w).label(1), QString("1939 or Before"));
    QCOMPARE(vt::chart(p.w).label(14), QString("1993"));
}

// "By Region" counts households, "By Region and Zone" thousands of them.
void TestChartsUi::regionAndZoneInThousandsWithStatementOnClipboard()
{
    vt::Program p;
    QApplication::clipboard()->clear();
    combo(p.w, "Combo1")->setCurrentIndex(ByRegion);
    const double households = sum(vt::chart(p.w));
    QVERIFY(qAbs(households - 96601000) < 1);

    combo(p.w, "Combo1")->setCurrentIndex(ByRegionAndZone);
    const ChartContent &s = vt::chart(p.w);
    QCOMPARE(s.style, ChartStyle::RegionZone);
    QCOMPARE(s.seriesCount, 5);
    QCOMPARE(s.pointCount, 4);
    QCOMPARE(s.legend(5), QString("Zone 5"));
    QCOMPARE(s.label(1), QString("Northeast"));
    QVERIFY(qAbs(sum(s) - 96601) < 0.01);
    // The Northeast has no households in the warm zones.
    QCOMPARE(s.value(5, 1), std::optional<double>());
    QCOMPARE(QApplication::clipboard()->text(),
             QString("Select  sum(nweight) , REGIONC, zone  FROM bldchar  GROUP BY REGIONC, zone"));
}

// The case side reads the grids at build time; the base stays.
void TestChartsUi::comparisonFollowsTheGrids()
{
    vt::Program p;
    const std::optional<double> base = vt::chart(p.w).value(1, 7);
    vt::setCell(p.w, 0, 5, 3, "1,000.5");
    vt::setCell(p.w, 0, 6, 3, "");
    combo(p.w, "Combo3")->setCurrentIndex(1);
    combo(p.w, "Combo3")->setCurrentIndex(0);
    QCOMPARE(vt::chart(p.w).value(1, 7), base);
    QCOMPARE(vt::chart(p.w).value(1, 8), std::optional<double>(1000.5));
}

void TestChartsUi::setBaseCase_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("untitled"); // "Show New Set" first: the set on show has no name of its own
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("secondTitle");
    QTest::newRow("All Houses: no name asked") << 0 << false << true << QString("Base = All Houses").leftJustified(50);
    QTest::newRow("untitled, named, comparison shown")
        << 0 << true << true << QString("Base = Changed grids").leftJustified(50);
    QTest::newRow("untitled, cancelled") << 0 << true << false << QString("Base = All Houses").leftJustified(50);
    QTest::newRow("untitled, named, distribution shown") << 2 << true << true << QString();
}

void TestChartsUi::setBaseCase()
{
    QFETCH(int, kind);
    QFETCH(bool, untitled);
    QFETCH(bool, answer);
    QFETCH(QString, secondTitle);
    vt::Program p;
    if (untitled)
        vt::clickShow(p.w);
    combo(p.w, "Combo1")->setCurrentIndex(kind);
    vt::setCell(p.w, 0, 2, 3, "12.5");
    vt::ModalAnswerer answers;
    if (answer)
        answers.text("Changed grids");
    else
        answers.cancel();
    p.w->findChild<QAction *>(QStringLiteral("setbasemnu"))->trigger();
    // Only figures without a stored name of their own are named here.
    QCOMPARE(answers.seen().size(), untitled ? 1 : 0);
    if (untitled) {
        QCOMPARE(answers.seen()[0].title, QString("New Base Case"));
        QCOMPARE(answers.seen()[0].text, QString("Enter a name for the new base case:"));
        QCOMPARE(answers.seen()[0].defaultText, QString("Untitled"));
    }
    QCOMPARE(vt::chart(p.w).secondTitle, secondTitle);
    // The comparison, shown now or later, compares with the new base.
    combo(p.w, "Combo1")->setCurrentIndex(0);
    QCOMPARE(vt::chart(p.w).secondTitle.trimmed(),
             secondTitle.isEmpty() ? QString("Base = Changed grids") : secondTitle.trimmed());
    QCOMPARE(vt::chart(p.w).value(1, 1) == 12.5, answer);
}

// A stored set made the base stays the base after a restart, in the
// program's own settings and local database; without its row, All Houses is.
void TestChartsUi::baseKeptAcrossRestarts()
{
    vt::Program p;
    const std::optional<double> allHouses = vt::chart(p.w).value(1, 1);
    QVERIFY(vt::addListed(p, QStringLiteral("Second"), {{QStringLiteral("totel"), 123456.0}}));
    QVERIFY(vt::clickEntry(p.w, QStringLiteral("Second")));
    const std::optional<double> second = vt::chart(p.w).value(1, 2);
    QVERIFY(second && second != allHouses);
    {
        vt::ModalAnswerer answers;
        p.w->findChild<QAction *>(QStringLiteral("setbasemnu"))->trigger();
        QCOMPARE(answers.seen().size(), 0);
    }
    QCOMPARE(vt::chart(p.w).value(1, 1), second);
    for (bool stored : {true, false}) {
        delete p.w;
        p.w = vt::start(p.dir.path());
        QVERIFY(p.w);
        QCOMPARE(vt::chart(p.w).secondTitle.trimmed(),
                 stored ? QString("Base = Second") : QString("Base = All Houses"));
        QCOMPARE(vt::chart(p.w).value(1, 1), stored ? second : allHouses);
        if (stored) {
            QString error;
            auto db = Database::open(p.dir.file(QStringLiteral("veskaloc.mdb")), Database::Mode::ReadWrite, &error);
            QVERIFY2(db && db->execute(QStringLiteral("DELETE FROM sets WHERE setname = 'Second'"), {}, &error),
                     qPrintable(error));
        }
    }
}

void TestChartsUi::zoomToggles_data()
{
    QTest::addColumn<bool>("byDoubleClick");
    QTest::addColumn<QSize>("windowSize"); // empty: as it opens
    QTest::newRow("menu") << false << QSize();
    QTest::newRow("double click") << true << QSize();
    QTest::newRow("menu, 1366 by 768") << false << QSize(1366, 768);
    QTest::newRow("double click, 1920 by 1080") << true << QSize(1920, 1080);
}

// Large view and back at any window size: the large view covers the grids (below their tabs) and
// the normal chart's place, within the window, and grows with the
// window while on show; the normal view comes back to the layout's place. The
// content is not rebuilt and survives rebuilds.
void TestChartsUi::zoomToggles()
{
    QFETCH(bool, byDoubleClick);
    QFETCH(QSize, windowSize);
    vt::Program p;
    QWidget *g = vt::find<QWidget>(p.w, QStringLiteral("Graph1"));
    QWidget *grids = vt::find<QWidget>(p.w, QStringLiteral("SSTab2"));
    QWidget *area = g->parentWidget();
    auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    };
    auto resizeTo = [&](const QSize &size) {
        p.w->showNormal();
        p.w->resize(size);
        settle();
    };
    if (windowSize.isValid()) {
        resizeTo(windowSize);
        QVERIFY(g->width() > px(6045));
    }
    auto toggle = [&] {
        if (byDoubleClick)
            QTest::mouseDClick(vt::find<QGraphicsView>(g, QStringLiteral("graphView"))->viewport(), Qt::LeftButton, {},
                               QPoint(50, 50));
        else
            p.w->findChild<QAction *>(QStringLiteral("zoom1"))->trigger();
        settle();
    };
    auto fillsChartAndGrids = [&](const QRect &normal) {
        const QRect large = g->geometry();
        QRect gridsBelow = grids->geometry(); // the grids' tabs stay in sight above the chart
        gridsBelow.setTop(normal.top());
        return large.contains(normal) && large.contains(gridsBelow) && large.right() >= normal.right() &&
               large.left() <= grids->x() && QRect(QPoint(), area->size()).contains(large);
    };
    QSignalSpy builds(g, SIGNAL(redrawn()));
    const QString shots = qEnvironmentVariable("VESKA_SHOT_DIR");
    if (!shots.isEmpty())
        p.w->grab().save(shots + "/window-normal.png");
    const QRect normal = g->geometry();
    toggle();
    if (!shots.isEmpty())
        p.w->grab().save(shots + "/window-large.png");
    QVERIFY2(fillsChartAndGrids(normal), qPrintable(QDebug::toString(g->geometry())));
    QCOMPARE(vt::chart(p.w).groupSize(2), 200);
    QVERIFY(g->isVisible());
    QCOMPARE(builds.count(), 0);

    const QRect large = g->geometry();
    combo(p.w, "Combo1")->setCurrentIndex(ByZone);
    QCOMPARE(g->geometry(), large);
    QCOMPARE(vt::chart(p.w).groupSize(2), 200);

    // A window grown while the large view is on show grows the large view;
    // the normal view then comes at the grown layout's place, and back at the
    // first size at the first place.
    resizeTo(p.w->size() + QSize(200, 150));
    QVERIFY(g->width() > large.width() && g->height() > large.height());
    toggle();
    QVERIFY(g->width() > normal.width());
    QVERIFY(!g->geometry().intersects(grids->geometry()));
    resizeTo(windowSize.isValid() ? windowSize : p.w->size() - QSize(200, 150));
    if (windowSize.isValid())
        QCOMPARE(g->geometry(), normal);
    QCOMPARE(vt::chart(p.w).groupSize(2), 100);
    QCOMPARE(vt::chart(p.w).groupSize(1), 100);
}

// Without the survey database a distribution chart tells why, once, and
// is drawn without values.
void TestChartsUi::missingSurveyIsReportedOnce()
{
    vt::Program p;
    QFile::remove(p.dir.file(surveyFile));
    vt::ModalAnswerer answers;
    answers.button(QMessageBox::Ok);
    combo(p.w, "Combo1")->setCurrentIndex(ByZone);
    QCOMPARE(answers.seen().size(), 1);
    QCOMPARE(answers.seen()[0].title, QString("VESKA95"));
    QVERIFY(!answers.seen()[0].text.isEmpty());
    QCOMPARE(answers.unexpected(), 0);
    const ChartContent &s = vt::chart(p.w);
    QCOMPARE(s.title, QString("Distribution of Houses By Zone (Number of Households)"));
    QCOMPARE(sum(s), 0.0);
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestChartsUi)
#include "test_charts_ui.moc"
