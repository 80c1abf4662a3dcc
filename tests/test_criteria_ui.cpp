// The criteria tabs as the user meets them: the boxes and lists on their tabs,
// the tick rules under the mouse, the clause they give, the tab markers, the
// income check on leaving the Income tab and "Show SQL".
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabBar>
#include <QTabWidget>

#include "criteria/groups.h"
#include "support/vt.h"

using namespace veska;

namespace {
// Compared exactly in leavingIncome and randomWalk, so the doubled line end and the quotes around
// the names count too.
const QString inverted = QStringLiteral(
    "Current selections for household income range is invalid ('High' value is less than 'Low' value).\n\r\n\r"
    "Please change one of the values or select the 'Ignore Income Level' option.");
const QString clauseTitle = QStringLiteral("Where Clause Definition");
const QString clauseIntro =
    QStringLiteral("The current set of buildings is defined by the following 'Where' clause:\n\r\n\r");
// Stands alone in the box: with nothing chosen neither clauseIntro nor a WHERE text is shown. The
// two spaces after the first sentence are part of the comparison.
const QString noCriteria =
    QStringLiteral("The current 'Where' clause includes all buildings.  No dimensions have been selected.");
// The index is the tab number, so 6 is Income. A marked tab shows the same caption with a star
// appended.
const QStringList plainCaptions = {"Type/Occupnt",  "Size/Vintage",  "Region/Climate", "Conservation",
                                   "End-Use Fuels", "Walls/Windows", "Income",         "Heating"};

// Compares the name exactly, capitals included, and gives -1 when no group has it. The callers use
// the result as an index at once, so they sort out "income" and "mpy" first, which are not groups.
int groupIndex(const QString &control)
{
    for (int g = 0; g < GroupCount; ++g)
        if (QLatin1String(group(Group(g)).control) == control)
            return g;
    return -1;
}

// Names other than "right" and "middle" give the left button, so a misspelt name in a data row
// acts as a left click.
Qt::MouseButton buttonNamed(const QString &name)
{
    if (name == QLatin1String("right"))
        return Qt::RightButton;
    if (name == QLatin1String("middle"))
        return Qt::MiddleButton;
    return Qt::LeftButton;
}

// What the user can see of the criteria: ticks, income lists, mode.
struct State {
    // Each group has count() + 1 entries. Entry 0 is the Ignore box and the others are the
    // numbered boxes. The values are 0 or 1, which the counting in randomWalk relies on.
    std::array<std::vector<int>, GroupCount> boxes;
    bool income = true;
    // Row numbers in the two income lists, from 0 to 24, with -1 for a list without a selection.
    int lo = -1, hi = -1;
    int mode = 0;
    bool operator==(const State &o) const
    {
        return boxes == o.boxes && income == o.income && lo == o.lo && hi == o.hi && mode == o.mode;
    }
};

// Takes in all fields of the state, so two equal texts mean two equal states, and a failed
// comparison can be read. Boxes 1 and 9 ticked in heating give "heating=1,9"; a group with no tick
// at all gives an empty list after the equals sign.
QString describe(const State &s)
{
    QStringList parts;
    for (int g = 0; g < GroupCount; ++g) {
        QStringList on;
        for (size_t i = 0; i < s.boxes[size_t(g)].size(); ++i)
            if (s.boxes[size_t(g)][i])
                on << QString::number(i);
        parts << QStringLiteral("%1=%2").arg(QLatin1String(group(Group(g)).control), on.join(','));
    }
    parts << QStringLiteral("income=%1;mpy=%2,%3;mode=%4").arg(s.income).arg(s.lo).arg(s.hi).arg(s.mode);
    return parts.join(';');
}
} // namespace

// The tests share one window, made in initTestCase, so a test that changes criteria starts from
// reset(). There are two ways in: act() works the controls with mouse and keyboard, which runs the
// tick rules, and setInCode() writes them directly. shown() reads the result back for both. Qt
// Test runs the slots in the order they are declared, so controlsAsStarted sees the window before
// other tests have touched it.
class TestCriteriaUi : public QObject {
    Q_OBJECT

    std::unique_ptr<vt::Program> program;
    // A copy of the pointer in program, set in initTestCase, and to be used only while program
    // lives.
    QWidget *w = nullptr;

    // Gives null for a name that does not exist. controlsAsStarted relies on this to show that no
    // box follows the last one of a group; most other callers use the pointer unchecked.
    QCheckBox *box(const QString &name) const { return w->findChild<QCheckBox *>(name); }
    // List 0 holds the low end of the income range and list 1 the high end.
    QListWidget *list(int i) const { return w->findChild<QListWidget *>(QStringLiteral("mpy(%1)").arg(i)); }
    QTabBar *tabBar() const { return vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->tabBar(); }

