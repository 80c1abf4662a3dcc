#pragma once
// Reading a database file's bytes without taking SQLite's locks away.
//
// SQLite locks a file with POSIX advisory locks, which belong to the process:
// closing any descriptor of the file, even one opened only to read a few
// bytes, drops every lock the process's connections hold on it. Another
// program could then write while this one reads. These readers open the file
// through SQLite's own file layer, which keeps such a descriptor open until
// the process's last lock on the file is gone. A symbolic link is followed,
// as SQLite's connections follow it.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace veska {

// Up to `length` bytes from `offset` (fewer at the end of the file); nothing
// when the file cannot be opened or read.
std::optional<QByteArray> readFileBytes(const QString &path, qint64 offset, qint64 length);

// The whole file in pieces of at most 1 MiB, in order; false, with the reason,
// when it cannot be opened or read.
bool readFileChunks(const QString &path, const std::function<void(const QByteArray &)> &chunk, QString *error);

} // namespace veska
