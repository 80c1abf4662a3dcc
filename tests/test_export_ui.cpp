// The export dialog driven as a user drives it: choose entries, add a note,
// answer the criteria question and the save dialog, read the file written.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

#include "support/vt.h"

namespace {
// Line feed first, then carriage return: the break expected inside exported text and in the box
// prompts. The single CR LF that closes a file is spelled out in each expectation instead. The
// constants below are built from this one while the program starts, so it has to stay above them
// in this file.
const QString nl = QStringLiteral("\n\r");

const QString criteriaQuestion = "You should always include the Selection Criteria as part of the exported data set." +
                                 nl + nl + "Do you want to add the Criteria before continuing the export?";

// Summary boxes with known figures, and the section they give.
void showKnownSummary(QWidget *w)
{
    // The counts carry thousands separators on purpose: the export is expected to drop them, so
    // 96,601 here becomes 96601 in knownSummary, while the income range keeps its commas.
    vt::find<QTextEdit>(w, QStringLiteral("nblds"))->setPlainText("96,601");
    vt::find<QTextEdit>(w, QStringLiteral("nsurvey"))->setPlainText("7,111");
    vt::find<QTextEdit>(w, QStringLiteral("noccs"))->setPlainText("253,144");
    vt::find<QTextEdit>(w, QStringLiteral("floorspace"))->setPlainText("168,003.7");
    vt::find<QTextEdit>(w, QStringLiteral("floorspaceperbld"))->setPlainText("1.7");
    vt::find<QTextEdit>(w, QStringLiteral("avgincome"))->setPlainText("$25,000 - $27,499");
}
// The lines follow the order of the file, not of the boxes: occupants come after floorspace per
// building. The 1.7 is expected on two lines though just one box is set to it. Each figure follows
// a tab and a space, except the income range, which follows the tab directly.
const QString knownSummary =
    "General Household Data:" + nl + "Estimated Number of Households (Thousands)\t 96601" + nl +
    "Number of Households in Survey\t 7111" + nl + "Estimated Total Floorspace (Million Sq. Ft.)\t 168003.7" + nl +
    "Estimated Floorspace per Building (Thousand Sq. Ft.)\t 1.7" + nl +
    "Estimated Number of Occupants (Thousands)\t 253144" + nl + "Estimated Floorspace per Household (Sq. Ft.)\t 1.7" +
    nl + "Estimated Household Income Range ($)\t$25,000 - $27,499" + nl + nl;
const QString allHousesCriteria = "This data set includes all of the houses in VESKA." + nl + nl;

// The program with known figures and its export dialog open.
struct ExportFixture {
    vt::Program p;
    QTemporaryDir out;
    // Stays null when the program has no main window, because the constructor then returns early.
    // That is why each test checks it before touching a control.
    QWidget *dlg = nullptr;
    ExportFixture()
    {
        if (!p.w)
            return;
        showKnownSummary(p.w);
        vt::find<QAction>(p.w, QStringLiteral("copy1"))->trigger();
        dlg = vt::window(QStringLiteral("setupexport"));
    }
    template<typename T>
    T *control(const char *name)
    {
        // Looks the control up by object name and type together, and gives null if either does not
        // match. The helpers below use the result unchecked, so a renamed control crashes them
        // rather than failing a comparison.
        return dlg->findChild<T *>(QString::fromLatin1(name));
    }
    QListWidget *list() { return control<QListWidget>("List2"); }
    // The click is delivered before this returns, including the boxes the button's handler opens
    // along the way. Answers for those boxes must therefore be queued before the call.
    void click(const char *name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    void select(const QList<int> &rows)
    {
        // Clearing first makes the call replace the selection rather than extend it, so an empty
        // list leaves nothing selected. The row numbers must exist in the list.
        list()->clearSelection();
        for (int r : rows)
            list()->item(r)->setSelected(true);
    }
    QList<int> selected()
    {
        QList<int> rows;
        // Rows are gathered from top to bottom, so the result is in ascending order and expected
        // lists must be written that way.
        for (int r = 0; r < list()->count(); ++r)
            if (list()->item(r)->isSelected())
                rows << r;
        return rows;
    }
    QString shownSet()
    {
        // Gives an empty string when no set is current, so a test that relies on the name has to
        // check separately that it is not empty.
        return vt::find<QListWidget>(p.w, QStringLiteral("SetsList"))->currentItem()
                   ? vt::find<QListWidget>(p.w, QStringLiteral("SetsList"))->currentItem()->text()
                   : QString();
    }
};
} // namespace

// Qt Test runs each private slot as a test, once per row where a matching _data slot exists. Each
// test builds its own ExportFixture, hence its own program and output folder. The usual path is to
// select rows, queue answers on a vt::ModalAnswerer in the order the boxes will appear, click
// export, then compare the file's bytes, the boxes seen and the state of the dialog. A failed
// check returns from the test at once, so later steps may rely on earlier checks.
class TestExportUi : public QObject {
    Q_OBJECT
private slots:
    void dialogLayout()
    {
        ExportFixture f;
        QVERIFY(f.dlg);
        QVERIFY(f.dlg->isVisible());
        QVERIFY(!f.dlg->isModal());
        QCOMPARE(f.dlg->windowTitle(), QStringLiteral("Export"));
        // The masked value is zero only if none of the four hints is set.
        QVERIFY(!(f.dlg->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                          Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)));
        QCOMPARE(f.dlg->size(), QSize(328, 215));
        // Positions are relative to each control's parent. The list has no caption; its null is
        // never read, since the loop compares captions for buttons and labels only.
        const struct {
            const char *name;
            QRect place;
            const char *caption;
        } controls[] = {
            {"Label1(1)", QRect(14, 12, 153, 14), "Select Data to Export:"},
            {"AddNote", QRect(243, 6, 63, 18), "Add Note"},
            {"Command1", QRect(14, 36, 77, 15), "Select All"},
            {"List2", QRect(14, 55, 299, 80), nullptr},
            {"export", QRect(220, 144, 91, 29), "&Export"},
            {"cancel", QRect(220, 180, 91, 27), "Cancel"},
        };
        for (const auto &c : controls) {
            QWidget *w = f.dlg->findChild<QWidget *>(c.name);
            QVERIFY2(w, c.name);
            QCOMPARE(w->geometry(), c.place);
            if (auto *b = qobject_cast<QPushButton *>(w))
                QCOMPARE(b->text(), QString::fromLatin1(c.caption));
            else if (auto *l = qobject_cast<QLabel *>(w))
                QCOMPARE(l->text(), QString::fromLatin1(c.caption));
        }
        QVERIFY(f.control<QPushButton>("export")->isDefault());
        QCOMPARE(f.list()->selectionMode(), QAbstractItemView::ExtendedSelection);
        QStringList entries;
        for (int r = 0; r < f.list()->count(); ++r)
            entries << f.list()->item(r)->text();
        // The position in this list is the row number the other tests pass to select(): 0 is the
        // criteria, 1 the general data, 2 to 5 the fuel and end-use tables.
        QCOMPARE(entries, (QStringList{"Criteria (Type, Region, Vintage, etc.)",
                                       "General Household Data (SqFt, Floorspace, etc.)", "Main Fuels: Consumption",
                                       "Main Fuels: Expenditures", "End-Use: Consumption", "End-Use: Expenditures"}));
        QCOMPARE(f.selected(), QList<int>{0});
    }

