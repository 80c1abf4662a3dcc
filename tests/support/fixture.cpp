#include "support/fixture.h"

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <QFile>

#include "app/startup.h"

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

QWidget *start(const QString &programDir)
{
    // The window startup() returns is found among the top-level windows by its
    // address, so that no test depends on the window's class.
    const void *made = startup(programDir);
    if (!made)
        return nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (dynamic_cast<void *>(top) == made)
            return top;
    qFatal("vt::start: the started window is not a top-level window");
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
