#pragma once
// A file the program wrote, read back by a reader that is not its writer:
// Python's csv module or zipfile (tests/tools/readback.py), as JSON. The
// including test defines VESKA_SOURCE_DIR.
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace vt {

inline QJsonObject readBack(const QString &kind, const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral(VESKA_SOURCE_DIR "/tests/tools/readback.py"), kind, path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace vt
