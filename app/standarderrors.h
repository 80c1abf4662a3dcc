#pragma once
// The standard errors of the set on show, for the window: the worker that
// computes them after "Show New Set", the ones kept with a stored set, the base
// case's (with its replicate estimates, for the comparison charts), the view
// actions and the status line. The window applies them to its panels when
// changed() comes.
#include <QObject>
#include <optional>

#include "charts/charterrors.h"
#include "estimation/errorworker.h"
#include "survey/errorcells_ui.h"

class QAction;
class QLabel;
class QWidget;

namespace veska {

class StandardErrors : public QObject {
    Q_OBJECT
public:
    explicit StandardErrors(QWidget *window);

    // View, Show Standard Errors (objectName showErrors, Ctrl+Shift+E) and
    // View, Withhold Unreliable Figures (withholdUnreliable); File, Export R
    // Script... (exportRScript).
    QAction *showAction() const { return show_; }
    QAction *withholdAction() const { return withhold_; }
    QAction *rScriptAction() const { return rScript_; }
    // The status line (objectName errorsStatus): computing, or why there are none.
    QLabel *statusLine() const { return status_; }

    ErrorView view() const;
    const SetErrors *errors() const { return errors_ ? &*errors_ : nullptr; }
    const BarErrors *bars() const { return errors_ ? &bars_ : nullptr; }
    const BarErrors *baseBars() const { return baseBars_ ? &*baseBars_ : nullptr; }
    const std::optional<VarianceDesign> &design() const { return design_; }
    // Why the set on show has no errors, as an export states it; empty when it has them.
    QString absentReason() const;

    // Drops the errors on show (a new run's figures are coming).
    void clear();
    // A new run: the errors of the set shown before are dropped and these computed.
    void compute(const QString &surveyPath, const QString &clause);
    // The errors kept with a recalled set (none for a set stored without them).
    void recalled(const QString &surveyPath, const QString &name);
    // The errors of the set on show become the base case's. A set on show
    // without replicate estimates (a recalled one) lends its stored errors to
    // the base's error bars at once; its replicate estimates, which the
    // differences need, follow from a worker (baseChanged), off the window's
    // thread. A newer base drops the computation of an older one.
    void makeBase(const QString &surveyPath, const QString &clause);
    // Whether the base's replicate estimates are being computed.
    bool baseBusy() const { return baseWorker_.busy(); }
    // Waits for the workers (tests).
    void wait();

signals:
    // The errors on show changed.
    void changed();
    // Show Standard Errors or Withhold Unreliable Figures was switched.
    void viewChanged();
    // A run's errors arrived: the window stores them with its "Untitled" row.
    void computed();
    // The base case's errors arrived from its worker: the chart is drawn again.
    void baseChanged();

private:
    void finished(const ErrorRun &run);
    void baseFinished(const ErrorRun &run);
    // The status line: the set's own note, and the base's computation while it runs.
    void setStatus(const QString &text);
    void showStatus();

    QAction *show_ = nullptr;
    QAction *withhold_ = nullptr;
    QAction *rScript_ = nullptr;
    QLabel *status_ = nullptr;
    ErrorWorker worker_;
    ErrorWorker baseWorker_;
    QString note_; // the set's part of the status line
    std::optional<SetErrors> errors_;
    BarErrors bars_;
    std::optional<BarErrors> baseBars_;
    std::optional<VarianceDesign> design_;
};

} // namespace veska
