// The sets list: the fourteen orders of the sort menu, the Shift pop-up menu,
// Rename and Delete with their refusals and failures.
#include <QtTest>
#include <QAction>
#include <QMenu>

#include "sets/sortkeys.h"
#include "support/vt.h"

using namespace veska;

namespace {

// Stored sets whose figures order differently under each key. The ratios
// differ from the orders of their parts, and 9 against 10 tells a number
// order from a text order.
void addFigures(const vt::ProgramDir &dir)
{
    // Each row names every figure a sort key can reach, so a new sort key needs its column here
    // and in the initializer below. The type is local because only the table that follows uses it.
    struct Row {
        const char *name;
        double nblds, sqft, occs, total, totel, totng, totfo, totalx;
    };
    // Under total / sqft the rows give Bravo 900/10 = 90, 1st set 60/20 = 3, Charlie 100/90 = 1.11
    // and alpha 950/1000 = 0.95, while by total alone alpha leads Bravo. The pairs 9 and 10 stand
    // in nblds and again in totalx: compared as text, 9 would come out above 10. A changed number
    // can make two orders coincide, and the tests would then no longer tell those keys apart.
    const Row rows[] = {
        {"Bravo", 9, 10, 30, 900, 50, 300, 2, 10},
        {"alpha", 10, 1000, 20, 950, 400, 100, 9, 9},
        {"Charlie", 2000, 90, 10, 100, 80, 30, 70, 3000},
        {"1st set", 30, 20, 5000, 60, 35, 45, 10, 4},
    };
    // Figures are passed by column name, so their order here is free. The sets go into the
    // program's folder, not into its window, which is why the tests trigger a sort before they
    // click one of these names.
    for (const Row &r : rows)
        QVERIFY(vt::addSet(dir, QString::fromLatin1(r.name),
                           {{QStringLiteral("nblds"), r.nblds},
                            {QStringLiteral("sqft"), r.sqft},
                            {QStringLiteral("occs"), r.occs},
                            {QStringLiteral("total"), r.total},
                            {QStringLiteral("totel"), r.totel},
                            {QStringLiteral("totng"), r.totng},
                            {QStringLiteral("totfo"), r.totfo},
                            {QStringLiteral("totalx"), r.totalx}}));
}

// The names from the largest value of the SQL expression down.
QStringList expectedOrder(const vt::ProgramDir &dir, const QString &value)
{
    // The expected order is worked out from the stored rows apart from the program's own sorting:
    // the query fetches without ORDER BY and the sort is done here in C++. The value is pasted
    // into the statement as SQL text, which lets a caller pass a quotient as well as a column, and
    // limits callers to expressions written in the tests.
    auto db = vt::local(dir);
    QString error;
    auto rs = db->snapshot(QStringLiteral("SELECT setname, %1 FROM sets").arg(value), &error);
    // A failed query yields an empty list, which cannot equal a list showing sets, so the caller's
    // comparison fails with the database error already logged.
    if (!rs) {
        qWarning() << error;
        return {};
    }
    QList<QPair<double, QString>> rows;
    for (const QVariantList &r : rs->rows)
        rows.append({r.value(1).toDouble(), r.value(0).toString()});
    // The comparison is on doubles, largest first. Sets with equal values stay in the order the
    // query returned them, since the sort is stable. A null value counts as 0.
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList names;
    for (const auto &r : rows)
        names << r.second;
    return names;
}

} // namespace

