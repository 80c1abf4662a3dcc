#include "values/cancel.h"

namespace veska {

namespace {
// Counts stopAllWork(): a token made before the latest counts as cancelled.
std::atomic<unsigned> stops{0};
} // namespace

struct CancelToken::State {
    std::atomic<bool> cancelled{false};
    unsigned stops = veska::stops.load();
    bool stopped() const
    {
        return cancelled.load(std::memory_order_relaxed) || stops != veska::stops.load(std::memory_order_relaxed);
    }
};

namespace {
// The state of this thread's scope; null outside every scope.
thread_local std::shared_ptr<CancelToken::State> current;
} // namespace

CancelToken::CancelToken() : state_(std::make_shared<State>()) { }

void CancelToken::cancel() const
{
    state_->cancelled = true;
}

bool CancelToken::cancelled() const
{
    return state_->stopped();
}

const char *Cancelled::what() const noexcept
{
    return "the work was stopped";
}

CancelScope::CancelScope(const CancelToken &token) : previous_(std::move(current))
{
    current = token.state_;
}

CancelScope::~CancelScope()
{
    current = std::move(previous_);
}

CancelToken currentCancelToken()
{
    CancelToken token;
    if (current)
        token.state_ = current;
    return token;
}

bool cancelRequested()
{
    return current && current->stopped();
}

void throwIfCancelled()
{
    if (cancelRequested())
        throw Cancelled();
}

void stopAllWork()
{
    ++stops;
}

} // namespace veska
