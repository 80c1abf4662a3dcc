// Copying the shown figures into the base case, and "Set Base Case".
#include <QListWidget>

#include "app/dialogs.h"
#include "app/veskamain.h"
#include "charts/basecase.h"
#include "charts/graph_ui.h"

void veskamain::copybase()
{
    veska::copyGridsToBase(basecase, gridTexts());
    // The caption's text style: group 1 at 100 percent, bold.
    Graph1->setCaptionStyle(100, veska::TextBold);
    Graph1->setSecondTitle(basecase.basecaption);
    Graph1->redraw();
}

void veskamain::setbasemnu_Click()
{
    const QListWidgetItem *selected = SetsList->currentItem();
    const QString proposed = selected && selected->isSelected() ? selected->text() : QString();
    const QString answer = veska::inputBox(this, QStringLiteral("Enter a name for the new base case:"),
                                           QStringLiteral("New Base Case"), proposed);
    if (answer.isEmpty())
        return;
    basecase.setCaption(QStringLiteral("Base = ") + answer);
    copybase();
    drawgraph();
}
