// Help, Contents and Help, About, and the F1 key that opens the help anywhere.
#include <QAction>
#include <QDir>
#include <QKeySequence>
#include <QShortcut>

#include "app/about.h"
#include "app/helpwindow.h"
#include "app/veskamain.h"

void veskamain::wireHelp()
{
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setObjectName(QStringLiteral("helpKey"));
    f1->setContext(Qt::ApplicationShortcut);
    connect(f1, &QShortcut::activated, this, &veskamain::showHelpContents);
}

void veskamain::showHelpContents()
{
    // The program's directory is the current directory throughout.
    if (!helpWindow)
        helpWindow = new HelpWindow(QDir::current().filePath(QStringLiteral("help")), this);
    helpWindow->showContents();
    helpWindow->show();
    helpWindow->raise();
    helpWindow->activateWindow();
}

void veskamain::helpsub1_Click(int index)
{
    if (index == 0) {
        // Contents: what the F1 key does.
        showHelpContents();
    } else if (index == 1) {
        // About: shown without blocking the main window.
        if (!aboutWindow)
            aboutWindow = new About(this);
        aboutWindow->show();
        aboutWindow->raise();
        aboutWindow->activateWindow();
    }
}
