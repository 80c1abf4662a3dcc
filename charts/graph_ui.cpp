#include "charts/graph_ui.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsPathItem>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLegend>
#include <QLocale>
#include <QMouseEvent>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using veska::ChartContent;
using veska::ChartStyle;
using veska::shownNumber;

namespace {

const QString fontFamily = QStringLiteral("Arial"); // Liberation Sans where Arial is missing

// Base point sizes at 100 percent.
constexpr double titlePt = 9.0;
constexpr double secondTitlePt = 8.0;
constexpr double axisPt = 7.0;

// Share of a category that the bars take.
constexpr double singleBarWidth = 0.7;
constexpr double groupBarWidth = 0.85;

// One colour per climate zone, cold to warm.
const QColor zoneColours[] = {QColor(0x2C, 0x5A, 0xA0), QColor(0x4F, 0xA3, 0xD9), QColor(0x6D, 0xB3, 0x4F),
                              QColor(0xF0, 0xB0, 0x30), QColor(0xD0, 0x45, 0x2A)};

QFont groupFont(double basePt, int percent, int styleFlags, bool bold)
{
    QFont f(fontFamily);
    f.setPointSizeF(basePt * percent / 100.0);
    f.setBold(bold || (styleFlags & veska::TextBold));
    f.setItalic(styleFlags & veska::TextItalic);
    f.setUnderline(styleFlags & veska::TextUnderline);
    return f;
}

// Category texts must be non-empty and differ from each other; blanks keep
// them apart without showing.
QStringList distinctLabels(const QStringList &labels)
{
    QStringList out;
    for (QString l : labels) {
        if (l.isEmpty())
            l = QStringLiteral(" ");
        while (out.contains(l))
            l += QLatin1Char(' ');
        out.append(l);
    }
    return out;
}

// A point label as the axis shows it (the axis reads its texts as HTML):
// side by side, broken at blanks into lines that fit the width.
QString shownLabel(const QString &text, const QFontMetricsF &metrics, double width, bool wrap)
{
    if (!wrap)
        return text.toHtmlEscaped();
    QStringList lines;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + QLatin1Char(' ') + word) <= width)
            lines.last() += QLatin1Char(' ') + word;
        else
            lines.append(word);
    }
    for (QString &line : lines)
        line = line.toHtmlEscaped();
    return lines.join(QStringLiteral("<br>"));
}

struct Ticks {
    double low = 0, high = 1, step = 1;
    int decimals = 0;
};

// Round tick steps of 1, 2, 2.5 or 5 times a power of ten, about five of them.
Ticks niceTicks(double low, double high)
{
    Ticks t;
    if (!(high > low)) {
        high = low + 1;
    }
    const double raw = (high - low) / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude * 10;
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (magnitude * m >= raw) {
            step = magnitude * m;
            break;
        }
    }
    t.step = step;
    t.low = std::floor(low / step + 1e-9) * step;
    t.high = std::ceil(high / step - 1e-9) * step;
    if (t.high <= t.low)
        t.high = t.low + step;
    int decimals = std::max(0, -int(std::floor(std::log10(step) + 1e-9)));
    if (std::fabs(std::round(step * std::pow(10.0, decimals)) - step * std::pow(10.0, decimals)) > 1e-6)
        ++decimals;
    t.decimals = decimals;
    return t;
}

// A bar's value: drawn on a patch of the chart's background above the grid
// lines, so that a line running through the value's height never strikes it.
class ValueText : public QGraphicsSimpleTextItem {
public:
    ValueText(const QString &text, QChart *chart) : QGraphicsSimpleTextItem(text, chart), chart_(chart)
    {
        setZValue(valueZ);
    }
    QRectF boundingRect() const override { return QGraphicsSimpleTextItem::boundingRect().adjusted(-2, 0, 2, 0); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override
    {
        painter->fillRect(boundingRect(), chart_->backgroundBrush());
        QGraphicsSimpleTextItem::paint(painter, option, widget);
    }

private:
    // Over the chart's grid, shades and axes; below the error bars and marks.
    static constexpr double valueZ = 9;
    QChart *chart_;
};

} // namespace

