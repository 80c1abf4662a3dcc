#include "estimation/parallel.h"

#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "estimation/pass.h"
#include "values/cancel.h"

namespace veska {

namespace {
std::atomic<int> forcedThreads{0};

// About a millisecond of summing on one core: below it a second thread costs
// more to wake than it saves.
constexpr double minWorkPerThread = 2.0e6;

int cores()
{
    static const int n = std::max(1, int(std::thread::hardware_concurrency()));
    return n;
}

QThreadPool &pool()
{
    static QThreadPool *p = [] {
        auto *q = new QThreadPool;
        q->setMaxThreadCount(std::max(1, cores() - 1) + 16);
        q->setExpiryTimeout(60000);
        return q;
    }();
    return *p;
}

struct Batch {
    std::atomic<int> next{0};
    int tasks = 0;
    const std::function<void(int)> *task = nullptr;
    std::mutex m;
    std::condition_variable done;
    int running = 0;
    // The caller's token, which the pool's threads answer to as well.
    CancelToken token = currentCancelToken();
    std::exception_ptr thrown; // the first task's exception; the tasks not begun are left

    void work()
    {
        const CancelScope scope(token);
        for (int i = next++; i < tasks; i = next++) {
            try {
                throwIfCancelled();
                (*task)(i);
            } catch (...) {
                next = tasks;
                const std::lock_guard<std::mutex> lock(m);
                if (!thrown)
                    thrown = std::current_exception();
            }
        }
    }
};
} // namespace

void setPassThreads(int n)
{
    forcedThreads = std::max(0, n);
}

int passThreads()
{
    return forcedThreads;
}

int threadsFor(double work, int maxTasks)
{
    const int forced = forcedThreads;
    if (forced > 0)
        return std::max(1, std::min(forced, maxTasks));
    const int byWork = int(work / minWorkPerThread);
    return std::max(1, std::min({byWork, cores(), maxTasks}));
}

int partsFor(double selected, double households, int fields)
{
    const double density = households > 0 ? selected / households : 0;
    const int cap = forcedThreads > 0 ? blockLines : density >= 0.5 ? 1 : density >= 0.2 ? 3 : blockLines;
    return std::min(cap, threadsFor(selected * fields, blockLines));
}

void runTasks(int tasks, int threads, const std::function<void(int)> &task)
{
    if (tasks <= 0)
        return;
    threads = std::min(threads, tasks);
    if (threads <= 1) {
        for (int i = 0; i < tasks; ++i) {
            throwIfCancelled();
            task(i);
        }
        return;
    }
    auto batch = std::make_shared<Batch>();
    batch->tasks = tasks;
    batch->task = &task;
    batch->running = threads - 1;
    for (int t = 1; t < threads; ++t) {
        pool().start([batch] {
            batch->work();
            std::lock_guard<std::mutex> lock(batch->m);
            if (--batch->running == 0)
                batch->done.notify_all();
        });
    }
    batch->work();
    std::unique_lock<std::mutex> lock(batch->m);
    batch->done.wait(lock, [&] { return batch->running == 0; });
    if (batch->thrown)
        std::rethrow_exception(batch->thrown);
}

} // namespace veska
