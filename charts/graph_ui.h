#pragma once
// The chart control of the main window: it keeps a ChartContent that the chart
// builds fill through the setters, and draws it with Qt Charts on redraw().
// Series and points are numbered from 1. Setters only change the description;
// redraw() rebuilds the picture from it. Text sizes and styles apply at once.
#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

#include "charts/chartcontent.h"

class QLabel;
class QGraphicsSimpleTextItem;
class QGraphicsPathItem;
QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
class QBarCategoryAxis;
class QCategoryAxis;
class QAbstractBarSeries;
QT_END_NAMESPACE

class Graph : public QWidget {
    Q_OBJECT
public:
    explicit Graph(QWidget *parent = nullptr);
    ~Graph() override;

    const veska::ChartContent &content() const { return content_; }

    // Clears titles, values, labels, legends and colours (see ChartContent::reset).
    void reset();
    void setSeriesCount(int n);
    void setPointCount(int n);
    // Out-of-range numbers change nothing and give false.
    bool setValue(int series, int point, std::optional<double> v);
    bool setLabel(int point, const QString &text);
    bool setLegend(int series, const QString &text);
    bool setPointColour(int point, int paletteNumber);
    void setTitle(const QString &text);
    void setSecondTitle(const QString &text);
    void setStyle(veska::ChartStyle style);
    // Takes over the whole content of a built description; text sizes and styles stay.
    void setContent(const veska::ChartContent &content);
    // Group 1: the second title; group 2: main title, axis texts, labels, legend, bar values.
    bool setTextGroupSize(int group, int percent);
    bool setTextGroupStyle(int group, int styleFlags);
    // The base caption's text style: size and style of group 1.
    void setCaptionStyle(int percent, int styleFlags);
    // Rebuilds the drawing from the description.
    void redraw();
    // Rebuilds it for new errors over the same chart (errorsRedrawn, not redrawn).
    void redrawErrors();

    // The colour of a palette number (1 dark blue, 9 orange, ...).
    static QColor paletteColour(int paletteNumber);

    QChartView *chartView() const { return view_; }
    QLabel *titleLabel() const { return title_; }
    // Rotation of the point labels chosen for the current size (0 or -90).
    int labelsAngle() const;

signals:
    void doubleClicked();
    // The drawing has been rebuilt from the description.
    void redrawn();
    // The drawing has been rebuilt for errors that arrived after it was drawn.
    void errorsRedrawn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    struct BarLabel {
        QGraphicsSimpleTextItem *item;
        double x; // position along the category axis
        double value;
        QAbstractBarSeries *series;
    };
    // An error bar over a bar: its drawing, position along the axis and interval.
    struct ErrorLine {
        QGraphicsPathItem *item;
        double x;
        veska::ErrorBar bar;
        QAbstractBarSeries *series;
    };
    // The mark over a bar that differs significantly from its base.
    struct Mark {
        QGraphicsSimpleTextItem *item;
        double x;
        double top;
        QAbstractBarSeries *series;
    };
    void addErrorBars(QAbstractBarSeries *series, int seriesNumber, double x0, double step);
    void layoutErrorBars(double halfWidth);
    void rebuild();
    void clearScene();
    void buildSingleSeries();
    void buildRegionZone();
    void attachAxes(QAbstractBarSeries *series);
    void applyFonts();
    void updateTitle();
    void layoutTexts();

    veska::ChartContent content_;
    QLabel *title_ = nullptr;
    QChartView *view_ = nullptr;
    QChart *chart_ = nullptr;
    QBarCategoryAxis *axisX_ = nullptr;
    QCategoryAxis *axisY_ = nullptr;
    QList<BarLabel> barLabels_;
    QList<ErrorLine> errorLines_;
    QList<Mark> marks_;
    double slotFraction_ = 1.0; // share of a category one bar's value label may use
    bool layingOut_ = false;
};
