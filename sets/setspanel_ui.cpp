/*
 * Builds the list and its two menus and turns what the user does with them into signals; the owner
 * does the work and reports back through showList, showSortKey and the selecting methods. Methods
 * that move the current row block the list's signals meanwhile, so a recall follows the user's own
 * change of row or selectSet, which emits the request itself. The chosen order is kept nowhere but
 * in the check marks of the sort actions, whose positions match sortKeys().
 */
#include "sets/setspanel_ui.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "values/twips.h"

namespace veska {

namespace {
QAction *namedAction(QWidget *owner, const QString &name, const QString &caption)
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(name);
    return a;
}
} // namespace

// The list belongs to area, the menus and actions to actionOwner. The panel deletes none of them,
// so both widgets must live as long as it is used.
SetsPanel::SetsPanel(QWidget *area, QWidget *actionOwner, QObject *parent) : QObject(parent)
{
    list_ = new QListWidget(area);
    list_->setObjectName(QStringLiteral("SetsList"));
    list_->setGeometry(twipsRect(6975, 60, 4920, 1200));
    // Every entry is one line of the same font: the list need not measure
    // each of a thousand entries when it is refilled.
    list_->setUniformItemSizes(true);
    listViewport_ = list_->viewport();
    // Mouse presses in a Qt item view arrive at its viewport, not at the view itself.
    listViewport_->installEventFilter(this);
    // Row -1 means that no entry is current and asks for nothing. A click on the entry already
    // current changes no row, so it asks for no recall either.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            emit recallRequested();
    });

    sortMenu_ = new QMenu(QString::fromLatin1(sortKeys()[0].sortCaption), actionOwner);
    sortMenu_->setObjectName(QStringLiteral("sort1"));
    sortMenu_->menuAction()->setObjectName(QStringLiteral("sort1Action"));
    for (int i = 0; i < sortKeyCount; ++i) {
        QAction *a = namedAction(actionOwner, QStringLiteral("sortsub1(%1)").arg(i),
                                 QString::fromLatin1(sortKeys()[size_t(i)].menuCaption));
        a->setCheckable(true);
        a->setChecked(i == 0);
        sortActions_[size_t(i)] = a;
        sortMenu_->addAction(a);
        // i is captured by value, because the loop variable is gone when the action fires.
        connect(a, &QAction::triggered, this, [this, i] { emit sortRequested(i); });
    }

    popup_ = new QMenu(actionOwner);
    popup_->setObjectName(QStringLiteral("popupmsg2"));
    renameAction_ = namedAction(actionOwner, QStringLiteral("popsub1(0)"), QStringLiteral("Rename"));
    deleteAction_ = namedAction(actionOwner, QStringLiteral("popsub1(1)"), QStringLiteral("Delete"));
    popup_->addAction(renameAction_);
    popup_->addAction(deleteAction_);
    connect(renameAction_, &QAction::triggered, this, &SetsPanel::renameRequested);
    connect(deleteAction_, &QAction::triggered, this, &SetsPanel::deleteRequested);
}

void SetsPanel::showList(const QStringList &entries)
{
    const QSignalBlocker quiet(list_);
    list_->clear();
    list_->addItems(entries);
    list_->setCurrentRow(-1);
}

void SetsPanel::selectSet(const QString &name)
{
    if (list_->count() == 0)
        return;
    // Row 0 stands when no text matches: among "All Houses", "Gas", "Oil", the name "Oil" gives
    // row 2 and "oil" row 0.
    int row = 0;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->text() == name) {
            row = i;
            break;
        }
    {
        // The recall is asked for once below, whether or not the current row changes.
        const QSignalBlocker quiet(list_);
        list_->setCurrentRow(row);
    }
    list_->scrollToItem(list_->item(row));
    // Emitted last, so that a directly connected receiver finds the new entry in currentName().
    emit recallRequested();
}

void SetsPanel::showCurrent(const QString &name)
{
    const QSignalBlocker quiet(list_);
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->text() == name) {
            list_->setCurrentRow(i);
            list_->scrollToItem(list_->item(i));
            return;
        }
    // An unknown name leaves no entry current, unlike selectSet, which falls back to the first.
    list_->setCurrentRow(-1);
}

void SetsPanel::clearCurrent()
{
    const QSignalBlocker quiet(list_);
    list_->setCurrentRow(-1);
}

QString SetsPanel::currentName() const
{
    const QListWidgetItem *entry = list_->currentItem();
    return entry ? entry->text() : QString();
}

QString SetsPanel::selectedName() const
{
    const QListWidgetItem *entry = list_->currentItem();
    // Qt keeps current and selected apart: a Ctrl click can deselect the entry and leave it
    // current.
    return entry && entry->isSelected() ? entry->text() : QString();
}

QStringList SetsPanel::entries() const
{
    QStringList out;
    for (int i = 0; i < list_->count(); ++i)
        out << list_->item(i)->text();
    return out;
}

int SetsPanel::sortKey() const
{
    int checked = 0;
    for (int i = 0; i < sortKeyCount; ++i)
        if (sortActions_[size_t(i)]->isChecked())
            checked = i;
    return checked;
}

void SetsPanel::showSortKey(int index)
{
    if (index < 0 || index >= sortKeyCount)
        return;
    // A click toggles its own action and leaves the others: with 2 checked, a click on 0 marks
    // both, and sortKey() gives 2 until the marks are set anew here. The owner therefore has to
    // answer sortRequested with this call.
    for (QAction *item : sortActions_)
        item->setChecked(false);
    // setChecked does not emit triggered, so no new sort is requested.
    sortActions_[size_t(index)]->setChecked(true);
    showSortTitle(index);
}

void SetsPanel::showSortTitle(int index)
{
    if (index >= 0 && index < sortKeyCount)
        sortMenu_->setTitle(QString::fromLatin1(sortKeys()[size_t(index)].sortCaption));
}

bool SetsPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Shift alone with any mouse button opens the pop-up menu.
    if (watched == listViewport_ && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->modifiers() == Qt::ShiftModifier)
            popup_->popup(press->globalPosition().toPoint());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace veska
