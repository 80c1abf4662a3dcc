#pragma once
// "Show New Set" below the windows: the four aggregate runs over the survey
// for one selection clause, turned into the texts of the summary boxes and
// the value cells of the four grids. Nothing here shows anything: the caller
// gets the steps for its gauge through the progress callback, the question on
// too small a sample through the confirm callback, and the outcome as a value.
#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

#include "survey/gridlayout.h"

namespace veska {

struct ShowResult {
    enum class Outcome {
        Shown,        // summary and grids filled (a later run may still have failed)
        Failed,       // the first run failed: error holds the database's words
        NoHouseholds, // no household meets the criteria
        Declined      // too few households, and the confirm callback said no
    };
    Outcome outcome = Outcome::Failed;
    QString error;       // why the first run failed
    double surveyed = 0; // households surveyed in the selection
    bool tooFew = false; // fewer than minimumSurveyed, shown all the same
    SummaryTexts summary;
    GridTexts grids; // the value cells (columns 1 to 4 of the value rows)
    // Per grid, why its run gave no figures (its value cells are then empty);
    // empty for a run that worked. Grid 0 comes with the first run.
    std::array<QString, gridCount> gridErrors;
    // The state of the survey file every figure came from (its fingerprint):
    // the standard errors are those of the same state.
    QByteArray surveyState;
    // The file changed while the figures were computed, so they were computed
    // again from it as it is now (the window says so).
    bool repeated = false;
};

// What the window says when a run was repeated.
extern const QString surveyChangedDuringRun;

// Tests: called with the run (0 to 3) after each statement's rows are read.
void setBetweenStatementsHook(std::function<void(int run)> hook);

// Fewer households surveyed than this and the figures are statistically weak.
constexpr int minimumSurveyed = 10;

// (percent of the way, caption): a step of the work.
using ShowProgress = std::function<void(int percent, const QString &caption)>;
// Asked with the number of households surveyed when it is below
// minimumSurveyed: true to go on. No callback means go on.
using ConfirmFewHouseholds = std::function<bool(double surveyed)>;

// Runs the four statements with the clause over the survey database file.
// The later runs divide by the figures as the summary boxes show them.
ShowResult runShowNewSet(const QString &surveyPath, const QString &clause, const ShowProgress &progress,
                         const ConfirmFewHouseholds &confirmFew = {});

// The messages the window shows for a few households and for no household.
QString fewHouseholdsMessage(double surveyed);
extern const QString noHouseholdsMessage;
// A later run whose statement gave no row at all.
extern const QString noHitsMessage;

} // namespace veska
