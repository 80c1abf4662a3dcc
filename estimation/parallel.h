#pragma once
// The engine's threads: a pool of its own (the caller works too), and the
// choice of how many threads a piece of work is worth.
#include <functional>

namespace veska {

// Runs task(0) ... task(tasks - 1) on at most `threads` threads, the calling
// thread among them, and returns when all have run.
void runTasks(int tasks, int threads, const std::function<void(int)> &task);

// Threads for `work` value operations split into at most `maxTasks` pieces:
// the forced count (setPassThreads) when one is set, else one per
// minWorkPerThread operations, capped by the cores and the pieces.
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
