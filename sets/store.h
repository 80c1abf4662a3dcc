#pragma once
// The store of a set as values: one row written, and the names the sets list
// shows afterwards.
#include <QString>
#include <QStringList>

#include "sets/setstable.h"

namespace veska {

struct StoreReport {
    StoreResult result = StoreResult::Failed;
    QString error;       // why it failed
    QStringList entries; // Stored: the sets list's entries in alphabetical order
};

// Writes the row into the local database in one transaction (a refused write
// leaves every row as it was; with replace false a set of that name is left
// alone and the result is Exists) and reads the names in alphabetical order.
// A store whose names cannot be read back counts as failed.
// alongside writes what goes with the row in its transaction (its standard errors).
StoreReport storeShownSet(const SetRow &row, bool replace, const AlongsideWrite &alongside = {});

} // namespace veska
