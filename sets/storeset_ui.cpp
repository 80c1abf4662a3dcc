// "Store New Set" and the store of the shown set.
#include <QMenu>

#include "app/dialogs.h"
#include "app/startup.h"
#include "export/gridtext.h"
#include "app/veskamain.h"
#include "sets/encoding.h"
#include "sets/setstable.h"
#include "sets/setsview_ui.h"
#include "sets/sortkeys.h"

using namespace veska;

void veskamain::store_Click()
{
    // A set whose figures could not be read (its row gone or unreadable)
    // shows empty boxes: those are never stored under a name.
    if (!showsFigures(summaryTexts(), gridTexts())) {
        messageBox(this, QStringLiteral("No figures are on show, so there is no set to store. "
                                        "Recall a set or run \"Show New Set\" first."));
        return;
    }
    const QString prompt = QStringLiteral("Enter a distinct name for this set of buildings:") + newline + newline
        + QStringLiteral("Hint: It is useful to select a name that describes the building set "
                         "(e.g., 'Single Family, Gas Heat, South')");
    // Each refusal starts the dialog over with a fresh input box.
    for (;;) {
        const QString text = inputBox(this, prompt, QStringLiteral("New Set"), QStringLiteral("New Set"));
        if (isReservedName(text)) {
            messageBox(this, QStringLiteral("Sorry, the ") + text + QStringLiteral("  name is reserved for the E-VESKA system."),
                       QStringLiteral("Invalid Request"));
            continue;
        }
        if (text.isEmpty()) {
            defaultPointer();
            return;
        }
        // The look-up of the name and the write are one transaction: a set of
        // that name stored meanwhile by another program is asked about too.
        if (dostore(text, false) == StoreResult::Exists) {
            const auto answer = messageBox(
                this, text + QStringLiteral(" data set already exists.  Do you want to replace it with the current set?"),
                QStringLiteral("Set Exists"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                QMessageBox::Warning);
            if (answer != QMessageBox::Yes)
                continue;
            dostore(text, true);
        }
        return;
    }
}

StoreResult veskamain::dostore(const QString &name, bool replace)
{
    hourglass();
    const QStringList criteria = encodeCriteria(readCriteria());
    QString error;
    std::optional<QStringList> names;
    StoreResult result = StoreResult::Failed;
    if (auto db = openLocal(&error)) {
        // One transaction: a refused write leaves every row as it was.
        result = storeSet(*db, rowFromScreen(name, summaryTexts(), gridTexts(), criteria), replace, &error);
        if (result == StoreResult::Stored)
            names = readSetNames(*db, QString::fromLatin1(alphabeticalExpression), QString(), &error);
    }
    if (result == StoreResult::Exists) {
        defaultPointer();
        return result;
    }
    if (!names) {
        // The list keeps what it showed.
        defaultPointer();
        messageBox(this, error);
        return StoreResult::Failed;
    }
    refillSetsList(this, listEntries(*names, true));
    selectSet(this, name);
    sort1->setTitle(QString::fromLatin1(sortKeys()[0].sortCaption));
    return result;
}
