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

} // namespace veska
