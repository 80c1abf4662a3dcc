// The sets list: filling, sorting, and the pop-up menu with Rename and Delete.
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>

#include "app/dialogs.h"
#include "app/startup.h"
#include "app/veskamain.h"
#include "sets/setstable.h"
#include "sets/setsview_ui.h"
#include "sets/sortkeys.h"

using namespace veska;

namespace {
const QString invalidRequest = QStringLiteral("Invalid Request");
}

// A failed open or read shows its reason and leaves the list as it stands. readSetNames joins
// expression and direction with no blank between them, so direction has to bring its own.
void veskamain::fillsets(const QString &expression, const QString &direction)
{
    const QListWidgetItem *entry = SetsList->currentItem();
    // An entry can be current without being selected; nothing is remembered then.
    const QString remembered = entry && entry->isSelected() ? entry->text() : QString();
    QString error;
    std::optional<QStringList> names;
    if (auto db = openLocal(&error))
        names = readSetNames(*db, expression, direction, &error);
    if (!names) {
        messageBox(this, error);
        return;
    }
    refillSetsList(this, listEntries(*names, expression == QLatin1String(alphabeticalExpression)));
    selectSet(this, remembered);
}

void veskamain::sortsets(int index)
{
    if (index < 0 || index >= sortKeyCount)
        return;
    for (QAction *item : sortsub1)
        item->setChecked(false);
    // This mark records the order in force: popsub1_Click reads it back to refill the list in the
    // same order after a change.
    sortsub1[size_t(index)]->setChecked(true);
    const SortKey &key = sortKeys()[size_t(index)];
    sort1->setTitle(QString::fromLatin1(key.sortCaption));
    fillsets(QString::fromLatin1(key.expression), QString::fromLatin1(key.direction));
}

// Index 0 renames the current set, 1 deletes it. The database is opened after the questions, so no
// transaction waits on the user's answer.
void veskamain::popsub1_Click(int index)
{
    const QListWidgetItem *entry = SetsList->currentItem();
    if (!entry || (index != 0 && index != 1))
        return;
    const QString name = entry->text();
    if (isReservedRow(name)) {
        messageBox(this, QStringLiteral("Sorry, the '") + name + QStringLiteral("' building set cannot be renamed or deleted."),
                   invalidRequest);
        return;
    }

    const bool remove = index == 1;
    QString newName;
    if (remove) {
        const auto answer = messageBox(
            this,
            QStringLiteral("Are you sure you want to Permanently Remove the ") + name
                + QStringLiteral(" data set from the list?") + newline + newline
                + QStringLiteral("This action CANNOT be undone (NOTE: The underlying data are not affected)."),
            QStringLiteral("Delete Data Set"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
            QMessageBox::Warning);
        if (answer != QMessageBox::Yes)
            return;
    } else {
        // The reserved names are refused as the store dialog refuses them.
        for (;;) {
            newName = inputBox(this, QStringLiteral("Enter a new name for the ") + name + QStringLiteral(" data set:"),
                               QStringLiteral("Rename Data Set"), name);
            // A short or empty answer gives up without a message: "ab" ends here, "abc" goes on.
            if (newName.size() < 3)
                return;
            // A reserved name is asked for again. Letter case does not matter here, so "ALL
            // HOUSES" is refused too, while the check on the chosen row above wants the exact
            // spelling.
            if (!isReservedName(newName))
                break;
            messageBox(this, QStringLiteral("Sorry, the ") + newName + QStringLiteral("  name is reserved for the E-VESKA system."),
                       invalidRequest);
        }
    }

    QString error, clash;
    // Starting from Failed sends a database that does not open to the Failed case below.
    ChangeResult result = ChangeResult::Failed;
    if (auto db = openLocal(&error))
        result = remove ? deleteSet(*db, name, &error) : renameSet(*db, name, newName, &clash, &error);
    // Done and Missing go on to the refill; Clash and Failed return and leave the list alone.
    // Changing just the letter case, "gas" to "Gas", is no clash, because renameSet leaves the row
    // itself out of its look-up.
    switch (result) {
    case ChangeResult::Done:
        break;
    case ChangeResult::Clash:
        messageBox(this, QStringLiteral("The ") + clash + QStringLiteral(" data set already exists.  The ") + name
                             + QStringLiteral(" data set keeps its name."));
        return;
    case ChangeResult::Missing:
        // Gone already: the refill below shows the list as it now is.
        messageBox(this, QStringLiteral("The ") + name + QStringLiteral(" data set is no longer in the local database."));
        break;
    case ChangeResult::Failed:
        messageBox(this, error);
        return;
    }

    int checked = 0;
    for (int i = 0; i < sortKeyCount; ++i)
        if (sortsub1[size_t(i)]->isChecked())
            checked = i;
    sortsets(checked);
    // The refill remembered the old name, so the new one is selected here. It is looked for first,
    // because a failed refill or another program's delete can leave the list without it.
    if (!remove && result == ChangeResult::Done)
        for (int i = 0; i < SetsList->count(); ++i)
            if (SetsList->item(i)->text() == newName) {
                selectSet(this, newName);
                break;
            }
}

bool veskamain::eventFilter(QObject *watched, QEvent *event)
{
    // Shift alone with any mouse button opens the pop-up menu of the sets list.
    if (SetsList && watched == SetsList->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->modifiers() == Qt::ShiftModifier)
            popupmsg2->popup(press->globalPosition().toPoint());
    }
    // The press is passed on, so the list still handles it as an ordinary click.
    return QMainWindow::eventFilter(watched, event);
}
