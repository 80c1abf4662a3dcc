#pragma once
// Writing the export file.
#include <QString>

namespace veska {

// Whether path may be replaced by an export: a regular file (a symbolic link
// to one counts) or nothing yet. Anything else (a FIFO, a device, a folder) is
// refused with the message in error, and nothing is to be written.
bool exportTargetAllowed(const QString &path, QString *error);

// Writes text in the system's encoding to path, replacing a file of that name
// only when the whole text has been written. False, with the reason, otherwise;
// an existing file is then left as it was. Anything there that is not a
// regular file (a FIFO, a device, a folder) is refused and left alone.
bool writeExportFile(const QString &path, const QString &text, QString *error);

} // namespace veska