Graph::Graph(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("graphTitle"));
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title_->setWordWrap(true);
    title_->setTextFormat(Qt::RichText);
    title_->installEventFilter(this);
    layout->addWidget(title_);

    chart_ = new QChart;
    chart_->setBackgroundRoundness(0);
    chart_->setDropShadowEnabled(false);
    chart_->layout()->setContentsMargins(0, 0, 0, 0);
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->legend()->hide();
    chart_->setAnimationOptions(QChart::NoAnimation);

    view_ = new QChartView(chart_, this);
    view_->setObjectName(QStringLiteral("graphView"));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setFrameShape(QFrame::NoFrame);
    view_->viewport()->installEventFilter(this);
    layout->addWidget(view_, 1);

    connect(chart_, &QChart::plotAreaChanged, this, [this](const QRectF &) { layoutTexts(); });
    applyFonts();
}

Graph::~Graph() = default;

void Graph::reset()
{
    content_.reset();
}
void Graph::setSeriesCount(int n)
{
    content_.setSeriesCount(n);
}
void Graph::setPointCount(int n)
{
    content_.setPointCount(n);
}
bool Graph::setValue(int series, int point, std::optional<double> v)
{
    return content_.setValue(series, point, v);
}
bool Graph::setLabel(int point, const QString &text)
{
    return content_.setLabel(point, text);
}
bool Graph::setLegend(int series, const QString &text)
{
    return content_.setLegend(series, text);
}
bool Graph::setPointColour(int point, int paletteNumber)
{
    return content_.setPointColour(point, paletteNumber);
}
void Graph::setTitle(const QString &text)
{
    content_.title = text;
}
void Graph::setSecondTitle(const QString &text)
{
    content_.secondTitle = text;
}
void Graph::setStyle(ChartStyle style)
{
    content_.style = style;
}

void Graph::setContent(const ChartContent &content)
{
    const auto sizes = content_.textGroupSize;
    const auto styles = content_.textGroupStyle;
    content_ = content;
    content_.textGroupSize = sizes;
    content_.textGroupStyle = styles;
}

bool Graph::setTextGroupSize(int group, int percent)
{
    if (!content_.setTextGroupSize(group, percent))
        return false;
    applyFonts();
    return true;
}

bool Graph::setTextGroupStyle(int group, int styleFlags)
{
    if (!content_.setTextGroupStyle(group, styleFlags))
        return false;
    applyFonts();
    return true;
}

void Graph::setCaptionStyle(int percent, int styleFlags)
{
    content_.setTextGroupSize(1, percent);
    content_.setTextGroupStyle(1, styleFlags);
    applyFonts();
}

QColor Graph::paletteColour(int n)
{
    static const QColor palette[16] = {
        QColor(0x40, 0x40, 0x40), QColor(0x1F, 0x4E, 0x9A), QColor(0x2E, 0x8B, 0x3D), QColor(0x1A, 0x9C, 0x9C),
        QColor(0xC0, 0x30, 0x30), QColor(0x8E, 0x3C, 0x9E), QColor(0x8B, 0x5A, 0x2B), QColor(0xA0, 0xA0, 0xA0),
        QColor(0x60, 0x60, 0x60), QColor(0xE8, 0x73, 0x1C), QColor(0x7C, 0xC8, 0x5A), QColor(0x5C, 0xC8, 0xE0),
        QColor(0xF0, 0x5A, 0x5A), QColor(0xD0, 0x70, 0xD0), QColor(0xF0, 0xC8, 0x30), QColor(0x20, 0x20, 0x20)};
    return palette[((n % 16) + 16) % 16];
}

int Graph::labelsAngle() const
{
    return axisX_ ? axisX_->labelsAngle() : 0;
}

void Graph::clearScene()
{
    for (const BarLabel &l : std::as_const(barLabels_))
        delete l.item;
    barLabels_.clear();
    for (const ErrorLine &e : std::as_const(errorLines_))
        delete e.item;
    errorLines_.clear();
    for (const Mark &m : std::as_const(marks_))
        delete m.item;
    marks_.clear();
    chart_->removeAllSeries();
    for (QAbstractAxis *axis : chart_->axes()) {
        // Qt Charts deletes an axis' drawing later; hidden first, a removed
        // axis never shows beside the new one if a paint comes before that.
        axis->setVisible(false);
        chart_->removeAxis(axis);
        delete axis;
    }
    axisX_ = nullptr;
    axisY_ = nullptr;
    chart_->legend()->hide();
}

