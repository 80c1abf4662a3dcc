#pragma once
// The standard errors of the stored sets: the table seterrors of the local
// database beside the sets table, keyed by the set's name like it (without
// regard to case), one row per figure: its value, standard error and the
// surveyed households behind it, and one row naming the method. A set stored
// before the table existed has no rows: it has no errors until shown again.
// None of these begins or ends a transaction: the caller writes them in the
// transaction of the set's own row.
#include <optional>

#include "charts/charterrors.h"
#include "estimation/seterrors.h"
#include "survey/database.h"

namespace veska {

struct StoredErrors {
    SetErrors set;
    BarErrors bars;
};

QString createSetErrorsTableSql();

// Creates the table when the local database has none.
bool ensureSetErrorsTable(Database &db, QString *error);

// Replaces the set's rows by these errors; no errors (empty) leaves it without rows.
bool writeSetErrors(Database &db, const QString &name, const SetErrors &set, const BarErrors &bars, QString *error);

// The stored errors of the set; none when it has no rows (or no table).
std::optional<StoredErrors> readSetErrors(Database &db, const QString &name, QString *error);

bool renameSetErrors(Database &db, const QString &from, const QString &to, QString *error);
bool deleteSetErrors(Database &db, const QString &name, QString *error);

} // namespace veska
