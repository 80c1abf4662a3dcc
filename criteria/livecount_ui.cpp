/*
 * Counts a clause's households in a job and shows the result in the label. The job tries the
 * cached survey store first and falls back to SQL; its outcome then sets the text and colour and
 * emits the signal.
 */
#include "criteria/livecount_ui.h"

#include "estimation/livecount.h"
#include "estimation/onepass.h"
#include "estimation/surveystore.h"

namespace veska {

LiveCountLabel::LiveCountLabel(QWidget *parent) : QLabel(parent), jobs_(this)
{
    setObjectName(QStringLiteral("liveCount"));
    setTextFormat(Qt::PlainText);
    setToolTip(QStringLiteral("Households the criteria as ticked now select"));
}

void LiveCountLabel::setClause(const QString &surveyPath, const QString &clause)
{
    struct Shown {
        QString text;
        bool warning = false;
    };
    // Path and clause are captured by copy, since the job can outlast this call.
    jobs_.start(
        [surveyPath, clause](const CancelToken &token) {
            std::optional<LiveCount> count;
            if (engineEnabled()) {
                // Waits for the copy while it is read, until a newer tick comes.
                if (const auto store = StoreCache::await(surveyPath, token))
                    count = liveCount(*store, clause);
                else if (token.cancelled())
                    return Shown{};
            }
            QString error;
            // Reached with no count when the engine is off, or the store or its count is
            // unavailable.
            if (!count)
                count = liveCountSql(surveyPath, clause, &error);
            return Shown{count ? liveCountText(*count) : QString(), count && count->surveyed < 10};
        },
        [this](JobOutcome<Shown> outcome) {
            // An outcome without a value clears the text and the warning colour.
            const Shown shown = outcome.value.value_or(Shown{});
            show(shown.text, shown.warning);
        });
}

void LiveCountLabel::show(const QString &text, bool warning)
{
    setText(text);
    setStyleSheet(warning ? QStringLiteral("color: #a00000;") : QString());
    emit counted(text);
}

} // namespace veska
