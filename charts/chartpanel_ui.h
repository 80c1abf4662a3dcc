#pragma once
// The chart panel: the chart, the selectors of its kind and measure, and the
// base case the comparison charts set the shown set against. The chart is
// built from values the window hands over: the grids on show and the
// selection clause.
#include <QObject>
#include <optional>

#include "charts/basecase.h"
#include "charts/chartcontent.h"
#include "survey/gridlayout.h"

class QComboBox;
class QWidget;
class Graph;

namespace veska {

struct BarErrors;
struct VarianceDesign;
class DistributionErrorsWorker;

// The standard errors the chart draws (charts/chartpanel_errors_ui.cpp): the
// case's and the base's bar errors, the design, and whether they are shown.
struct ChartErrors {
    bool show = false;
    const VarianceDesign *design = nullptr;
    const BarErrors *caseBars = nullptr;
    const BarErrors *baseBars = nullptr;
    QString surveyPath; // the distribution charts' errors are computed from it
};

class ChartPanel : public QObject {
    Q_OBJECT
public:
    // Builds the selectors and the chart on area, at their places on the window.
    explicit ChartPanel(QWidget *area, QObject *parent = nullptr);

    // While loading, a change of either selector draws nothing.
    void setLoading(bool loading) { loading_ = loading; }

    // Fills the kind selector with the chart kinds, the first selected.
    void fillKinds();
    // Fills the measure selector for a kind ("energy": the comparison list)
    // and selects the first measure.
    void fillunits(const QString &kind);
    // The bars' count and colours of the first chart.
    void preparePoints();

    const BaseCase &baseCase() const { return basecase_; }
    void setBaseCaption(const QString &text) { basecase_.setCaption(text); }
    // Copies the grids' figures into the base case and shows its caption.
    void copybase(const GridTexts &grids);

    // Builds and draws the chart of the selected kind and measure.
    void drawgraph(const GridTexts &grids, const QString &clause);
    // Toggles the large view.
    void zoom();

    // The chart's widget, for its pictures and prints.
    QWidget *chartWidget() const;

    int kind() const;
    int measure() const;

    // The errors the next drawgraph draws.
    void setErrors(const ChartErrors &errors);
    // Draws the chart on show again with the errors set since it was drawn
    // (they arrived from a worker); its figures are not fetched again.
    void refreshErrors();
    // Whether a distribution chart's errors are being computed.
    bool distributionErrorsBusy() const;
    // Waits for the distribution charts' errors under way (tests).
    void waitForDistributionErrors();

signals:
    // A selector asks for the chart again: the window answers with drawgraph.
    void chartWanted();

private:
    void kindChanged();
    void measureChanged();
    // Adds the errors to the chart's description before it is drawn.
    void addErrors(int kind, int measure, const QString &clause);

    QComboBox *kindSelector_ = nullptr;    // objectName Combo1
    QComboBox *measureSelector_ = nullptr; // objectName Combo3
    Graph *chart_ = nullptr;               // objectName Graph1
    BaseCase basecase_;
    bool loading_ = false;
    bool large_ = false;             // the chart's large view is on show
    bool skipMeasureChange_ = false; // the measure list is refilled for a new kind
    ChartErrors errors_;
    // The distribution charts' errors, computed aside (made when first needed).
    DistributionErrorsWorker *distributionErrors_ = nullptr;
    // The last chart drawn, before its errors were added, and what it showed.
    struct Drawn {
        ChartContent chart;
        int kind = 0;
        int measure = 0;
        QString clause;
    };
    std::optional<Drawn> drawn_;
};

} // namespace veska
