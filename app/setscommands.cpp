// The sets list's commands: filling it in an order, Rename and Delete.
#include "kit/dialogs.h"
#include "survey/database.h"
#include "survey/datafiles.h"
#include "app/mainwindow.h"
#include "session/session.h"
#include "sets/setspanel_ui.h"
#include "sets/setstable.h"
#include "sets/sortkeys.h"
#include "values/modulevalues.h"

using namespace veska;

namespace {

const QString invalidRequest = QStringLiteral("Invalid Request");

// The selected set's name when it may be renamed or deleted; empty (the user
// told why, when there is a set) otherwise.
QString changeableSet(QWidget *parent, const QString &name)
{
    if (name.isEmpty())
        return QString();
    if (isReservedRow(name)) {
        messageBox(parent,
                   QStringLiteral("Sorry, the '") + name +
                       QStringLiteral("' building set cannot be renamed or deleted."),
                   invalidRequest);
        return QString();
    }
    return name;
}

// Tells the user why a rename or delete of set name left the list as it was;
// true when the list is to be filled again (the change was made, or the set was
// gone already). whenFailed ends the message of a failure.
bool changeSettled(QWidget *parent, ChangeResult result, const QString &name, const QString &error,
                   const QString &whenFailed)
{
    switch (result) {
    case ChangeResult::Done:
    case ChangeResult::Clash:
        return true;
    case ChangeResult::Missing:
        // Gone already: the refill shows the list as it now is.
        messageBox(parent,
                   QStringLiteral("The ") + name + QStringLiteral(" data set is no longer in the local database."));
        return true;
    case ChangeResult::Failed:
        break;
    }
    messageBox(parent, failureMessage(error, localPath(), QStringLiteral("The ") + name + whenFailed));
    return false;
}

} // namespace

void MainWindow::fillsets(const QString &expression, const QString &direction)
{
    const QString remembered = sets_->selectedName();
    const Session::ListOutcome listed = session_->list(expression, direction);
    if (listed.stopped)
        return; // the list shows what it showed
    if (!listed.read) {
        messageBox(this,
                   failureMessage(listed.error, localPath(), QStringLiteral("The list of sets is shown as it was.")));
        return;
    }
    sets_->showList(session_->entries());
    sets_->selectSet(remembered);
}

void MainWindow::sortsets(int index)
{
    if (index < 0 || index >= sortKeyCount)
        return;
    sets_->showSortKey(index);
    const SortKey &key = sortKeys()[size_t(index)];
    fillsets(QString::fromLatin1(key.expression), QString::fromLatin1(key.direction));
}

void MainWindow::renameSelectedSet()
{
    const QString name = changeableSet(this, sets_->currentName());
    if (name.isEmpty())
        return;
    // The reserved names are refused as the store dialog refuses them.
    QString newName;
    for (;;) {
        newName = inputBox(this, QStringLiteral("Enter a new name for the ") + name + QStringLiteral(" data set:"),
                           QStringLiteral("Rename Data Set"), name);
        if (newName.size() < 3)
            return;
        if (!isReservedName(newName))
            break;
        messageBox(this,
                   QStringLiteral("Sorry, the ") + newName +
                       QStringLiteral("  name is reserved for the E-VESKA system."),
                   invalidRequest);
    }

    const Session::ChangeOutcome renamed = session_->rename(name, newName);
    if (renamed.stopped)
        return;
    if (renamed.result == ChangeResult::Clash) {
        messageBox(this, QStringLiteral("The ") + renamed.clash + QStringLiteral(" data set already exists.  The ") +
                             name + QStringLiteral(" data set keeps its name."));
        return;
    }
    if (!changeSettled(this, renamed.result, name, renamed.error, QStringLiteral(" data set keeps its name.")))
        return;
    sortsets(sets_->sortKey());
    if (renamed.result == ChangeResult::Done && sets_->entries().contains(newName))
        sets_->selectSet(newName);
}

void MainWindow::deleteSelectedSet()
{
    const QString name = changeableSet(this, sets_->currentName());
    if (name.isEmpty())
        return;
    const auto answer =
        messageBox(this,
                   QStringLiteral("Are you sure you want to Permanently Remove the ") + name +
                       QStringLiteral(" data set from the list?") + newline + newline +
                       QStringLiteral("This action CANNOT be undone (NOTE: The underlying data are not affected)."),
                   QStringLiteral("Delete Data Set"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                   QMessageBox::Warning);
    if (answer != QMessageBox::Yes)
        return;

    const Session::ChangeOutcome removed = session_->remove(name);
    if (removed.stopped)
        return;
    if (changeSettled(this, removed.result, name, removed.error, QStringLiteral(" data set was not deleted.")))
        sortsets(sets_->sortKey());
}