    // Created once: Cancel only hides it, and the note and the selection stay.
    void keptBetweenShowings()
    {
        ExportFixture f;
        QVERIFY(f.dlg);
        vt::ModalAnswerer a;
        a.text("first note");
        f.click("AddNote");
        f.select({2, 4});
        f.click("cancel");
        QVERIFY(!f.dlg->isVisible());
        vt::find<QAction>(f.p.w, QStringLiteral("copy1"))->trigger();
        // Comparing the whole list with one pointer catches both a second dialog and a new one put
        // in place of the first.
        QCOMPARE(vt::windowsNamed(QStringLiteral("setupexport")), QList<QWidget *>{f.dlg});
        QVERIFY(f.dlg->isVisible());
        QCOMPARE(f.selected(), (QList<int>{2, 4}));

        // The note box starts with the current note; cancelling it clears the note.
        a.cancel();
        f.click("AddNote");
        // Checked before the entries are read, because at() must not be given an index past the
        // end.
        QCOMPARE(a.seen().size(), 2);
        const QString prompt = "Enter a brief (255 chars) note to describe the set of fields you are going to export." +
                               nl + nl + "The note will be exported to the first cell of the spreadsheet." + nl + nl;
        for (const vt::SeenBox &box : a.seen()) {
            QCOMPARE(box.kind, QStringLiteral("input"));
            QCOMPARE(box.title, QStringLiteral("Notation"));
            QCOMPARE(box.text, prompt);
        }
        QCOMPARE(a.seen().at(0).defaultText, QString());
        QCOMPARE(a.seen().at(1).defaultText, QStringLiteral("first note"));
        // The note is gone: its box opens empty again.
        a.cancel();
        // The second box was cancelled while it held "first note", so an empty default here shows
        // that cancelling discarded the text rather than keeping the old note.
        f.click("AddNote");
        QCOMPARE(a.seen().size(), 3);
        QCOMPARE(a.seen().at(2).defaultText, QString());

        f.click("Command1");
        QCOMPARE(f.selected(), (QList<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(a.unexpected(), 0);
    }

    // What the file holds for the chosen entries and the note.
    void fileBytes_data()
    {
        // Names and types here must match the QFETCH lines of fileBytes.
        QTest::addColumn<QString>("note");
        QTest::addColumn<QList<int>>("entries");
        QTest::addColumn<QString>("expected");
        // The heading and its two breaks are written even without a note.
        QTest::newRow("general data, empty note")
            << QString() << QList<int>{1} << "Export Note: " + nl + nl + knownSummary + "\r\n";
        // The shortest note that is exported alone: 13 characters of heading, 3 of note and 4 for
        // the two breaks make exactly 20. The closing CR LF is not part of that count, or the
        // two-character note of tooShortWritesNothing would pass as well.
        QTest::newRow("three-character note, nothing else")
            << "abc" << QList<int>{} << "Export Note: abc" + nl + nl + "\r\n";
        // The bytes are compared with plain UTF-8, so a byte order mark or a local code page would
        // fail this row.
        QTest::newRow("note in any script") << QStringLiteral("Zürich – 東京 Ωmega") << QList<int>{}
                                            << QStringLiteral("Export Note: Zürich – 東京 Ωmega") + nl + nl + "\r\n";
    }
    void fileBytes()
    {
        QFETCH(QString, note);
        QFETCH(QList<int>, entries);
        QFETCH(QString, expected);
        ExportFixture f;
        QVERIFY(f.dlg);
        const QString path = f.out.filePath("set.xls");
        vt::ModalAnswerer a;
        // The note box opens only for rows with a note. It then comes first in the list of seen
        // boxes and moves the others up by one, which is what the offset first accounts for.
        if (!note.isEmpty()) {
            a.text(note);
            f.click("AddNote");
        }
        f.select(entries);
        // None of the rows selects entry 0, so the criteria question always comes first, then the
        // save dialog, then the success message.
        a.button(QMessageBox::No).file(path).button(QMessageBox::Ok);
        f.click("export");
        QCOMPARE(vt::readBytes(path), expected.toUtf8());
        QCOMPARE(a.unexpected(), 0);
        const int first = note.isEmpty() ? 0 : 1;
        QCOMPARE(a.seen().size(), first + 3);

        const vt::SeenBox question = a.seen().at(first);
        QCOMPARE(question.title, QStringLiteral("Selection Criteria Not Included"));
        QCOMPARE(question.text, criteriaQuestion);
        QCOMPARE(question.icon, QMessageBox::Warning);
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);

        const vt::SeenBox save = a.seen().at(first + 1);
        QCOMPARE(save.kind, QStringLiteral("save"));
        QCOMPARE(save.title, QStringLiteral("Export VESKA95 Data"));
        QCOMPARE(save.text, QStringLiteral("Excel (*.xls)|text (*.txt)|Excel workbook (*.xlsx)|CSV (*.csv)"));
        QCOMPARE(save.defaultText, QStringLiteral("xls"));

        const vt::SeenBox done = a.seen().at(first + 2);
        QCOMPARE(done.title, QStringLiteral("VESKA95"));
        QCOMPARE(done.text, f.shownSet() + " data set exported to " + path);
        // Without this, an empty set name would satisfy the comparison above on both sides.
        QVERIFY(!f.shownSet().isEmpty());
        QVERIFY(!f.dlg->isVisible());
        QCOMPARE(f.selected(), entries); // No leaves the criteria unselected
    }

    // A note of one or two characters with nothing selected stays under 20 characters.
    void tooShortWritesNothing_data()
    {
        QTest::addColumn<QString>("note");
        // Heading, note and two breaks give 13 + 1 + 4 = 18 characters here and 19 for the next
        // row, both below the limit of 20.
        QTest::newRow("one") << "a";
        QTest::newRow("two") << "ab";
    }
    void tooShortWritesNothing()
    {
        QFETCH(QString, note);
        ExportFixture f;
        QVERIFY(f.dlg);
        vt::ModalAnswerer a;
        a.text(note).button(QMessageBox::No);
        f.click("AddNote");
        f.select({});
        f.click("export");
        // A third box would mean that the save dialog had been reached.
        QCOMPARE(a.seen().size(), 2); // the note and the criteria question only
        QCOMPARE(a.unexpected(), 0);
        QVERIFY(f.dlg->isVisible());
        QVERIFY(QDir(f.out.path()).isEmpty());
    }

    // Yes adds the criteria and keeps them selected: the next export asks nothing.
    void yesAddsCriteria()
    {
        ExportFixture f;
        QVERIFY(f.dlg);
        const QString first = f.out.filePath("first.xls"), second = f.out.filePath("second.txt");
        vt::ModalAnswerer a;
        f.select({1});
        a.button(QMessageBox::Yes).file(first).button(QMessageBox::Ok);
        f.click("export");
        // The criteria text goes between the note and the general data, following the order of the
        // rows.
        QCOMPARE(vt::readBytes(first),
                 ("Export Note: " + nl + nl + allHousesCriteria + knownSummary + "\r\n").toUtf8());
        QCOMPARE(f.selected(), (QList<int>{0, 1}));

        // The successful export hid the dialog, so it has to be opened again.
        vt::find<QAction>(f.p.w, QStringLiteral("copy1"))->trigger();
        a.file(second).button(QMessageBox::Ok);
        f.click("export");
        // The .txt name must give the same bytes as the .xls name.
        QCOMPARE(vt::readBytes(second), vt::readBytes(first));
        // Three boxes from the first export and two from the second, which skips the question.
        QCOMPARE(a.seen().size(), 5);
        QCOMPARE(a.unexpected(), 0);
    }

    // Everything selected: every line break is LF CR, only the closing one CR LF.
    void selectAllLineBreaks()
    {
        ExportFixture f;
        QVERIFY(f.dlg);
        vt::ModalAnswerer a;
        f.click("Command1");
        a.file(f.out.filePath("all")).button(QMessageBox::Ok); // the default suffix is added
        f.click("export");
        const QByteArray bytes = vt::readBytes(f.out.filePath("all.xls"));
        // Rows 2 to 5 are matched by gridsText 1 to 4, in that order. The criteria and the tables
        // are taken from the running program, so this compares the file with what the program
        // holds rather than with fixed text.
        QCOMPARE(bytes, (QStringLiteral("Export Note: ") + nl + nl + vt::description(f.p.w) + knownSummary +
                         vt::gridsText(f.p.w, 1) + vt::gridsText(f.p.w, 2) + vt::gridsText(f.p.w, 3) +
                         vt::gridsText(f.p.w, 4) + "\r\n")
                            .toUtf8());
        QVERIFY(bytes.endsWith("\t\n\r\r\n"));
        // The closing CR LF is cut off because its reversed order would fail the pair check below.
        const QByteArray body = bytes.chopped(2);
        // Both directions are needed: the first test finds a line feed without its carriage
        // return, the second a carriage return without its line feed. A CR LF inside the body
        // fails at its CR, unless a line feed happens to stand before it. The message gives the
        // byte offset.
        for (int i = 0; i < body.size(); ++i) {
            if (body[i] == '\n')
                QVERIFY2(i + 1 < body.size() && body[i + 1] == '\r', qPrintable(QString::number(i)));
            if (body[i] == '\r')
                QVERIFY2(i > 0 && body[i - 1] == '\n', qPrintable(QString::number(i)));
        }
        QCOMPARE(a.unexpected(), 0);
    }

    // Cancel in the criteria question or in the save dialog: nothing written, the dialog stays.
    void cancelled_data()
    {
        QTest::addColumn<bool>("atQuestion");
        QTest::newRow("criteria question") << true;
        QTest::newRow("save dialog") << false;
    }
    void cancelled()
    {
        QFETCH(bool, atQuestion);
        ExportFixture f;
        QVERIFY(f.dlg);
        vt::ModalAnswerer a;
        f.select({1});
        if (atQuestion)
            a.button(QMessageBox::Cancel);
        else
            a.button(QMessageBox::No).cancel();
        f.click("export");
        // One box when the question itself is cancelled; two when No leads on to the save dialog.
        QCOMPARE(a.seen().size(), atQuestion ? 1 : 2);
        QCOMPARE(a.unexpected(), 0);
        QVERIFY(f.dlg->isVisible());
        QCOMPARE(f.selected(), QList<int>{1});
        QVERIFY(QDir(f.out.path()).isEmpty());
        // The canonical path is used because the current directory is reported with symbolic links
        // resolved, and a temporary folder may lie behind one.
        QCOMPARE(QDir::currentPath(), QDir(f.p.dir.path()).canonicalPath());
    }

    // A file that cannot be written: the reason titled "export", no success message, the dialog stays.
    void failedWrite()
    {
        ExportFixture f;
        QVERIFY(f.dlg);
        // The folder "missing" is never created, so the file cannot be opened there.
        const QString path = f.out.filePath("missing/set.xls");
        vt::ModalAnswerer a;
        // Row 0 is included to avoid the criteria question, which leaves the save dialog as the
        // first box and the reason as the second.
        f.select({0, 1});
        a.file(path).button(QMessageBox::Ok);
        f.click("export");
        QCOMPARE(a.seen().size(), 2);
        QCOMPARE(a.seen().at(1).title, QStringLiteral("export"));
        QVERIFY(!a.seen().at(1).text.isEmpty());
        QVERIFY(!a.seen().at(1).text.contains("exported to"));
        QCOMPARE(a.unexpected(), 0);
        QVERIFY(f.dlg->isVisible());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QDir::currentPath(), QDir(f.p.dir.path()).canonicalPath());
    }

