#pragma once
// The files beside the program, read and written as another program would:
// rows of the local database through SQL, and a file's bytes.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "survey/database.h"

namespace vt {

class ProgramDir;

// The test's own local database, opened to read and write; null (with a warning) when it cannot be.
std::unique_ptr<veska::Database> local(const ProgramDir &dir);
// Runs one statement on the local database; false (with a warning) when it fails.
bool sql(const ProgramDir &dir, const QString &statement, const QVariantList &params = {});
// Runs one statement on any database file.
bool execOn(const QString &file, const QString &statement);
// A copy of the "All Houses" row under another name, with some columns changed.
bool addSet(const ProgramDir &dir, const QString &name, const QVariantMap &changes = {});
// One column of the row of that name (exact name), or an invalid value.
QVariant value(const ProgramDir &dir, const QString &name, const QString &column);
// The stored names in the order stored.
QStringList names(const ProgramDir &dir);
// One stored row by name (compared as the program does), every column; empty when there is none.
QVariantList setsRow(const QString &file, const QString &name);
// One stored row as text: its columns joined by "|", "<null>" for an empty one.
QString rowText(const QVariantList &row);
// Every row of the sets table in the given file, every column as text, in the order stored.
QStringList setsDump(const QString &file);
// The same for the test's local database: to show that nothing was changed.
QStringList dump(const ProgramDir &dir);
// "ok" for a file SQLite finds whole, else what it found. Opened for writing,
// as the program's load opens the local database: a journal left by a writer
// that died is rolled back first.
QString integrity(const QString &file);

QByteArray readBytes(const QString &path);
bool writeBytes(const QString &path, const QByteArray &bytes);

} // namespace vt
