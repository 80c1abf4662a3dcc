#pragma once
// Standard errors computed off the window's thread, as a job (estimation/job.h):
// start() returns at once; finished() comes back on the thread of this object
// with the result of the latest start() only. A newer start() or cancel()
// drops what an older one is still computing.
#include <QObject>

#include "estimation/errorrun.h"
#include "estimation/job.h"

namespace veska {

class ErrorWorker : public QObject {
    Q_OBJECT
public:
    explicit ErrorWorker(QObject *parent = nullptr);
    ~ErrorWorker() override;

    // Computes the errors of the clause over the survey file.
    void start(const QString &surveyPath, const QString &clause);
    // Forgets the run under way: its result will not be reported.
    void cancel();
    bool busy() const { return jobs_.busy(); }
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
    JobRunner jobs_;
};

} // namespace veska

Q_DECLARE_METATYPE(veska::ErrorRun)
