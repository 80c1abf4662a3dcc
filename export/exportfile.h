#pragma once
// Writing the export files. Every writer makes the whole file beside the
// target under a unique name, checks every write, the flush and the sync, and
// only then renames it over the target: on a full disk or any other failure
// the old file is left byte for byte as it was and the reason is returned.
#include <QByteArray>
#include <QString>

namespace veska {

// Whether path may be replaced by an export: a regular file (a symbolic link
// to one counts) or nothing yet, in a folder that exists and may be written,
// and not itself read-only. Anything else (a FIFO, a device, a folder, a
// read-only file or folder, a missing folder) is refused with the message in
// error, and nothing is to be written. A file without any write permission
// is read-only for every user, the superuser too.
bool exportTargetAllowed(const QString &path, QString *error);

// Writes bytes to path as described above. An existing file keeps its
// permissions. False, with the reason, otherwise.
bool writeExportBytes(const QString &path, const QByteArray &bytes, QString *error);

// Writes text in the system's encoding to path, as writeExportBytes does.
bool writeExportFile(const QString &path, const QString &text, QString *error);

// The reason a written file was not put in place, for a message: names the
// file and says whether an old one is left as it was.
QString exportWriteFailure(const QString &path, const QString &why);

} // namespace veska
