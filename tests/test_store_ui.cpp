// "Store New Set": the name dialog, the reserved names, the replace question,
// the row written, the list rebuilt, and stores the database refuses.
#include <QtTest>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "support/vt.h"
#include "values/numbers.h"

using namespace veska;

namespace {

// Compared as a whole with the text of the name box, so the line breaks, each a line feed followed
// by a carriage return, have to match too.
const QString prompt = QStringLiteral(
    "Enter a distinct name for this set of buildings:\n\r\n\rHint: It is useful to select a name that describes the "
    "building set (e.g., 'Single Family, Gas Heat, South')");

// Single family detached and mobile home, the ANY mode with boxes 2 and 5.
void tickSomething(QWidget *w)
{
    // Box 0 of each group is cleared explicitly before others are ticked. The tests that read the
    // row back expect Building as " 1, 3" and conserve as " 1, 2, 5", so a change here must be
    // made there too.
    vt::find<QCheckBox>(w, QStringLiteral("Building(0)"))->setChecked(false);
    vt::find<QCheckBox>(w, QStringLiteral("Building(1)"))->setChecked(true);
    vt::find<QCheckBox>(w, QStringLiteral("Building(3)"))->setChecked(true);
    vt::find<QCheckBox>(w, QStringLiteral("conserve(0)"))->setChecked(false);
    vt::find<QCheckBox>(w, QStringLiteral("conserve(2)"))->setChecked(true);
    vt::find<QCheckBox>(w, QStringLiteral("conserve(5)"))->setChecked(true);
    w->findChild<QComboBox *>(QStringLiteral("conbool"))->setCurrentIndex(1);
}

} // namespace

// Each test starts its own vt::Program and works on the database in that program's directory. The
// answers to the boxes are queued on a vt::ModalAnswerer before the click that opens them;
// afterwards seen() gives the boxes in the order they appeared, and the row, the list and the
// selection are checked.
class TestStoreUi : public QObject {
    Q_OBJECT
private slots:
    void storesUnderANewName()
    {
        vt::Program p;
        QVERIFY(p.w);
        tickSomething(p.w);
        vt::ModalAnswerer a;
        a.text(QStringLiteral("Gas South"));
        vt::clickStore(p.w);
        QCOMPARE(a.unexpected(), 0);
        QCOMPARE(a.seen().size(), 1);
        QCOMPARE(a.seen().at(0).kind, QStringLiteral("input"));
        QCOMPARE(a.seen().at(0).title, QStringLiteral("New Set"));
        QCOMPARE(a.seen().at(0).text, prompt);
        QCOMPARE(a.seen().at(0).defaultText, QStringLiteral("New Set"));

        // The row holds the figures shown and the ticks.
        const QString name = QStringLiteral("Gas South");
        QCOMPARE(vt::value(p.dir, name, QStringLiteral("nblds")).toDouble(), 96601.0);
        QCOMPARE(vt::value(p.dir, name, QStringLiteral("sqft")).toDouble(), 180513.0);
        // The ticks were changed without pressing Show, so the figures on screen are still those
        // of All Houses. The new row therefore pairs the All Houses figures with the new ticks.
        QCOMPARE(vt::value(p.dir, name, QStringLiteral("avgmpy")),
                 vt::value(p.dir, allHousesName, QStringLiteral("avgmpy")));
        QCOMPARE(vt::value(p.dir, name, QStringLiteral("totel")),
                 vt::value(p.dir, allHousesName, QStringLiteral("totel")));
        QVERIFY(vt::value(p.dir, name, QStringLiteral("blankx")).isNull());
        // A list of ticks is stored with a leading blank and a comma and blank between the
        // numbers.
        QCOMPARE(vt::value(p.dir, name, QStringLiteral("Building")).toString(), QStringLiteral(" 1, 3"));
        // tickSomething ticks boxes 2 and 5 and sets conbool to index 1, so the leading 1 stands
        // for the mode and not for a third box.
        QCOMPARE(vt::value(p.dir, name, QStringLiteral("conserve")).toString(), QStringLiteral(" 1, 2, 5"));
        // Groups that tickSomething leaves alone are stored as "0".
        QCOMPARE(vt::value(p.dir, name, QStringLiteral("income")).toString(), QStringLiteral("0"));
        QCOMPARE(vt::value(p.dir, name, QStringLiteral("theyr")).toString(), QStringLiteral("0"));

        // Listed alphabetically, selected and shown with its ticks.
        QCOMPARE(vt::entries(p.w), QStringList({allHousesName, name}));
        QCOMPARE(vt::selected(p.w), name);
        for (int g = 0; g < gridCount; ++g)
            QCOMPARE(vt::corner(p.w, g), name);
        QVERIFY(vt::find<QCheckBox>(p.w, QStringLiteral("Building(1)"))->isChecked());
        QVERIFY(!vt::find<QCheckBox>(p.w, QStringLiteral("Building(0)"))->isChecked());
        QCOMPARE(vt::find<QMenu>(p.w, QStringLiteral("sort1"))->title(), QStringLiteral("&Sort by (Alphabetical)"));
    }

