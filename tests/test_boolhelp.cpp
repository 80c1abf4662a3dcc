// The conservation query assistant, opened with "?" (Command3) beside the
// main window's conservation mode list (conbool).
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "criteria/groups.h"
#include "support/vt.h"

// Qt Test runs init() and cleanup() around each test function, and around each data row, so every
// case starts with a fresh program and no mode carried over. Most tests go through open(), which
// sets the mode and clicks "?"; openedFromTheMainWindow() does the clicks itself.
class TestBoolhelp : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void window();
    void preselect_data();
    void preselect();
    void selectSetsMode();
    void leaveUnchanged_data();
    void leaveUnchanged();
    void preselectDropsUnconfirmedChoice();
    void openedFromTheMainWindow();

private:
    std::unique_ptr<vt::Program> program;
    // Belongs to the main window, so it is valid only between init() and cleanup().
    QComboBox *conbool = nullptr;
    // The main window's mode set to this one, then "?" clicked.
    QPointer<QWidget> open(int mode);
    void question() { vt::click(program->w, QStringLiteral("Command3")); }
};

QRadioButton *option(QWidget *w, int i)
{
    return vt::find<QRadioButton>(w, QStringLiteral("Option1"), i);
}

// A failed check here stops the test function from running, which is why the tests use program->w
// without checking it again.
void TestBoolhelp::init()
{
    program = std::make_unique<vt::Program>();
    QVERIFY(program->w);
    conbool = vt::find<QComboBox>(program->w, QStringLiteral("conbool"));
}

// Destroying the program takes its window and the mode list along, so the borrowed pointer is
// cleared as well.
void TestBoolhelp::cleanup()
{
    program.reset();
    conbool = nullptr;
}

QPointer<QWidget> TestBoolhelp::open(int mode)
{
    // The mode must be set before the click, because the assistant takes its preselected option
    // from the list when "?" is pressed.
    conbool->setCurrentIndex(mode);
    question();
    QPointer<QWidget> w = vt::window(QStringLiteral("boolhelp"));
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("boolhelp not shown");
    return w;
}

