#pragma once
// Standard errors computed off the window's thread: start() hands a run to a
// worker thread and returns at once; finished() comes back on the thread of
// this object with the result of the latest start() only. A newer start()
// or cancel() drops what an older one is still computing.
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <memory>

#include "estimation/errorrun.h"
#include "values/cancel.h"

namespace veska {

class ErrorWorker : public QObject {
    Q_OBJECT
public:
    explicit ErrorWorker(QObject *parent = nullptr);
    ~ErrorWorker() override;

    // Computes the errors of the clause over the survey file.
    void start(const QString &surveyPath, const QString &clause);
    // Stops the run under way: its result will not be reported.
    void cancel();
    bool busy() const { return busy_; }
    // Waits until the thread is idle (tests).
    void wait();
    // Tests: while held, every worker's runs wait to begin, so that a test
    // acts while errors are being computed whatever the machine's speed.
    static void holdRuns(bool held);
    // Where a run waits while they are held (other workers' runs too).
    static void waitWhileHeld();

signals:
    void finished(const veska::ErrorRun &run);

private:
    QThreadPool pool_;
    std::shared_ptr<std::atomic<quint64>> generation_;
    CancelToken token_; // of the latest run
    bool busy_ = false;
};

} // namespace veska

Q_DECLARE_METATYPE(veska::ErrorRun)
