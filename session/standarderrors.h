#pragma once
// The standard errors of the set on show, part of the session: the worker
// that computes them after "Show New Set" and stores them with the rows stored
// from that run, the ones kept with a stored set, the base case's (with its
// replicate estimates, for the comparison charts), and the status text. The
// window shows them when changed() comes. The database work runs off the
// window's thread: the writes on a thread of their own, the reads through the
// session's runner.
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "charts/charterrors.h"
#include "estimation/errorworker.h"
#include "sets/setstable.h"

namespace veska {

class StandardErrors : public QObject {
    Q_OBJECT
public:
    // Runs database work and returns when it has ended (the window's runs it
    // off its thread and keeps the window painted).
    // Runs database work; false when the user stopped it.
    using Runner = std::function<bool(const std::function<void()> &)>;
    explicit StandardErrors(QObject *parent = nullptr);
    ~StandardErrors() override;
    void setRunner(Runner runner) { runner_ = std::move(runner); }

    // The status line's text: computing, or why there are none.
    QString statusText() const { return statusText_; }
    const SetErrors *errors() const { return errors_ ? &*errors_ : nullptr; }
    const BarErrors *bars() const { return errors_ ? &bars_ : nullptr; }
    const BarErrors *baseBars() const { return baseBars_ ? &*baseBars_ : nullptr; }
    const std::optional<VarianceDesign> &design() const { return design_; }
    // Why the set on show has no errors, as an export states it; empty when it has them.
    QString absentReason() const;

    // Drops the errors on show and the run under way, which stores its errors
    // nowhere now (a new run's figures are coming).
    void clear();
    // A new run: the errors of the set shown before are dropped and these
    // computed. With the state of the survey its figures came from, errors
    // from another state of the file are not shown or stored with them.
    void compute(const QString &surveyPath, const QString &clause, const QByteArray &surveyState = {});
    // A row stored with the figures of the run under way (or of the one that
    // compute() starts next): the run's errors are written with it when they
    // arrive, if it still stands as stored then.
    void storedWithRun(const SetRow &row);
    // A row stored from the run on show whose errors arrived while it was
    // written: they are written with it now, if it still stands as stored.
    void storedAfterArrival(const SetRow &row);
    // Whether a run's errors are being computed, for the set on show or for
    // the rows stored from it alone.
    // Also while errors that arrived are still being written to their rows.
    bool computing() const { return worker_.busy() || *pendingWrites_ > 0; }
    // Whether the set on show is a run's whose errors are still being computed.
    bool awaitingErrors() const { return runOnShow_ && worker_.busy(); }
    // The errors kept with a recalled set (none for a set stored without
    // them), which the grids and the chart's intervals show as stored. The
    // replicate estimates behind its differences from the base follow from a
    // worker over its clause (caseChanged), off the window's thread; another
    // recall or a new run drops that computation. A row stored from the run under way, as it was stored, shows the
    // run's errors when they arrive; another set leaves the run to finish for
    // its stored rows alone.
    void recalled(const QString &surveyPath, const QString &name, const QString &clause);
    // The errors of the set on show become the base case's. A set on show
    // without replicate estimates (a recalled one) lends its stored errors to
    // the base's error bars at once; its replicate estimates, which the
    // differences need, follow from a worker (baseChanged), off the window's
    // thread. A newer base drops the computation of an older one.
    void makeBase(const QString &surveyPath, const QString &clause);
    // Whether the base's replicate estimates are being computed.
    bool baseBusy() const { return baseWorker_.busy(); }
    // Whether the recalled set's replicate estimates are being computed.
    bool caseBusy() const { return caseWorker_.busy(); }
    // Waits for the workers and the writes (tests, the bench).
    void wait();

signals:
    // The status text changed.
    void statusChanged(const QString &text);
    // The errors on show changed.
    void changed();
    // The errors of the run on show arrived from its worker (after changed).
    void arrived();
    // The base case's errors arrived from its worker: the chart is drawn again.
    void baseChanged();
    // The recalled set's replicate estimates arrived: the chart is drawn again.
    void caseChanged();

private:
    void finished(const ErrorRun &run);
    void baseFinished(const ErrorRun &run);
    void caseFinished(const ErrorRun &run);
    // The status line: the set's own note, and the base's and the recalled
    // set's computations while they run.
    void setStatus(const QString &text);
    void showStatus();

    bool run(const std::function<void()> &work) const;
    // The errors written to rows already stored: queued on one long-lived
    // thread, in their order.
    void writeLater(std::function<void()> write);

    Runner runner_;
    QThreadPool writes_;
    std::shared_ptr<std::atomic<int>> pendingWrites_ = std::make_shared<std::atomic<int>>(0);
    QString statusText_;
    ErrorWorker worker_;
    ErrorWorker baseWorker_;
    ErrorWorker caseWorker_; // the recalled set's replicate estimates
    QString note_;           // the set's part of the status line
    std::optional<SetErrors> errors_;
    BarErrors bars_;
    std::optional<BarErrors> baseBars_;
    std::optional<VarianceDesign> design_;
    std::vector<SetRow> runRows_; // the rows stored from the run under way
    bool runOnShow_ = true;       // whether the set on show is that run's
    // The survey and clause of the run under way and of the recalled set's
    // computation, and those whose replicate estimates bars_ holds: a set
    // recalled with the same (the row just stored from the run on show) takes
    // them rather than computing them again.
    using Source = std::pair<QString, QString>;
    Source runSource_;
    QByteArray runState_; // the survey's state the run's figures came from
    Source caseSource_;
    std::optional<Source> replicatesOf_;
};

} // namespace veska
