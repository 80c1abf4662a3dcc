#pragma once
// One table, from the request to its figures: the checks, the one scan of the
// survey and the figures.
#include <QString>
#include <optional>

#include "crosstab/crosstable.h"

namespace veska {

struct CrossOutcome {
    std::optional<CrossTable> table;
    QString problem; // why there is no table, in words
};

// Tabulates the request over the survey file. A design, when given, adds the
// standard errors.
CrossOutcome runCrossTab(const CrossRequest &request, const QString &surveyPath, const ReplicateDesign *design);

} // namespace veska
