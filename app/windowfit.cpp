#include "app/windowfit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QTableWidget>
#include <cmath>

namespace veska {

namespace {
// How each control shares the extra room: {objectName, moveX, moveY, growX, growY}.
// The grids take the left half of the extra width, the chart and its selectors
// the right half; both take all the extra height, which moves the criteria and
// the command buttons down. Controls not named keep their places.
struct Share {
    const char *name;
    double moveX, moveY, growX, growY;
};
const Share shares[] = {
    {"SSTab2", 0, 0, 0.5, 1}, {"Graph1", 0.5, 0, 0.5, 1}, {"Combo1", 0.5, 0, 0, 0},
    {"Combo3", 1, 0, 0, 0},   {"SetsList", 0, 0, 1, 0},   {"SSTab1", 0, 1, 0, 0},
    {"showblds", 0, 1, 0, 0}, {"store", 0, 1, 0, 0},      {"Command1", 0, 1, 0, 0},
};
// The chart's large view (its property "largeView" set) covers the grids and
// the criteria: it takes all the extra width and height.
const Share largeChart = {"Graph1", 0, 0, 1, 1};
// Room kept free right of and below the lowest and rightmost control.
constexpr int margin = 6;

QVector<int> scaled(const QVector<int> &sizes, double factor)
{
    QVector<int> out;
    for (int s : sizes)
        out << int(std::floor(s * factor));
    return out;
}
} // namespace

WindowFit::WindowFit(QMainWindow *window) : QObject(window), window_(window), area_(window->centralWidget())
{
    setObjectName(QStringLiteral("windowFit"));
    QRect used;
    for (QWidget *c : area_->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!c->isWindow())
            used |= c->geometry();
    design_ = QSize(used.right() + 1 + margin, used.bottom() + 1 + margin);
    for (const Share &s : shares)
        if (auto *w = area_->findChild<QWidget *>(QString::fromLatin1(s.name), Qt::FindDirectChildrenOnly)) {
            placed_.append({w, w->geometry(), s.moveX, s.moveY, s.growX, s.growY});
            w->installEventFilter(this);
        }

    window_->takeCentralWidget();
    scroll_ = new QScrollArea(window_);
    scroll_->setObjectName(QStringLiteral("controlScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setBackgroundRole(area_->backgroundRole());
    area_->setMinimumSize(design_);
    scroll_->setWidget(area_);
    window_->setCentralWidget(scroll_);
    area_->installEventFilter(this);
    window_->resize(designWindowSize());
}

QSize WindowFit::designWindowSize() const
{
    int bars = window_->menuBar() ? window_->menuBar()->sizeHint().height() : 0;
    if (auto *status = window_->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly);
        status && !status->isHidden())
        bars += status->sizeHint().height();
    return QSize(design_.width(), design_.height() + bars);
}

void WindowFit::start()
{
    grids_.clear();
    for (QTableWidget *t : area_->findChildren<QTableWidget *>()) {
        if (!t->objectName().startsWith(QLatin1String("Grid1(")) || !t->parentWidget())
            continue;
        Grid g{t, t->geometry(), t->parentWidget()->size(), {}, {}};
        for (int c = 0; c < t->columnCount(); ++c)
            g.columns << t->columnWidth(c);
        for (int r = 0; r < t->rowCount(); ++r)
            g.rows << t->rowHeight(r);
        t->parentWidget()->installEventFilter(this);
        grids_.append(g);
    }
    started_ = true;
    // The window's size as shown now (maximised, for one), not after the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    fitArea();
    for (Grid &g : grids_)
        fitGrid(g);
}

bool WindowFit::eventFilter(QObject *watched, QEvent *event)
{
    // A control that changed its view (the chart's zoom) stands at the new view's place.
    if (event->type() == QEvent::DynamicPropertyChange && started_ &&
        static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == "largeView")
        fitArea();
    if (event->type() == QEvent::Resize && started_) {
        if (watched == area_)
            fitArea();
        for (Grid &g : grids_)
            if (g.grid && watched == g.grid->parentWidget())
                fitGrid(g);
    }
    return QObject::eventFilter(watched, event);
}

void WindowFit::fitArea()
{
    const int dx = std::max(0, area_->width() - design_.width());
    const int dy = std::max(0, area_->height() - design_.height());
    for (Placed &p : placed_) {
        if (!p.widget)
            continue;
        // A control with views of its own names its designed place for the view on show.
        const QVariant designPlace = p.widget->property("designPlace");
        const QRect base = designPlace.isValid() ? designPlace.toRect() : p.base;
        const bool large = p.widget->property("largeView").toBool();
        const double moveX = large ? largeChart.moveX : p.moveX, moveY = large ? largeChart.moveY : p.moveY;
        const double growX = large ? largeChart.growX : p.growX, growY = large ? largeChart.growY : p.growY;
        p.widget->setGeometry(QRect(base.x() + int(dx * moveX), base.y() + int(dy * moveY),
                                    base.width() + int(dx * growX), base.height() + int(dy * growY)));
    }
}

// A grid fills the room its page gained; its columns and rows widen in proportion.
void WindowFit::fitGrid(Grid &g)
{
    if (!g.grid)
        return;
    const QSize page = g.grid->parentWidget()->size();
    const int dx = std::max(0, page.width() - g.basePage.width());
    const int dy = std::max(0, page.height() - g.basePage.height());
    g.grid->setGeometry(g.base.adjusted(0, 0, dx, dy));
    const double fx = double(g.base.width() + dx) / g.base.width();
    const double fy = double(g.base.height() + dy) / g.base.height();
    const QVector<int> cols = scaled(g.columns, fx), rows = scaled(g.rows, fy);
    for (int c = 0; c < cols.size() && c < g.grid->columnCount(); ++c)
        g.grid->setColumnWidth(c, cols.at(c));
    for (int r = 0; r < rows.size() && r < g.grid->rowCount(); ++r)
        g.grid->setRowHeight(r, rows.at(r));
}

WindowFit *fitWindow(QMainWindow *window)
{
    if (auto *fit = window->findChild<WindowFit *>(QStringLiteral("windowFit"), Qt::FindDirectChildrenOnly))
        return fit;
    return new WindowFit(window);
}

} // namespace veska
