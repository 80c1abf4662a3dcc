#pragma once
// Background work, one way for the whole program: a JobRunner runs work on a
// thread of its own pool (never Qt's global one, which painting also uses) and
// hands its outcome back on the thread of the receiver it was made for. The
// latest start wins: a newer start() or cancel() drops the work not yet begun,
// tells the work under way to stop through its CancelToken, and whatever that
// work still returns is never delivered. An exception the work throws comes
// back as the outcome's error, as a value.
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

#include "values/cancel.h"

namespace veska {

// What a job hands back: its value, or why there is none.
template<class R>
struct JobOutcome {
    std::optional<R> value;
    QString error;
};

class JobRunner {
public:
    // Outcomes are delivered on the receiver's thread, and not at all once it
    // is gone (the work under way is then cancelled). `threads` bounds the
    // work running at once (stale work included, until it notices its token).
    explicit JobRunner(QObject *receiver, int threads = 1);
    // Cancels and waits for the work under way.
    ~JobRunner();
    JobRunner(const JobRunner &) = delete;
    JobRunner &operator=(const JobRunner &) = delete;

    // Runs work(token) off the receiver's thread; done(outcome) follows on the
    // receiver's thread unless a newer start() or cancel() came meanwhile.
    template<class Work, class Done>
    void start(Work work, Done done)
    {
        using R = std::invoke_result_t<Work &, const CancelToken &>;
        startTask([work = std::move(work), done = std::move(done)](const CancelToken &token) mutable {
            auto outcome = std::make_shared<JobOutcome<R>>();
            try {
                // Its statements and engine passes stop with the token too.
                const CancelScope scope(token);
                outcome->value.emplace(work(token));
            } catch (const Cancelled &) {
                return std::function<void()>([] {}); // stopped: nothing to deliver
            } catch (const std::bad_alloc &) {
                outcome->error = QStringLiteral("There is not enough memory for this work.");
            } catch (const std::exception &e) {
                outcome->error = QString::fromLocal8Bit(e.what());
            }
            return std::function<void()>([done, outcome]() mutable { done(std::move(*outcome)); });
        });
    }

    // Drops the work under way: its outcome will not be delivered.
    void cancel();
    // True from a start() until its outcome is delivered or it is cancelled.
    bool busy() const;
    // The token of the latest start (cancelled once it is stale).
    CancelToken token() const;
    // Waits until no work runs (tests, and owners that go away).
    void wait();

private:
    struct State;
    // The work returns the step that delivers its outcome.
    void startTask(std::function<std::function<void()>(const CancelToken &)> task);

    std::shared_ptr<State> state_;
    // Lives on the receiver's thread as long as the runner: outcomes are
    // posted to it, and its posted outcomes go with it.
    std::unique_ptr<QObject> context_;
    QThreadPool pool_; // last: it goes first, waiting for the work under way
};

} // namespace veska
