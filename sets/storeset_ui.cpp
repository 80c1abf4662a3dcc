// "Store New Set" and the store of the shown set.
#include <QMenu>

#include "app/dialogs.h"
#include "app/startup.h"
#include "app/veskamain.h"
#include "sets/encoding.h"
#include "sets/setstable.h"
#include "sets/setsview_ui.h"
#include "sets/sortkeys.h"

using namespace veska;

void veskamain::store_Click()
{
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
        QString error;
        std::optional<bool> exists;
        if (auto db = openLocal(&error))
            exists = setExists(*db, text, &error);
        if (!exists) {
            // Without the lookup the store would fail the same way: tell and stop.
            messageBox(this, error);
            return;
        }
        if (*exists) {
            const auto answer = messageBox(
                this, text + QStringLiteral(" data set already exists.  Do you want to replace it with the current set?"),
                QStringLiteral("Set Exists"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                QMessageBox::Warning);
            if (answer != QMessageBox::Yes)
                continue;
        }
        dostore(text);
        return;
    }
}

void veskamain::dostore(const QString &name)
{
    hourglass();
    const QStringList criteria = encodeCriteria(readCriteria());
    QString error;
    std::optional<QStringList> names;
    if (auto db = openLocal(&error)) {
        // One transaction: a refused write leaves every row as it was.
        if (writeSet(*db, rowFromScreen(name, summaryTexts(), gridTexts(), criteria), &error))
            names = readSetNames(*db, QString::fromLatin1(alphabeticalExpression), QString(), &error);
    }
    if (!names) {
        // The list keeps what it showed.
        defaultPointer();
        messageBox(this, error);
        return;
    }
    refillSetsList(this, listEntries(*names, true));
    selectSet(this, name);
    sort1->setTitle(QString::fromLatin1(sortKeys()[0].sortCaption));
}
