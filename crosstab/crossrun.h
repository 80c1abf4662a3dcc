#pragma once
// One table, from the request to its figures: the checks, the survey's
// variance design, the one scan of the survey and the figures.
#include <QString>
#include <optional>

#include "crosstab/crosstable.h"

namespace veska {

struct CrossOutcome {
    std::optional<CrossTable> table;
    QString problem; // why there is no table, in words
};

// Tabulates the request over the survey file as it is now, with standard
// errors where the file names a usable replicate design.
CrossOutcome runCrossTab(const CrossRequest &request, const QString &surveyPath);

} // namespace veska
