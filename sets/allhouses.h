#pragma once
// The "All Houses" row: the figures "Show New Set" gives with every group
// ignored, as the window shows them, and their standard errors from the same
// engine the window uses. Made by tools/mklocal for the shipped local
// database, and at start-up when the survey in use is another.
#include <QString>
#include <optional>

#include "sets/seterrorstable.h"
#include "sets/setstable.h"

namespace veska {

std::optional<SetRow> allHousesRow(const QString &surveyPath, QString *error);

// The row with its errors (none when the survey gives none: a survey without
// a design is stored without them, as the window would).
struct AllHousesSet {
    SetRow row;
    SetErrors errors;
    BarErrors bars;
};
std::optional<AllHousesSet> allHousesSet(const QString &surveyPath, QString *error);

// Writes the row and its errors in one transaction.
bool writeAllHouses(Database &db, const AllHousesSet &set, QString *error);

} // namespace veska
