#include "support/fixture.h"

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <QFile>

#include "app/mainwindow.h"
#include "session/standarderrors.h"
#include "app/startup.h"
#include "values/settings.h"

namespace vt {

QString ProgramDir::builtSurvey()
{
    return QStringLiteral(VESKA_RUNTIME_DIR "/veska95.mdb");
}

QString ProgramDir::builtLocal()
{
    return QStringLiteral(VESKA_RUNTIME_DIR "/veskaloc.seed.mdb");
}

ProgramDir::ProgramDir(bool withSurvey, bool withLocal)
{
    // Settings of its own: no window starts at a size an earlier test left.
    veska::setSettingsFile(file(QStringLiteral("veska95.conf")));
    if (withSurvey)
        QFile::copy(builtSurvey(), file(QStringLiteral("veska95.mdb")));
    if (withLocal) {
        QFile::copy(builtLocal(), file(QStringLiteral("veskaloc.mdb")));
        QFile(file(QStringLiteral("veskaloc.mdb"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    const QString help = QStringLiteral(VESKA_RUNTIME_DIR "/help");
    if (QDir(help).exists()) {
        QDir().mkpath(file(QStringLiteral("help")));
        for (const QString &f : QDir(help).entryList(QDir::Files))
            QFile::copy(help + QLatin1Char('/') + f, file(QStringLiteral("help/") + f));
    }
}

QWidget *windowAt(const void *made)
{
    if (!made)
        return nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (dynamic_cast<void *>(top) == made)
            return top;
    qFatal("vt::windowAt: the started window is not a top-level window");
}

QWidget *start(const QString &programDir)
{
    QWidget *w = windowAt(startup(programDir));
    // The base case's replicates are computed aside at start-up: a test
    // begins once they are in, whatever the machine's load.
    if (auto *main = qobject_cast<MainWindow *>(w)) {
        veska::StandardErrors *errors = main->standardErrors();
        errors->wait();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    return w;
}

Program::Program(bool withSurvey, bool withLocal) : dir(withSurvey, withLocal)
{
    w = start(dir.path());
}

Program::~Program()
{
    delete w;
}

} // namespace vt