    // Goes by the selection and not by the current row, because clearSelection can leave a current
    // row behind in a list that shows nothing chosen.
    static int selected(QListWidget *l)
    {
        const auto items = l->selectedItems();
        return items.isEmpty() ? -1 : l->row(items.first());
    }

    State shown() const
    {
        State s;
        // The inner loop includes count() itself: the Ignore box has number 0 and is not counted,
        // so a group with seven boxes is read from 0 to 7.
        for (int g = 0; g < GroupCount; ++g)
            for (int i = 0; i <= group(Group(g)).count(); ++i)
                s.boxes[size_t(g)].push_back(
                    box(QStringLiteral("%1(%2)").arg(QLatin1String(group(Group(g)).control)).arg(i))->isChecked());
        s.income = box(QStringLiteral("income"))->isChecked();
        s.lo = selected(list(0));
        s.hi = selected(list(1));
        s.mode = w->findChild<QComboBox *>(QStringLiteral("conbool"))->currentIndex();
        return s;
    }

    // The user picks a tab.
    void showTab(int tab) { vt::showTab(w, QStringLiteral("SSTab1"), tab); }
    void showTabOf(QWidget *control) { vt::showTabOf(control); }

    void clickItem(int which, int row)
    {
        QListWidget *l = list(which);
        showTabOf(l);
        // The list has 25 rows, and a row scrolled out of sight has a rectangle outside the
        // viewport, where the click would miss it. The rectangle is in viewport coordinates, so
        // the click goes to the viewport and not to the list.
        l->scrollToItem(l->item(row));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }

    // "owner(2):left", "income:right", "windows(2):space", "mpy(0)[4]".
    void act(const QString &action)
    {
        if (action.startsWith(QLatin1String("mpy("))) {
            // For "mpy(0)[4]" the character at position 4 is the list number 0; the part after the
            // bracket is "4]", and without its last character it is row 4.
            clickItem(action.mid(4, 1).toInt(), action.section('[', 1).chopped(1).toInt());
            return;
        }
        const QString name = action.section(':', 0, 0);
        const QString how = action.section(':', 1);
        QCheckBox *b = box(name);
        // A failed check returns from this helper only. The test is marked as failed, but the
        // function that called act goes on.
        QVERIFY2(b, qPrintable(name));
        showTabOf(b);
        if (how == QLatin1String("space")) {
            b->setFocus();
            QTest::keyClick(b, Qt::Key_Space);
        } else {
            QTest::mouseClick(b, buttonNamed(how));
        }
    }

    // Writes criteria straight into the controls, as a recall does:
    // "heating=1,9;mpy=3,-1;income=0" (a group lists exactly its ticked boxes).
    void setInCode(const QString &state)
    {
        // The parts are applied in the order written, and this matters for the income controls:
        // choosing a row in code unticks the income box, so a state with both has to name mpy
        // before income=1.
        for (const QString &part : state.split(';', Qt::SkipEmptyParts)) {
            const QString name = part.section('=', 0, 0);
            // Empty parts are skipped, so "zone=" gives an empty list and unticks the whole group,
            // Ignore box included. The tick rules do not run for boxes set in code, so such broken
            // groups can be set up here on purpose.
            const QStringList values = part.section('=', 1).split(',', Qt::SkipEmptyParts);
            if (name == QLatin1String("mpy")) {
                for (int i = 0; i < 2; ++i) {
                    // An mpy part needs both numbers, low end first. A negative one clears its
                    // list.
                    const int row = values.at(i).toInt();
                    if (row < 0)
                        list(i)->clearSelection();
                    else
                        list(i)->setCurrentRow(row);
                }
            } else if (name == QLatin1String("income")) {
                box(QStringLiteral("income"))->setChecked(values.value(0) == QLatin1String("1"));
            } else {
                const int g = groupIndex(name);
                for (int i = 0; i <= group(Group(g)).count(); ++i)
                    box(QStringLiteral("%1(%2)").arg(name).arg(i))->setChecked(values.contains(QString::number(i)));
            }
        }
    }

    // The selection of all houses, set in code, on tab 0.
    void reset()
    {
        // The lists are emptied before income is ticked again below, since a row change made in
        // code can untick it.
        for (int i = 0; i < 2; ++i) {
            list(i)->clearSelection();
            // clearSelection does not take away the current row. If it stayed, choosing the same
            // row next time would be no change of current row.
            list(i)->setCurrentRow(-1);
        }
        for (int g = 0; g < GroupCount; ++g)
            setInCode(QStringLiteral("%1=0").arg(QLatin1String(group(Group(g)).control)));
        setInCode(QStringLiteral("income=1"));
        vt::find<QComboBox>(w, QStringLiteral("conbool"))->setCurrentIndex(0);
        // The change of tab comes last. With an inverted range still in the lists, the program
        // would refuse to leave the Income tab; by now both lists are empty. The comparison after
        // it shows whether the move really took place.
        showTab(0);
        QCOMPARE(vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->currentIndex(), 0);
    }

