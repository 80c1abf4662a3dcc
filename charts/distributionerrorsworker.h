#pragma once
// The distribution charts' error bars, computed off the window's thread: each
// bar needs its group's full and replicate sums, which take tens of
// milliseconds on a large survey. The errors of the charts already computed
// for the survey and selection are kept; a chart asked for anew is computed
// by a worker and arrived() says when its errors are at hand.
#include <QObject>
#include <map>
#include <optional>
#include <utility>

#include "charts/distributionerrors.h"
#include "estimation/job.h"
#include "estimation/surveystore.h"

namespace veska {

class DistributionErrorsWorker : public QObject {
    Q_OBJECT
public:
    explicit DistributionErrorsWorker(QObject *parent = nullptr);
    ~DistributionErrorsWorker() override;

    // The errors of the chart kind and measure for the clause when they are
    // computed (null when the chart has none); otherwise null, and they are
    // computed, replacing a computation of another chart still under way.
    const DistributionErrors *errorsFor(const QString &surveyPath, const QString &clause, int kind, int measure);
    bool busy() const { return pending_.has_value(); }
    // Waits until the thread is idle (tests).
    void wait();

signals:
    // The errors of the chart last asked for arrived.
    void arrived();

private:
    // The survey (its path and the state of its file) and the selection.
    struct Source {
        QString surveyPath;
        Fingerprint file;
        QString clause;
        bool operator==(const Source &o) const
        {
            return surveyPath == o.surveyPath && file == o.file && clause == o.clause;
        }
    };
    using Chart = std::pair<int, int>; // kind, measure

    std::optional<Source> source_;                            // of the errors kept
    std::map<Chart, std::optional<DistributionErrors>> done_; // the charts computed for it
    std::optional<std::pair<Source, Chart>> pending_;         // the chart being computed
    JobRunner jobs_;                                          // last: it goes first, waiting for its work
};

} // namespace veska
