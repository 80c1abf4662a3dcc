// The criteria description and the grid text of the shown set.
#include <QListWidget>

#include "app/dialogs.h"
#include "app/veskamain.h"
#include "criteria/describe.h"
#include "export/gridtext.h"

QString veskamain::describeset() const
{
    const QListWidgetItem *shown = SetsList->currentItem();
    // The name stands inside the heading's cell, after "The ".
    return veska::describeSet(readCriteria(), veska::spreadsheetText(shown ? shown->text() : QString(), false));
}

QString veskamain::getgrids(int section)
{
    const veska::GridText out = veska::gridText(section, summaryTexts(), gridTexts());
    for (const QString &error : out.errors)
        veska::messageBox(this, error, QStringLiteral("getgrids"));
    return out.text;
}
