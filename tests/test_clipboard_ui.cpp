// The Copy menu: all data, the grid on the front tab, the selected block.
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "support/vt.h"

namespace {
// Line feed first, carriage return second: the comparisons are exact and clickedCell splits at
// this pair, so the order of the two characters matters.
const QString nl = QStringLiteral("\n\r");
const QString tab = QStringLiteral("\t");

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// Selects the block of grid g from (r1, c1) to (r2, c2), as a drag would.
void selectBlock(QWidget *w, int g, int r1, int c1, int r2, int c2)
{
    QTableWidget *grid = vt::grid(w, g);
    // The order counts: setCurrentCell may itself select its one cell and drop the rest, so the
    // range is marked after it. Both corners belong to the range, so (2, 1) to (3, 2) is four
    // cells.
    grid->clearSelection();
    grid->setCurrentCell(r1, c1);
    grid->setRangeSelected(QTableWidgetSelectionRange(r1, c1, r2, c2), true);
}
} // namespace

// Apart from menuItems, each test builds its own window, triggers one copy2sub1 entry (0 for all
// data, 1 for the front grid, 2 for the selection) and compares the clipboard. Whole sections are
// compared with what the vt helpers give for the same window, while the selection tests spell
// their lines out.
class TestClipboardUi : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test and each data row. The clipboard outlives a test's
    // window, so text left by an earlier copy could otherwise pass for a new one.
    void init() { QGuiApplication::clipboard()->clear(); }

    void menuItems()
    {
        vt::Program p;
        QVERIFY(p.w);
        QStringList captions;
        for (QAction *a : vt::find<QMenu>(p.w, QStringLiteral("copy2"))->actions())
            captions << a->text();
        QCOMPARE(captions, (QStringList{"&All Data", "&Current Grid", "Current &Selection"}));
    }

    void allData()
    {
        vt::Program p;
        QVERIFY(p.w);
        vt::ModalAnswerer a;
        vt::trigger(p.w, QStringLiteral("copy2sub1(0)"));
        const QString text = clipboardText();
        // Section 0 is the general household data; sections 1 to 4 belong to grids 0 to 3. The
        // literal checks below do not rest on gridsText.
        QCOMPARE(text, vt::description(p.w) + vt::gridsText(p.w, 0) + vt::gridsText(p.w, 1) + vt::gridsText(p.w, 2) +
                           vt::gridsText(p.w, 3) + vt::gridsText(p.w, 4));
        QVERIFY(text.startsWith("This data set includes all of the houses in VESKA." + nl + nl +
                                "General Household Data:" + nl));
        QVERIFY(text.contains(nl + "End-Use: Expenditures" + nl + vt::cell(p.w, 3, 0, 0) + tab +
                              "Total Energy ($Million)" + tab));
        QVERIFY(text.endsWith(nl + "Total End-Uses" + tab + vt::cell(p.w, 3, 7, 1) + tab + vt::cell(p.w, 3, 7, 2) +
                              tab + vt::cell(p.w, 3, 7, 3) + tab + vt::cell(p.w, 3, 7, 4) + tab + nl));
        QVERIFY(text.contains(nl + "Main Fuels: Consumption" + nl));
        QCOMPARE(a.unexpected(), 0);
    }

    // The criteria, the general data and the section of the front tab.
    void currentGrid_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("title");
        QTest::newRow("Main Fuels Consumption") << 0 << "Main Fuels: Consumption";
        QTest::newRow("Main Fuels Expenditures") << 1 << "Main Fuels: Expenditures";
        QTest::newRow("End-Use Consumption") << 2 << "End-Use: Consumption";
        QTest::newRow("End-Use Expenditures") << 3 << "End-Use: Expenditures";
    }
    void currentGrid()
    {
        // This local hides the file's tab string, so the cell check below writes its tabs as
        // escapes.
        QFETCH(int, tab);
        QFETCH(QString, title);
        vt::Program p;
        QVERIFY(p.w);
        vt::find<QTabWidget>(p.w, QStringLiteral("SSTab2"))->setCurrentIndex(tab);
        vt::setCell(p.w, tab, 7, 1, "4,321.09");
        vt::trigger(p.w, QStringLiteral("copy2sub1(1)"));
        const QString text = clipboardText();
        QCOMPARE(text, vt::description(p.w) + vt::gridsText(p.w, 0) + vt::gridsText(p.w, tab + 1));
        // The title is searched with a line end on both sides, so a match inside a longer line
        // does not count. The section runs to the end of the text, so nothing may follow the grid.
        const QString section = text.mid(text.indexOf(nl + title + nl));
        QCOMPARE(section, vt::gridsText(p.w, tab + 1));
        QVERIFY(section.contains(nl + vt::cell(p.w, tab, 7, 0) + "\t4,321.09\t"));
        QCOMPARE(text.count(QRegularExpression("(Consumption|Expenditures)\n\r")), 1);
    }

    // The selected block with the row labels and totals in front of it.
    void selection_data()
    {
        QTest::addColumn<QList<int>>("block"); // grid, r1, c1, r2, c2; a single cell when r1 = r2, c1 = c2
        // The first entry is empty, so the text opens with a line end. Then come the heading line
        // and one line per row of the block, each opening with a tab.
        QTest::addColumn<QStringList>("expected");
        // Cells named by their place, so each line shows which cells it took.
        QTest::newRow("one cell, fuel oil per square foot")
            << QList<int>{0, 4, 3, 4, 3}
            << QStringList{"", "\tg0r0c0\tTotal Energy (TBtus)\tPer Sq.Ft. (KBtus)", "\tFuel Oil\tg0r4c1\tg0r4c3"};
        // Column 1 stands in front of each line as the totals and, being part of this block, comes
        // again: g2r2c1 appears twice before g2r2c2.
        QTest::newRow("block with the totals column")
            << QList<int>{2, 2, 1, 3, 2}
            << QStringList{"", "\tg2r0c0\tTotal Energy (TBtus)\tTotal Energy (TBtus)\tPer Household (MBtus)",
                           "\tSpace Cooling\tg2r2c1\tg2r2c1\tg2r2c2", "\tWater Heating\tg2r3c1\tg2r3c1\tg2r3c2"};
        QTest::newRow("block with the headings row")
            << QList<int>{3, 0, 4, 1, 4}
            << QStringList{"", "\tg3r0c0\tTotal Energy ($Million)\tPer Occupant ($)",
                           "\tg3r0c0\tTotal Energy ($Million)\tPer Occupant ($)", "\tSpace Heating\tg3r1c1\tg3r1c4"};
        QTest::newRow("labels column") << QList<int>{1, 6, 0, 6, 0}
                                       << QStringList{"", "\tg1r0c0\tTotal Energy ($Million)\tg1r0c0",
                                                      "\tLiquid Petroleum\tg1r6c1\tLiquid Petroleum"};
    }
    void selection()
    {
        QFETCH(QList<int>, block);
        QFETCH(QStringList, expected);
        vt::Program p;
        QVERIFY(p.w);
        const int g = block[0];
        // The other headings in row 0 and the row labels in column 0 keep their own captions, so
        // the expected lines mix real captions with place names.
        vt::setCell(p.w, g, 0, 0, QStringLiteral("g%1r0c0").arg(g));
        for (int r = 1; r < 8; ++r)
            for (int c = 1; c < 5; ++c)
                vt::setCell(p.w, g, r, c, QStringLiteral("g%1r%2c%3").arg(g).arg(r).arg(c));
        vt::find<QTabWidget>(p.w, QStringLiteral("SSTab2"))->setCurrentIndex(g);
        // A single cell is made current with NoUpdate, so nothing is selected and the copy has to
        // go by the current cell.
        if (block[1] == block[3] && block[2] == block[4]) {
            vt::grid(p.w, g)->clearSelection();
            vt::grid(p.w, g)->setCurrentCell(block[1], block[2], QItemSelectionModel::NoUpdate);
        } else {
            selectBlock(p.w, g, block[1], block[2], block[3], block[4]);
        }
        vt::trigger(p.w, QStringLiteral("copy2sub1(2)"));
        QCOMPARE(clipboardText(), expected.join(nl) + nl);
    }

    // A click in a grid makes a block of one cell.
    void clickedCell()
    {
        vt::Program p;
        QVERIFY(p.w);
        vt::find<QTabWidget>(p.w, QStringLiteral("SSTab2"))->setCurrentIndex(0);
        QTableWidget *grid = vt::grid(p.w, 0);
        vt::setCell(p.w, 0, 4, 3, "12.3");
        const QRect r = grid->visualRect(grid->model()->index(4, 3));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        vt::trigger(p.w, QStringLiteral("copy2sub1(2)"));
        const QStringList lines = clipboardText().split(nl);
        // Two filled lines with a line end before, between and after them split into four parts,
        // the first and last of them empty.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0), QString());
        QCOMPARE(lines.at(1), tab + "All Houses" + tab + "Total Energy (TBtus)" + tab + "Per Sq.Ft. (KBtus)");
        QCOMPARE(lines.at(2), tab + "Fuel Oil" + tab + vt::cell(p.w, 0, 4, 1) + tab + "12.3");
        QCOMPARE(lines.at(3), QString());
    }

    // Before any click each grid has its first value cell as current cell.
    void selectionBeforeAnyClick()
    {
        vt::Program p;
        QVERIFY(p.w);
        vt::find<QTabWidget>(p.w, QStringLiteral("SSTab2"))->setCurrentIndex(2);
        vt::trigger(p.w, QStringLiteral("copy2sub1(2)"));
        const QString total = vt::cell(p.w, 2, 1, 1);
        // The first value cell lies in the totals column, so its value is expected twice. With an
        // empty cell that comparison would prove nothing.
        QVERIFY(!total.isEmpty());
        QCOMPARE(clipboardText(),
                 QStringList({"", tab + "All Houses" + tab + "Total Energy (TBtus)" + tab + "Total Energy (TBtus)",
                              tab + "Space Heating" + tab + total + tab + total})
                         .join(nl) +
                     nl);
    }
};

QTEST_MAIN(TestClipboardUi)
#include "test_clipboard_ui.moc"