    // A write that fails part-way (here the file size limit, which binds root too)
    // leaves the existing file of that name as it was.
    void failedWriteKeepsExistingFile()
    {
        ExportFixture f;
        QVERIFY(f.dlg);
        const QString path = f.out.filePath("set.xls");
        const QByteArray old = "the export of last week\r\n";
        {
            // The inner block closes the file, and so flushes it, before the export touches the
            // same path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        vt::ModalAnswerer a;
        // Selecting everything avoids the criteria question and makes the text far longer than the
        // 256 bytes allowed below, so the write is sure to hit the limit.
        f.click("Command1");
        a.file(path).button(QMessageBox::Yes).button(QMessageBox::Ok);
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again afterwards.
        rlimit small = saved;
        small.rlim_cur = 256;
        // Exceeding the limit raises SIGXFSZ, which by default ends the process. With the signal
        // ignored, the write returns an error that the program can report.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        f.click("export");
        // The limit and the signal handler belong to the whole process. They are put back before
        // the checks, since a failing check leaves the function and would pass the limit on to
        // later tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);

        QCOMPARE(a.seen().size(), 3); // save, replace?, the reason
        QCOMPARE(a.seen().at(2).title, QStringLiteral("export"));
        QVERIFY(!a.seen().at(2).text.contains("exported to"));
        QCOMPARE(a.unexpected(), 0);
        QCOMPARE(vt::readBytes(path), old);
        // Hidden files are listed too, so a temporary file left behind by the failed write would
        // show up.
        QCOMPARE(QDir(f.out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"set.xls"});
        QVERIFY(f.dlg->isVisible());
    }

    // An existing file is replaced once the user agrees.
    void replacesExistingFile()
    {
        ExportFixture f;
        QVERIFY(f.dlg);
        const QString path = f.out.filePath("set.txt");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // Longer than the new export, so old bytes left after the new text would break the
            // comparison.
            old.write(QByteArray(5000, 'x'));
        }
        vt::ModalAnswerer a;
        f.select({1});
        // Four boxes in order: the criteria question, the save dialog, the question about
        // replacing the file and the success message.
        a.button(QMessageBox::No).file(path).button(QMessageBox::Yes).button(QMessageBox::Ok);
        f.click("export");
        QCOMPARE(vt::readBytes(path), ("Export Note: " + nl + nl + knownSummary + "\r\n").toUtf8());
        QCOMPARE(a.pending(), 0);
        QCOMPARE(a.unexpected(), 0);
    }

