/*
 * Answers requests for a chart's errors from a store of finished results, or starts a job and
 * returns null until it is done. The job works on copies of the source and chart, and its result
 * is stored before arrived() is emitted, so a caller that asks again on that signal finds it.
 * Results are kept for one survey state and clause at a time.
 */
#include "charts/distributionerrorsworker.h"

#include "estimation/errorrun.h"
#include "estimation/errorworker.h"

namespace veska {

DistributionErrorsWorker::DistributionErrorsWorker(QObject *parent) : QObject(parent), jobs_(this) {}

DistributionErrorsWorker::~DistributionErrorsWorker() = default;

const DistributionErrors *DistributionErrorsWorker::errorsFor(const QString &surveyPath, const QString &clause,
                                                              int kind, int measure)
{
    // A survey file written again since (same path) has other errors.
    const Source source{surveyPath, fingerprintOf(surveyPath), clause};
    const Chart chart{kind, measure};
    if (source_ == source) {
        const auto found = done_.find(chart);
        // A stored empty result is also an answer: it returns null without a new job, or asking
        // again on each arrived() would compute forever.
        if (found != done_.end())
            return found->second ? &*found->second : nullptr;
    }
    // Asking again for the chart under way leaves its job running.
    if (pending_ && pending_->first == source && pending_->second == chart)
        return nullptr;
    pending_ = std::make_pair(source, chart);
    jobs_.start(
        [source, chart](const CancelToken &token) {
            ErrorWorker::waitWhileHeld();
            std::optional<DistributionErrors> errors;
            // As the set's errors: the copy is waited for where the wait can be stopped.
            StoreCache::await(source.surveyPath, token);
            if (token.cancelled())
                return errors;
            QString note;
            if (const auto in = errorInputs(source.surveyPath, source.clause, &note))
                errors = distributionErrors(*in, chart.first, chart.second);
            return errors;
        },
        [this, source, chart](JobOutcome<std::optional<DistributionErrors>> outcome) {
            // Cleared before the signal, so busy() is already false for whoever handles it.
            pending_.reset();
            if (!(source_ == source)) {
                source_ = source;
                // Pointers returned by errorsFor point into this map and end here, so callers
                // should not keep them.
                done_.clear();
            }
            // A failed computation leaves the chart without error bars.
            done_[chart] = outcome.value ? *outcome.value : std::nullopt;
            emit arrived();
        });
    return nullptr;
}

void DistributionErrorsWorker::wait()
{
    jobs_.wait();
}

} // namespace veska