void Graph::redraw()
{
    rebuild();
    emit redrawn();
}

void Graph::redrawErrors()
{
    rebuild();
    emit errorsRedrawn();
}

void Graph::rebuild()
{
    clearScene();
    updateTitle();
    if (content_.pointCount > 0 && content_.seriesCount > 0) {
        if (content_.style == ChartStyle::RegionZone)
            buildRegionZone();
        else
            buildSingleSeries();
    }
    applyFonts();
}

// One stacked set per colour: each point has its value in the set of its
// colour and 0 in the others, so every bar is full width in its own colour.
void Graph::buildSingleSeries()
{
    const int n = content_.pointCount;
    QList<int> keys;
    for (int p = 1; p <= n; ++p) {
        const int c = content_.pointColour(p) > 0 ? content_.pointColour(p) : 1;
        if (!keys.contains(c))
            keys.append(c);
    }
    const bool baseAndCase = keys.size() == 2 && keys.contains(1) && keys.contains(9);
    auto *series = new QStackedBarSeries;
    series->setBarWidth(singleBarWidth);
    for (int key : std::as_const(keys)) {
        auto *set = new QBarSet(baseAndCase ? (key == 1 ? QStringLiteral("Base") : QStringLiteral("Case")) : QString());
        for (int p = 1; p <= n; ++p) {
            const int c = content_.pointColour(p) > 0 ? content_.pointColour(p) : 1;
            const std::optional<double> v = content_.shownValue(1, p);
            set->append(c == key && v ? *v : 0.0);
        }
        set->setColor(paletteColour(key));
        set->setBorderColor(paletteColour(key).darker(130));
        series->append(set);
    }
    chart_->addSeries(series);
    for (int p = 1; p <= n; ++p)
        if (const std::optional<double> v = content_.shownValue(1, p))
            barLabels_.append({new ValueText(content_.valueLabel(1, p), chart_), double(p - 1), *v, series});
    addErrorBars(series, 1, 0.0, 1.0);
    // A bar's note (the comparison with the base) is its tooltip.
    connect(series, &QAbstractBarSeries::hovered, this, [this](bool on, int index, QBarSet *) {
        const QString note = content_.note(index + 1);
        if (on && !note.isEmpty())
            QToolTip::showText(QCursor::pos(), note, view_);
        else
            QToolTip::hideText();
    });
    slotFraction_ = 1.0;
    attachAxes(series);
    chart_->legend()->setVisible(baseAndCase);
}

// Side-by-side bars: one set per series, with its legend.
void Graph::buildRegionZone()
{
    const int n = content_.pointCount;
    const int m = content_.seriesCount;
    auto *series = new QBarSeries;
    series->setBarWidth(groupBarWidth);
    for (int s = 1; s <= m; ++s) {
        auto *set = new QBarSet(content_.legend(s));
        for (int p = 1; p <= n; ++p) {
            const std::optional<double> v = content_.shownValue(s, p);
            set->append(v ? *v : 0.0);
        }
        // The five zone colours; more series than that get hues spread round the wheel.
        const QColor c = m <= 5 ? zoneColours[s - 1] : QColor::fromHsv((s - 1) * 360 / m, 170, 205);
        set->setColor(c);
        set->setBorderColor(c.darker(130));
        series->append(set);
    }
    chart_->addSeries(series);
    const double bar = groupBarWidth / m;
    for (int s = 1; s <= m; ++s)
        for (int p = 1; p <= n; ++p)
            if (const std::optional<double> v = content_.shownValue(s, p)) {
                const double x = (p - 1) - groupBarWidth / 2 + (s - 0.5) * bar;
                barLabels_.append({new ValueText(content_.valueLabel(s, p), chart_), x, *v, series});
            }
    for (int s = 1; s <= m; ++s)
        addErrorBars(series, s, -groupBarWidth / 2 + (s - 0.5) * bar, 1.0);
    slotFraction_ = 1.0 / m;
    attachAxes(series);
    chart_->legend()->setVisible(true);
}

