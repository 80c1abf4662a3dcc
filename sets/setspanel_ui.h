#pragma once
// The sets panel: the list of stored sets, its sort menu and its pop-up menu
// (Shift with any mouse button) with Rename and Delete. It shows the entries
// it is given and tells when the user asks for a recall, a rename, a delete
// or another order.
#include <QObject>
#include <QStringList>
#include <array>

#include "sets/sortkeys.h"

class QAction;
class QListWidget;
class QMenu;
class QWidget;

namespace veska {

class SetsPanel : public QObject {
    Q_OBJECT
public:
    // Builds the list on area, at its place on the window; the menus' actions
    // belong to actionOwner.
    SetsPanel(QWidget *area, QWidget *actionOwner, QObject *parent = nullptr);

    // The sort menu, for the menu bar.
    QMenu *sortMenu() const { return sortMenu_; }

    // Replaces the entries; no entry is current and no recall runs.
    void showList(const QStringList &entries);
    // Makes the entry whose text equals name exactly (the first entry when
    // none does) current and asks for its recall, also when it was current.
    void selectSet(const QString &name);
    // Makes the entry whose text equals name exactly current, without a
    // recall: the set on show is that entry's already.
    void showCurrent(const QString &name);
    // No entry current, without a recall.
    void clearCurrent();

    // The current entry's text, empty for none.
    QString currentName() const;
    // The current entry's text when it is also selected, else empty.
    QString selectedName() const;
    QStringList entries() const;

    // The order checked in the sort menu, and showing one as the chosen order.
    int sortKey() const;
    void showSortKey(int index);
    // Titles the sort menu after an order without checking it.
    void showSortTitle(int index);

signals:
    void recallRequested();
    void renameRequested();
    void deleteRequested();
    void sortRequested(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidget *list_ = nullptr;
    QWidget *listViewport_ = nullptr; // kept: the list may be half destroyed when its viewport goes
    QMenu *sortMenu_ = nullptr;
    std::array<QAction *, sortKeyCount> sortActions_{};
    QMenu *popup_ = nullptr;
    QAction *renameAction_ = nullptr;
    QAction *deleteAction_ = nullptr;
};

} // namespace veska
