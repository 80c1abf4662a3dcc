#include "export/exportfile.h"

#include <QSaveFile>
#include <QStringEncoder>
#include <cerrno>
#include <cstring>

namespace veska {

bool writeExportFile(const QString &path, const QString &text, QString *error)
{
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
