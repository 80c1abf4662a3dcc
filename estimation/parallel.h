#pragma once
// The engine's threads: a pool of its own (the caller works too), and the
// choice of how many threads a piece of work is worth.
#include <QByteArray>
#include <QString>
#include <functional>

class QThreadPool;

namespace veska {

// Has the pool's queued work dropped and its threads ended (the work under way
// finished) when the application object goes, so that no thread of the
// program's is alive while the process exits.
void stopAtExit(QThreadPool *pool);

// What bounds the CPUs this process may use.
struct CpuLimits {
    int hardware = 1; // CPUs of the machine
    int affinity = 0; // CPUs in the process's affinity mask; 0 when unknown
    double quota = 0; // CPUs' worth of time its control group allows; 0 when unbounded
};
// The threads worth running at once: the affinity's CPUs (the machine's when
// unknown), no more than the quota rounded up, at least one.
int usableCpus(const CpuLimits &limits);
// The quota of the control group named in the text of /proc/self/cgroup, read
// under the control groups' root folder: cgroup v2's cpu.max or v1's
// cpu.cfs_quota_us over cpu.cfs_period_us, the smallest along the group's path
// up to the root; 0 when none bounds it.
double cgroupQuota(const QByteArray &procCgroup, const QString &root);
// This process's limits as they are now.
CpuLimits processCpuLimits();
// usableCpus(processCpuLimits()), read once: every count of threads (the
// copy's load, the pass, the replicates, the cross-tabulation) starts from it.
int usableCores();

// Runs task(0) ... task(tasks - 1) on at most `threads` threads, the calling
// thread among them, and returns when all have run. It never waits for a
// thread of the pool to come free: what no pool thread has begun when the
// caller runs out of tasks is no longer waited for.
void runTasks(int tasks, int threads, const std::function<void(int)> &task);

// Threads for `work` value operations split into at most `maxTasks` pieces:
// the forced count (setPassThreads) when one is set, else one per
// minWorkPerThread operations, capped by the usable cores and the pieces.
int threadsFor(double work, int maxTasks);

// The cache lines of a household's block (SurveyStore::blockStride doubles)
// split into `parts` contiguous runs: part p covers lines first(p) to
// first(p + 1) - 1. A pass gives each thread one run and sweeps it once.
constexpr int blockLines = 7;
inline int firstLine(int part, int parts)
{
    return part * blockLines / parts;
}

// Parts for a sweep over `selected` of `households` blocks reading `fields`
// values each: one line of the blocks per thread wherever the work is worth
// the threads. One thread does not reach the memory's bandwidth even where
// every household is selected; seven threads, each asking for its line of
// the blocks well ahead, come within twice of it (measured, with the blocks
// in large pages).
int partsFor(double selected, double households, int fields);

} // namespace veska