void TestBoolhelp::window()
{
    QPointer<QWidget> w = open(0);
    QCOMPARE(w->objectName(), QStringLiteral("boolhelp"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Conservation Query Assistant"));
    QVERIFY(!w->isModal());
    for (int i = 0; i < 4; ++i) {
        // This local hides the option() helper inside the loop. The lookup goes through findChild
        // so that a missing control fails in QVERIFY.
        auto *option = w->findChild<QRadioButton *>(QStringLiteral("Option1(%1)").arg(i));
        QVERIFY(option);
        // Same wording in the same order: option i stands for entry i of the mode list, which the
        // index comparisons in the other tests rely on.
        QCOMPARE(option->text(), conbool->itemText(i));
        QVERIFY(option->font().bold());
        auto *label = w->findChild<QLabel *>(QStringLiteral("Label1(%1)").arg(i));
        QVERIFY(label);
        QVERIFY(label->wordWrap());
        // The explanation sits below its option, slightly indented, and is not cut.
        QVERIFY(label->y() >= option->geometry().bottom());
        QVERIFY(label->x() > option->x());
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
        QVERIFY(label->text().contains(QStringLiteral("checked.  For example")));
    }
    QCOMPARE(
        vt::find<QLabel>(w, QStringLiteral("Label1"), 3)->text(),
        QStringLiteral("Select this option if you want to see only houses that DO NOT have ANY of the conservation "
                       "factors you have checked.  For example, if you want to see houses that may be "
                       "only partially insultated, select this option and then check all of the various "
                       "insulation factors (basement/crawlspace, walls, ceiling/roof, etc.)."));
    // Cancel and Select side by side at the bottom right, below the last label.
    auto *cancel = w->findChild<QPushButton *>(QStringLiteral("Cancel"));
    auto *select = w->findChild<QPushButton *>(QStringLiteral("Select"));
    // Both pointers are checked together before the geometry lines use them.
    QVERIFY(cancel && select);
    QCOMPARE(cancel->y(), select->y());
    QVERIFY(cancel->geometry().right() < select->x());
    QVERIFY(cancel->y() > vt::find<QLabel>(w, QStringLiteral("Label1"), 3)->geometry().bottom());
    QVERIFY(w->rect().contains(select->geometry()));
    w->close();
}

void TestBoolhelp::preselect_data()
{
    QTest::addColumn<int>("mode");
    for (int m = 0; m < 4; ++m)
        QTest::addRow("mode %d", m) << m;
}

void TestBoolhelp::preselect()
{
    QFETCH(int, mode);
    QPointer<QWidget> w = open(mode);
    // Goes through all four options, so a second one left checked fails as well as the wrong one.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(option(w, i)->isChecked(), i == mode);
    w->close();
}

void TestBoolhelp::selectSetsMode()
{
    QPointer<QWidget> w = open(1);
    QTest::mouseClick(option(w, 3), Qt::LeftButton);
    QVERIFY(option(w, 3)->isChecked());
    QCOMPARE(conbool->currentIndex(), 1); // nothing changes before "Select"
    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Select")), Qt::LeftButton);
    // Read straight after the click without waiting: Select has to change the mode at once. Only
    // the window's deletion may come later, hence the retry on the next line.
    QCOMPARE(conbool->currentIndex(), 3);
    QTRY_VERIFY(w.isNull());
}

void TestBoolhelp::leaveUnchanged_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
}

// Starts at mode 2 and picks option 0, so both a choice wrongly taken over and a list reset to its
// first entry would show as 0 instead of 2.
void TestBoolhelp::leaveUnchanged()
{
    QFETCH(bool, escape);
    QPointer<QWidget> w = open(2);
    QTest::mouseClick(option(w, 0), Qt::LeftButton);
    QVERIFY(option(w, 0)->isChecked());
    if (escape)
        QTest::keyClick(w, Qt::Key_Escape);
    else
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Cancel")), Qt::LeftButton);
    QTRY_VERIFY(w.isNull());
    // Checked after the window is gone, so a change made while it closes is caught too.
    QCOMPARE(conbool->currentIndex(), 2);
}

void TestBoolhelp::preselectDropsUnconfirmedChoice()
{
    // "?" clicked again while the assistant is open.
    QPointer<QWidget> w = open(0);
    QTest::mouseClick(option(w, 2), Qt::LeftButton);
    question();
    // Read through the same pointer as before the second click, so the open window itself must
    // have gone back to mode 0, dropping option 2.
    QVERIFY(option(w, 0)->isChecked());
    QVERIFY(!option(w, 2)->isChecked());
    // After a change of mode in the main window, "?" follows it.
    conbool->setCurrentIndex(3);
    question();
    QVERIFY(option(w, 3)->isChecked());
    w->close();
}

// Walks through the whole use in one program: choose, confirm, reopen, abandon a choice, leave
// with Escape. The mode moves from 0 to 3 at Select and must still be 3 at the end.
void TestBoolhelp::openedFromTheMainWindow()
{
    vt::Program &p = *program;
    // This local hides the question() member, so the clicks below go to the button directly.
    auto *question = p.w->findChild<QPushButton *>(QStringLiteral("Command3"));
    auto *modes = p.w->findChild<QComboBox *>(QStringLiteral("conbool"));
    QVERIFY(question && modes);
    QCOMPARE(modes->currentIndex(), 0);

    QTest::mouseClick(question, Qt::LeftButton);
    QPointer<QWidget> w = vt::window(QStringLiteral("boolhelp"));
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(option(w, 0)->isChecked());
    QTest::mouseClick(option(w, 3), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Select")), Qt::LeftButton);
    QCOMPARE(modes->currentIndex(), 3);
    QTRY_VERIFY(w.isNull());

    // "?" again: the current mode is selected; a choice left unconfirmed is
    // dropped by the next "?", in the same window.
    QTest::mouseClick(question, Qt::LeftButton);
    // The first window has been deleted and the pointer is null, so the new window has to be
    // looked up again.
    w = vt::window(QStringLiteral("boolhelp"));
    QVERIFY(w);
    QVERIFY(option(w, 3)->isChecked());
    QTest::mouseClick(option(w, 1), Qt::LeftButton);
    QTest::mouseClick(question, Qt::LeftButton);
    // One window, and the same one: the repeated "?" resets the open assistant instead of stacking
    // a second.
    QCOMPARE(vt::windowsNamed(QStringLiteral("boolhelp")), QList<QWidget *>{w.data()});
    QVERIFY(option(w, 3)->isChecked());
    QTest::keyClick(w, Qt::Key_Escape);
    QTRY_VERIFY(w.isNull());
    QCOMPARE(modes->currentIndex(), 3);
}

QTEST_MAIN(TestBoolhelp)
#include "test_boolhelp.moc"
