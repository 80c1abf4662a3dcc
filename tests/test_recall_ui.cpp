// The recall of a stored set: boxes, grids and criteria from its row on every
// selection in the sets list, damaged and missing values included.
#include <QtTest>
#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include "support/vt.h"
#include "values/numbers.h"

using namespace veska;

namespace {

// The ticked boxes of a group by object name prefix, e.g. "size" -> "1 10".
QString ticks(QWidget *w, Group g)
{
    // The numbers are places in the group, with the Ignore box at 0. "0" therefore means ignored,
    // while an empty text means that not even Ignore is ticked.
    QStringList out;
    const auto boxes = vt::groupBoxes(w, g);
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes[i]->isChecked())
            out << QString::number(i);
    return out.join(QLatin1Char(' '));
}

// Gives, for example, "3 17" for a range and "ignore -1 -1" when the income box is ticked and
// neither list has a selection.
QString incomeState(QWidget *w)
{
    // A list can keep a current row that is not selected. Such a row counts as no choice and gives
    // -1, so both conditions are needed.
    auto pos = [](QListWidget *l) { return l->currentItem() && l->currentItem()->isSelected() ? l->currentRow() : -1; };
    return QStringLiteral("%1%2 %3")
        .arg(vt::find<QCheckBox>(w, QStringLiteral("income"))->isChecked() ? QStringLiteral("ignore ") : QString())
        .arg(pos(vt::find<QListWidget>(w, QStringLiteral("mpy"), 0)))
        .arg(pos(vt::find<QListWidget>(w, QStringLiteral("mpy"), 1)));
}

} // namespace

