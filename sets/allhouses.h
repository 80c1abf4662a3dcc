#pragma once
// The "All Houses" row: the figures "Show New Set" gives with every group
// ignored, as the window shows them. Made by tools/mklocal for the shipped
// local database, and at start-up when the survey in use is another.
#include <QString>
#include <optional>

#include "sets/setstable.h"

namespace veska {

std::optional<SetRow> allHousesRow(const QString &surveyPath, QString *error);

} // namespace veska
