#pragma once
// What the windows ask of the engine: the rows of the four statements of
// "Show New Set" and of a distribution chart from the copy of the survey,
// or none, and the caller runs the statements (no current copy yet, a clause
// the evaluator does not take, or the statements asked for by name).
// Neither waits for a copy nor starts reading one: the window starts the
// reading (StoreCache::preload) when it opens and after each run, so that a
// tool that runs the statements once reads no copy at all.
#include <QString>
#include <QVector>
#include <QVariantList>
#include <array>
#include <optional>

#include "survey/database.h"

namespace veska {

// False when the environment variable VESKA95_STATEMENTS is set to anything
// but 0: the statements then answer everywhere, as the reference.
bool engineEnabled();

// The rows of mfusesql, mfcostsql, euusesql and eucostsql for the clause, in
// that order, as the statements return them; never waits for the copy.
std::optional<std::array<Recordset, 4>> showNewSetRows(const QString &surveyPath, const QString &clause);

// The rows of distributionStatement / regionZoneStatement for the chart kind
// (2 to 5), measure and clause; never waits for the copy.
std::optional<QVector<QVariantList>> chartRows(const QString &surveyPath, const QString &clause, int kindPosition,
                                               int measurePosition);

} // namespace veska