    // Clicks "Show SQL" and returns what the box showed.
    vt::SeenBox clickShowSql()
    {
        // The answerer has to exist before the click, because the message box is modal and the
        // click does not return until it is closed.
        vt::ModalAnswerer a;
        a.button(QMessageBox::Ok);
        QTest::mouseClick(vt::find<QPushButton>(w, QStringLiteral("Command1")), Qt::LeftButton);
        // Anything but exactly one expected box gives an empty SeenBox, so the caller's comparison
        // of the title fails.
        if (a.seen().size() != 1 || a.unexpected() != 0)
            return {};
        return a.seen().first();
    }

private slots:
    void initTestCase()
    {
        program = std::make_unique<vt::Program>();
        w = program->w;
        QVERIFY(w);
        // The tests below send mouse clicks and measure geometry, so the window has to be on
        // screen first.
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    void cleanupTestCase() { program.reset(); }

    void controlsAsStarted()
    {
        // Every group ignored, nothing else ticked, no income range.
        const State s = shown();
        for (int g = 0; g < GroupCount; ++g) {
            const GroupDef &def = group(Group(g));
            const QString control = QString::fromLatin1(def.control);
            QVERIFY2(s.boxes[size_t(g)][0], def.control);
            QCOMPARE(box(control + "(0)")->text(), QString::fromLatin1(def.ignoreCaption));
            // On the Ignore box the tag is the number of boxes in its group. On the other boxes it
            // is the piece of the condition from which expectedClause builds its terms.
            QCOMPARE(box(control + "(0)")->property("tag").toString(), QString::number(def.count()));
            for (int i = 1; i <= def.count(); ++i) {
                QCheckBox *b = box(QStringLiteral("%1(%2)").arg(control).arg(i));
                QVERIFY(!b->isChecked());
                QCOMPARE(b->text(), QString::fromLatin1(def.boxes[size_t(i - 1)].caption));
                QCOMPARE(b->property("tag").toString(), QString::fromLatin1(def.boxes[size_t(i - 1)].tag));
                // Looks up the box's parent among the pages, so a box must be a direct child of
                // its tab's page and not sit in a frame of its own.
                QCOMPARE(vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->indexOf(b->parentWidget()), def.tab);
            }
            QVERIFY(!box(QStringLiteral("%1(%2)").arg(control).arg(def.count() + 1)));
        }
        QVERIFY(s.income);
        QCOMPARE(box("income")->text(), QStringLiteral("Ignore Income Level"));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(list(i)->count(), 25);
            QCOMPARE(selected(list(i)), -1);
            for (int r = 0; r < 25; ++r)
                QCOMPARE(list(i)->item(r)->text(), incomeRanges().at(r));
        }
        QCOMPARE(list(0)->item(0)->text(), QStringLiteral("LESS THAN $ 3,000"));
        QCOMPARE(list(1)->item(24)->text(), QStringLiteral("$100,000 OR MORE"));
        QComboBox *conbool = w->findChild<QComboBox *>(QStringLiteral("conbool"));
        QVERIFY(!conbool->isEditable());
        QCOMPARE(conbool->count(), 4);
        QCOMPARE(conbool->currentIndex(), 0);
        QCOMPARE(conbool->itemText(2), QStringLiteral("Show Houses which do NOT have ANY checked factors"));
        QCOMPARE(vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->count(), 8);
        QCOMPARE(vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->currentIndex(), 0);
        // This is the bare clause. "Show SQL" does not show it when nothing is chosen but gives
        // the text in noCriteria.
        QCOMPARE(vt::clause(w), QStringLiteral("WHERE ()"));
    }

