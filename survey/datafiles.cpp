/*
 * Finds the folder of the shipped files and readies the analyst's writable local database. The
 * chosen paths sit in one process-wide DataFiles object, which dataFiles() hands out by reference.
 * Folder lookups answer with an empty string when nothing suits, and prepareUserLocal turns an
 * empty user folder into an error text. useHomeFoldersAsGiven has to run before userDataDir,
 * because it rewrites environment variables that Qt's standard paths are built from.
 */
#include "survey/datafiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <fcntl.h>
#include <unistd.h>

#ifndef VESKA_SHARE_FROM_BIN
#define VESKA_SHARE_FROM_BIN "../share/veska95"
#endif

namespace veska {

namespace {
DataFiles &current()
{
    static DataFiles files;
    return files;
}
bool holdsSurvey(const QString &dir)
{
    // The empty test comes first because QDir takes an empty name as the working directory, where
    // a stray survey would be accepted.
    return !dir.isEmpty() && QFileInfo(QDir(dir).filePath(surveyFile)).isFile();
}
} // namespace

const DataFiles &dataFiles()
{
    return current();
}

void setDataFiles(const DataFiles &files)
{
    current() = files;
}

QString shippedDir(const QString &exeDir)
{
    if (holdsSurvey(exeDir))
        return QDir(exeDir).absolutePath();
    // From /opt/v/bin the default gives /opt/v/share/veska95; cleanPath folds the .. as text,
    // without asking the disk.
    const QString installed = QDir::cleanPath(QDir(exeDir).filePath(QStringLiteral(VESKA_SHARE_FROM_BIN)));
    if (holdsSurvey(installed))
        return installed;
    const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("veska95"),
                                                 QStandardPaths::LocateDirectory);
    return holdsSurvey(found) ? found : QString();
}

QString userDataDir()
{
    // Without HOME the data location would be the root folder's.
    if (qEnvironmentVariableIsEmpty("HOME") && !QDir::isAbsolutePath(qEnvironmentVariable("XDG_DATA_HOME")))
        return QString();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString pathFromBytes(const QByteArray &bytes)
{
    const QString text = QFile::decodeName(bytes);
    // A Latin-1 é (byte E9) under UTF-8 decodes to the replacement character, which encodes as EF
    // BF BD: the bytes differ, and the text would name another file.
    if (QFile::encodeName(text) == bytes)
        return text;
    const qsizetype slash = bytes.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : bytes.left(slash);
    const QByteArray name = bytes.mid(slash + 1);
    const QString nameText = QFile::decodeName(name);
    if (!name.isEmpty() && QFile::encodeName(nameText) == name) {
        // Only the folder is opened when the last part is readable, so the file itself need not
        // exist yet. The descriptor is left open on purpose: the returned name works only while it
        // is.
        const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        return fd < 0 ? text : QStringLiteral("/proc/self/fd/%1/").arg(fd) + nameText;
    }
    const int fd = ::open(bytes.constData(), O_PATH | O_CLOEXEC);
    return fd < 0 ? text : QStringLiteral("/proc/self/fd/%1").arg(fd);
}

void useHomeFoldersAsGiven()
{
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const QByteArray given = qgetenv(name);
        if (given.isEmpty())
            continue;
        const QString usable = pathFromBytes(given);
        if (QFile::encodeName(usable) != given)
            qputenv(name, QFile::encodeName(usable));
    }
}

QStringList earlierLocals(const QString &exeDir, bool buildTree)
{
    QStringList out{QDir(exeDir).filePath(localFile)};
    if (buildTree)
        out << QDir::cleanPath(QDir(exeDir).filePath(QStringLiteral("../../bin/")) + QLatin1Char('/') + localFile);
    return out;
}

UserLocal prepareUserLocal(const QString &userDir, const QString &seed, const QStringList &earlier)
{
    UserLocal r;
    if (userDir.isEmpty()) {
        r.error = QStringLiteral("HOME is not set, so the user's data folder that holds the local database cannot be "
                                 "found. Set HOME, or name the local database with --local FILE.");
        return r;
    }
    r.path = QDir(userDir).filePath(localFile);
    // The from field keeps its default, Existing, and neither the seed nor the earlier places are
    // looked at.
    if (QFileInfo::exists(r.path))
        return r;
    if (!QDir().mkpath(userDir)) {
        r.error = QStringLiteral("The folder ") + userDir + QStringLiteral(" cannot be made.");
        return r;
    }
    QString source = seed;
    for (const QString &e : earlier)
        if (QFileInfo(e).isFile()) {
            source = e;
            break;
        }
    const bool fromEarlier = source != seed;
    r.from = fromEarlier ? UserLocal::From::EarlierVersion : UserLocal::From::Seed;
    // Copied under a temporary name first, so that a copy cut short is never taken for the database.
    const QString part = r.path + QStringLiteral(".part");
    // QFile::copy refuses to overwrite, so a .part file left by an interrupted run would block the
    // next attempt.
    QFile::remove(part);
    if (!QFile::copy(source, part)) {
        r.error = QStringLiteral("The local database ") + source + QStringLiteral(" cannot be copied to ") + r.path +
                  QStringLiteral(".");
        return r;
    }
    // The shipped seed may be read-only; the analyst's copy is theirs to write.
    QFile(part).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // QFile::rename does not replace a file, so a database that has appeared at r.path meanwhile
    // is kept and an error is reported.
    if (!QFile::rename(part, r.path)) {
        QFile::remove(part);
        r.error = QStringLiteral("The local database ") + r.path + QStringLiteral(" cannot be written.");
    }
    return r;
}

} // namespace veska
