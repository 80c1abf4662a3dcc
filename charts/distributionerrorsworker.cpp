#include "charts/distributionerrorsworker.h"

#include <QFileInfo>

#include "estimation/errorrun.h"
#include "estimation/errorworker.h"
#include "values/cancel.h"

namespace veska {

DistributionErrorsWorker::DistributionErrorsWorker(QObject *parent)
    : QObject(parent), generation_(std::make_shared<std::atomic<quint64>>(0))
{
    pool_.setMaxThreadCount(1);
}

DistributionErrorsWorker::~DistributionErrorsWorker()
{
    ++*generation_;
    pool_.clear();
    pool_.waitForDone();
}

const DistributionErrors *DistributionErrorsWorker::errorsFor(const QString &surveyPath, const QString &clause,
                                                              int kind, int measure)
{
    // A survey file written again since (same path) has other errors.
    const QFileInfo file(surveyPath);
    const Source source{surveyPath, file.lastModified(), file.size(), clause};
    const Chart chart{kind, measure};
    if (source_ == source) {
        const auto found = done_.find(chart);
        if (found != done_.end())
            return found->second ? &*found->second : nullptr;
    }
    if (pending_ && pending_->first == source && pending_->second == chart)
        return nullptr;
    pending_ = std::make_pair(source, chart);
    const quint64 mine = ++*generation_;
    // A chart not yet begun is replaced; one under way finishes unreported.
    pool_.clear();
    auto generation = generation_;
    pool_.start([this, generation, mine, source, chart] {
        ErrorWorker::waitWhileHeld();
        if (*generation != mine)
            return;
        std::optional<DistributionErrors> errors;
        QString note;
        try {
            // Stopped with the program.
            const CancelScope scope{CancelToken()};
            if (const auto in = errorInputs(source.surveyPath, source.clause, &note))
                errors = distributionErrors(*in, chart.first, chart.second);
        } catch (const Cancelled &) {
            return;
        }
        if (*generation != mine)
            return;
        // Queued to this object's thread; the destructor waits for this task.
        QMetaObject::invokeMethod(
            this,
            [this, generation, mine, source, chart, errors] {
                if (*generation != mine)
                    return;
                pending_.reset();
                if (!(source_ == source)) {
                    source_ = source;
                    done_.clear();
                }
                done_[chart] = errors;
                emit arrived();
            },
            Qt::QueuedConnection);
    });
    return nullptr;
}

void DistributionErrorsWorker::wait()
{
    pool_.waitForDone();
}

} // namespace veska