    void layout()
    {
        QCOMPARE(vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->size(), QSize(782, 178));
        // QFontInfo tells which font is really used, not which was asked for, so this fails on a
        // machine where the family is not installed.
        QCOMPARE(QFontInfo(box("Building(1)")->font()).family(), QStringLiteral("Liberation Sans"));
        QVERIFY(box("Building(1)")->font().bold());
        QWidget *central = vt::find<QWidget>(w, QStringLiteral("centralArea"));
        for (int t = 0; t < 8; ++t) {
            // Widgets on a page that is not in front do not count as visible, so each tab is shown
            // before its contents are checked.
            showTab(t);
            QWidget *page = vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->widget(t);
            // Direct children only: geometry() is relative to the parent, so these rectangles can
            // be compared with each other and with the page.
            const auto kids = page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
            for (QWidget *a : kids) {
                const QRect r = a->geometry();
                const QString name = a->objectName();
                QVERIFY2(a->isVisible(), qPrintable(name));
                QVERIFY2(page->rect().contains(r), qPrintable(name));
                if (qobject_cast<QCheckBox *>(a) || qobject_cast<QLabel *>(a) || qobject_cast<QComboBox *>(a)) {
                    QVERIFY2(r.width() >= a->sizeHint().width(), qPrintable(name));
                    QVERIFY2(r.height() >= a->fontMetrics().height(), qPrintable(name));
                }
                for (QWidget *b : kids)
                    QVERIFY2(a == b || !r.intersects(b->geometry()), qPrintable(name + " over " + b->objectName()));
                for (QWidget *button : {static_cast<QWidget *>(vt::find<QPushButton>(w, QStringLiteral("showblds"))),
                                        static_cast<QWidget *>(vt::find<QPushButton>(w, QStringLiteral("store"))),
                                        static_cast<QWidget *>(vt::find<QPushButton>(w, QStringLiteral("Command1")))}) {
                    // The three buttons belong to the central area and not to the page, so their
                    // position is converted to page coordinates before looking for an overlap.
                    const QRect under(page->mapFrom(central, button->geometry().topLeft()), button->size());
                    QVERIFY2(!r.intersects(under), qPrintable(name + " under " + button->objectName()));
                }
            }
        }
        // The results are relative to each widget's own parent, so they may be compared only for
        // widgets on the same tab. The name must exist, as the pointer is not checked.
        auto geo = [&](const QString &name) { return w->findChild<QWidget *>(name)->geometry(); };
        // Each group: Ignore box at the top left, the boxes below it, indented,
        // in their rows and columns.
        for (int g = 0; g < GroupCount; ++g) {
            const GroupDef &def = group(Group(g));
            const QRect ignore = geo(QStringLiteral("%1(0)").arg(QLatin1String(def.control)));
            for (int i = 1; i <= def.count(); ++i) {
                const BoxDef &b = def.boxes[size_t(i - 1)];
                const QRect r = geo(QStringLiteral("%1(%2)").arg(QLatin1String(def.control)).arg(i));
                QVERIFY(r.left() > ignore.left());
                QVERIFY(r.top() > ignore.top());
                // Each pair of boxes in a group is compared. Boxes of one column share their left
                // edge and boxes of one row their top edge; a box in a later column starts right
                // of the whole of box i, even when the two are in different rows.
                for (int j = 1; j <= def.count(); ++j) {
                    const BoxDef &o = def.boxes[size_t(j - 1)];
                    const QRect q = geo(QStringLiteral("%1(%2)").arg(QLatin1String(def.control)).arg(j));
                    if (o.column == b.column)
                        QCOMPARE(q.left(), r.left());
                    if (o.row == b.row)
                        QCOMPARE(q.top(), r.top());
                    if (o.column == b.column && o.row > b.row)
                        QVERIFY(q.top() > r.top());
                    if (o.column > b.column)
                        QVERIFY(q.left() > r.right());
                }
            }
        }
        // The tabs' contents, left to right.
        const QList<QStringList> leftToRight = {
            {"Building(0)", "owner(0)"},
            {"size(0)", "Theyr(0)"},
            {"theRegion(0)", "zone(0)", "Image1"},
            {"heating(0)", "ac(0)", "hotwater(0)", "cooking(0)"},
            {"wall(0)", "windows(0)"},
            {"mpy(0)", "mpy(1)", "liheap(0)"},
        };
        // Comparing each name with the one before it is enough to order the whole line. Only left
        // edges are compared here.
        for (const QStringList &order : leftToRight)
            for (int i = 1; i < order.size(); ++i)
                QVERIFY2(geo(order[i]).left() > geo(order[i - 1]).left(), qPrintable(order[i]));
        // On these two tabs the check is stricter: each box of the left group has to end before
        // the right group's Ignore box begins.
        for (const QString g : {"size", "wall"})
            for (int i = 1; i <= group(Group(groupIndex(g))).count(); ++i)
                QVERIFY(geo(QStringLiteral("%1(%2)").arg(g).arg(i)).right() <
                        geo(g == QLatin1String("size") ? "Theyr(0)" : "windows(0)").left());
        QLabel *vintage = w->findChild<QLabel *>(QStringLiteral("Vintage"));
        QCOMPARE(vintage->text(), QStringLiteral("Vintage"));
        QVERIFY(vintage->geometry().bottom() < geo("Theyr(0)").top());
        QVERIFY(qAbs(vintage->x() - geo("Theyr(0)").x()) <= 2);
        // Conservation: Ignore box, the mode list below it with "?" at its right end, the factors below.
        const QRect conbool = geo("conbool"), help = geo("Command3");
        QCOMPARE(w->findChild<QPushButton *>(QStringLiteral("Command3"))->text(), QStringLiteral("?"));
        QVERIFY(conbool.top() > geo("conserve(0)").bottom());
        // right() is the last pixel inside the widget, so two widgets that touch differ by 1. The
        // difference may be 1 to 4, which keeps the help button close without an overlap.
        QVERIFY(help.left() > conbool.right() && help.left() - conbool.right() <= 4);
        QCOMPARE(help.top(), conbool.top());
        QVERIFY(geo("conserve(1)").top() > conbool.bottom());
        // Income: "Ignore Income Level" at the top left, each list under its label.
        QVERIFY(geo("income").left() <= geo("mpy(0)").left());
        const char *labels[2] = {"From (Select Lowest Income)", "To (Select Highest Income)"};
        for (int i = 0; i < 2; ++i) {
            QLabel *label = nullptr;
            // The labels are found by their text on page 6, the Income tab, and must be that tab's
            // own widgets.
            for (QLabel *l : vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->widget(6)->findChildren<QLabel *>())
                if (l->text() == QLatin1String(labels[i]))
                    label = l;
            QVERIFY(label);
            QCOMPARE(label->x(), list(i)->x());
            QVERIFY(label->geometry().bottom() < list(i)->y());
            QVERIFY(list(i)->y() > geo("income").bottom());
        }
        // All eight tabs in one row, every caption whole even when marked.
        reset();
        // Sets one criterion on each of the eight tabs, so that all of them have to carry the
        // star. The Ignore boxes are unticked by the same call, since a group lists exactly its
        // ticked boxes.
        setInCode("Building=1;size=1;zone=1;conserve=1;ac=1;wall=1;equip=1;mpy=1,2;income=0");
        // The markers follow a change of tab.
        showTab(1);
        showTab(0);
        for (int t = 0; t < 8; ++t) {
            QCOMPARE(vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->tabText(t), plainCaptions[t] + "*");
            QVERIFY(tabBar()->tabRect(t).right() < vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->width());
            QVERIFY(tabBar()->tabRect(t).width() >= tabBar()->fontMetrics().horizontalAdvance(
                                                        vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->tabText(t)));
        }
        reset();
    }

