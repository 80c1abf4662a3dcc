#include "export/exportfile.h"

#include <QSaveFile>
#include <QStringEncoder>

namespace veska {

bool writeExportFile(const QString &path, const QString &text, QString *error)
{
    QStringEncoder encoder(QStringConverter::System);
    const QByteArray bytes = encoder.encode(text);
    QSaveFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

} // namespace veska