void Graph::attachAxes(QAbstractBarSeries *series)
{
    axisX_ = new QBarCategoryAxis;
    QStringList shown;
    for (const QString &l : std::as_const(content_.labels))
        shown.append(l.toHtmlEscaped());
    axisX_->append(distinctLabels(shown));
    axisX_->setGridLineVisible(false);
    // The labels are broken into lines that fit (layoutTexts); Qt would cut them short.
    axisX_->setTruncateLabels(false);
    chart_->addAxis(axisX_, Qt::AlignBottom);
    series->attachAxis(axisX_);

    double low = 0, high = 0;
    for (int s = 1; s <= content_.seriesCount; ++s)
        for (int p = 1; p <= content_.pointCount; ++p)
            if (const std::optional<double> v = content_.shownValue(s, p)) {
                low = std::min(low, *v);
                high = std::max(high, *v);
                if (const auto e = content_.shownInterval(s, p)) {
                    low = std::min(low, e->low);
                    high = std::max(high, e->high);
                }
            }
    // Room above the tallest bar for its value.
    const Ticks t = niceTicks(low * 1.08, high * 1.08);
    axisY_ = new QCategoryAxis;
    axisY_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axisY_->setStartValue(t.low);
    const int steps = int(std::lround((t.high - t.low) / t.step));
    for (int i = 0; i <= steps; ++i) {
        const double v = t.low + i * t.step;
        axisY_->append(shownNumber(std::fabs(v) < t.step * 1e-9 ? 0.0 : v, t.decimals), v);
    }
    axisY_->setRange(t.low, t.high);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    series->attachAxis(axisY_);
}

void Graph::updateTitle()
{
    const int size1 = content_.groupSize(1);
    const int style1 = content_.groupStyle(1);
    // The main title grows with the large view (group 2); the base caption is group 1.
    auto span = [](const QFont &f, const QString &text) {
        QString css = QStringLiteral("font-family:'%1'; font-size:%2pt; font-weight:%3;")
                          .arg(f.family())
                          .arg(f.pointSizeF(), 0, 'f', 1)
                          .arg(f.bold() ? 700 : 400);
        if (f.italic())
            css += QStringLiteral(" font-style:italic;");
        if (f.underline())
            css += QStringLiteral(" text-decoration:underline;");
        return QStringLiteral("<span style=\"%1\">%2</span>").arg(css, text.toHtmlEscaped());
    };
    QString html;
    if (!content_.title.trimmed().isEmpty()) {
        // A long title gets a smaller type rather than being cut at the sides.
        QFont f = groupFont(titlePt, content_.groupSize(2), 0, true);
        const QString title = content_.title.trimmed();
        while (f.pointSizeF() > 6.0 && QFontMetricsF(f).horizontalAdvance(title) > width() - 12)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        html += span(f, title);
    }
    // The base caption carries blanks up to its fixed length; they are not shown.
    const QString second = content_.secondTitle.trimmed();
    if (!second.isEmpty()) {
        if (!html.isEmpty())
            html += QStringLiteral("<br>");
        html += span(groupFont(secondTitlePt, size1, style1, false), second);
    }
    title_->setText(QStringLiteral("<div align=\"center\">%1</div>").arg(html));
    title_->setVisible(!html.isEmpty());
}

void Graph::applyFonts()
{
    updateTitle();
    const QFont axisFont = groupFont(axisPt, content_.groupSize(2), content_.groupStyle(2), false);
    if (axisX_)
        axisX_->setLabelsFont(axisFont);
    if (axisY_)
        axisY_->setLabelsFont(axisFont);
    chart_->legend()->setFont(axisFont);
    // Room above the plot for half of the top value's label.
    const int half = int(std::ceil(QFontMetricsF(axisFont).height() / 2));
    chart_->setMargins(QMargins(2, half + 2, 6, 2));
    for (const BarLabel &l : std::as_const(barLabels_))
        l.item->setFont(axisFont);
    QFont markFont = axisFont;
    markFont.setBold(true);
    for (const Mark &m : std::as_const(marks_))
        m.item->setFont(markFont);
    layoutTexts();
}

