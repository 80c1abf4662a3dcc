#pragma once
// The store of a set as values: one row written, and the names the sets list
// shows afterwards.
#include <QString>
#include <QStringList>

#include "sets/setstable.h"

namespace veska {

struct StoreResult {
    bool stored = false;    // the row is written and the names read back
    QString error;          // why not
    QStringList entries;    // the sets list's entries in alphabetical order
};

// Writes the row into the local database in one transaction (a refused write
// leaves every row as it was) and reads the names in alphabetical order.
StoreResult storeSet(const SetRow &row);

} // namespace veska
