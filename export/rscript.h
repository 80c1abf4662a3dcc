#pragma once
// The "R script" export: a script that, run with R's survey package, rebuilds
// the survey's replicate design, selects the households of the set on show by
// its clause and prints every figure of the grids and the summary estimates
// with its standard error, so that an analyst can reproduce each number.
#include <QString>

#include "estimation/design.h"

namespace veska {

struct RScriptSet {
    QString name;       // the set's name, for the script's heading
    QString clause;     // its selection clause as the statements append it
    QString surveyPath; // the survey file the script reads
};

QString rScript(const RScriptSet &set, const VarianceDesign &design);
// The same with the figures of a given survey description.
struct SurveyDescription;
QString rScript(const RScriptSet &set, const VarianceDesign &design, const SurveyDescription &description);

} // namespace veska
