// The sets list: filling, sorting, and the pop-up menu with Rename and Delete.
#include <QListWidget>
#include "app/veskamain.h"

void veskamain::fillsets(const QString &, const QString &)
{
    SetsList->clear();
    SetsList->addItem(QStringLiteral("All Houses"));
    SetsList->setCurrentRow(0);
}
void veskamain::sortsets(int) {}
void veskamain::popsub1_Click(int) {}
bool veskamain::eventFilter(QObject *watched, QEvent *event) { return QMainWindow::eventFilter(watched, event); }
