#include "values/settings.h"

#include <QDir>
#include <QStandardPaths>

namespace veska {

namespace {
QString &chosenFile()
{
    static QString path;
    return path;
}
} // namespace

QString settingsFile()
{
    if (!chosenFile().isEmpty())
        return chosenFile();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("veska95/veska95.conf"));
}

void setSettingsFile(const QString &path)
{
    chosenFile() = path;
}

std::unique_ptr<QSettings> openSettings()
{
    // A file named outright: the file dialog's own settings, kept to the run
    // elsewhere, never move it.
    return std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
}

} // namespace veska
