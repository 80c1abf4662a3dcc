#pragma once
// The standard errors of a selection, computed from the survey file: the
// design read from it, the columnar copy and the replicate factors (both
// kept between runs while the file does not change), the selection's full and
// replicate sums in one pass each. Safe to call from a worker thread.
#include <QString>
#include <memory>
#include <optional>

#include "estimation/design.h"
#include "estimation/selection.h"
#include "estimation/seterrors.h"

namespace veska {

struct ErrorRun {
    std::optional<VarianceDesign> design; // the survey's design; none: note says why
    std::optional<SetErrors> errors;      // none: note says why
    QString note;                         // "no standard errors: ..." when there are none
    QByteArray surveyState;               // the state of the file the errors came from (stateKey)
};

class SurveyStore;
class ReplicateFactors;

// What a replicate computation needs: the design, the copy, the selection and
// the replicate factors.
struct ErrorInputs {
    VarianceDesign design;
    std::shared_ptr<const SurveyStore> store;
    std::shared_ptr<const ReplicateFactors> factors;
    Selection selection;
};

// The design's replicate factors for the copy: read once and kept while the
// copy and the design's table, columns and kind stay the same. Null, with the
// reason in *error, when they cannot be read.
std::shared_ptr<const ReplicateFactors> replicateFactors(const std::shared_ptr<const SurveyStore> &store,
                                                         const VarianceDesign &design, QString *error);

// None, with the note saying why, when the survey gives no standard errors.
std::optional<ErrorInputs> errorInputs(const QString &surveyPath, const QString &clause, QString *note);

// The errors of every figure for the clause (as makewhere() builds it).
ErrorRun runErrors(const QString &surveyPath, const QString &clause);

// The survey's design alone, for the export and the R script.
DesignReading readDesignOf(const QString &surveyPath);

} // namespace veska