    void tickRules_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("expected");
        // The expected text names just the groups and lists that matter. Whatever it leaves out
        // must be the same after the actions as before them.
        QTest::newRow("ticked Ignore box stays ticked") << "" << QStringList{"Building(0):left"} << "Building=0";
        QTest::newRow("Ignore box clears ticked boxes") << "Theyr=3,9,14" << QStringList{"Theyr(0):left"} << "Theyr=0";
        QTest::newRow("first box clears Ignore") << "" << QStringList{"size(1):left"} << "size=1";
        QTest::newRow("second box keeps Ignore clear") << "owner=1" << QStringList{"owner(2):left"} << "owner=1,2";
        QTest::newRow("last box cleared ticks Ignore") << "wall=7" << QStringList{"wall(7):left"} << "wall=0";
        QTest::newRow("tick then clear") << "" << QStringList{"cooking(5):left", "cooking(5):left"} << "cooking=0";
        QTest::newRow("right button over Ignore clears the group")
            << "heating=1,9" << QStringList{"heating(0):right"} << "heating=0";
        QTest::newRow("right button over a box changes nothing")
            << "heating=1" << QStringList{"heating(5):right", "heating(1):right"} << "heating=1";
        QTest::newRow("middle button over a ticked box") << "equip=12" << QStringList{"equip(12):middle"} << "equip=12";
        // The setup leaves the group without any tick. A right click does not tick box 3, but the
        // rules still run and tick the Ignore box.
        QTest::newRow("right button restores the invariant") << "zone=" << QStringList{"zone(3):right"} << "zone=0";
        QTest::newRow("Ignore box over a damaged group") << "liheap=0,2" << QStringList{"liheap(0):left"} << "liheap=0";
        QTest::newRow("space bar acts as a click") << "" << QStringList{"windows(2):space"} << "windows=2";
        QTest::newRow("boxes set in code run no rule") << "conserve=0,3,5" << QStringList{} << "conserve=0,3,5";
        // An income box that is ticked while a range is chosen: the click must not untick it, as
        // it would a plain check box, and has to empty both lists.
        QTest::newRow("Ignore Income Level while ticked")
            << "mpy=3,7;income=1" << QStringList{"income:left"} << "income=1;mpy=-1,-1";
        QTest::newRow("Ignore Income Level, right button")
            << "mpy=3,7" << QStringList{"income:right"} << "income=1;mpy=-1,-1";
        QTest::newRow("low end only") << "" << QStringList{"mpy(0)[4]"} << "income=0;mpy=4,-1";
        QTest::newRow("high end keeps the low end")
            << "" << QStringList{"mpy(0)[4]", "mpy(1)[11]"} << "income=0;mpy=4,11";
        QTest::newRow("range chosen in code clears income") << "mpy=2,-1" << QStringList{} << "income=0;mpy=2,-1";
    }
    void tickRules()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, actions);
        QFETCH(QString, expected);
        reset();
        setInCode(setup);
        // Read after the setup and before the actions, so a change to a group that the row does
        // not name shows up as a difference.
        const State before = shown();
        for (const QString &a : actions)
            act(a);
        // The expected state: as before, with the named groups and lists replaced.
        State want = before;
        for (const QString &part : expected.split(';')) {
            const QString name = part.section('=', 0, 0);
            const QStringList values = part.section('=', 1).split(',', Qt::SkipEmptyParts);
            if (name == QLatin1String("income")) {
                want.income = values.value(0) == QLatin1String("1");
            } else if (name == QLatin1String("mpy")) {
                want.lo = values.at(0).toInt();
                want.hi = values.at(1).toInt();
            } else {
                // Replaces the whole group: boxes that are not listed become 0, so "heating=0"
                // means the Ignore box alone.
                auto &v = want.boxes[size_t(groupIndex(name))];
                for (size_t i = 0; i < v.size(); ++i)
                    v[i] = values.contains(QString::number(i));
            }
        }
        const State now = shown();
        QCOMPARE(describe(now), describe(want));
    }

    void showSql_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("text");
        QTest::newRow("renter") << QStringList{"owner(2):left"} << clauseIntro + "WHERE ((kownrent = 2))";
        QTest::newRow("nothing ticked") << QStringList{} << noCriteria;
        QTest::newRow("renter, then Ignore") << QStringList{"owner(2):left", "owner(0):left"} << noCriteria;
        // With the third mode each factor ends in 0 and the two are joined by AND. The doubled
        // spaces come from joining tag, value and joiner, and they are part of the comparison.
        QTest::newRow("South, factors lacking all")
            << QStringList{"theRegion(3):left", "conserve(2):left", "conserve(5):left"}
            << clauseIntro + "WHERE ((bldchar.regionc = 3) AND (ducts=  0  AND wallins =  0 ))";
        // The rows count from 0 and the codes in the clause from 1, so rows 4 and 11 become 5 and
        // 12.
        QTest::newRow("income range") << QStringList{"mpy(0)[4]", "mpy(1)[11]"}
                                      << clauseIntro + "WHERE (( bldchar.moneypy between  5 AND  12))";
    }
    void showSql()
    {
        QFETCH(QStringList, actions);
        QFETCH(QString, text);
        reset();
        for (const QString &a : actions)
            act(a);
        // act() has no word for the mode list, so this row is picked out by its tag. Its last
        // action ticked a conserve box, so the Conservation tab with the list is already in front.
        // reset() set the index to 0, and two steps down give 2.
        if (QTest::currentDataTag() == QLatin1String("South, factors lacking all")) {
            // The third mode, chosen from the keyboard.
            vt::find<QComboBox>(w, QStringLiteral("conbool"))->setFocus();
            QTest::keyClick(vt::find<QComboBox>(w, QStringLiteral("conbool")), Qt::Key_Down);
            QTest::keyClick(vt::find<QComboBox>(w, QStringLiteral("conbool")), Qt::Key_Down);
            QCOMPARE(vt::find<QComboBox>(w, QStringLiteral("conbool"))->currentIndex(), 2);
        }
        const vt::SeenBox seen = clickShowSql();
        QCOMPARE(seen.title, clauseTitle);
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void leavingIncome_data()
    {
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        QTest::addColumn<bool>("refused");
        // A missing end counts as -1 and the range is refused when high is less than low. So 3
        // with no high end is refused, since -1 is less than 3, while no low end with 3 passes.
        // Equal ends pass too.
        QTest::newRow("low end only") << 3 << -1 << true;
        QTest::newRow("high end only") << -1 << 3 << false;
        QTest::newRow("high below low") << 8 << 7 << true;
        QTest::newRow("one range") << 7 << 7 << false;
        QTest::newRow("ascending") << 2 << 20 << false;
    }
    void leavingIncome()
    {
        QFETCH(int, lo);
        QFETCH(int, hi);
        QFETCH(bool, refused);
        reset();
        showTab(6);
        if (lo >= 0)
            clickItem(0, lo);
        if (hi >= 0)
            clickItem(1, hi);
        vt::ModalAnswerer a;
        // An answer is prepared only where a refusal is expected, so a message box in another row
        // counts as unexpected.
        if (refused)
            a.button(QMessageBox::Ok);
        showTab(7);
        QCOMPARE(a.unexpected(), 0);
        QCOMPARE(a.seen().size(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(a.seen().first().title, QStringLiteral("VESKA95"));
            QCOMPARE(a.seen().first().text, inverted);
            QCOMPARE(a.seen().first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        // After a refusal the Income tab is in front again. The star on it is expected in both
        // cases, also when just one end was chosen.
        QCOMPARE(vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->currentIndex(), refused ? 6 : 7);
        QCOMPARE(vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->tabText(6), QStringLiteral("Income*"));
        // The range is kept as chosen.
        QCOMPARE(selected(list(0)), lo);
        QCOMPARE(selected(list(1)), hi);
        reset();
    }

    void markersFollowTabChanges()
    {
        reset();
        showTab(1);
        showTab(0);
        for (int t = 0; t < 8; ++t)
            QCOMPARE(vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->tabText(t), plainCaptions[t]);
        act("owner(2):left");
        QCOMPARE(vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->tabText(0),
                 QStringLiteral("Type/Occupnt")); // a tick refreshes nothing
        showTab(1);
        QCOMPARE(vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->tabText(0), QStringLiteral("Type/Occupnt*"));
        // act() calls showTabOf before it clicks, so going back to tab 0 comes while owner(2) is
        // still ticked. The click that clears it follows, and the star stays.
        act("owner(0):left");
        QCOMPARE(vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->tabText(0),
                 QStringLiteral("Type/Occupnt*")); // until the next change of tab
        showTab(5);
        QCOMPARE(vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->tabText(0), QStringLiteral("Type/Occupnt"));
        act("wall(1):left");
        showTab(6); // arriving on Income refreshes nothing
        QCOMPARE(vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->tabText(5), QStringLiteral("Walls/Windows"));
        act("liheap(1):left");
        // Leaving Income does refresh the markers. With no range chosen both ends are -1, so the
        // move is not refused, and tab 5 now gets the star that it missed on arrival.
        showTab(7);
        QCOMPARE(vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->tabText(5), QStringLiteral("Walls/Windows*"));
        QCOMPARE(vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->tabText(6),
                 QStringLiteral("Income*")); // LIHEAP alone marks Income
        reset();
    }

    // A few hundred clicks, any button, over every group and the income
    // controls; after each, the window matches a model of the rules, every
    // group keeps its invariant and the clause is the one the ticks spell.
    void randomWalk()
    {
        reset();
        // The fixed seed gives the same walk on each run, so a failure at some step can be
        // repeated.
        QRandomGenerator rng(1993);
        State model = shown();
        vt::ModalAnswerer answers;
        // The answerer lives for the whole walk and keeps the boxes it has seen, so their number
        // must equal the refusals counted so far.
        int refusals = 0;

        // Leaving Income with an inverted range takes two attempts. With low row 4 and no high end
        // the first is refused, and the tab stays; a click on the income box then empties both
        // lists, in the window and in the model, and the second attempt gets through.
        auto goTo = [&](int tab) {
            if (vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->currentIndex() == 6 && tab != 6 &&
                model.hi < model.lo) {
                answers.button(QMessageBox::Ok);
                showTab(tab);
                QCOMPARE(vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->currentIndex(), 6);
                ++refusals;
                QCOMPARE(answers.seen().size(), refusals);
                QCOMPARE(answers.seen().last().text, inverted);
                QTest::mouseClick(box("income"), Qt::LeftButton);
                model.income = true;
                model.lo = model.hi = -1;
            }
            showTab(tab);
            QCOMPARE(vt::find<QTabWidget>(w, QStringLiteral("SSTab1"))->currentIndex(), tab);
        };

        for (int step = 0; step < 400; ++step) {
            // Of a hundred numbers 80 click a group's box, 6 the income box, 10 a row in an income
            // list, and 4 move the mode list by a key.
            const int kind = int(rng.bounded(100));
            // The left button stands in the list twice, so it comes up half the time and the other
            // two a quarter each.
            const Qt::MouseButton button = std::array<Qt::MouseButton, 4>{
                Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}[rng.bounded(4)];
            QString did;
            if (kind < 80) {
                const int g = int(rng.bounded(int(GroupCount)));
                const GroupDef &def = group(Group(g));
                // The upper bound is exclusive, so k runs from 0, the Ignore box, to count().
                const int k = int(rng.bounded(def.count() + 1));
                goTo(def.tab);
                QTest::mouseClick(box(QStringLiteral("%1(%2)").arg(QLatin1String(def.control)).arg(k)), button);
                auto &v = model.boxes[size_t(g)];
                // Only the left button flips a box, but the rules after it run for each button.
                // With only heating box 1 ticked, a left click on it leaves none, so the last rule
                // sets entry 0. A left click on a ticked Ignore box turns it off, and the same
                // rule turns it on again.
                if (button == Qt::LeftButton)
                    v[size_t(k)] = !v[size_t(k)];
                if (k == 0)
                    std::fill(v.begin() + 1, v.end(), 0);
                else
                    v[0] = 0;
                if (std::count(v.begin() + 1, v.end(), 1) == 0)
                    v[0] = 1;
                did = QStringLiteral("%1(%2) button %3").arg(QLatin1String(def.control)).arg(k).arg(int(button));
            } else if (kind < 86) {
                goTo(incomeTab());
                QTest::mouseClick(box("income"), button);
                // Whatever the button, a click here ends with the income box ticked and both lists
                // empty.
                model.income = true;
                model.lo = model.hi = -1;
                did = QStringLiteral("income");
            } else if (kind < 96) {
                goTo(incomeTab());
                const int which = int(rng.bounded(2)), row = int(rng.bounded(25));
                clickItem(which, row);
                (which == 0 ? model.lo : model.hi) = row;
                // A row in either list unticks the income box. The other end stays as it is, even
                // if the range is now inverted; goTo deals with that when the walk leaves the tab.
                model.income = false;
                did = QStringLiteral("mpy(%1)[%2]").arg(which).arg(row);
            } else {
                goTo(3);
                const bool down = rng.bounded(2) == 1;
                vt::find<QComboBox>(w, QStringLiteral("conbool"))->setFocus();
                QTest::keyClick(vt::find<QComboBox>(w, QStringLiteral("conbool")), down ? Qt::Key_Down : Qt::Key_Up);
                // The keys stop at the first and last entry and do not wrap round, so Up at 0 and
                // Down at 3 change nothing.
                model.mode = std::clamp(model.mode + (down ? 1 : -1), 0, 3);
                did = QStringLiteral("conbool");
            }
            const State now = shown();
            QVERIFY2(
                now == model,
                qPrintable(QStringLiteral("step %1 (%2): %3 / %4").arg(step).arg(did, describe(now), describe(model))));
            for (int g = 0; g < GroupCount; ++g) {
                const auto &v = now.boxes[size_t(g)];
                // The invariant: the Ignore box is ticked exactly when no other box of its group
                // is.
                QCOMPARE(bool(v[0]), std::count(v.begin() + 1, v.end(), 1) == 0);
            }
            QCOMPARE(vt::clause(w), expectedClause(now));
        }
        QCOMPARE(answers.unexpected(), 0);
        // The walk may end on Income with an inverted range; reset() empties the lists before it
        // changes the tab, so the next test is not held up.
        reset();
    }

private:
    // The clause spelled from the shown ticks and the boxes' own tags.
    QString expectedClause(const State &s) const
    {
        // The terms follow this fixed order, not the order of the tabs or of the clicks, and
        // income has its place among the groups. Ticks in owner and Theyr give the Theyr term
        // first.
        const QStringList order = {"Building", "Theyr",   "income", "windows",  "theRegion", "size",
                                   "wall",     "heating", "ac",     "hotwater", "cooking",   "owner",
                                   "conserve", "equip",   "zone",   "liheap"};
        auto tag = [&](const QString &control, int i) {
            return box(QStringLiteral("%1(%2)").arg(control).arg(i))->property("tag").toString();
        };
        QStringList terms;
        for (const QString &control : order) {
            if (control == QLatin1String("income")) {
                // An end that is not chosen is -1 and becomes 0, so low row 4 alone gives "between
                // 5 AND 0" with the padding of the format.
                if (!s.income)
                    terms << QStringLiteral(" bldchar.moneypy between  %1 AND  %2").arg(s.lo + 1).arg(s.hi + 1);
                continue;
            }
            const auto &v = s.boxes[size_t(groupIndex(control))];
            // A ticked Ignore box means that the group adds no term. By the invariant a group that
            // gets past this has at least one tick, so no term comes out empty.
            if (v[0])
                continue;
            // Joins the tags of the ticked boxes from first to last with the joiner it is given,
            // which is not in every case OR. The value is appended to each tag, and the result is
            // empty when none in the range is ticked.
            auto orOf = [&](int first, int last, const QString &joiner, const QString &value) {
                QStringList on;
                for (int i = first; i <= last; ++i)
                    if (v[size_t(i)])
                        on << tag(control, i) + value;
                return on.join(joiner);
            };
            const int n = int(v.size()) - 1;
            if (control == QLatin1String("conserve")) {
                // Odd modes join with OR and even ones with AND; modes 0 and 1 ask for the value 1
                // and modes 2 and 3 for 0.
                terms << orOf(1, n, s.mode % 2 ? " OR " : " AND ", s.mode < 2 ? " 1 " : " 0 ");
            } else if (control == QLatin1String("liheap")) {
                // Boxes 1 and 2 form one half of this group and boxes 3 and 4 the other. Ticks in
                // both halves give two bracketed parts joined by AND; ticks in one half give that
                // half alone, without brackets of its own.
                const QString e = orOf(1, 2, " OR ", ""), r = orOf(3, 4, " OR ", "");
                terms << (!e.isEmpty() && !r.isEmpty() ? "(" + e + ") AND (" + r + ")" : r.isEmpty() ? e : r);
            } else {
                terms << orOf(1, n, " OR ", "");
            }
        }
        // Each term gets its own brackets inside the outer pair: one term gives "WHERE ((kownrent
        // = 2))" and none gives "WHERE ()".
        return QStringLiteral("WHERE (") + (terms.isEmpty() ? QString() : "(" + terms.join(") AND (") + ")") + ")";
    }
};

QTEST_MAIN(TestCriteriaUi)
#include "test_criteria_ui.moc"
