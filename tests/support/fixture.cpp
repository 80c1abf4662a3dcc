#include "support/fixture.h"

#include <QDir>
#include <QFile>

#include "app/startup.h"
#include "app/veskamain.h"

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

Program::Program(bool withSurvey, bool withLocal) : dir(withSurvey, withLocal)
{
    w = startup(dir.path());
}

Program::~Program()
{
    delete w;
}

} // namespace vt