// Each test starts its own program, writes or changes rows of the sets table, and then reaches the
// recall through the list, a menu action or a button. The checks compare the widgets with the
// stored row. addListed() also brings the new set into the list, while addSet() and sql() work on
// the database alone, which lets a test make the two disagree.
class TestRecallUi : public QObject {
    Q_OBJECT
private slots:
    void criteriaValuesAreRestored_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("state");
        // A number of two digits must be read whole, and not as box 1 and box 0.
        QTest::newRow("size ten alone") << "Size"
                                        << " 10"
                                        << "10";
        QTest::newRow("size one and ten") << "Size"
                                          << " 1, 10"
                                          << "1 10";
        QTest::newRow("size ignored") << "Size"
                                      << "0"
                                      << "0";
        QTest::newRow("year built two digits") << "theyr"
                                               << " 2, 12, 14"
                                               << "2 12 14";
        // A single number without a second one means no criteria: the mode goes back to 0 and
        // Ignore is ticked, and box 7 is not.
        QTest::newRow("conservation any digit means ignore") << "conserve"
                                                             << "7"
                                                             << "mode 0: 0";
        // The first number is the row of the "conbool" list, counted from 0, so 3 is its fourth
        // mode. The boxes follow after it.
        QTest::newRow("conservation fourth mode box 1") << "conserve"
                                                        << " 3, 1"
                                                        << "mode 3: 1";
        // The two numbers are rows of the low and the high list, also counted from 0.
        QTest::newRow("income range") << "income"
                                      << " 3, 17"
                                      << "3 17";
        QTest::newRow("income ignored") << "income"
                                        << "0"
                                        << "ignore -1 -1";
        // An end stored as -1 leaves its own list without a selection, and the other end still
        // holds.
        QTest::newRow("income low end only") << "income"
                                             << " 4,-1"
                                             << "4 -1";
        // A group with nothing ticked, its Ignore box included, is ignored.
        QTest::newRow("nothing ticked") << "Building"
                                        << ""
                                        << "0";
    }
    void criteriaValuesAreRestored()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, state);
        vt::Program p;
        QVERIFY(p.w);
        // Just the column under test gets a value of its own. The checks further down rely on the
        // other criteria being stored as ignored.
        QVERIFY(vt::addListed(p, QStringLiteral("Edge"), {{column, value}}));
        // Something else on the screen first, to be replaced by the recall.
        vt::find<QCheckBox>(p.w, QStringLiteral("income"))->setChecked(false);
        vt::find<QListWidget>(p.w, QStringLiteral("mpy"), 0)->setCurrentRow(10);
        vt::find<QComboBox>(p.w, QStringLiteral("conbool"))->setCurrentIndex(2);
        // Ticking boxes in every group means that a group the recall forgot to reset shows up as a
        // wrong state instead of passing by chance.
        for (int g = 0; g < GroupCount; ++g)
            for (QCheckBox *b : vt::groupBoxes(p.w, g))
                b->setChecked(true);
        vt::ModalAnswerer a;
        QVERIFY(vt::clickEntry(p.w, QStringLiteral("Edge")));
        // The odd values among the rows, the lone "7" and the empty text, are accepted forms and
        // must not be reported as damage.
        QCOMPARE(a.seen().size(), 0);
        QString shown;
        Group g = HouseType;
        if (column == QLatin1String("income")) {
            shown = incomeState(p.w);
        } else if (column == QLatin1String("conserve")) {
            g = Conservation;
            shown = QStringLiteral("mode %1: %2")
                        .arg(vt::find<QComboBox>(p.w, QStringLiteral("conbool"))->currentIndex())
                        .arg(ticks(p.w, Conservation));
        } else {
            // "Building" has no test of its own and falls through to HouseType, as would any new
            // column added to the data without a branch here.
            g = column == QLatin1String("Size") ? HouseSize : column == QLatin1String("theyr") ? YearBuilt : HouseType;
            shown = ticks(p.w, g);
        }
        QCOMPARE(shown, state);
        // Every other group as stored for "All Houses": ignored.
        QCOMPARE(ticks(p.w, WallMaterial), QStringLiteral("0"));
        if (column != QLatin1String("income"))
            QCOMPARE(incomeState(p.w), QStringLiteral("ignore -1 -1"));
        if (column != QLatin1String("conserve"))
            QCOMPARE(vt::find<QComboBox>(p.w, QStringLiteral("conbool"))->currentIndex(), 0);
        // The tab markers follow the restored criteria.
        const bool ignored = state == QLatin1String("0") || state.startsWith(QLatin1String("mode 0: 0")) ||
                             state.startsWith(QLatin1String("ignore"));
        // The income has no group, so its tab is asked for separately. In that case g still holds
        // its starting value and must not be used.
        const int tab = column == QLatin1String("income") ? incomeTab() : group(g).tab;
        // The asterisk must be there exactly when the criteria restrict something. " 3, 17" for
        // the income sets it, "0" clears it.
        QCOMPARE(vt::find<QTabWidget>(p.w, QStringLiteral("SSTab1"))->tabText(tab).contains(QLatin1Char('*')),
                 !ignored);
    }

    void damagedValuesAreToldAndTheRestApplied()
    {
        vt::Program p;
        QVERIFY(p.w);
        // Building mixes good pieces with a box that does not exist and a word, Size is sound, and
        // theyr has fifty bad pieces before one good one.
        QVERIFY(vt::addListed(p, QStringLiteral("Damaged"),
                              {{QStringLiteral("Building"), QStringLiteral(" 1, 99, abc, 3")},
                               {QStringLiteral("Size"), QStringLiteral(" 2")},
                               {QStringLiteral("theyr"), QString(" 99,").repeated(50) + QStringLiteral(" 4")}}));
        vt::ModalAnswerer a;
        // One answer for each damaged column, since the complaints about a column are gathered in
        // one box.
        a.button(QMessageBox::Ok).button(QMessageBox::Ok);
        QVERIFY(vt::clickEntry(p.w, QStringLiteral("Damaged")));
        QCOMPARE(a.unexpected(), 0);
        QCOMPARE(a.seen().size(), 2);
        QCOMPARE(a.seen().at(0).title, QStringLiteral("setpbas"));
        // Both complaints about Building are joined by \n\r in the order of the pieces. The quoted
        // piece keeps the space that stood after the comma.
        QCOMPARE(a.seen().at(0).text, QStringLiteral("Building has no box 99\n\r\" abc\" in Building is not a number"));
        // Fifty bad pieces of one value: one box, not fifty.
        QCOMPARE(a.seen().at(1).title, QStringLiteral("setpbas"));
        QVERIFY(a.seen().at(1).text.startsWith(QStringLiteral("theyr has no box 99")));
        // Of the fifty bad pieces ten are spelled out and the other 40 are just counted.
        QVERIFY(a.seen().at(1).text.endsWith(QStringLiteral("(40 more in theyr not shown)")));
        // The good pieces on both sides of the bad ones still take effect, so 1 and 3 are ticked.
        QCOMPARE(ticks(p.w, HouseType), QStringLiteral("1 3"));
        QCOMPARE(ticks(p.w, YearBuilt), QStringLiteral("4"));
        QCOMPARE(ticks(p.w, HouseSize), QStringLiteral("2"));
        QCOMPARE(vt::corner(p.w), QStringLiteral("Damaged"));
    }

    void columnsWithoutValueEmptyTheirBoxAndCells()
    {
        vt::Program p;
        QVERIFY(p.w);
        // An empty QVariant stores null, while heatx gets a text that is no number. Both are
        // expected to end as blank cells.
        QVERIFY(vt::addListed(p, QStringLiteral("Holes"),
                              {{QStringLiteral("nblds"), QVariant()},
                               {QStringLiteral("avgmpy"), QVariant()},
                               {QStringLiteral("totel"), QVariant()},
                               {QStringLiteral("heatx"), QStringLiteral("abc")}}));
        // Shows that the box held a figure before the click, so that the empty text afterwards is
        // the work of the recall.
        QCOMPARE(vt::text(p.w, "nblds"), QStringLiteral("96,601")); // "All Houses" on show
        QVERIFY(vt::clickEntry(p.w, QStringLiteral("Holes")));
        QCOMPARE(vt::text(p.w, "nblds"), QString());
        QCOMPARE(vt::text(p.w, "avgincome"), QString());
        // This box is worked out from floor space and households, so it goes blank with the
        // households although the floor space itself is known.
        QCOMPARE(vt::text(p.w, "floorspaceperbld"), QString());
        QCOMPARE(vt::text(p.w, "floorspace"), QStringLiteral("180,513"));
        // totel is row 2 of grid 0 and heatx row 1 of grid 3. Without the total in column 1 the
        // three figures derived from it must be blank too, and not 0.
        for (int c = 1; c <= 4; ++c) {
            QCOMPARE(vt::cell(p.w, 0, 2, c), QString());
            QCOMPARE(vt::cell(p.w, 3, 1, c), QString());
        }
        // Without households no per-household figure; the others are derived.
        QCOMPARE(vt::cell(p.w, 0, 3, 2), QString());
        QVERIFY(!vt::cell(p.w, 0, 3, 3).isEmpty());
        QVERIFY(!vt::cell(p.w, 0, 3, 4).isEmpty());
    }

    // A set deleted by another program since the list was filled: the click
    // says so, the list is read again and shows its first set, whose figures
    // stand under its own name; no empty figures are shown under the gone name.
    void entryWithoutRowSaysSoAndRefreshesTheList()
    {
        vt::Program p;
        QVERIFY(p.w);
        // This writes the row alone. Adding "Kept" through addListed() next brings both into the
        // list, so the order of the two lines matters.
        QVERIFY(vt::addSet(p.dir, QStringLiteral("Gone")));
        QVERIFY(vt::addListed(p, QStringLiteral("Kept")));
        const QString allHouses = vt::text(p.w, "nblds");
        // Deleted behind the program's back, so the list still offers an entry that has no row.
        QVERIFY(vt::sql(p.dir, QStringLiteral("DELETE FROM sets WHERE setname = 'Gone'")));
        vt::ModalAnswerer a;
        a.button(QMessageBox::Ok);
        vt::clickEntry(p.w, QStringLiteral("Gone"));
        // Waits for the box, because it may come up after the click has already returned.
        QTRY_COMPARE(a.seen().size(), 1);
        QCOMPARE(a.unexpected(), 0);
        QVERIFY2(a.seen().at(0).text.startsWith(
                     QStringLiteral("The Gone data set is no longer in the local database veskaloc.mdb")),
                 qPrintable(a.seen().at(0).text));
        QCOMPARE(vt::entries(p.w), QStringList({allHousesName, QStringLiteral("Kept")}));
        QCOMPARE(vt::selected(p.w), allHousesName);
        for (int g = 0; g < gridCount; ++g)
            QCOMPARE(vt::corner(p.w, g), allHousesName);
        // The figures must belong to the name now on show, so they are compared with those read
        // before the set was deleted.
        QCOMPARE(vt::text(p.w, "nblds"), allHouses);
    }

    void totalsShownPlainAndPerUnitDerived()
    {
        vt::Program p;
        QVERIFY(p.w);
        const double totel = vt::value(p.dir, allHousesName, QStringLiteral("totel")).toDouble();
        const double heatx = vt::value(p.dir, allHousesName, QStringLiteral("heatx")).toDouble();
        QCOMPARE(vt::cell(p.w, 0, 2, 1), plainNumber(totel));
        // 180513 is the floor space of "All Houses", shown in its box as 180,513. Consumption is
        // multiplied by 1000 before the division.
        QCOMPARE(vt::cell(p.w, 0, 2, 3), formatNumber(1000 * totel / 180513, Picture::GroupedOne));
        QCOMPARE(vt::cell(p.w, 3, 1, 1), plainNumber(heatx));
        // Expenditure by floor space goes without the factor 1000 and has two decimals. The figure
        // by occupants in column 4 has the factor again and one decimal.
        QCOMPARE(vt::cell(p.w, 3, 1, 3), formatNumber(heatx / 180513, Picture::GroupedTwo));
        QCOMPARE(vt::cell(p.w, 3, 1, 4), formatNumber(1000 * heatx / 253287, Picture::GroupedOne));
        // Row 1 of the main-fuels expenditure grid keeps its blank content.
        for (int c = 0; c < gridCols; ++c)
            QCOMPARE(vt::cell(p.w, 1, 1, c), QString());
    }

    void reselectingTheSameEntryRecallsAgain()
    {
        vt::Program p;
        QVERIFY(p.w);
        QCOMPARE(vt::selected(p.w), allHousesName);
        // The stored value is changed without telling the window, so the new figure can only
        // appear if the row is really read again.
        QVERIFY(vt::sql(p.dir, QStringLiteral("UPDATE sets SET nblds = 50000 WHERE setname = 'All Houses'")));
        // The refill selects the entry that was selected, at the same row.
        vt::find<QAction>(p.w, QStringLiteral("sortsub1"), 0)->trigger();
        // The row number is 0 before and after, so a recall that hung on a change of the current
        // row would not take place here.
        QCOMPARE(vt::find<QListWidget>(p.w, QStringLiteral("SetsList"))->currentRow(), 0);
        QCOMPARE(vt::text(p.w, "nblds"), QStringLiteral("50,000"));
    }

    void untitledAfterShowNewSetShowsTheSameSelection()
    {
        vt::Program p;
        QVERIFY(p.w);
        // Ignore is cleared first, then two boxes are ticked that are not neighbours, so a mix-up
        // of range and list would show.
        vt::find<QCheckBox>(p.w, QStringLiteral("Building(0)"))->setChecked(false);
        vt::find<QCheckBox>(p.w, QStringLiteral("Building(1)"))->setChecked(true);
        vt::find<QCheckBox>(p.w, QStringLiteral("Building(3)"))->setChecked(true);
        vt::ModalAnswerer a;
        QTest::mouseClick(vt::find<QPushButton>(p.w, QStringLiteral("showblds")), Qt::LeftButton);
        QCOMPARE(a.unexpected(), 0);
        QCOMPARE(vt::selected(p.w), untitledName);
        QCOMPARE(vt::corner(p.w), untitledName);
        QCOMPARE(ticks(p.w, HouseType), QStringLiteral("1 3"));
        const double totel = vt::value(p.dir, untitledName, QStringLiteral("totel")).toDouble();
        QVERIFY(totel > 0);
        QCOMPARE(vt::cell(p.w, 0, 2, 1), plainNumber(totel));
        // Totals from a stored row are shown without a thousands comma. One here would mean that
        // the run's own grouped text was left standing.
        QVERIFY(!vt::cell(p.w, 0, 7, 1).contains(QLatin1Char(',')));
        QCOMPARE(vt::value(p.dir, untitledName, QStringLiteral("Building")).toString(), QStringLiteral(" 1, 3"));
    }

    // Every request that ends in a selection shows the set once: one recall,
    // so one chart. A rename shows the first entry and then the renamed set.
    void eachRequestRecallsOnce_data()
    {
        QTest::addColumn<QString>("request");
        // The expected number of chart redraws, which stands for the number of recalls.
        QTest::addColumn<int>("charts");
        QTest::addColumn<QString>("shown");
        QTest::newRow("click an entry") << "click" << 1 << "Beta";
        QTest::newRow("sort") << "sort" << 1 << allHousesName;
        QTest::newRow("Show New Set") << "show" << 1 << untitledName;
        QTest::newRow("Store New Set") << "store" << 1 << "Gamma";
        QTest::newRow("delete") << "delete" << 1 << allHousesName;
        QTest::newRow("rename") << "rename" << 2 << "Delta";
    }
    void eachRequestRecallsOnce()
    {
        QFETCH(QString, request);
        QFETCH(int, charts);
        QFETCH(QString, shown);
        vt::Program p;
        QVERIFY(p.w);
        QVERIFY(vt::addListed(p, QStringLiteral("Beta")));
        // These two requests act on the set on show, so "Beta" must be selected first. Sort and
        // "Show New Set" start from "All Houses".
        if (request == QLatin1String("delete") || request == QLatin1String("rename"))
            QVERIFY(vt::clickEntry(p.w, QStringLiteral("Beta")));
        // Created after the preparation, so the recall caused by selecting "Beta" is not counted.
        // The widget is found as a plain QWidget, so the signal has to be named by its text.
        QSignalSpy builds(vt::find<QWidget>(p.w, QStringLiteral("Graph1")), SIGNAL(redrawn()));
        vt::ModalAnswerer a;
        if (request == QLatin1String("click")) {
            QVERIFY(vt::clickEntry(p.w, QStringLiteral("Beta")));
        } else if (request == QLatin1String("sort")) {
            vt::find<QAction>(p.w, QStringLiteral("sortsub1"), 1)->trigger();
        } else if (request == QLatin1String("show")) {
            QTest::mouseClick(vt::find<QPushButton>(p.w, QStringLiteral("showblds")), Qt::LeftButton);
        } else if (request == QLatin1String("store")) {
            // The name for the new set is queued before the click, because the prompt opens while
            // the click is being handled. The delete and rename branches do the same.
            a.text(QStringLiteral("Gamma"));
            QTest::mouseClick(vt::find<QPushButton>(p.w, QStringLiteral("store")), Qt::LeftButton);
        } else if (request == QLatin1String("delete")) {
            a.button(QMessageBox::Yes);
            vt::find<QAction>(p.w, QStringLiteral("popsub1"), 1)->trigger();
        } else {
            a.text(QStringLiteral("Delta"));
            vt::find<QAction>(p.w, QStringLiteral("popsub1"), 0)->trigger();
        }
        QCOMPARE(a.unexpected(), 0);
        // No answer may be left over, which shows that the prompt of store, delete or rename
        // really came up.
        QCOMPARE(a.pending(), 0);
        QCOMPARE(builds.count(), charts);
        // The list and the corner of the grid must agree, so the last recall was that of the set
        // left selected.
        QCOMPARE(vt::selected(p.w), shown);
        QCOMPARE(vt::corner(p.w), shown);
    }
};

QTEST_MAIN(TestRecallUi)
#include "test_recall_ui.moc"
