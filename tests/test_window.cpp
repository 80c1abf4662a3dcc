// The main window at the designed size, larger and smaller: controls at their
// places, the grids and the chart growing, scroll bars instead of cut-off controls.
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

#include <QMainWindow>
#include "app/windowfit.h"
#include "support/fixture.h"

using namespace veska;

namespace {
QWidget *control(QWidget *w, const QString &name)
{
    return w->findChild<QWidget *>(name);
}

// The window in its normal state at a size, laid out.
bool showAt(QWidget *w, const QSize &size)
{
    w->showNormal();
    w->resize(size);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return w->size() == size;
}

const QStringList growing = {"SSTab2", "Graph1", "Grid1(0)"};
const QStringList moving = {"SSTab1", "showblds", "store", "Command1", "Combo1", "Combo3"};
const QStringList fixed = {"Label1(0)", "nblds", "avgincome", "trash"};
} // namespace

class TestWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<vt::Program> p_;
    QHash<QString, QRect> designed_;

    QMainWindow *w() { return qobject_cast<QMainWindow *>(p_->w); }
    QScrollArea *scroll() { return w()->findChild<QScrollArea *>(QStringLiteral("controlScroll")); }
    QWidget *area() { return control(w(), QStringLiteral("centralArea")); }
    QSize design() { return fitWindow(w())->designWindowSize(); }

private slots:
    void initTestCase()
    {
        p_ = std::make_unique<vt::Program>();
        QVERIFY(w());
        QVERIFY(scroll() && area() && scroll()->widget() == area());
        QVERIFY(showAt(w(), design()));
        for (const QStringList &names : {growing, moving, fixed})
            for (const QString &n : names)
                designed_.insert(n, control(w(), n)->geometry());
    }
    void cleanupTestCase() { p_.reset(); }

    // The first window shows every control whole, with no scroll bar.
    void designedSize()
    {
        QVERIFY(showAt(w(), design()));
        QCOMPARE(area()->size(), fitWindow(w())->designAreaSize());
        QVERIFY(!scroll()->horizontalScrollBar()->isVisible());
        QVERIFY(!scroll()->verticalScrollBar()->isVisible());
        for (QWidget *c : area()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (!c->isHidden())
                QVERIFY2(area()->rect().contains(c->geometry()), qPrintable(c->objectName()));
        // The places of the design (the start-up test checks each against its twips).
        QCOMPARE(control(w(), "SSTab1")->geometry(), QRect(6, 379, 782, 178));
        QCOMPARE(control(w(), "Command1")->geometry().bottom() < area()->height(), true);
    }

    // Larger: the grids and the chart take the room, the criteria and buttons move down with their sizes.
    void larger()
    {
        const int dx = 300, dy = 200;
        QVERIFY(showAt(w(), design() + QSize(dx, dy)));
        QVERIFY(!scroll()->horizontalScrollBar()->isVisible());
        QVERIFY(!scroll()->verticalScrollBar()->isVisible());
        QCOMPARE(control(w(), "SSTab2")->geometry(), designed_["SSTab2"].adjusted(0, 0, dx / 2, dy));
        QCOMPARE(control(w(), "Graph1")->geometry(), designed_["Graph1"].adjusted(dx / 2, 0, dx, dy));
        const QRect grid = control(w(), "Grid1(0)")->geometry();
        QCOMPARE(grid.size(), designed_["Grid1(0)"].size() + QSize(dx / 2, dy));
        auto *table = static_cast<QTableWidget *>(control(w(), "Grid1(0)"));
        int columns = 0;
        for (int c = 0; c < table->columnCount(); ++c)
            columns += table->columnWidth(c);
        QVERIFY(columns > designed_["Grid1(0)"].width());   // the columns widen with the grid
        for (const QString n : {"SSTab1", "showblds", "store", "Command1"})
            QCOMPARE(control(w(), n)->geometry(), designed_[n].translated(0, dy));
        QCOMPARE(control(w(), "Combo3")->geometry(), designed_["Combo3"].translated(dx, 0));
        for (const QString &n : fixed)
            QCOMPARE(control(w(), n)->geometry(), designed_[n]);
        // Back to the design: every control at its place again.
        QVERIFY(showAt(w(), design()));
        for (auto it = designed_.cbegin(); it != designed_.cend(); ++it)
            QCOMPARE(control(w(), it.key())->geometry(), it.value());
    }

    // Smaller: the area keeps its designed size under scroll bars; nothing moves or shrinks.
    void smaller()
    {
        QVERIFY(showAt(w(), design() - QSize(250, 200)));
        QVERIFY(scroll()->horizontalScrollBar()->isVisible());
        QVERIFY(scroll()->verticalScrollBar()->isVisible());
        QCOMPARE(area()->size(), fitWindow(w())->designAreaSize());
        for (auto it = designed_.cbegin(); it != designed_.cend(); ++it)
            QCOMPARE(control(w(), it.key())->geometry(), it.value());
        // The buttons at the bottom right are reached by scrolling.
        scroll()->ensureWidgetVisible(control(w(), "Command1"));
        QVERIFY(scroll()->horizontalScrollBar()->value() > 0);
        QVERIFY(scroll()->verticalScrollBar()->value() > 0);
        QVERIFY(showAt(w(), design()));
    }
};

QTEST_MAIN(TestWindow)
#include "test_window.moc"
