#include "export/exportfile.h"

#include <QDir>
#include <QSaveFile>

#include "survey/database.h"
#include <QStringEncoder>
#include <cerrno>
#include <cstring>

namespace veska {

bool exportTargetAllowed(const QString &path, QString *error)
{
    // Every writer either renames a new file over the target, which would
    // replace a FIFO or a device node with a regular file, or writes into it,
    // which would wait on a FIFO for ever: only a regular file (or none) is replaced.
    if (isRegularOrAbsent(path))
        return true;
    if (error)
        *error = QDir::toNativeSeparators(path) +
                 QStringLiteral(" is not a regular file: it is left as it is and nothing was exported");
    return false;
}

bool writeExportFile(const QString &path, const QString &text, QString *error)
{
    if (!exportTargetAllowed(path, error))
        return false;
    QStringEncoder encoder(QStringConverter::System);
    const QByteArray bytes = encoder.encode(text);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The file is buffered and commit() does not notice a failure of its own
    // final flush (a short write to a full disk would then replace the old
    // file with a truncated one), so flush and check before committing.
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const int code = errno;
        if (error)
            *error = code ? QString::fromLocal8Bit(std::strerror(code)) : file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace veska
