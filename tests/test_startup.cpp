// Start-up: the program's own directory, the load sequence and its gauge,
// the first display of "All Houses", and a load that cannot open its database.
#include <QtTest>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <memory>

#include "kit/gauge.h"
#include "app/startup.h"
#include "support/vt.h"
#include "survey/database.h"
#include "values/numbers.h"

using namespace veska;

namespace {
using GaugeSteps = QList<QPair<QString, int>>;
// Converts designed twips to pixels at 15 twips each, rounding to the nearest pixel: 1660 twips
// give 110.67 and so 111, 399 give 26.6 and so 27. The gauge test divides whole numbers instead,
// which truncates, so the two conversions must not be swapped.
constexpr int px(int twips)
{
    return qRound(twips / 15.0);
}

// The font a grid cell is drawn in: its own, or else the grid's.
QFont shownFont(const QTableWidget *grid, int row, int col)
{
    // A cell that was never given an item yields a null pointer, and an item without a font of its
    // own yields an invalid variant. In both cases the cell is drawn in the grid's font, hence the
    // two-step fallback.
    const QTableWidgetItem *item = grid->item(row, col);
    const QVariant own = item ? item->data(Qt::FontRole) : QVariant();
    return own.isValid() ? own.value<QFont>() : grid->font();
}

// Lists the texts of a menu's or menu bar's entries in order, with their & mnemonics. Separators
// carry no caption and are skipped, so the menu tests check order and wording but not the
// grouping.
QStringList captions(const QList<QAction *> &actions)
{
    QStringList out;
    for (const QAction *a : actions)
        if (!a->isSeparator())
            out << a->text();
    return out;
}
} // namespace

// QtTest runs the private slots in the order of their declaration, each with the rows of its _data
// partner. Tests that watch or damage a load start a program of their own; those that only look at
// the finished window share one through shown(). Gauge observers are the way into a running load,
// and since their lambdas capture local variables, each test removes its observer before those
// variables go.
class TestStartup : public QObject {
    Q_OBJECT
    // The main window during its load: not shown yet.
    static QWidget *loadingWindow()
    {
        // The visibility test tells a window still loading from one already on show, such as the
        // shared program, which may be alive at the same time under the same object name. Call
        // this only from a gauge observer during a load: afterwards nothing matches and qFatal
        // ends the whole run.
        for (QWidget *w : QApplication::allWidgets())
            if (w->isWindow() && w->objectName() == QLatin1String("veskamain") && !w->isVisible())
                return w;
        qFatal("no main window in its load");
    }

