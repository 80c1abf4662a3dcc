#pragma once
// The table of stored data sets: its fifty columns and the writing of one row.
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

#include "survey/database.h"
#include "survey/gridlayout.h"

namespace veska {

constexpr int setsColumnCount = 50;
constexpr int firstTotalColumn = 6;     // 6..33: column 1 of the four grids, rows 1 to 7
constexpr int firstCriteriaColumn = 34; // 34..49: the sixteen criteria values

inline const QString allHousesName = QStringLiteral("All Houses");
inline const QString untitledName = QStringLiteral("Untitled");

// The local database, opened to read and write even for reading: such a
// connection rolls back a write that another process left half done, where a
// read-only one would fail until the file is opened for writing. A file that
// cannot be written still opens, read only.
std::unique_ptr<Database> openLocal(QString *error);

// The column names in their stored order.
const QStringList &setsColumns();
// The statement that creates the table.
QString createSetsTableSql();

// One row as written by the store: a null value leaves the column empty,
// in a new row and in a rewritten one alike.
using SetRow = std::array<QVariant, setsColumnCount>;

// The row for what the window shows: box and cell texts read as numbers,
// avgmpy as shown, and the sixteen criteria values.
SetRow rowFromScreen(const QString &name, const SummaryTexts &summary, const GridTexts &grids,
                     const QStringList &criteriaValues);

// Whether the file's sets table has exactly the program's fifty columns in
// their order (names compared without regard to case); else why not.
bool checkSetsLayout(Database &db, QString *error);

enum class StoreResult { Stored, Exists, Failed };

// Writes the row under its name in one transaction: the look-up of the name
// (without regard to letter case, every letter folded) and the write cannot be
// parted by another program's write. A new name is added; a row of that name
// is rewritten when replace is true, otherwise the result is Exists (with the
// stored spelling in *existing) and nothing is written. Statements name only
// the program's own columns, after checkSetsLayout. Nothing is changed when it fails.
// alongside, when given, writes what goes with the row (its standard errors) in
// the same transaction; its failure fails the store.
using AlongsideWrite = std::function<bool(Database &db, QString *error)>;
StoreResult storeSet(Database &db, const SetRow &row, bool replace, QString *error, QString *existing = nullptr,
                     const AlongsideWrite &alongside = {});

// storeSet that replaces: true when the row is stored.
bool writeSet(Database &db, const SetRow &row, QString *error);

// The lookups below compare the name as a bound value; those that find a
// name without regard to letter case fold every letter in the program.

// The names of all rows, read with "Select [setname] from sets order by "
// followed by the expression and the direction; for the alphabetical
// expression the names are sorted here, with the collation of the user's
// language and without regard to letter case.
std::optional<QStringList> readSetNames(Database &db, const QString &expression, const QString &direction,
                                        QString *error);

// The entries of the sets list for names read in an order: in the
// alphabetical order "All Houses" comes first and is not listed again.
QStringList listEntries(const QStringList &names, bool alphabetical);

// A name the store dialog (and rename) refuses: in lower case exactly
// "all houses" or "untitled", blanks not trimmed.
bool isReservedName(const QString &typed);
// A row that cannot be renamed or deleted: exactly "All Houses" or "Untitled".
bool isReservedRow(const QString &name);

// The row of exactly that name: the program's fifty columns in their order and
// spelling (null for any the table lacks), each criteria value cut after a few
// thousand characters; no rows when there is none.
std::optional<Recordset> readSet(Database &db, const QString &name, QString *error);

// Whether a row of that name exists, without regard to letter case; nothing when the lookup failed.
std::optional<bool> setExists(Database &db, const QString &name, QString *error);

enum class ChangeResult { Done, Missing, Clash, Failed };

// Gives the row its new name in one transaction. Clash (with the other
// row's name in *clash) when another row already has that name; the row
// keeps its old name unless the result is Done.
ChangeResult renameSet(Database &db, const QString &from, const QString &to, QString *clash, QString *error);

// Deletes the row of that name.
ChangeResult deleteSet(Database &db, const QString &name, QString *error);

} // namespace veska
