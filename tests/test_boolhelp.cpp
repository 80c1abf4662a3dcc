// The conservation query assistant on its own, over a stand-in conbool list.
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "criteria/conservationassistant_ui.h"
#include "app/veskamain.h"
#include "criteria/groups.h"
#include "support/fixture.h"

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
    QComboBox *conbool = nullptr;
    QPointer<boolhelp> open(int mode);
};

void TestBoolhelp::init()
{
    conbool = new QComboBox;
    conbool->addItems(veska::conservationModes());
    conbool->setCurrentIndex(0);
}

void TestBoolhelp::cleanup()
{
    delete conbool;
    conbool = nullptr;
}

QPointer<boolhelp> TestBoolhelp::open(int mode)
{
    conbool->setCurrentIndex(mode);
    QPointer<boolhelp> w = new boolhelp(conbool, conbool);
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("boolhelp not shown");
    return w;
}

void TestBoolhelp::window()
{
    QPointer<boolhelp> w = open(0);
    QCOMPARE(w->objectName(), QStringLiteral("boolhelp"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Conservation Query Assistant"));
    QVERIFY(!w->isModal());
    for (int i = 0; i < 4; ++i) {
        auto *option = w->findChild<QRadioButton *>(QStringLiteral("Option1(%1)").arg(i));
        QVERIFY(option);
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
    QCOMPARE(w->Label1[3]->text(),
             QStringLiteral("Select this option if you want to see only houses that DO NOT have ANY of the conservation "
                            "factors you have checked.  For example, if you want to see houses that may be "
                            "only partially insultated, select this option and then check all of the various "
                            "insulation factors (basement/crawlspace, walls, ceiling/roof, etc.)."));
    // Cancel and Select side by side at the bottom right, below the last label.
    auto *cancel = w->findChild<QPushButton *>(QStringLiteral("Cancel"));
    auto *select = w->findChild<QPushButton *>(QStringLiteral("Select"));
    QVERIFY(cancel && select);
    QCOMPARE(cancel->y(), select->y());
    QVERIFY(cancel->geometry().right() < select->x());
    QVERIFY(cancel->y() > w->Label1[3]->geometry().bottom());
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
    QPointer<boolhelp> w = open(mode);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(w->Option1[size_t(i)]->isChecked(), i == mode);
    w->close();
}

void TestBoolhelp::selectSetsMode()
{
    QPointer<boolhelp> w = open(1);
    QTest::mouseClick(w->Option1[3], Qt::LeftButton);
    QVERIFY(w->Option1[3]->isChecked());
    QCOMPARE(conbool->currentIndex(), 1);  // nothing changes before "Select"
    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Select")), Qt::LeftButton);
    QCOMPARE(conbool->currentIndex(), 3);
    QTRY_VERIFY(w.isNull());
}

void TestBoolhelp::leaveUnchanged_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
}

void TestBoolhelp::leaveUnchanged()
{
    QFETCH(bool, escape);
    QPointer<boolhelp> w = open(2);
    QTest::mouseClick(w->Option1[0], Qt::LeftButton);
    QVERIFY(w->Option1[0]->isChecked());
    if (escape)
        QTest::keyClick(w, Qt::Key_Escape);
    else
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Cancel")), Qt::LeftButton);
    QTRY_VERIFY(w.isNull());
    QCOMPARE(conbool->currentIndex(), 2);
}

void TestBoolhelp::preselectDropsUnconfirmedChoice()
{
    // "?" clicked again while the assistant is open.
    QPointer<boolhelp> w = open(0);
    QTest::mouseClick(w->Option1[2], Qt::LeftButton);
    w->preselect();
    QVERIFY(w->Option1[0]->isChecked());
    QVERIFY(!w->Option1[2]->isChecked());
    // After a change of mode in the main window, "?" follows it.
    conbool->setCurrentIndex(3);
    w->preselect();
    QVERIFY(w->Option1[3]->isChecked());
    w->close();
}

void TestBoolhelp::openedFromTheMainWindow()
{
    vt::Program p;
    QVERIFY(p.w);
    auto *question = p.w->findChild<QPushButton *>(QStringLiteral("Command3"));
    auto *modes = p.w->findChild<QComboBox *>(QStringLiteral("conbool"));
    QVERIFY(question && modes);
    QCOMPARE(modes->currentIndex(), 0);

    QTest::mouseClick(question, Qt::LeftButton);
    QPointer<boolhelp> w = p.w->findChild<boolhelp *>(QStringLiteral("boolhelp"));
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(w->Option1[0]->isChecked());
    QTest::mouseClick(w->Option1[3], Qt::LeftButton);
    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Select")), Qt::LeftButton);
    QCOMPARE(modes->currentIndex(), 3);
    QTRY_VERIFY(w.isNull());

    // "?" again: the current mode is selected; a choice left unconfirmed is
    // dropped by the next "?", in the same window.
    QTest::mouseClick(question, Qt::LeftButton);
    w = p.w->findChild<boolhelp *>(QStringLiteral("boolhelp"));
    QVERIFY(w);
    QVERIFY(w->Option1[3]->isChecked());
    QTest::mouseClick(w->Option1[1], Qt::LeftButton);
    QTest::mouseClick(question, Qt::LeftButton);
    QCOMPARE(p.w->findChildren<boolhelp *>().size(), 1);
    QVERIFY(w->Option1[3]->isChecked());
    QTest::keyClick(w, Qt::Key_Escape);
    QTRY_VERIFY(w.isNull());
    QCOMPARE(modes->currentIndex(), 3);
}

QTEST_MAIN(TestBoolhelp)
#include "test_boolhelp.moc"
