#pragma once
// Stopping long work. Whoever may stop a piece of work holds a CancelToken
// and hands it to the work's thread in a CancelScope; the work checks
// throwIfCancelled() between its steps, and every statement of a connection
// opened on that thread is interrupted by SQLite's progress handler. Work
// stopped so throws Cancelled, which unwinds through the transactions it has
// begun (they roll back) to whoever ran it. A thread outside every scope is
// never stopped: the window's thread runs no such work.
#include <atomic>
#include <exception>
#include <memory>

namespace veska {

class CancelToken {
public:
    CancelToken();
    // Asks the work to stop (from any thread).
    void cancel() const;
    bool cancelled() const;

    struct State;

private:
    friend class CancelScope;
    friend CancelToken currentCancelToken();
    std::shared_ptr<State> state_;
};

// Work that was asked to stop.
struct Cancelled : std::exception {
    const char *what() const noexcept override;
};

// Work on this thread answers to the token for the scope (and to stopAllWork()).
class CancelScope {
public:
    explicit CancelScope(const CancelToken &token);
    ~CancelScope();
    CancelScope(const CancelScope &) = delete;
    CancelScope &operator=(const CancelScope &) = delete;

private:
    std::shared_ptr<CancelToken::State> previous_;
};

// The token of this thread's scope, to hand to threads the work starts; a
// fresh one (never cancelled) outside every scope.
CancelToken currentCancelToken();
// Whether this thread's work has been asked to stop.
bool cancelRequested();
// Throws Cancelled when it has.
void throwIfCancelled();

// The program is ending: all work in a scope stops, whatever its token
// (work begun afterwards runs as usual).
void stopAllWork();

} // namespace veska
