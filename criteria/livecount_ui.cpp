#include "criteria/livecount_ui.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include "estimation/livecount.h"
#include "estimation/onepass.h"
#include "estimation/surveystore.h"
#include "values/cancel.h"

namespace veska {

LiveCountLabel::LiveCountLabel(QWidget *parent) : QLabel(parent), latest_(std::make_shared<std::atomic<quint64>>(0))
{
    setObjectName(QStringLiteral("liveCount"));
    setTextFormat(Qt::PlainText);
    setToolTip(QStringLiteral("Households the criteria as ticked now select"));
}

void LiveCountLabel::setClause(const QString &surveyPath, const QString &clause)
{
    const quint64 generation = ++*latest_;
    QPointer<LiveCountLabel> self(this);
    auto latest = latest_;
    QThreadPool::globalInstance()->start([=] {
        if (*latest != generation)
            return; // a newer click came before this count began
        std::optional<LiveCount> count;
        QString error;
        try {
            // Stopped with the program.
            const CancelScope scope{CancelToken()};
            if (engineEnabled()) {
                if (const auto store = StoreCache::get(surveyPath))
                    count = liveCount(*store, clause);
            }
            if (!count)
                count = liveCountSql(surveyPath, clause, &error);
        } catch (const Cancelled &) {
            return;
        }
        const QString text = count ? liveCountText(*count) : QString();
        const bool warning = count && count->surveyed < 10;
        // Shown on the window's thread, where the label lives (if it still does).
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, text, warning] {
                if (self)
                    self->show(generation, text, warning);
            },
            Qt::QueuedConnection);
    });
}

void LiveCountLabel::show(quint64 generation, const QString &text, bool warning)
{
    if (generation != *latest_)
        return;
    setText(text);
    setStyleSheet(warning ? QStringLiteral("color: #a00000;") : QString());
    emit counted(text);
}

} // namespace veska
