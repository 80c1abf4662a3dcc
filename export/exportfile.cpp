#include "export/exportfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "survey/database.h"

namespace veska {
namespace {

// Whether the effective user may write path (for a folder: make files in it).
// The superuser passes every permission check of the kernel, so a file or a
// folder with no write permission at all counts as read-only for it too.
bool mayWrite(const QString &path, bool folder)
{
    const QByteArray name = QFile::encodeName(path);
    if (::faccessat(AT_FDCWD, name.constData(), folder ? W_OK | X_OK : W_OK, AT_EACCESS) != 0)
        return false;
    if (::geteuid() != 0)
        return true;
    struct stat st { };
    return ::stat(name.constData(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

bool exportTargetAllowed(const QString &path, QString *error)
{
    auto refuse = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Every writer renames a new file over the target, which would replace a
    // FIFO or a device node with a regular file: only a regular file (or none) is replaced.
    if (!isRegularOrAbsent(path))
        return refuse(shown(path) +
                      QStringLiteral(" is not a regular file: it is left as it is and nothing was exported"));
    const QFileInfo target(path);
    const bool exists = target.exists();
    if (exists && !mayWrite(path, false))
        return refuse(shown(path) + QStringLiteral(" is read-only: it is left as it is and nothing was exported"));
    // The new file is made in the folder of the file a link points to, as the rename replaces that file.
    const QString folder = QFileInfo(exists ? target.canonicalFilePath() : target.absoluteFilePath()).absolutePath();
    if (!QFileInfo(folder).isDir())
        return refuse(QStringLiteral("The folder ") + shown(folder) +
                      QStringLiteral(" does not exist: nothing was exported"));
    if (!mayWrite(folder, true))
        return refuse(QStringLiteral("The folder ") + shown(folder) +
                      QStringLiteral(" cannot be written to: nothing was exported"));
    return true;
}

QString exportWriteFailure(const QString &path, const QString &why)
{
    return shown(path) + QStringLiteral(" cannot be written (") + why +
           (QFileInfo::exists(path) ? QStringLiteral("): the file there is left as it was")
                                    : QStringLiteral("): nothing was exported"));
}

bool writeExportBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    if (!exportTargetAllowed(path, error))
        return false;
    auto fail = [&](const QString &why) {
        if (error)
            *error = exportWriteFailure(path, why);
        return false;
    };
    // QSaveFile writes a file of a unique name beside the target (a file of
    // the user's that happens to be called like a temporary one is never
    // touched), gives it the old file's permissions and renames it over the
    // target on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // The file is buffered and commit() does not notice a failure of its own
    // final flush or of the sync (a short write to a full disk would then
    // replace the old file with a truncated one), so both are checked here.
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const int code = errno;
        file.cancelWriting();
        return fail(code ? QString::fromLocal8Bit(std::strerror(code)) : file.errorString());
    }
    if (::fsync(file.handle()) != 0 && errno != EINVAL) {
        const int code = errno;
        file.cancelWriting();
        return fail(QString::fromLocal8Bit(std::strerror(code)));
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool writeExportFile(const QString &path, const QString &text, QString *error)
{
    QStringEncoder encoder(QStringConverter::System);
    return writeExportBytes(path, encoder.encode(text), error);
}

} // namespace veska
