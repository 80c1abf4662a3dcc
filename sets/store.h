#pragma once
// The store of a set as values: one row written, and the names the sets list
// shows afterwards.
#include <QString>
#include <QStringList>

#include "sets/seterrorstable.h"
#include "sets/setstable.h"

namespace veska {

struct StoreReport {
    StoreResult result = StoreResult::Failed;
    QString error;        // why it failed
    QStringList entries;  // Stored: the sets list's entries in alphabetical order
    bool stopped = false; // the user stopped it before it ended: nothing was stored, nothing is said
};

// Writes the row into the local database in one transaction (a refused write
// leaves every row as it was; with replace false a set of that name is left
// alone and the result is Exists) and reads the names in alphabetical order.
// A store whose names cannot be read back counts as failed.
// alongside writes what goes with the row in its transaction (its standard errors).
StoreReport storeShownSet(const SetRow &row, bool replace, const AlongsideWrite &alongside = {});

// Writes the row (replacing one of its name) and its standard errors (no
// errors: its old ones go) in one transaction: both are written or neither is,
// so that a row never stands with the errors of another set.
bool storeWithErrors(Database &db, const SetRow &row, const SetErrors &set, const BarErrors &bars, QString *error);

// Whether the row of exactly that name (letter case too) still holds every
// value as this program wrote it; nothing when it cannot be read.
std::optional<bool> rowStillStored(Database &db, const SetRow &row, QString *error);

enum class ErrorsWrite { Written, LeftAlone, Failed };

// Writes the standard errors of a row this program stored earlier, in one
// transaction with the check that the row still stands as stored: a row that
// another program replaced or deleted meanwhile, or that was renamed, is left
// alone with whatever errors it has, so that no row stands with the errors of
// another set.
ErrorsWrite storeErrorsOfRow(Database &db, const SetRow &row, const SetErrors &set, const BarErrors &bars,
                             QString *error);

} // namespace veska
