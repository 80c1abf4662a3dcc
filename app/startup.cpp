#include "app/startup.h"

#include <QCoreApplication>
#include <QDir>

#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/mainwindow.h"
#include "survey/database.h"

MainWindow *startup(const QString &programDir)
{
    const QString dir = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
    QDir::setCurrent(dir);
    veska::installFontSubstitutions();
    auto *w = new MainWindow;
    QString error;
    if (!w->load(&error)) {
        delete w;
        veska::messageBox(nullptr, QStringLiteral("The program cannot start: the local database ")
                                       + QDir(dir).filePath(veska::localFile) + QStringLiteral(" cannot be read.")
                                       + veska::newline + veska::newline + error);
        return nullptr;
    }
    return w;
}

int runProgram(const QString &programDir)
{
    MainWindow *w = startup(programDir);
    if (!w)
        return 1;
    const int rc = QCoreApplication::exec();
    delete w;
    return rc;
}
