// The main window at the designed size, larger and smaller: controls at their
// places, the grids and the chart growing, scroll bars instead of cut-off controls.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

#include <QMainWindow>
#include "app/preferences.h"
#include "app/windowdress.h"
#include "app/windowfit.h"
#include "criteria/zonemapdialog_ui.h"
#include "support/fixture.h"
#include "support/modalanswer.h"
#include "values/settings.h"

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

// Luminance, 0 black to 1 white.
double light(const QColor &c)
{
    return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
}
bool readable(const QColor &text, const QColor &ground)
{
    return std::abs(light(text) - light(ground)) > 0.5;
}
QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::Base, QColor(0x18, 0x18, 0x18));
    p.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(r, QColor(0xEE, 0xEE, 0xEE));
    return p;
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
        QVERIFY(columns > designed_["Grid1(0)"].width()); // the columns widen with the grid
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

    // Every control has a name for assistive technology; the pictures and buttons have tooltips.
    void accessibleNames()
    {
        int named = 0;
        for (QWidget *c : w()->findChildren<QWidget *>()) {
            const bool control =
                qobject_cast<QAbstractButton *>(c) || qobject_cast<QComboBox *>(c) ||
                qobject_cast<QAbstractItemView *>(c) || qobject_cast<QTabWidget *>(c) || qobject_cast<QTextEdit *>(c) ||
                (qobject_cast<QLabel *>(c) && !c->objectName().isEmpty()) || c->objectName() == QLatin1String("Graph1");
            if (!control || c->isWindow() || c->objectName().isEmpty() ||
                c->objectName().startsWith(QLatin1String("qt_")))
                continue;
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(c);
            QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(),
                     qPrintable(c->objectName() + " " + c->metaObject()->className()));
            ++named;
        }
        QVERIFY(named > 100);
        for (const char *n : {"Image1", "trash", "Command3", "showblds", "store", "Graph1"})
            QVERIFY2(!control(w(), n)->toolTip().isEmpty(), n);
        QCOMPARE(control(w(), "nblds")->accessibleName(), QStringLiteral("Estimated number of households (thousands)"));
    }

    // Texts shown whole at the window's fonts: every entry of the chart selectors
    // fits the field a closed selector draws its text in, the live count gets the
    // width its text needs, and no status text lies over the chart.
    void textsShownWhole()
    {
        QVERIFY(showAt(w(), design()));
        auto *kinds = static_cast<QComboBox *>(control(w(), "Combo1"));
        auto *measures = static_cast<QComboBox *>(control(w(), "Combo3"));
        auto fits = [](QComboBox *box) {
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.frame = box->hasFrame();
            option.subControls = QStyle::SC_All;
            // The closed selector draws its text in the edit field less a pixel at each side.
            const int field =
                box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width() -
                2;
            for (int i = 0; i < box->count(); ++i)
                if (box->fontMetrics().horizontalAdvance(box->itemText(i)) > field)
                    return box->objectName() + QStringLiteral(": ") + box->itemText(i);
            return QString();
        };
        QCOMPARE(fits(kinds), QString());
        for (int k = 0; k < kinds->count(); ++k) {
            kinds->setCurrentIndex(k);
            QCOMPARE(fits(measures), QString());
        }
        QVERIFY(kinds->geometry().right() < measures->geometry().left());
        kinds->setCurrentIndex(0);

        auto *count = static_cast<QLabel *>(control(w(), "liveCount"));
        QTRY_VERIFY(!count->text().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVERIFY(count->isVisible());
        QVERIFY2(count->width() >= count->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(count->width()).arg(count->sizeHint().width())));
        QVERIFY(w()->rect().contains(QRect(count->mapTo(w(), QPoint(0, 0)), count->size())));
        // The errors' status line lies clear of the chart's point labels and legend.
        auto inWindow = [this](QWidget *c) { return QRect(c->mapTo(w(), QPoint(0, 0)), c->size()); };
        QVERIFY(!inWindow(control(w(), "errorsStatus")).intersects(inWindow(control(w(), "Graph1"))));
    }

    // The pictures are drawn at the screen's pixel density.
    void crispIcons()
    {
        const QPixmap sharp = mapIcon(2.0);
        QCOMPARE(sharp.size(), QSize(64, 64));
        QCOMPARE(sharp.deviceIndependentSize(), QSizeF(32, 32));
        QImage white(64, 64, QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(sharp.toImage().convertToFormat(QImage::Format_RGB32) != white); // the map is drawn
        for (const char *n : {"Image1", "trash"}) {
            auto *label = static_cast<QLabel *>(control(w(), n));
            QCOMPARE(label->pixmap().devicePixelRatio(), label->devicePixelRatioF());
        }
    }

    void shortcuts()
    {
        QVERIFY(showAt(w(), design()));
        w()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w()));
        auto *list = static_cast<QListWidget *>(control(w(), "SetsList"));
        auto actionNamed = [&](const char *n) { return w()->findChild<QAction *>(QString::fromLatin1(n)); };
        QCOMPARE(actionNamed("file1sub1(0)")->shortcut(), QKeySequence(QKeySequence::Quit));

        // F5: Show New Set; Ctrl+S: Store New Set.
        {
            vt::ModalAnswerer a;
            QTest::keyClick(w(), Qt::Key_F5);
            QCOMPARE(list->currentItem()->text(), QStringLiteral("Untitled"));
            // The window keeps (or gets back from the gauge) the keyboard.
            QVERIFY(QTest::qWaitForWindowActive(w()));
            a.text(QStringLiteral("By keys"));
            QTest::keyClick(w(), Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(a.seen().size(), 1);
            QCOMPARE(a.seen().at(0).kind, QStringLiteral("input"));
            QVERIFY(!list->findItems(QStringLiteral("By keys"), Qt::MatchExactly).isEmpty());
            QCOMPARE(a.unexpected(), 0);
        }

        // Ctrl+C in a grid copies the selected block as Copy, Current Selection does.
        auto *grid = static_cast<QTableWidget *>(control(w(), "Grid1(0)"));
        grid->setFocus();
        grid->setRangeSelected(QTableWidgetSelectionRange(2, 1, 4, 3), true);
        actionNamed("copy2sub1(2)")->trigger();
        const QString byMenu = QApplication::clipboard()->text();
        QApplication::clipboard()->clear();
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), byMenu);
        QVERIFY(byMenu.count(QLatin1Char('\t')) > 4); // a block, not one cell

        // F2 and Delete on the list: Rename and Delete of the selected set, as the pop-up's.
        list->setFocus();
        list->setCurrentItem(list->findItems(QStringLiteral("By keys"), Qt::MatchExactly).first());
        vt::ModalAnswerer keys;
        keys.cancel().button(QMessageBox::No);
        QTest::keyClick(list, Qt::Key_F2);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(keys.seen().size(), 2);
        QCOMPARE(keys.seen().at(0).kind, QStringLiteral("input"));
        QVERIFY(keys.seen().at(1).text.contains(QStringLiteral("Permanently Remove")));
        QVERIFY(!list->findItems(QStringLiteral("By keys"), Qt::MatchExactly).isEmpty());

        // The context-menu key and a right click open the sets pop-up.
        auto *menu = w()->findChild<QMenu *>(QStringLiteral("popupmsg2"));
        for (const auto reason : {QContextMenuEvent::Keyboard, QContextMenuEvent::Mouse}) {
            QContextMenuEvent event(reason, QPoint(5, 5), list->viewport()->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(
                reason == QContextMenuEvent::Keyboard ? static_cast<QWidget *>(list) : list->viewport(), &event);
            QTRY_VERIFY(menu->isVisible());
            menu->close();
        }
    }

    // What the program remembers goes through its settings file and comes back
    // at the next start: the window's size and state (maximised the first
    // time), the View switches; the preferences box lists and forgets them.
    void settingsKeptBetweenRuns()
    {
        vt::ProgramDir first;
        const QString conf = first.file(QStringLiteral("veska95.conf"));
        QCOMPARE(settingsFile(), conf);
        std::unique_ptr<QWidget> w1(vt::start(first.path()));
        QVERIFY(w1);
        QVERIFY(w1->isMaximized());
        w1->showNormal();
        w1->resize(900, 700);
        QCoreApplication::processEvents();
        for (const char *name : {"showErrors", "withholdUnreliable"})
            w1->findChild<QAction *>(QString::fromLatin1(name))->setChecked(true);
        w1->close();
        w1.reset();
        QVERIFY(QFileInfo(conf).isFile());

        vt::ProgramDir second;
        QVERIFY(QFile::copy(conf, second.file(QStringLiteral("veska95.conf"))));
        std::unique_ptr<QWidget> w2(vt::start(second.path()));
        QVERIFY(w2);
        QVERIFY(!w2->isMaximized());
        QCOMPARE(w2->size(), QSize(900, 700));
        auto *show = w2->findChild<QAction *>(QStringLiteral("showErrors"));
        auto *withhold = w2->findChild<QAction *>(QStringLiteral("withholdUnreliable"));
        QVERIFY(show->isChecked() && withhold->isChecked());

        std::unique_ptr<QDialog> box(preferencesBox(static_cast<QMainWindow *>(w2.get())));
        auto *showBox = box->findChild<QCheckBox *>(QStringLiteral("pref_showErrors"));
        QVERIFY(showBox && showBox->isChecked());
        QVERIFY(box->findChild<QCheckBox *>(QStringLiteral("pref_withholdUnreliable")));
        showBox->setChecked(false);
        QVERIFY(!show->isChecked());
        QCOMPARE(openSettings()->value(settingKeys::showStandardErrors).toBool(), false);
        box->findChild<QPushButton *>(QStringLiteral("pref_forget"))->click();
        QVERIFY(!openSettings()->contains(settingKeys::mainWindow + QStringLiteral("/geometry")));
        QVERIFY(openSettings()->contains(settingKeys::withholdUnreliable));
    }

    // Tab goes from control to control, each once a round, and comes back;
    // in a grid it leaves the grid at once (Shift+Tab too), the arrow keys
    // moving within it.
    void tabMovesBetweenControls()
    {
        QVERIFY(showAt(w(), design()));
        w()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w()));
        auto *grid = static_cast<QTableWidget *>(control(w(), QStringLiteral("Grid1(0)")));
        grid->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), grid);
        grid->setCurrentCell(1, 1);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentRow(), 2);
        QCOMPARE(grid->currentColumn(), 2);
        QTest::keyClick(grid, Qt::Key_Backtab);
        QVERIFY(QApplication::focusWidget() != grid);
        grid->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), grid);
        QSet<QWidget *> seen;
        int presses = 0;
        do {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ++presses;
            seen.insert(QApplication::focusWidget());
        } while (QApplication::focusWidget() != grid && presses < 400);
        QCOMPARE(QApplication::focusWidget(), grid);
        QCOMPARE(seen.size(), presses);
        QVERIFY2(seen.contains(control(w(), QStringLiteral("Combo1"))), qPrintable(QString::number(presses)));
        QVERIFY(seen.contains(control(w(), QStringLiteral("SetsList"))));
    }

    // Under a dark desktop theme every control keeps dark text on a light ground,
    // in the main window and in the windows it opens
    // (last: a second program makes its own folder current).
    void darkTheme()
    {
        const QPalette saved = QApplication::palette();
        QApplication::setPalette(darkPalette());
        vt::Program dark;
        QVERIFY(dark.w);
        const QPalette app = QApplication::palette();
        QApplication::setPalette(saved);
        QVERIFY(readable(app.color(QPalette::WindowText), app.color(QPalette::Window)));
        QVERIFY(readable(app.color(QPalette::Text), app.color(QPalette::Base)));
        QVERIFY(light(app.color(QPalette::Window)) > 0.8);
        QCOMPARE(dark.w->palette().color(QPalette::WindowText), designedPalette().color(QPalette::WindowText));
        int checked = 0;
        for (QWidget *c : dark.w->findChildren<QWidget *>()) {
            if (c->isWindow() || !c->isVisibleTo(dark.w))
                continue;
            const QPalette &p = c->palette();
            QVERIFY2(readable(p.color(c->foregroundRole()), p.color(c->backgroundRole())), qPrintable(c->objectName()));
            QVERIFY2(readable(p.color(QPalette::Text), p.color(QPalette::Base)), qPrintable(c->objectName()));
            ++checked;
        }
        QVERIFY2(checked > 50, qPrintable(QString::number(checked)));
        // Cells with a ground of their own keep readable text.
        auto *grid = static_cast<QTableWidget *>(control(dark.w, "Grid1(0)"));
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int col = 0; col < grid->columnCount(); ++col)
                if (const QTableWidgetItem *item = grid->item(r, col)) {
                    const QColor ground = item->background().style() == Qt::NoBrush
                                              ? grid->palette().color(QPalette::Base)
                                              : item->background().color();
                    const QColor text = item->foreground().style() == Qt::NoBrush
                                            ? grid->palette().color(QPalette::Text)
                                            : item->foreground().color();
                    QVERIFY(readable(text, ground));
                }
    }
};

QTEST_MAIN(TestWindow)
#include "test_window.moc"
