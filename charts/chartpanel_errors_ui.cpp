// The chart panel's standard errors: each comparison case bar's difference
// from its base as its tooltip, and with the errors shown the 95% intervals as
// error bars on every bar and a mark on a significant difference. The
// distribution charts' intervals come from a worker: the chart is drawn
// without them and they are added when they arrive.
#include "charts/chartpanel_ui.h"
#include "charts/charterrors.h"
#include "charts/distributionerrors.h"
#include "charts/distributionerrorsworker.h"
#include "charts/graph_ui.h"
#include "charts/measures.h"

namespace veska {

void ChartPanel::setErrors(const ChartErrors &errors)
{
    errors_ = errors;
}

void ChartPanel::refreshErrors()
{
    if (!drawn_)
        return;
    chart_->setContent(drawn_->chart);
    addErrors(drawn_->kind, drawn_->measure, drawn_->clause);
    chart_->redrawErrors();
}

bool ChartPanel::distributionErrorsBusy() const
{
    return distributionErrors_ && distributionErrors_->busy();
}

void ChartPanel::waitForDistributionErrors()
{
    if (distributionErrors_)
        distributionErrors_->wait();
}

void ChartPanel::addErrors(int kind, int measure, const QString &clause)
{
    if (!errors_.design)
        return;
    ChartContent chart = chart_->content();
    switch (chartFamily(kind)) {
    case ChartFamily::Comparison: {
        ChartContent with = chart;
        addComparisonErrors(with, kind, measure, *errors_.design, errors_.caseBars, errors_.baseBars);
        if (!errors_.show) {
            // Only the bars at their estimates, the tooltips and the quiet
            // reliability marks: no error bars.
            for (int p = 1; p <= chart.pointCount; ++p) {
                chart.setValue(1, p, with.value(1, p));
                chart.setNote(p, with.note(p));
                chart.setReliability(1, p, with.reliabilityOf(1, p));
            }
        } else {
            chart = with;
        }
        break;
    }
    case ChartFamily::SingleDistribution:
    case ChartFamily::RegionZone: {
        // Computed while they are shown or withholding needs the marks.
        if (!errors_.show && !errors_.withhold)
            return;
        if (!distributionErrors_) {
            distributionErrors_ = new DistributionErrorsWorker(this);
            connect(distributionErrors_, &DistributionErrorsWorker::arrived, this, &ChartPanel::refreshErrors);
        }
        if (const DistributionErrors *d = distributionErrors_->errorsFor(errors_.surveyPath, clause, kind, measure)) {
            ChartContent with = chart;
            addDistributionErrors(with, *d);
            // Without the errors shown, only the marks: no error bars.
            if (!errors_.show)
                with.intervals = chart.intervals;
            chart = with;
        }
        break;
    }
    }
    chart.withhold = errors_.withhold;
    chart_->setContent(chart);
}

} // namespace veska