    // One loaded program for the tests that only look at it.
    std::unique_ptr<vt::Program> shown_;
    // Loads the program on first use and hands out the same window afterwards, so the many rows of
    // mainWindowControls cost one load. Tests that use it must leave the window unchanged for the
    // next one.
    QWidget *shown()
    {
        if (!shown_)
            shown_ = std::make_unique<vt::Program>();
        return shown_->w;
    }

private slots:
    // QtTest calls this once after the last test function, so the shared program ends here and not
    // in the destructor of the test object.
    void cleanupTestCase() { shown_.reset(); }
    void startsFromAnotherDirectoryAndShowsAllHouses()
    {
        QList<QPair<QString, int>> steps;
        setGaugeObserver([&](const QString &caption, int bar) { steps.append({caption, bar}); });
        // Starting from the root directory proves that the load finds its files by itself: it has
        // to change to the program's own directory, which is checked below. The canonical path is
        // compared because a temporary directory may be reached through a symbolic link, while
        // currentPath() gives the resolved one.
        QDir::setCurrent(QDir::rootPath());
        vt::Program p;
        // The observer holds a reference to steps, so it is removed as soon as the load is over.
        setGaugeObserver(nullptr);
        QVERIFY(p.w);
        QCOMPARE(QDir::currentPath(), QDir(p.dir.path()).canonicalPath());
        QVERIFY(p.w->isMaximized());
        QVERIFY(!vt::gaugeWindow());

        // Caption and bar width in twips for each report, 40 twips to the percent: 10 percent
        // gives 400, 90 gives 3600. The closing step reports 3800, not 4000. Captions are compared
        // letter for letter.
        const QList<QPair<QString, int>> expected = {{"Setting Up...", 400},       {"Beginning Query", 600},
                                                     {"Scanning Tables", 2000},    {"Scanning Tables", 2800},
                                                     {"Creating Graphs", 3200},    {"Finishing Load", 3600},
                                                     {"Fininshing setup...", 3800}};
        QCOMPARE(steps, expected);

        auto *list = p.w->findChild<QListWidget *>(QStringLiteral("SetsList"));
        QVERIFY(list);
        QCOMPARE(list->item(0)->text(), QStringLiteral("All Houses"));
        QCOMPARE(list->currentRow(), 0);

        // The stored "All Houses" row, read independently.
        QString error;
        auto db = Database::open(p.dir.file(localFile), Database::Mode::ReadOnly, &error);
        // The column order here fixes the field numbers used below: 0 households, 2 occupants, 4
        // site electricity, 5 the total of the main fuels. A new column belongs at the end, or
        // those numbers shift.
        auto rs = db->snapshot(QStringLiteral("SELECT nblds, nsurvey, occs, sqft, totel, total FROM sets "
                                              "WHERE setname = 'All Houses'"),
                               &error);
        QVERIFY2(rs, qPrintable(error));
        auto box = [&](const char *name) { return vt::text(p.w, QLatin1String(name)); };
        QCOMPARE(box("nblds"), formatNumber(rs->field(0).toDouble(), Picture::Whole));
        QCOMPARE(box("nblds"), QStringLiteral("96,601"));
        QCOMPARE(box("nsurvey"), QStringLiteral("7,111"));
        QCOMPARE(box("noccs"), formatNumber(rs->field(2).toDouble(), Picture::Whole));
        QCOMPARE(box("floorspace"), QStringLiteral("180,513"));
        QCOMPARE(box("floorspaceperbld"), QStringLiteral("1.9"));
        QVERIFY(!box("avgincome").isEmpty());
        auto *grid = p.w->findChild<QTableWidget *>(QStringLiteral("Grid1(0)"));
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("All Houses"));
        // Totals as plain numbers, per-unit columns derived from them.
        QCOMPARE(grid->item(2, 1)->text(), plainNumber(rs->field(4).toDouble()));
        QCOMPARE(grid->item(7, 1)->text(), plainNumber(rs->field(5).toDouble()));
        // The per-household column is the total times 1000 over the households in thousands, which
        // turns TBtus into MBtus per household. Row 2 is site electricity and row 7 the total of
        // the main fuels.
        QCOMPARE(grid->item(2, 2)->text(), formatNumber(rs->field(4).toDouble() * 1000 / 96601, Picture::GroupedOne));
    }

    // Three ways for the local database to be unusable: no file, a file that is no database, and a
    // database that opens but lacks the table the load reads. All three must end the same way, so
    // the rows carry no expected values.
    void missingLocalDatabaseEndsTheLoad_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("missing") << "missing";
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("no table sets") << "notable";
    }
    void missingLocalDatabaseEndsTheLoad()
    {
        QFETCH(QString, damage);
        vt::ProgramDir dir;
        const QString local = dir.file(localFile);
        // Removed in every case, not just for "missing": QFile::copy refuses to overwrite an
        // existing file, so the "notable" case needs the place to be free.
        QFile::remove(local);
        if (damage == QLatin1String("garbage")) {
            // The file object lives in this block only; leaving it closes the file and writes out
            // its buffer before the load tries to open it.
            QFile f(local);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'x'));
        } else if (damage == QLatin1String("notable")) {
            QFile::copy(dir.file(surveyFile), local);
        }
        // The answer has to be arranged before the load starts, because a modal message box would
        // otherwise hold up vt::start with nobody to press OK.
        vt::ModalAnswerer answers;
        answers.button(QMessageBox::Ok);
        QWidget *w = vt::start(dir.path());
        QVERIFY(!w);
        QCOMPARE(answers.seen().size(), 1);
        // The one message must name the full path of the database, so that a user can tell which
        // file is at fault.
        QVERIFY(answers.seen().at(0).text.contains(local));
        QVERIFY(!vt::gaugeWindow());
        // A failed load may leave no window on the screen. This looks at every top-level widget of
        // the process, the shared program's window included, so the test stands before the first
        // use of shown().
        const auto tops = QApplication::topLevelWidgets();
        for (QWidget *t : tops)
            QVERIFY2(!t->isVisible(), qPrintable(t->objectName()));
    }

    // The load draws the chart with the recall of "All Houses" and once more
    // at its end; filling the selectors draws nothing.
    void loadDrawsTheChartItself()
    {
        vt::ProgramDir dir;
        // The chart's redraws counted from the load's first step on.
        std::unique_ptr<QSignalSpy> redraws;
        // vt::start returns the window only when the load is over, too late to count its redraws.
        // The first gauge report comes while the window exists but is still hidden, so the spy is
        // attached there, once. The chart is looked up as a plain QWidget, which is why the signal
        // is given by name.
        setGaugeObserver([&](const QString &, int) {
            if (!redraws)
                redraws = std::make_unique<QSignalSpy>(vt::find<QWidget>(loadingWindow(), QStringLiteral("Graph1")),
                                                       SIGNAL(redrawn()));
        });
        // The returned window belongs to the test. It is declared after the program directory and
        // so destroyed before it, which keeps the database files in place while the window still
        // exists.
        std::unique_ptr<QWidget> w(vt::start(dir.path()));
        setGaugeObserver(nullptr);
        QVERIFY(w);
        QVERIFY(redraws);
        // The recall's chart, the base caption's redraw and the last step's chart.
        QCOMPARE(redraws->count(), 3);
        auto *kindsBox = vt::find<QComboBox>(w.get(), QStringLiteral("Combo1"));
        QCOMPARE(kindsBox->count(), 6);
        const QStringList kinds = {"Fuel Comparison", "End-Use Comparison", "By Region",
                                   "By Zone",         "By Region and Zone", "By Vintage"};
        for (int i = 0; i < kinds.size(); ++i)
            QCOMPARE(kindsBox->itemText(i), kinds.at(i));
        QCOMPARE(kindsBox->currentText(), QStringLiteral("Fuel Comparison"));
        QCOMPARE(vt::find<QComboBox>(w.get(), QStringLiteral("Combo3"))->currentText(),
                 QStringLiteral("KBtus Per SqFt"));
        QCOMPARE(vt::find<QComboBox>(w.get(), QStringLiteral("conbool"))->currentIndex(), 0);
        QCOMPARE(vt::find<QMenu>(w.get(), QStringLiteral("sort1"))->title(), QStringLiteral("&Sort by (Alphabetical)"));
        const ChartContent &chart = vt::chart(w.get());
        QCOMPARE(chart.title, QStringLiteral("Energy Use by Fuel Type (KBtus Per SqFt)"));
        // The base caption is padded with blanks to 50 characters; "Base = All Houses" has 17, so
        // 33 blanks follow. Comparing without the padding would fail.
        QCOMPARE(chart.secondTitle, QStringLiteral("Base = All Houses").leftJustified(50));
        // Eight points make four pairs, counted from 1: the odd ones are the base bars, the even
        // ones the case bars. The loop below therefore visits 1, 3, 5 and 7 and compares each with
        // its right neighbour.
        QCOMPARE(chart.pointCount, 8);
        // The base case is the set on show: every base bar equals its case bar.
        for (int i = 1; i <= 8; i += 2)
            QCOMPARE(chart.value(1, i), chart.value(1, i + 1));
        // isHidden() asks whether the widget itself was hidden, whereas isVisible() would also be
        // false merely because a parent is not shown.
        QVERIFY(vt::find<QLabel>(w.get(), QStringLiteral("trash"))->isHidden());
        QVERIFY(vt::find<QPushButton>(w.get(), QStringLiteral("store"))->isEnabled());
    }

    // Places and sizes in twips (width and height 0 where none is given), captions.
    void mainWindowControls_data()
    {
        // Each QRect serves as four plain numbers, x, y, width and height in twips, and becomes
        // pixels only in the test. An empty caption on a label means that its text is not
        // compared.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QString>("caption");
        const struct {
            const char *name;
            QRect place;
            const char *caption;
        } rows[] = {
            {"Label1(0)", {90, 195, 0, 0}, "No. Households ('000):"},
            {"nblds", {2280, 105, 960, 330}, ""},
            {"Label1(4)", {90, 510, 0, 0}, "No. Househlds Surveyed:"},
            {"nsurvey", {2280, 420, 960, 330}, ""},
            {"Label1(1)", {90, 795, 0, 0}, "No. Occupants ('000):"},
            {"noccs", {2280, 735, 960, 330}, ""},
            {"Label1(2)", {3300, 105, 0, 0}, "Total Floorspace (MSqFt):"},
            {"floorspace", {5850, 75, 960, 330}, ""},
            {"Label1(3)", {3300, 375, 0, 0}, "Floorspace Per Household ('000 SqFt):"},
            {"floorspaceperbld", {5850, 390, 960, 330}, ""},
            {"Label1(5)", {3300, 810, 0, 0}, "Average Household Income:"},
            {"avgincome", {5850, 705, 960, 450}, ""},
            {"SetsList", {6975, 60, 4920, 1200}, ""},
            {"Combo1", {5865, 1320, 2370, 300}, ""},
            {"Combo3", {9960, 1320, 1950, 300}, ""},
            {"Graph1", {5870, 1635, 6045, 4050}, ""},
            {"SSTab2", {90, 1110, 5730, 4545}, ""},
            {"trash", {960, 1755, 525, 540}, ""},
            {"SSTab1", {90, 5685, 11730, 2670}, ""},
            {"showblds", {9945, 6480, 1545, 630}, "Show New Set"},
            {"store", {9945, 7215, 1545, 630}, "Store New Set"},
            {"Command1", {10125, 7920, 1245, 345}, "Show SQL"},
        };
        for (const auto &r : rows)
            QTest::newRow(r.name) << QString::fromLatin1(r.name) << r.place << QString::fromLatin1(r.caption);
    }
    void mainWindowControls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        QFETCH(QString, caption);
        QWidget *w = shown();
        QVERIFY(w);
        auto *c = w->findChild<QWidget *>(name);
        QVERIFY(c);
        // Positions are relative to the parent widget, so the designed places hold only for direct
        // children of the central area. Moving a control into another container would shift its
        // place even if the numbers stayed the same.
        QCOMPARE(c->parentWidget(), vt::find<QWidget>(w, QStringLiteral("centralArea")));
        // Each number is rounded by itself, edges are not derived from sums. The chart's x of 5870
        // twips is 391.33 and gives 391; Combo1 at 5865 twips is exactly 391, so both start in the
        // same column.
        const QRect designed(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height()));
        if (name == QLatin1String("Combo1") || name == QLatin1String("Combo3")) {
            // The chart selectors widen where their longest entries need it, the kinds to
            // the right and the measures to the left; the other edges stay.
            QCOMPARE(c->y(), designed.y());
            QCOMPARE(c->height(), designed.height());
            QVERIFY(c->width() >= designed.width());
            // QRect::right() is x plus width minus 1, on both sides of the comparison, so the odd
            // pixel cancels out. For Combo3 the designed edge is 664 + 130 - 1 = 793, whatever
            // width its entries call for.
            QCOMPARE(name == QLatin1String("Combo1") ? c->x() : c->geometry().right(),
                     name == QLatin1String("Combo1") ? designed.x() : designed.right());
        } else {
            QCOMPARE(c->pos(), designed.topLeft());
            if (twips.width() > 0)
                QCOMPARE(c->size(), designed.size());
        }
        if (auto *label = qobject_cast<QLabel *>(c); label && !caption.isEmpty())
            QCOMPARE(label->text(), caption);
        // A button's text is compared unconditionally, so a button added to the table needs its
        // caption there even if it is empty.
        if (auto *button = qobject_cast<QPushButton *>(c))
            QCOMPARE(button->text(), caption);
        // The window's default font, except the income box's.
        const QFont f = c->font();
        // QFont::family() gives the family that was asked for, not the one the system found for
        // it, so this check does not depend on the fonts installed.
        QCOMPARE(f.family(),
                 name == QLatin1String("avgincome") ? QStringLiteral("Small Fonts") : QStringLiteral("MS Sans Serif"));
        QCOMPARE(f.pointSizeF(), name == QLatin1String("avgincome") ? 6.75 : 8.25);
        QVERIFY(f.bold());
    }

    void mainWindowLook()
    {
        QWidget *w = shown();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Electronic VESKA"));
        QCOMPARE(vt::find<QWidget>(w, QStringLiteral("centralArea"))->palette().color(QPalette::Window),
                 QColor(Qt::white));
        // The white palette colour alone is not enough: a plain child widget paints its background
        // from the palette only when autoFillBackground is set.
        QVERIFY(vt::find<QWidget>(w, QStringLiteral("centralArea"))->autoFillBackground());
        // Five numeric boxes right-aligned, the income range left-aligned.
        for (const char *name : {"nblds", "nsurvey", "noccs", "floorspace", "floorspaceperbld", "avgincome"}) {
            auto *box = vt::find<QTextEdit>(w, QLatin1String(name));
            // The mask drops the vertical bits of the alignment, so that only left or right is
            // compared.
            const Qt::Alignment expected = qstrcmp(name, "avgincome") == 0 ? Qt::AlignLeft : Qt::AlignRight;
            QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask, expected);
        }
        const QStringList tabs = {"Main Fuels Consumption", "Main Fuels Expenditures", "End-Use Consumption",
                                  "End-Use Expenditures"};
        QCOMPARE(vt::find<QTabWidget>(w, QStringLiteral("SSTab2"))->count(), 4);
        for (int g = 0; g < 4; ++g) {
            QCOMPARE(vt::find<QTabWidget>(w, QStringLiteral("SSTab2"))->tabText(g), tabs.at(g));
            // The tab titles alone would not show two pages being swapped; this ties each grid
            // number to the page with the matching title.
            QVERIFY(vt::find<QTabWidget>(w, QStringLiteral("SSTab2"))->widget(g)->isAncestorOf(vt::grid(w, g)));
        }
    }

    void menus()
    {
        QWidget *w = shown();
        QVERIFY(w);
        // The sort menu's title carries the order in force, so its entry here and the check mark
        // on the first sort entry below have to agree.
        QCOMPARE(captions(vt::find<QMenuBar>(w, QStringLiteral("menuBar"))->actions()),
                 QStringList({"&File", "&Copy", "Export Set &Data", "&Zoom Graphic", "&Sort by (Alphabetical)",
                              "Set &Base Case", "Cross-&Tabulation", "&View", "&Help"}));
        QCOMPARE(captions(vt::find<QMenu>(w, QStringLiteral("file1"))->actions()),
                 QStringList({"&Print...", "Print to P&DF...", "Save Chart as P&NG...", "Save Chart as S&VG...",
                              "Export &R Script...", "E&xit"}));
        QCOMPARE(captions(vt::find<QMenu>(w, QStringLiteral("copy2"))->actions()),
                 QStringList({"&All Data", "&Current Grid", "Current &Selection"}));
        QCOMPARE(
            captions(vt::find<QMenu>(w, QStringLiteral("sort1"))->actions()),
            QStringList({"&Alphabetical", "Number of &Households", "Total &Floorspace", "&Total Energy",
                         "Btus per &Sq.Ft.", "Btus per Occu&pant", "&Electricity per Sq. Ft.",
                         "Natural &Gas per Sq. Ft.", "Fuel &Oil per Sq. Ft.", "Total E&lectricity",
                         "Total &Natural Gas", "Total F&uel Oil", "Energy &Cost per Sq. Ft.", "Total Ener&gy Cost"}));
        // The fourteen sort entries share one object name and differ by index, 0 to 13, in menu
        // order. Exactly one is checked after the load, the alphabetical one at index 0.
        for (int i = 0; i < 14; ++i)
            QCOMPARE(vt::find<QAction>(w, QStringLiteral("sortsub1"), i)->isChecked(), i == 0);
        QCOMPARE(captions(vt::find<QMenu>(w, QStringLiteral("help1"))->actions()),
                 QStringList({"Contents", "About Electronic VESKA..."}));
        // The pop-up menu of the sets list is not on the bar.
        QCOMPARE(captions(vt::find<QMenu>(w, QStringLiteral("popupmsg2"))->actions()),
                 QStringList({"Rename", "Delete"}));
        QVERIFY(!vt::find<QMenuBar>(w, QStringLiteral("menuBar"))
                     ->actions()
                     .contains(vt::find<QMenu>(w, QStringLiteral("popupmsg2"))->menuAction()));
    }

    // The grids as the layout alone leaves them, and as the load shows them.
    void gridLayout_data()
    {
        // Headings belong to columns 1 to 4 and labels to rows 1 to 7; the cell lookups below
        // subtract 1 to index them.
        QTest::addColumn<int>("grid");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QStringList>("labels");
        const QStringList energy = {"Total Energy (TBtus)", "Per Household (MBtus)", "Per Sq.Ft. (KBtus)",
                                    "Per Occupant (MBtus)"};
        const QStringList money = {"Total Energy ($Million)", "Per Household ($)", "Per Sq.Ft. ($)",
                                   "Per Occupant ($)"};
        const QStringList uses = {"Space Heating", "Space Cooling", "Water Heating", "Appliances",
                                  "Refrigerators", "Dishwashers",   "Total End-Uses"};
        QTest::newRow("main fuels consumption")
            << 0 << energy
            << QStringList{"Primary Electricity", "Site Electricity", "Natural Gas", "Fuel Oil", "Kerosene",
                           "Liquid Petroleum",    "Total Main Fuels"};
        // Row 1 has no label here because primary electricity has no expenditures. The empty row
        // keeps each fuel on the same row number as in the consumption grid, for example natural
        // gas on row 3 in both.
        QTest::newRow("main fuels expenditures")
            << 1 << money << QStringList{"",         "Site Electricity", "Natural Gas",     "Fuel Oil",
                                         "Kerosene", "Liquid Petroleum", "Total Main Fuels"};
        QTest::newRow("end-use consumption") << 2 << energy << uses;
        QTest::newRow("end-use expenditures") << 3 << money << uses;
    }
    void gridLayout()
    {
        QFETCH(int, grid);
        QFETCH(QStringList, headings);
        QFETCH(QStringList, labels);
        // The grid as the load's layout leaves it, before the recall writes values.
        std::optional<GridTexts> laidOut;
        // "Beginning Query" is the report between layout and recall, so the texts copied at that
        // moment hold headings and labels but no figures yet. The check on laidOut keeps the first
        // copy should the caption come again.
        setGaugeObserver([&](const QString &caption, int) {
            if (caption == QLatin1String("Beginning Query") && !laidOut)
                laidOut = vt::grids(loadingWindow());
        });
        vt::Program p;
        setGaugeObserver(nullptr);
        QVERIFY(p.w);
        QVERIFY(laidOut);
        const QTableWidget *g = vt::grid(p.w, grid);
        // Two sources are used from here on: cell() reads the copy taken during the load, while g
        // is the finished grid and supplies sizes, fonts and alignment.
        const auto cell = [&](int r, int c) { return (*laidOut)[size_t(grid)][size_t(r)][size_t(c)]; };
        QCOMPARE(g->objectName(), QStringLiteral("Grid1(%1)").arg(grid));
        QCOMPARE(g->rowCount(), 8);
        QCOMPARE(g->columnCount(), 5);
        QCOMPARE(g->size(), QSize(px(5520), px(3900)));
        // In pixels the label column is 111 and each value column 62 wide, together 359 of the
        // grid's 368. The rows take 56 + 7 x 27 = 245 of its 260, so all cells fit without
        // scrolling.
        QCOMPARE(g->columnWidth(0), px(1660));
        for (int c = 1; c < 5; ++c)
            QCOMPARE(g->columnWidth(c), px(925));
        QCOMPARE(g->rowHeight(0), px(840));
        for (int r = 1; r < 8; ++r)
            QCOMPARE(g->rowHeight(r), px(399));
        for (int c = 1; c < 5; ++c)
            QCOMPARE(cell(0, c), headings.at(c - 1));
        for (int r = 1; r < 8; ++r)
            QCOMPARE(cell(r, 0), labels.at(r - 1));
        // The layout writes no values and leaves the corner cell empty.
        QCOMPARE(cell(0, 0), QString());
        for (int r = 1; r < 8; ++r)
            for (int c = 1; c < 5; ++c)
                QCOMPARE(cell(r, c), QString());
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 5; ++c) {
                // One font for every cell, headings included: Times New Roman 8.25, regular.
                const QFont f = shownFont(g, r, c);
                QCOMPARE(f.family(), QStringLiteral("Times New Roman"));
                QCOMPARE(f.pointSizeF(), 8.25);
                QVERIFY2(!f.bold(), qPrintable(QStringLiteral("cell %1,%2").arg(r).arg(c)));
                const int align = g->item(r, c) ? g->item(r, c)->textAlignment() : 0;
                const int horizontal = align & Qt::AlignHorizontal_Mask;
                // Column 0 comes first, so the corner cell is tested as a label, not as a heading.
                // An alignment of 0 means none was set, which also draws text on the left and is
                // accepted.
                if (c == 0)
                    QVERIFY(horizontal == 0 || horizontal == Qt::AlignLeft);
                else
                    QCOMPARE(horizontal, int(r == 0 ? Qt::AlignHCenter : Qt::AlignRight));
            }
    }

    // The gauge's caption and bar after a run of steps.
    void gauge_data()
    {
        using Steps = GaugeSteps;
        // Each row gives the calls to make and the state after the last one. A step's bar is its
        // percentage times 40, so 50 gives 2000. "start" ignores its number and opens at 200, and
        // a caption of one or two characters moves the bar but leaves the old text.
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("bar"); // twips
        QTest::newRow("opened") << Steps{{"start", 10}} << true << "Form2" << 200;
        QTest::newRow("a step") << Steps{{"start", 10}, {"Setting Up...", 10}} << true << "Setting Up..." << 400;
        QTest::newRow("two characters keep the caption")
            << Steps{{"start", 10}, {"Beginning Query", 15}, {"ab", 50}} << true << "Beginning Query" << 2000;
        QTest::newRow("one character keeps the caption")
            << Steps{{"start", 10}, {"Beginning Query", 15}, {"x", 70}} << true << "Beginning Query" << 2800;
        QTest::newRow("three characters take it") << Steps{{"start", 10}, {"abc", 25}} << true << "abc" << 1000;
        QTest::newRow("closed") << Steps{{"start", 10}, {"Finishing Load", 90}, {"end", 100}} << false << QString()
                                << 0;
        // A gauge opened again must show nothing of the earlier run: the caption is back to
        // "Form2" and the bar to 200, not 3600.
        QTest::newRow("opened afresh") << Steps{{"start", 10}, {"Finishing Load", 90}, {"end", 100}, {"start", 10}}
                                       << true << "Form2" << 200;
    }
    void gauge()
    {
        using Steps = GaugeSteps;
        // The alias is needed because QFETCH is a macro: the comma in QList<QPair<QString, int>>
        // would split the type into two arguments.
        QFETCH(Steps, steps);
        QFETCH(bool, open);
        QFETCH(QString, caption);
        QFETCH(int, bar);
        Steps seen;
        setGaugeObserver([&](const QString &c, int b) { seen.append({c, b}); });
        // The qualifier matters: inside this class the plain name gauge means the test slot
        // itself, not the function under test.
        for (const auto &s : steps)
            veska::gauge(s.first, s.second);
        setGaugeObserver(nullptr);
        QWidget *g = vt::gaugeWindow();
        QCOMPARE(bool(g), open);
        // "end" reports a last caption and bar to the observer although the window is gone
        // afterwards, so this is checked on the recorded steps and not on the widget.
        if (steps.last().first == QLatin1String("end"))
            QCOMPARE(seen.last(), qMakePair(QStringLiteral("Fininshing setup..."), 3800));
        if (!g)
            return;
        QVERIFY(g->isVisible());
        QCOMPARE(g->windowTitle(), caption);
        QCOMPARE(vt::find<QFrame>(g, QStringLiteral("Shape2"))->geometry(),
                 QRect(375 / 15, 240 / 15, 4035 / 15, 405 / 15));
        QCOMPARE(vt::find<QFrame>(g, QStringLiteral("Shape1"))->x(), 480 / 15);
        // Whole-number division truncates: 400 / 15 gives 26 where px() would give 27, and 2800 /
        // 15 gives 186.
        QCOMPARE(vt::find<QFrame>(g, QStringLiteral("Shape1"))->width(), bar / 15);
        // Closes the gauge, which outlives the test function otherwise, so that the next row
        // begins without one.
        veska::gauge(QStringLiteral("end"), 100);
        QVERIFY(!vt::gaugeWindow());
    }
};

// These tests create widgets, so the main function has to set up a full QApplication.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