    // After an export to another folder the databases are found again by their bare names.
    void showNewSetAfterExport()
    {
        ExportFixture f;
        QVERIFY(f.dlg);
        QDir::setCurrent(f.out.path()); // as a save dialog may leave it
        vt::ModalAnswerer a;
        f.select({0, 1});
        a.file(f.out.filePath("set.xls")).button(QMessageBox::Ok);
        f.click("export");
        QVERIFY(QFile::exists(f.out.filePath("set.xls")));
        // The current directory was moved to the output folder above, so this holds only if the
        // export sets it back to the program's folder.
        QCOMPARE(QDir::currentPath(), QDir(f.p.dir.path()).canonicalPath());

        // Emptied first, so that any text found afterwards must come from the click on showblds
        // and not from the figures set by the fixture.
        vt::find<QTextEdit>(f.p.w, QStringLiteral("nblds"))->setPlainText(QString());
        QTest::mouseClick(vt::find<QPushButton>(f.p.w, QStringLiteral("showblds")), Qt::LeftButton);
        QCOMPARE(a.unexpected(), 0);
        // Both boxes belong to the export; showing the new set must not bring up another, such as
        // a database error.
        QCOMPARE(a.seen().size(), 2);
        QVERIFY(!vt::text(f.p.w, QStringLiteral("nblds")).isEmpty());
        QCOMPARE(f.shownSet(), QStringLiteral("Untitled"));
    }
};

// Supplies main() with the application object the widgets need. The .moc file is included after
// the class because a Q_OBJECT class defined in a source file needs its generated code in the same
// file.
QTEST_MAIN(TestExportUi)
#include "test_export_ui.moc"
