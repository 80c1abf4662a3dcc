#include "estimation/job.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace veska {

// Shared with the tasks and the delivery steps, which may outlive the runner.
struct JobRunner::State {
    std::atomic<quint64> generation{0}; // of the latest start or cancel
    std::atomic<bool> busy{false};
    mutable std::mutex m;
    CancelToken token; // of the latest start

    // Whether `mine` is still the latest start.
    bool current(quint64 mine) const { return generation.load() == mine; }
    // A new generation, the old token told to stop.
    quint64 renew(bool starting)
    {
        const std::lock_guard<std::mutex> lock(m);
        token.cancel();
        token = CancelToken();
        busy = starting;
        return ++generation;
    }
};

JobRunner::JobRunner(QObject *receiver, int threads) : state_(std::make_shared<State>()), context_(new QObject)
{
    pool_.setMaxThreadCount(std::max(1, threads));
    context_->moveToThread(receiver->thread());
    QObject::connect(receiver, &QObject::destroyed, context_.get(), [state = state_] { state->renew(false); });
}

JobRunner::~JobRunner()
{
    cancel();
    wait();
}

void JobRunner::startTask(std::function<std::function<void()>(const CancelToken &)> task)
{
    const quint64 mine = state_->renew(true);
    const CancelToken token = this->token();
    // Work not yet begun is stale now: the one place where it is dropped.
    pool_.clear();
    auto state = state_;
    QObject *receiver = context_.get(); // alive while any work runs: the destructor waits
    pool_.start([state, mine, token, receiver, task = std::move(task)]() mutable {
        if (!state->current(mine))
            return;
        std::function<void()> deliver = task(token);
        if (!state->current(mine))
            return;
        QMetaObject::invokeMethod(
            receiver,
            [state, mine, deliver = std::move(deliver)] {
                if (!state->current(mine))
                    return;
                state->busy = false;
                deliver();
            },
            Qt::QueuedConnection);
    });
}

void JobRunner::cancel()
{
    state_->renew(false);
    pool_.clear();
}

bool JobRunner::busy() const
{
    return state_->busy;
}

CancelToken JobRunner::token() const
{
    const std::lock_guard<std::mutex> lock(state_->m);
    return state_->token;
}

void JobRunner::wait()
{
    pool_.waitForDone();
}

} // namespace veska