// Turns the point labels upright when they do not fit side by side, and puts
// each value over its bar when all the values fit over their bars.
void Graph::layoutTexts()
{
    if (layingOut_ || !axisX_)
        return;
    layingOut_ = true;
    const QRectF plot = chart_->plotArea();
    const int n = std::max(content_.pointCount, 1);
    const double slot = plot.width() / n;
    const QFontMetricsF axisMetrics(axisX_->labelsFont());
    // Side by side, a label wraps at its blanks; a word wider than its slot cannot.
    double widest = 0;
    for (const QString &l : std::as_const(content_.labels))
        for (const QString &word : l.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, axisMetrics.horizontalAdvance(word));
    const int angle = widest > slot * 0.8 ? -90 : 0;
    if (axisX_->labelsAngle() != angle)
        axisX_->setLabelsAngle(angle);
    QStringList shown;
    for (const QString &l : std::as_const(content_.labels))
        shown.append(shownLabel(l, axisMetrics, slot * 0.8, angle == 0));
    shown = distinctLabels(shown);
    if (axisX_->categories() != shown)
        axisX_->setCategories(shown);

    bool fit = !barLabels_.isEmpty();
    for (const BarLabel &l : std::as_const(barLabels_))
        if (QFontMetricsF(l.item->font()).horizontalAdvance(l.item->text()) > slot * slotFraction_ * 0.98)
            fit = false;
    for (const BarLabel &l : std::as_const(barLabels_)) {
        l.item->setVisible(fit);
        if (!fit)
            continue;
        // Over the bar, or over its error bar when it has one.
        double over = l.value;
        for (const ErrorLine &e : std::as_const(errorLines_))
            if (e.series == l.series && std::fabs(e.x - l.x) < 1e-9)
                over = l.value >= 0 ? std::max(over, e.bar.high) : std::min(over, e.bar.low);
        const QPointF top = chart_->mapToPosition(QPointF(l.x, over), l.series);
        const QRectF box = l.item->boundingRect();
        const double y = l.value >= 0 ? top.y() - box.height() - 1 : top.y() + 1;
        l.item->setPos(top.x() - box.center().x(), y - box.top());
    }
    layoutErrorBars(slot * slotFraction_ * 0.15);
    layingOut_ = false;
}

// The error bars and marks of one series, at x0 + (point - 1) * step along the axis.
void Graph::addErrorBars(QAbstractBarSeries *series, int seriesNumber, double x0, double step)
{
    const QPen pen(QColor(0x20, 0x20, 0x20), 1.2);
    for (int p = 1; p <= content_.pointCount; ++p) {
        const double x = x0 + (p - 1) * step;
        if (const auto e = content_.shownInterval(seriesNumber, p)) {
            auto *item = new QGraphicsPathItem(chart_);
            item->setPen(pen);
            item->setZValue(10);
            errorLines_.append({item, x, *e, series});
        }
        if (seriesNumber == 1 && content_.isMarked(p)) {
            const auto v = content_.shownValue(1, p);
            const auto e = content_.shownInterval(1, p);
            auto *item = new QGraphicsSimpleTextItem(veska::significanceSign, chart_);
            item->setZValue(11);
            marks_.append({item, x, std::max(v.value_or(0.0), e ? e->high : 0.0), series});
        }
    }
}

void Graph::layoutErrorBars(double halfWidth)
{
    for (const ErrorLine &e : std::as_const(errorLines_)) {
        const QPointF low = chart_->mapToPosition(QPointF(e.x, e.bar.low), e.series);
        const QPointF high = chart_->mapToPosition(QPointF(e.x, e.bar.high), e.series);
        QPainterPath path;
        path.moveTo(low);
        path.lineTo(high);
        path.moveTo(low.x() - halfWidth, low.y());
        path.lineTo(low.x() + halfWidth, low.y());
        path.moveTo(high.x() - halfWidth, high.y());
        path.lineTo(high.x() + halfWidth, high.y());
        e.item->setPath(path);
    }
    for (const Mark &m : std::as_const(marks_)) {
        const QPointF top = chart_->mapToPosition(QPointF(m.x, m.top), m.series);
        const QRectF box = m.item->boundingRect();
        // Beside the top of the bar (or of its error bar), clear of the value above it.
        m.item->setPos(top.x() + halfWidth + 1, top.y() - box.height() / 2);
    }
}

bool Graph::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == view_->viewport() || watched == title_)) {
        emit doubleClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Graph::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit doubleClicked();
    event->accept();
}
