/*
 * Fills SetsList and selects in it with its signals blocked, so that a selection recalls its set
 * only through the direct SetsList_Click call at the end.
 */
#include "sets/setsview_ui.h"

#include <QApplication>
#include <QListWidget>
#include <QSignalBlocker>

#include "app/veskamain.h"

namespace veska {

void refillSetsList(veskamain *w, const QStringList &entries)
{
    const QSignalBlocker quiet(w->SetsList);
    w->SetsList->clear();
    w->SetsList->addItems(entries);
    w->SetsList->setCurrentRow(-1);
}

void selectSet(veskamain *w, const QString &name)
{
    QListWidget *list = w->SetsList;
    // An empty list has no row 0 to fall back on, so no recall runs.
    if (list->count() == 0)
        return;
    int row = 0;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == name) {
            row = i;
            break;
        }
    {
        // The recall runs once below, whether or not the current row changes.
        const QSignalBlocker quiet(list);
        list->setCurrentRow(row);
    }
    list->scrollToItem(list->item(row));
    w->SetsList_Click();
}

} // namespace veska