    // The name is matched without regard to case, so each spelling must lead to the question and
    // not to a second row.
    void replacesAfterYes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("same spelling") << "Set A";
        QTest::newRow("small letters") << "set a";
        QTest::newRow("capitals") << "SET A";
    }
    void replacesAfterYes()
    {
        QFETCH(QString, typed);
        vt::Program p(true, true);
        QVERIFY(p.w);
        // Written straight to the database while the program is running, so the store has to look
        // the name up there. The count of 5 marks the old row; finding 96601 afterwards shows that
        // it was replaced.
        QVERIFY(vt::addSet(p.dir, QStringLiteral("Set A"),
                           {{QStringLiteral("nblds"), 5.0}, {QStringLiteral("Building"), QStringLiteral("0")}}));
        tickSomething(p.w);
        vt::ModalAnswerer a;
        a.text(typed).button(QMessageBox::Yes);
        vt::clickStore(p.w);
        QCOMPARE(a.seen().size(), 2);
        const vt::SeenBox &q = a.seen().at(1);
        QCOMPARE(q.title, QStringLiteral("Set Exists"));
        // The question quotes the name as typed, not as the existing row spells it.
        QCOMPARE(q.text,
                 typed + QStringLiteral(" data set already exists.  Do you want to replace it with the current set?"));
        QCOMPARE(q.icon, QMessageBox::Warning);
        QCOMPARE(q.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // One row, now spelled as typed and holding the current figures and ticks.
        QCOMPARE(vt::names(p.dir), QStringList({allHousesName, typed}));
        QCOMPARE(vt::value(p.dir, typed, QStringLiteral("nblds")).toDouble(), 96601.0);
        QCOMPARE(vt::value(p.dir, typed, QStringLiteral("Building")).toString(), QStringLiteral(" 1, 3"));
        QCOMPARE(vt::selected(p.w), typed);
    }

    // No and Cancel have the same effect: nothing is stored and the name box opens again. The
    // second box does not end the whole store.
    void noAndCancelAskAgain_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(QMessageBox::No);
        QTest::newRow("Cancel") << int(QMessageBox::Cancel);
    }
    void noAndCancelAskAgain()
    {
        QFETCH(int, answer);
        vt::Program p;
        QVERIFY(p.w);
        QVERIFY(vt::addSet(p.dir, QStringLiteral("Set A"), {{QStringLiteral("nblds"), 5.0}}));
        // Taken after Set A is added, so the comparison below covers that row as well.
        const QStringList before = vt::dump(p.dir);
        {
            vt::ModalAnswerer a;
            // Three answers for three boxes: the name, the refusal to replace, and a cancel in the
            // name box that comes back.
            a.text(QStringLiteral("set a")).button(QMessageBox::StandardButton(answer)).cancel();
            vt::clickStore(p.w);
            QCOMPARE(a.seen().size(), 3);
            QCOMPARE(a.seen().at(2).kind, QStringLiteral("input"));
            // The box opens afresh with the default name, not with the name refused before.
            QCOMPARE(a.seen().at(2).defaultText, QStringLiteral("New Set"));
            QCOMPARE(a.unexpected(), 0);
        }
        QCOMPARE(vt::dump(p.dir), before);
        // The fresh box stores under the next name given.
        vt::ModalAnswerer a;
        // Set A is declined again and the third box is given a free name, so one click ends in a
        // stored Set B while Set A keeps its count of 5.
        a.text(QStringLiteral("Set A")).button(QMessageBox::StandardButton(answer)).text(QStringLiteral("Set B"));
        vt::clickStore(p.w);
        QCOMPARE(a.unexpected(), 0);
        QCOMPARE(vt::value(p.dir, QStringLiteral("Set A"), QStringLiteral("nblds")).toDouble(), 5.0);
        QCOMPARE(vt::value(p.dir, QStringLiteral("Set B"), QStringLiteral("nblds")).toDouble(), 96601.0);
    }

    void cancelAtTheFirstBoxDoesNothing()
    {
        vt::Program p;
        QVERIFY(p.w);
        const QStringList before = vt::dump(p.dir);
        vt::ModalAnswerer a;
        a.cancel();
        vt::clickStore(p.w);
        QCOMPARE(a.seen().size(), 1);
        QCOMPARE(a.unexpected(), 0);
        QCOMPARE(vt::dump(p.dir), before);
        QCOMPARE(vt::entries(p.w), QStringList({allHousesName}));
        // A wait cursor set during the store must be restored on the cancelled path too, or it
        // would stay over the whole application.
        QVERIFY(!QApplication::overrideCursor());
    }

    // Reserved names are matched without regard to case but with blanks counted, so " Untitled"
    // and "all houses " are ordinary names and are stored as typed.
    void reservedNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("All Houses") << "All Houses" << true;
        QTest::newRow("all houses") << "all houses" << true;
        QTest::newRow("ALL HOUSES") << "ALL HOUSES" << true;
        QTest::newRow("Untitled") << "Untitled" << true;
        QTest::newRow("uNTITLED") << "uNTITLED" << true;
        QTest::newRow("leading blank") << " Untitled" << false;
        QTest::newRow("trailing blank") << "all houses " << false;
        QTest::newRow("one blank less") << "AllHouses" << false;
    }
    void reservedNames()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        vt::Program p;
        QVERIFY(p.w);
        vt::ModalAnswerer a;
        // A refused name takes three answers: the name, OK on the message, and a cancel in the
        // name box that follows. An accepted name needs just the first.
        if (refused)
            a.text(typed).button(QMessageBox::Ok).cancel();
        else
            a.text(typed);
        vt::clickStore(p.w);
        QCOMPARE(a.unexpected(), 0);
        if (refused) {
            QCOMPARE(a.seen().size(), 3);
            QCOMPARE(a.seen().at(1).title, QStringLiteral("Invalid Request"));
            // The message holds the name as typed, followed by two blanks.
            QCOMPARE(a.seen().at(1).text, QStringLiteral("Sorry, the ") + typed +
                                              QStringLiteral("  name is reserved for the E-VESKA system."));
            QCOMPARE(a.seen().at(2).kind, QStringLiteral("input"));
            QCOMPARE(vt::names(p.dir), QStringList({allHousesName}));
        } else {
            QCOMPARE(a.seen().size(), 1);
            QCOMPARE(vt::names(p.dir), QStringList({allHousesName, typed}));
            QCOMPARE(vt::selected(p.w), typed);
        }
    }

    void storeAfterASortIsAlphabeticalAndSelectsTheStoredSet()
    {
        vt::Program p;
        QVERIFY(p.w);
        // The total of 99999 puts Abacus ahead of All Houses once the list is sorted by total
        // energy, so the later return to alphabetical order is visible.
        QVERIFY(vt::addSet(p.dir, QStringLiteral("Abacus"), {{QStringLiteral("total"), 99999.0}}));
        vt::find<QAction>(p.w, QStringLiteral("sortsub1"), 3)->trigger();
        QCOMPARE(vt::find<QMenu>(p.w, QStringLiteral("sort1"))->title(), QStringLiteral("&Sort by (Total Energy)"));
        QCOMPARE(vt::entries(p.w), QStringList({QStringLiteral("Abacus"), allHousesName}));
        vt::ModalAnswerer a;
        a.text(QStringLiteral("1st set"));
        vt::clickStore(p.w);
        // "All Houses" first although "1st set" and "Abacus" sort before it.
        QCOMPARE(vt::entries(p.w), QStringList({allHousesName, QStringLiteral("1st set"), QStringLiteral("Abacus")}));
        QCOMPARE(vt::selected(p.w), QStringLiteral("1st set"));
        QCOMPARE(vt::corner(p.w), QStringLiteral("1st set"));
        QCOMPARE(vt::find<QMenu>(p.w, QStringLiteral("sort1"))->title(), QStringLiteral("&Sort by (Alphabetical)"));
        // The check mark stays on the order chosen before.
        QVERIFY(vt::find<QAction>(p.w, QStringLiteral("sortsub1"), 3)->isChecked());
        QVERIFY(!vt::find<QAction>(p.w, QStringLiteral("sortsub1"), 0)->isChecked());
    }

    // Show stores the current set under the Untitled name. A second Show must overwrite that row
    // without asking, so two names remain in the table and no box is seen.
    void untitledIsRewrittenInPlace()
    {
        vt::Program p;
        QVERIFY(p.w);
        vt::ModalAnswerer a;
        vt::clickShow(p.w);
        tickSomething(p.w);
        vt::clickShow(p.w);
        QCOMPARE(a.seen().size(), 0);
        QCOMPARE(vt::names(p.dir), QStringList({allHousesName, untitledName}));
        QCOMPARE(vt::value(p.dir, untitledName, QStringLiteral("Building")).toString(), QStringLiteral(" 1, 3"));
        QCOMPARE(vt::selected(p.w), untitledName);
        // Shown again from the row: the stored total, without group separators.
        const double totel = vt::value(p.dir, untitledName, QStringLiteral("totel")).toDouble();
        // A total above 1000 is needed for the check on commas to mean anything, since a smaller
        // number would have no group separator anyway.
        QVERIFY(totel > 1000);
        QCOMPARE(readNumber(vt::cell(p.w, 0, 2, 1)), std::optional<double>(totel));
        QVERIFY(!vt::cell(p.w, 0, 2, 1).contains(QLatin1Char(',')));

        // A shown total with group separators is stored as its number.
        vt::setCell(p.w, 0, 2, 1, QStringLiteral("1,234.50"));
        a.text(QStringLiteral("Mine"));
        vt::clickStore(p.w);
        // The queued name was used, so the box did open and the store went through.
        QCOMPARE(a.pending(), 0);
        QCOMPARE(vt::value(p.dir, QStringLiteral("Mine"), QStringLiteral("totel")).toDouble(), 1234.5);
        // The cell is filled again from the stored number, so the typed "1,234.50" comes back
        // without its comma and its trailing zero.
        QCOMPARE(vt::cell(p.w, 0, 2, 1), QStringLiteral("1234.5"));
    }

    void lookupFailureInTheDialogIsTold()
    {
        vt::Program p;
        QVERIFY(p.w);
        // The database file is removed after the program has started, so the failure comes when
        // the typed name is looked up.
        QVERIFY(QFile::remove(p.dir.file(localFile)));
        vt::ModalAnswerer a;
        a.text(QStringLiteral("Anything")).button(QMessageBox::Ok);
        vt::clickStore(p.w);
        // The name box and then the error message: after a failed lookup the name is not asked for
        // again.
        QCOMPARE(a.seen().size(), 2);
        QCOMPARE(a.seen().at(1).title, QStringLiteral("VESKA95"));
        QVERIFY(!a.seen().at(1).text.isEmpty());
        QCOMPARE(a.unexpected(), 0);
        QCOMPARE(vt::entries(p.w), QStringList({allHousesName}));
        // SQLite creates a missing file when it opens one for writing, so this checks that the
        // failed store left no empty database behind.
        QVERIFY(!QFile::exists(p.dir.file(localFile)));
    }
};

// The program's window and dialogs are widgets, so this test needs a full QApplication.
QTEST_MAIN(TestStoreUi)
#include "test_store_ui.moc"
