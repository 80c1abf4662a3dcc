#include "support/actions.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "support/find.h"
#include "support/fixture.h"
#include "support/localdb.h"

namespace vt {

namespace {
// A click on the tab, or the page chosen when its tab bar is not on show.
void chooseTab(QTabWidget *tabs, int index)
{
    if (tabs->currentIndex() == index)
        return;
    QTabBar *bar = tabs->tabBar();
    // A click the program answers by staying on its tab is left at that.
    if (bar->isVisible() && bar->rect().contains(bar->tabRect(index).center()))
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    else
        tabs->setCurrentIndex(index);
}
} // namespace

void showTabOf(QWidget *control)
{
    for (QWidget *p = control; p && p->parentWidget(); p = p->parentWidget()) {
        QWidget *stack = p->parentWidget();
        auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget());
        if (tabs && tabs->indexOf(p) >= 0)
            chooseTab(tabs, tabs->indexOf(p));
    }
}

void clickBox(QCheckBox *box)
{
    showTabOf(box);
    // The middle of the caption, where the analyst points.
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect caption = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    const QPoint at = box->rect().contains(caption.center()) ? caption.center() : QPoint(6, box->height() / 2);
    QTest::mouseClick(box, Qt::LeftButton, {}, at);
}

bool tick(QWidget *root, const QString &box)
{
    auto *b = find<QCheckBox>(root, box);
    clickBox(b);
    return b->isChecked();
}

bool tickCaption(QWidget *root, const QString &control, const QString &caption)
{
    const QList<QCheckBox *> boxes = findArray<QCheckBox>(root, control);
    for (int i = 0; i < boxes.size(); ++i) {
        if (boxes[i]->text() != caption)
            continue;
        clickBox(boxes[i]);
        return boxes[i]->isChecked() && (i == 0 || !boxes[0]->isChecked());
    }
    return false;
}

void click(QWidget *root, const QString &button)
{
    QTest::mouseClick(find<QAbstractButton>(root, button), Qt::LeftButton);
}

void trigger(QObject *root, const QString &action)
{
    find<QAction>(root, action)->trigger();
}

void showTab(QWidget *root, const QString &tabs, int index)
{
    chooseTab(find<QTabWidget>(root, tabs), index);
}

namespace {
QListWidget *setsList(QWidget *w)
{
    return find<QListWidget>(w, QStringLiteral("SetsList"));
}
} // namespace

QStringList entries(QWidget *w)
{
    QListWidget *list = setsList(w);
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QString selected(QWidget *w)
{
    const QListWidgetItem *item = setsList(w)->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

QPoint entryPoint(QWidget *w, const QString &name)
{
    QListWidget *list = setsList(w);
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == name) {
            list->scrollToItem(list->item(i));
            return list->visualItemRect(list->item(i)).center();
        }
    return {};
}

bool addListed(Program &p, const QString &name, const QVariantMap &changes)
{
    if (!addSet(p.dir, name, changes))
        return false;
    find<QAction>(p.w, QStringLiteral("sortsub1"), 0)->trigger();
    return entries(p.w).contains(name);
}

bool clickEntry(QWidget *w, const QString &name)
{
    const QPoint at = entryPoint(w, name);
    if (at.isNull())
        return false;
    QTest::mouseClick(setsList(w)->viewport(), Qt::LeftButton, {}, at);
    return selected(w) == name;
}

void popUp(QWidget *w, int item)
{
    const QPoint at = entryPoint(w, selected(w));
    QTest::mouseClick(setsList(w)->viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
    auto *menu = find<QMenu>(w, QStringLiteral("popupmsg2"));
    QVERIFY(menu->isVisible());
    QAction *action = find<QAction>(w, arrayName(QStringLiteral("popsub1"), item));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QTRY_VERIFY(!menu->isVisible());
}

void clickStore(QWidget *w)
{
    click(w, QStringLiteral("store"));
}

void clickShow(QWidget *w)
{
    click(w, QStringLiteral("showblds"));
}

} // namespace vt
