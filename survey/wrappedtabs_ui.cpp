/*
 * Gives each tab an equal part of the parent's width and draws its caption wrapped, in place of
 * the style's own label.
 */
#include "survey/wrappedtabs_ui.h"

#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

namespace {
class WrappedTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override
    {
        const int n = std::max(1, count());
        // With a parent 404 wide and 5 tabs, each gets 80; with 20 tabs the share of 20 is raised
        // to 40 below.
        const int width = parentWidget() ? (parentWidget()->width() - 4) / n : 90;
        const QSize base = QTabBar::tabSizeHint(index);
        return {std::max(40, width), std::max(base.height(), 2 * fontMetrics().height() + 8)};
    }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void paintEvent(QPaintEvent *) override
    {
        QStylePainter p(this);
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab opt;
            initStyleOption(&opt, i);
            const QString caption = opt.text;
            // Kept in caption first, then cleared so that the shape is drawn without text.
            opt.text.clear();
            p.drawControl(QStyle::CE_TabBarTabShape, opt);
            p.drawText(opt.rect.adjusted(3, 2, -3, -2), Qt::AlignCenter | Qt::TextWordWrap, caption);
        }
    }
};
} // namespace

WrappedTabs::WrappedTabs(QWidget *parent) : QTabWidget(parent)
{
    auto *bar = new WrappedTabBar(this);
    bar->setUsesScrollButtons(false);
    bar->setExpanding(true);
    // Qt requires this before any tab is added.
    setTabBar(bar);
}