// Each test starts a program of its own, puts sets into that program's folder, works the menus and
// the list, and compares the window with the stored rows. Answers to dialogs are queued on a
// ModalAnswerer before the menu item is chosen, because the choice opens the dialog straight away.
// In the pop-up menu item 0 is Rename and item 1 is Delete.
class TestSetsListUi : public QObject {
    Q_OBJECT
private slots:
    // One row per sort key, with the key's index joining three things: the position in sortKeys(),
    // the index of the sortsub1 action and the place in both arrays below.
    void orders_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("caption");
        // Entry 0 is null since the alphabetical order has no figure behind it; it becomes a null
        // QString that orders() doesn't use. The factor 1.0 makes each quotient a floating-point
        // one whatever the column types, so 950 / 1000 gives 0.95 and not 0.
        const char *values[sortKeyCount] = {nullptr,
                                            "nblds",
                                            "sqft",
                                            "total",
                                            "total * 1.0 / sqft",
                                            "total * 1.0 / occs",
                                            "totel * 1.0 / sqft",
                                            "totng * 1.0 / sqft",
                                            "totfo * 1.0 / sqft",
                                            "totel",
                                            "totng",
                                            "totfo",
                                            "totalx * 1.0 / sqft",
                                            "totalx"};
        // Written out in full instead of being taken from sortKeys(), so a changed caption there
        // shows up as a failure. The comparison is exact, down to the stops after Ft.
        const char *captions[sortKeyCount] = {
            "&Sort by (Alphabetical)",           "&Sort by (Number of Households)",   "&Sort by (Floorspace)",
            "&Sort by (Total Energy)",           "&Sort by (Btus per Sq.Ft)",         "&Sort by (Btus per Occupant)",
            "&Sort by (Electricity per Sq.Ft.)", "&Sort by (Natural Gas per Sq.Ft.)", "&Sort by (Fuel Oil per Sq.Ft.)",
            "&Sort by (Total Electricity)",      "&Sort by (Total Natural Gas)",      "&Sort by (Total Fuel Oil)",
            "&Sort by (Energy Cost per Sq.Ft.)", "&Sort by (Total Energy Cost)"};
        for (int k = 0; k < sortKeyCount; ++k)
            QTest::newRow(sortKeys()[size_t(k)].menuCaption)
                << k << QString::fromLatin1(values[k]) << QString::fromLatin1(captions[k]);
    }
    // Sorts once to get the added sets listed, selects one, then sorts by the key under test. This
    // proves both the new order and that the selection survives the refill.
    void orders()
    {
        QFETCH(int, key);
        QFETCH(QString, value);
        QFETCH(QString, caption);
        vt::Program p;
        QVERIFY(p.w);
        addFigures(p.dir);
        // The alphabetical action refills the list with the sets just added; without it Charlie
        // could not be clicked. For key 0 the same action is triggered a second time below, and it
        // must stay checked.
        vt::find<QAction>(p.w, QStringLiteral("sortsub1"), 0)->trigger();
        QVERIFY(vt::clickEntry(p.w, QStringLiteral("Charlie")));
        vt::find<QAction>(p.w, QStringLiteral("sortsub1"), key)->trigger();

        // The alphabetical order is spelled out because it isn't a plain text order. All Houses
        // comes first even though 1st set begins with a digit, and alpha stands before Bravo,
        // which a comparison by character code would reverse.
        const QStringList expected =
            key == 0 ? QStringList({allHousesName, QStringLiteral("1st set"), QStringLiteral("alpha"),
                                    QStringLiteral("Bravo"), QStringLiteral("Charlie")})
                     : expectedOrder(p.dir, value);
        QCOMPARE(vt::entries(p.w), expected);
        QCOMPARE(vt::find<QMenu>(p.w, QStringLiteral("sort1"))->title(), caption);
        // All the actions are looked at, not just the chosen one, so an earlier choice that kept
        // its check mark is caught.
        for (int k = 0; k < sortKeyCount; ++k)
            QCOMPARE(vt::find<QAction>(p.w, QStringLiteral("sortsub1"), k)->isChecked(), k == key);
        // The set that was selected stays selected and shown at its new place.
        QCOMPARE(vt::selected(p.w), QStringLiteral("Charlie"));
        // The corner caption and the household figure show that the set is on display, not merely
        // highlighted. The stored 2000 appears with its thousands separator.
        QCOMPARE(vt::corner(p.w), QStringLiteral("Charlie"));
        QCOMPARE(vt::text(p.w, "nblds"), QStringLiteral("2,000"));
    }

    // All Houses is held at the top only in the alphabetical order. Under a figure it takes the
    // place its own numbers give it, which is first for one key here and last for the other.
    void allHousesPlacesByItsFigures()
    {
        vt::Program p;
        QVERIFY(p.w);
        addFigures(p.dir);
        // Sorted by households, All Houses must beat Charlie's 2000. The count of 1 rules out a
        // second entry, one fixed at the top and one sorted in by value.
        vt::find<QAction>(p.w, QStringLiteral("sortsub1"), 1)->trigger();
        QCOMPARE(vt::entries(p.w).first(), allHousesName);
        QCOMPARE(vt::entries(p.w).count(allHousesName), 1);
        // Key 4 is total / sqft: Bravo 90, 1st set 3, Charlie 1.11, alpha 0.95, and All Houses
        // below them all.
        vt::find<QAction>(p.w, QStringLiteral("sortsub1"), 4)->trigger();
        // By the ratio of the two numbers, not by either part nor by their text.
        QCOMPARE(vt::entries(p.w), QStringList({QStringLiteral("Bravo"), QStringLiteral("1st set"),
                                                QStringLiteral("Charlie"), QStringLiteral("alpha"), allHousesName}));
    }

    // The button makes no difference, but the modifiers must be exactly Shift. Shift with Ctrl or
    // Alt does not count, so testing just the Shift bit would fail the last two rows.
    void shiftAlonePopsUpTheMenu_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Shift and left") << int(Qt::LeftButton) << int(Qt::ShiftModifier) << true;
        QTest::newRow("Shift and right") << int(Qt::RightButton) << int(Qt::ShiftModifier) << true;
        QTest::newRow("Shift and middle") << int(Qt::MiddleButton) << int(Qt::ShiftModifier) << true;
        QTest::newRow("right alone") << int(Qt::RightButton) << 0 << false;
        QTest::newRow("left alone") << int(Qt::LeftButton) << 0 << false;
        QTest::newRow("Shift and Ctrl") << int(Qt::LeftButton) << int(Qt::ShiftModifier | Qt::ControlModifier) << false;
        QTest::newRow("Shift and Alt") << int(Qt::RightButton) << int(Qt::ShiftModifier | Qt::AltModifier) << false;
    }
    // The menu is checked between press and release, as it has to open on the press itself.
    void shiftAlonePopsUpTheMenu()
    {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        vt::Program p;
        QVERIFY(p.w);
        QVERIFY(!vt::find<QMenu>(p.w, QStringLiteral("popupmsg2"))->isVisible());
        QTest::mousePress(vt::find<QListWidget>(p.w, QStringLiteral("SetsList"))->viewport(), Qt::MouseButton(button),
                          Qt::KeyboardModifiers(modifiers), vt::entryPoint(p.w, allHousesName));
        QCOMPARE(vt::find<QMenu>(p.w, QStringLiteral("popupmsg2"))->isVisible(), opens);
        // An open pop-up menu takes the mouse input, so it is put away before the button is
        // released. For the rows where nothing opened this has no effect.
        vt::find<QMenu>(p.w, QStringLiteral("popupmsg2"))->hide();
        QTest::mouseRelease(vt::find<QListWidget>(p.w, QStringLiteral("SetsList"))->viewport(), Qt::MouseButton(button),
                            Qt::KeyboardModifiers(modifiers), vt::entryPoint(p.w, allHousesName));
    }

    // Tries both sides of the limit: Bo, with two characters, is dropped without a message, and
    // Bob, with three, is accepted.
    void renameNeedsThreeCharacters()
    {
        vt::Program p;
        QVERIFY(p.w);
        addFigures(p.dir);
        // Key 3, total energy, is checked beforehand so that the refill after the rename can be
        // seen to keep an order other than the alphabetical one.
        vt::find<QAction>(p.w, QStringLiteral("sortsub1"), 3)->trigger();
        QVERIFY(vt::clickEntry(p.w, QStringLiteral("Bravo")));
        const QStringList before = vt::dump(p.dir);
        {
            // The block ends this answerer's life before the next one is made. A single dialog
            // seen means the short name brought neither a warning nor a second prompt.
            vt::ModalAnswerer a;
            a.text(QStringLiteral("Bo"));
            vt::popUp(p.w, 0);
            QCOMPARE(a.seen().size(), 1);
            QCOMPARE(a.seen().at(0).title, QStringLiteral("Rename Data Set"));
            QCOMPARE(a.seen().at(0).text, QStringLiteral("Enter a new name for the Bravo data set:"));
            QCOMPARE(a.seen().at(0).defaultText, QStringLiteral("Bravo"));
        }
        // The dump is compared as a whole, so a change to any dumped row would show, not only one
        // to Bravo.
        QCOMPARE(vt::dump(p.dir), before);
        {
            vt::ModalAnswerer a;
            a.text(QStringLiteral("Bob"));
            vt::popUp(p.w, 0);
            QCOMPARE(a.unexpected(), 0);
        }
        QVERIFY(vt::names(p.dir).contains(QStringLiteral("Bob")));
        QVERIFY(!vt::names(p.dir).contains(QStringLiteral("Bravo")));
        // Refilled in the checked order, the renamed set selected and shown.
        QCOMPARE(vt::entries(p.w), expectedOrder(p.dir, QStringLiteral("total")));
        // The rename must leave the sort choice alone. The 9 households checked below are Bravo's,
        // so the figures went along with the new name.
        QCOMPARE(vt::find<QMenu>(p.w, QStringLiteral("sort1"))->title(), QStringLiteral("&Sort by (Total Energy)"));
        QCOMPARE(vt::selected(p.w), QStringLiteral("Bob"));
        QCOMPARE(vt::corner(p.w), QStringLiteral("Bob"));
        QCOMPARE(vt::text(p.w, "nblds"), QStringLiteral("9"));
    }

    // Charlie has the largest totalx, 3000, and so leaves from the upper end of the order in use.
    // The remaining sets must keep that order.
    void deleteWhileSortedByEnergyCost()
    {
        vt::Program p;
        QVERIFY(p.w);
        addFigures(p.dir);
        vt::find<QAction>(p.w, QStringLiteral("sortsub1"), 13)->trigger();
        QVERIFY(vt::clickEntry(p.w, QStringLiteral("Charlie")));
        vt::ModalAnswerer a;
        a.button(QMessageBox::Yes);
        vt::popUp(p.w, 1);
        QCOMPARE(a.seen().size(), 1);
        QCOMPARE(a.seen().at(0).title, QStringLiteral("Delete Data Set"));
        QCOMPARE(a.seen().at(0).text,
                 QStringLiteral("Are you sure you want to Permanently Remove the Charlie data set from the list?"
                                "\n\r\n\rThis action CANNOT be undone (NOTE: The underlying data are not affected)."));
        QCOMPARE(a.seen().at(0).icon, QMessageBox::Warning);
        QCOMPARE(a.seen().at(0).buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QVERIFY(!vt::names(p.dir).contains(QStringLiteral("Charlie")));
        QVERIFY(!vt::entries(p.w).contains(QStringLiteral("Charlie")));
        // The expected order is queried after the deletion, so it already lacks Charlie.
        QCOMPARE(vt::entries(p.w), expectedOrder(p.dir, QStringLiteral("totalx")));
        // With the selected set gone, the selection falls to the first row, and the corner shows
        // that the set listed there is on display too.
        QCOMPARE(vt::find<QListWidget>(p.w, QStringLiteral("SetsList"))->currentRow(), 0);
        QCOMPARE(vt::corner(p.w), vt::entries(p.w).first());
        QVERIFY(vt::find<QAction>(p.w, QStringLiteral("sortsub1"), 13)->isChecked());
    }

    void deleteAnsweredOtherwiseChangesNothing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(QMessageBox::No);
        QTest::newRow("Cancel") << int(QMessageBox::Cancel);
    }
    // Anything but Yes must leave the database, the list and the selection as they were. One
    // dialog seen means the refusal is not followed by another message.
    void deleteAnsweredOtherwiseChangesNothing()
    {
        QFETCH(int, answer);
        vt::Program p;
        QVERIFY(p.w);
        addFigures(p.dir);
        vt::find<QAction>(p.w, QStringLiteral("sortsub1"), 0)->trigger();
        QVERIFY(vt::clickEntry(p.w, QStringLiteral("alpha")));
        const QStringList before = vt::dump(p.dir);
        const QStringList shown = vt::entries(p.w);
        vt::ModalAnswerer a;
        a.button(QMessageBox::StandardButton(answer));
        vt::popUp(p.w, 1);
        QCOMPARE(a.seen().size(), 1);
        QCOMPARE(vt::dump(p.dir), before);
        QCOMPARE(vt::entries(p.w), shown);
        QCOMPARE(vt::selected(p.w), QStringLiteral("alpha"));
    }

    // Crosses both reserved names with both menu items, 0 for Rename and 1 for Delete.
    void reservedRowsCannotBeRenamedOrDeleted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("item");
        QTest::newRow("rename All Houses") << "All Houses" << 0;
        QTest::newRow("delete All Houses") << "All Houses" << 1;
        QTest::newRow("rename Untitled") << "Untitled" << 0;
        QTest::newRow("delete Untitled") << "Untitled" << 1;
    }
    void reservedRowsCannotBeRenamedOrDeleted()
    {
        QFETCH(QString, name);
        QFETCH(int, item);
        vt::Program p;
        QVERIFY(p.w);
        // Untitled is listed only once a selection has been shown, so this comes before the click
        // on the name. The All Houses rows don't depend on it.
        vt::clickShow(p.w);
        QVERIFY(vt::clickEntry(p.w, name));
        const QStringList before = vt::dump(p.dir);
        const QStringList shown = vt::entries(p.w);
        vt::ModalAnswerer a;
        a.button(QMessageBox::Ok);
        vt::popUp(p.w, item);
        // The refusal is the sole dialog: the request is turned down before any name is asked for
        // or any deletion confirmed.
        QCOMPARE(a.seen().size(), 1);
        QCOMPARE(a.seen().at(0).title, QStringLiteral("Invalid Request"));
        QCOMPARE(a.seen().at(0).text, QStringLiteral("Sorry, the '") + name +
                                          QStringLiteral("' building set cannot be renamed or deleted."));
        QCOMPARE(vt::dump(p.dir), before);
        QCOMPARE(vt::entries(p.w), shown);
    }

    // The spellings differ in case from All Houses and Untitled, so the reserved names have to be
    // matched without regard to case.
    void renameToAReservedNameIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("all houses") << "all houses";
        QTest::newRow("UNTITLED") << "UNTITLED";
    }
    void renameToAReservedNameIsRefused()
    {
        QFETCH(QString, typed);
        vt::Program p;
        QVERIFY(p.w);
        QVERIFY(vt::addListed(p, QStringLiteral("Mine")));
        QVERIFY(vt::clickEntry(p.w, QStringLiteral("Mine")));
        const QStringList before = vt::dump(p.dir);
        {
            vt::ModalAnswerer a;
            // Three answers for three dialogs: the typed name, Ok on the refusal, then Cancel,
            // since the name prompt comes back after a reserved name. Without the last answer the
            // second prompt would have none waiting for it.
            a.text(typed).button(QMessageBox::Ok).cancel();
            vt::popUp(p.w, 0);
            QCOMPARE(a.unexpected(), 0);
            QCOMPARE(a.seen().size(), 3);
            QCOMPARE(a.seen().at(1).title, QStringLiteral("Invalid Request"));
            QCOMPARE(a.seen().at(1).text, QStringLiteral("Sorry, the ") + typed +
                                              QStringLiteral("  name is reserved for the E-VESKA system."));
            QCOMPARE(a.seen().at(2).kind, QStringLiteral("input"));
        }
        QCOMPARE(vt::dump(p.dir), before);
        // With a blank the name is an ordinary one.
        vt::ModalAnswerer a;
        // The typed text is not trimmed: a trailing blank is enough to make it differ from the
        // reserved name, and the set is then listed with that blank.
        a.text(typed + QLatin1Char(' '));
        vt::popUp(p.w, 0);
        QCOMPARE(vt::selected(p.w), typed + QLatin1Char(' '));
    }

    // The typed name and the name expected in the message are separate columns because the message
    // quotes the stored spelling: typing BRAVO is answered with Bravo.
    void renameToAnotherSetsNameIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("other");
        QTest::newRow("same spelling") << "Bravo"
                                       << "Bravo";
        QTest::newRow("other case") << "BRAVO"
                                    << "Bravo";
    }
    void renameToAnotherSetsNameIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, other);
        vt::Program p;
        QVERIFY(p.w);
        addFigures(p.dir);
        vt::find<QAction>(p.w, QStringLiteral("sortsub1"), 0)->trigger();
        QVERIFY(vt::clickEntry(p.w, QStringLiteral("alpha")));
        const QStringList before = vt::dump(p.dir);
        vt::ModalAnswerer a;
        a.text(typed).button(QMessageBox::Ok);
        vt::popUp(p.w, 0);
        // Just the prompt and the message: unlike a reserved name, a name already in use ends the
        // rename and does not ask again.
        QCOMPARE(a.seen().size(), 2);
        QCOMPARE(a.seen().at(1).title, QStringLiteral("VESKA95"));
        QCOMPARE(a.seen().at(1).text,
                 QStringLiteral("The ") + other +
                     QStringLiteral(" data set already exists.  The alpha data set keeps its name."));
        QCOMPARE(vt::dump(p.dir), before);
        QCOMPARE(vt::selected(p.w), QStringLiteral("alpha"));
    }

    // Since names clash regardless of case, alpha would collide with itself here unless the set
    // being renamed is left out of the check. Only the prompt may appear, and the new spelling
    // must be both stored and selected.
    void renameInOtherCaseOfItsOwnName()
    {
        vt::Program p;
        QVERIFY(p.w);
        addFigures(p.dir);
        vt::find<QAction>(p.w, QStringLiteral("sortsub1"), 0)->trigger();
        QVERIFY(vt::clickEntry(p.w, QStringLiteral("alpha")));
        vt::ModalAnswerer a;
        a.text(QStringLiteral("Alpha"));
        vt::popUp(p.w, 0);
        QCOMPARE(a.seen().size(), 1);
        QVERIFY(vt::names(p.dir).contains(QStringLiteral("Alpha")));
        QCOMPARE(vt::selected(p.w), QStringLiteral("Alpha"));
    }
};

// This main creates the application object that the menus, the list and the dialogs need, where
// the session tests make do with the variant without a GUI.
QTEST_MAIN(TestSetsListUi)
#include "test_setslist_ui.moc"
