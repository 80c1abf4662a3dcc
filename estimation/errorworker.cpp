#include "estimation/errorworker.h"

#include <QPointer>
#include <condition_variable>
#include <mutex>

namespace veska {

namespace {
std::mutex holdMutex;
std::condition_variable holdReleased;
bool runsHeld = false;
} // namespace

void ErrorWorker::waitWhileHeld()
{
    std::unique_lock<std::mutex> lock(holdMutex);
    holdReleased.wait(lock, [] { return !runsHeld; });
}

void ErrorWorker::holdRuns(bool held)
{
    {
        const std::lock_guard<std::mutex> lock(holdMutex);
        runsHeld = held;
    }
    holdReleased.notify_all();
}

ErrorWorker::ErrorWorker(QObject *parent) : QObject(parent), generation_(std::make_shared<std::atomic<quint64>>(0))
{
    pool_.setMaxThreadCount(1);
}

ErrorWorker::~ErrorWorker()
{
    cancel();
    pool_.clear();
    pool_.waitForDone();
}

void ErrorWorker::start(const QString &surveyPath, const QString &clause)
{
    const quint64 mine = ++*generation_;
    busy_ = true;
    // A run not yet begun is replaced; one under way finishes unreported.
    pool_.clear();
    auto generation = generation_;
    token_.cancel();
    token_ = CancelToken();
    pool_.start([this, generation, mine, surveyPath, clause, token = token_] {
        waitWhileHeld();
        if (*generation != mine)
            return;
        ErrorRun run;
        try {
            const CancelScope scope(token);
            run = runErrors(surveyPath, clause);
        } catch (const Cancelled &) {
            return;
        }
        if (*generation != mine)
            return;
        // Queued to this object's thread; the destructor waits for this task,
        // so the object outlives the call that posts the event.
        QMetaObject::invokeMethod(
            this,
            [this, generation, mine, run] {
                if (*generation != mine)
                    return;
                busy_ = false;
                emit finished(run);
            },
            Qt::QueuedConnection);
    });
}

void ErrorWorker::cancel()
{
    ++*generation_;
    token_.cancel();
    busy_ = false;
}

void ErrorWorker::wait()
{
    pool_.waitForDone();
}

} // namespace veska
