#include "estimation/parallel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <sched.h>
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
    return usableCores();
}

QByteArray fileText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.read(4096).trimmed();
}

// CPUs' worth of the group folder's own quota; 0 when it has none.
double folderQuota(const QString &dir, bool v2)
{
    bool okQuota = false, okPeriod = false;
    double quota = 0, period = 0;
    if (v2) {
        const QList<QByteArray> parts = fileText(dir + QStringLiteral("/cpu.max")).split(' ');
        if (parts.size() != 2 || parts[0] == "max")
            return 0;
        quota = parts[0].toDouble(&okQuota);
        period = parts[1].toDouble(&okPeriod);
    } else {
        quota = fileText(dir + QStringLiteral("/cpu.cfs_quota_us")).toDouble(&okQuota);
        period = fileText(dir + QStringLiteral("/cpu.cfs_period_us")).toDouble(&okPeriod);
    }
    return okQuota && okPeriod && quota > 0 && period > 0 ? quota / period : 0;
}

// The smallest quota from the group's folder up to the hierarchy's root.
double pathQuota(const QString &hierarchy, const QString &group, bool v2)
{
    double smallest = 0;
    QString path = QDir::cleanPath(QStringLiteral("/") + group);
    for (;;) {
        const double q = folderQuota(QDir::cleanPath(hierarchy + path), v2);
        if (q > 0 && (smallest == 0 || q < smallest))
            smallest = q;
        if (path == QLatin1String("/"))
            return smallest;
        path = QDir::cleanPath(path + QStringLiteral("/.."));
    }
}

} // namespace

void stopAtExit(QThreadPool *pool)
{
    // Called from the application's destructor: no thread of the pool is
    // working, or even waiting for work, while the process exits.
    static std::mutex m;
    static QList<QThreadPool *> pools;
    const std::lock_guard<std::mutex> lock(m);
    if (pools.isEmpty())
        qAddPostRoutine([] {
            QList<QThreadPool *> all;
            {
                const std::lock_guard<std::mutex> held(m);
                all = pools;
            }
            for (QThreadPool *p : all) {
                p->clear();
                p->waitForDone();
            }
        });
    pools << pool;
}

namespace {
QThreadPool &pool()
{
    static QThreadPool *p = [] {
        auto *q = new QThreadPool;
        q->setMaxThreadCount(std::max(1, cores() - 1) + 16);
        q->setExpiryTimeout(60000);
        stopAtExit(q);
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
    int running = 0;     // pool threads inside work()
    bool closed = false; // the caller ran out of tasks: late threads do nothing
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
    // On a pool thread: joins the batch unless the caller has closed it.
    void help()
    {
        {
            const std::lock_guard<std::mutex> lock(m);
            if (closed)
                return;
            ++running;
        }
        work();
        const std::lock_guard<std::mutex> lock(m);
        if (--running == 0)
            done.notify_all();
    }
};
} // namespace

int usableCpus(const CpuLimits &limits)
{
    int n = limits.affinity > 0 ? limits.affinity : limits.hardware;
    if (limits.quota > 0)
        n = std::min(n, int(std::ceil(limits.quota - 1e-9)));
    return std::max(1, n);
}

double cgroupQuota(const QByteArray &procCgroup, const QString &root)
{
    double smallest = 0;
    const auto take = [&](double q) {
        if (q > 0 && (smallest == 0 || q < smallest))
            smallest = q;
    };
    for (const QByteArray &line : procCgroup.split('\n')) {
        // hierarchy-ID:controllers:path; v2 has ID 0 and no controllers.
        const int first = line.indexOf(':'), second = line.indexOf(':', first + 1);
        if (first < 0 || second < 0)
            continue;
        const QByteArray controllers = line.mid(first + 1, second - first - 1);
        const QString group = QString::fromUtf8(line.mid(second + 1));
        if (controllers.isEmpty()) {
            // The unified hierarchy, at the root or beside v1's (a hybrid set-up).
            for (const QString &at : {root, root + QStringLiteral("/unified")}) {
                take(pathQuota(at, group, true));
                take(folderQuota(at, true)); // a container sees its own group as the root
            }
        } else if (controllers.split(',').contains("cpu")) {
            for (const QString &at :
                 {root + QLatin1Char('/') + QString::fromUtf8(controllers), root + QStringLiteral("/cpu")}) {
                take(pathQuota(at, group, false));
                take(folderQuota(at, false));
            }
        }
    }
    return smallest;
}

CpuLimits processCpuLimits()
{
    CpuLimits limits;
    limits.hardware = std::max(1, int(std::thread::hardware_concurrency()));
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        limits.affinity = CPU_COUNT(&set);
    QFile cgroup(QStringLiteral("/proc/self/cgroup"));
    if (cgroup.open(QIODevice::ReadOnly))
        limits.quota = cgroupQuota(cgroup.readAll(), QStringLiteral("/sys/fs/cgroup"));
    return limits;
}

int usableCores()
{
    static const int n = usableCpus(processCpuLimits());
    return n;
}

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
    (void)households;
    return std::min(blockLines, threadsFor(selected * fields, blockLines));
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
    for (int t = 1; t < threads; ++t)
        pool().start([batch] { batch->help(); });
    batch->work();
    // Every task has been taken: wait only for those under way on pool threads.
    std::unique_lock<std::mutex> lock(batch->m);
    batch->closed = true;
    batch->done.wait(lock, [&] { return batch->running == 0; });
    if (batch->thrown)
        std::rethrow_exception(batch->thrown);
}

} // namespace veska
