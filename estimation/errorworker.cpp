/*
 * Runs runErrors as a background job and reports its result through finished(), with a switch
 * shared by all workers that keeps runs from beginning.
 */
#include "estimation/errorworker.h"

#include <condition_variable>
#include <mutex>

#include "estimation/surveystore.h"

namespace veska {

namespace {
std::mutex holdMutex;
std::condition_variable holdReleased;
bool runsHeld = false;
} // namespace

void ErrorWorker::waitWhileHeld()
{
    std::unique_lock<std::mutex> lock(holdMutex);
    // The predicate is checked before and after each wait, so a spurious wake-up does not let a
    // run begin.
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

ErrorWorker::ErrorWorker(QObject *parent) : QObject(parent), jobs_(this) {}

// Destroying jobs_ waits for a running task, so held runs must be released first.
ErrorWorker::~ErrorWorker() = default;

void ErrorWorker::start(const QString &surveyPath, const QString &clause)
{
    jobs_.start(
        [surveyPath, clause](const CancelToken &token) {
            waitWhileHeld();
            // The copy while it is read is waited for here, where a newer run
            // or the window's close can stop the wait.
            StoreCache::await(surveyPath, token);
            // A cancelled run returns an empty result, which JobRunner drops because its
            // generation has passed.
            return token.cancelled() ? ErrorRun() : runErrors(surveyPath, clause);
        },
        [this](JobOutcome<ErrorRun> outcome) {
            ErrorRun run;
            if (outcome.value)
                run = std::move(*outcome.value);
            else
                run.note = QStringLiteral("no standard errors: ") + outcome.error;
            emit finished(run);
        });
}

void ErrorWorker::cancel()
{
    jobs_.cancel();
}

void ErrorWorker::wait()
{
    jobs_.wait();
}

} // namespace veska
