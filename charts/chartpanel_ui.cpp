#include "charts/chartpanel_ui.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <algorithm>

#include "kit/dialogs.h"
#include "kit/longaction.h"
#include "kit/pointer.h"
#include "charts/chartbuild.h"
#include "charts/chartgeometry.h"
#include "charts/graph_ui.h"
#include "charts/measures.h"
#include "estimation/onepass.h"
#include "survey/database.h"
#include "survey/datafiles.h"
#include "values/twips.h"

namespace veska {

namespace {

QRect pixels(const QRect &twips)
{
    return twipsRect(twips.x(), twips.y(), twips.width(), twips.height());
}

// The rows of a grouped statement: from one pass over the copy of the survey
// when one is held, else from the statement on the survey database (on a
// thread of its own: over a large survey it takes seconds, and the window
// stays painted meanwhile); no rows when it fails.
QVector<QVariantList> surveyRows(QWidget *parent, const QString &statement, const QString &clause, int kind,
                                 int measure)
{
    const QString survey = surveyPath();
    if (auto rows = chartRows(survey, clause, kind, measure))
        return *rows;
    QString reason;
    std::optional<Recordset> rs;
    if (!runLongAction([&] {
            if (auto db = Database::open(survey, Database::Mode::ReadOnly, &reason))
                rs = db->snapshot(statement, &reason);
        }))
        return {}; // stopped: a chart without bars, and no message
    if (!rs) {
        messageBox(parent, reason);
        return {};
    }
    return rs->rows;
}

// The width at which the selector shows each of the texts whole, at its font
// and style (measured on a hidden selector holding them all).
int widthShowingAll(const QComboBox *selector, const QStringList &texts)
{
    QComboBox probe;
    probe.setStyle(selector->style());
    probe.setFont(selector->font());
    probe.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    probe.addItems(texts);
    return probe.sizeHint().width();
}

// A selector's designed place, widened where its texts need it: to the left
// for one that keeps its right edge, to the right otherwise, never past the
// limit on that side.
QRect placeShowingAll(const QComboBox *selector, const QRect &designed, const QStringList &texts, bool keepRight,
                      int limit)
{
    QRect place = designed;
    const int wanted = widthShowingAll(selector, texts);
    if (wanted <= designed.width())
        return place;
    if (keepRight)
        place.setLeft(std::max(limit, designed.right() + 1 - wanted));
    else
        place.setRight(std::min(limit, designed.left() + wanted - 1));
    return place;
}

} // namespace

ChartPanel::ChartPanel(QWidget *area, QObject *parent) : QObject(parent)
{
    kindSelector_ = new QComboBox(area);
    kindSelector_->setObjectName(QStringLiteral("Combo1"));
    measureSelector_ = new QComboBox(area);
    measureSelector_->setObjectName(QStringLiteral("Combo3"));
    // Each at its designed place unless its longest entry needs more room: the
    // kind selector then widens to the right, the measure selector to the left,
    // each at most to a small gap before the other.
    constexpr int gap = 8;
    const QRect kinds = pixels(kindSelectorTwips), measures = pixels(measureSelectorTwips);
    const QRect kindPlace =
        placeShowingAll(kindSelector_, kinds, chartKinds(), false, (kinds.right() + measures.left()) / 2 - gap / 2);
    kindSelector_->setGeometry(kindPlace);
    measureSelector_->setGeometry(placeShowingAll(measureSelector_, measures,
                                                  comparisonMeasures() + distributionMeasureTexts(ByRegion), true,
                                                  kindPlace.right() + 1 + gap));

    chart_ = new Graph(area);
    chart_->setObjectName(QStringLiteral("Graph1"));
    chart_->setGeometry(pixels(normalChartTwips));
    connect(chart_, &Graph::doubleClicked, this, &ChartPanel::zoom);

    connect(kindSelector_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { kindChanged(); });
    connect(measureSelector_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { measureChanged(); });
}

QWidget *ChartPanel::chartWidget() const
{
    return chart_;
}

int ChartPanel::kind() const
{
    return kindSelector_->currentIndex();
}

int ChartPanel::measure() const
{
    return measureSelector_->currentIndex();
}

void ChartPanel::fillKinds()
{
    kindSelector_->clear();
    kindSelector_->addItems(chartKinds());
    kindSelector_->setCurrentIndex(0);
}

void ChartPanel::fillunits(const QString &kind)
{
    {
        // Refilling raises no selection; only the selection of position 0 below does.
        const QSignalBlocker quiet(measureSelector_);
        measureSelector_->clear();
        if (kind == QLatin1String("energy"))
            measureSelector_->addItems(comparisonMeasures());
        else
            measureSelector_->addItems(distributionMeasureTexts(kindSelector_->currentIndex()));
        measureSelector_->setCurrentIndex(-1);
    }
    measureSelector_->setCurrentIndex(0);
}

void ChartPanel::preparePoints()
{
    chart_->setPointCount(8);
    for (int p = 1; p <= 8; ++p)
        chart_->setPointColour(p, p % 2 == 1 ? 1 : 9);
}

void ChartPanel::copybase(const GridTexts &grids)
{
    copyGridsToBase(basecase_, grids);
    // The caption's text style: group 1 at 100 percent, bold.
    chart_->setCaptionStyle(100, TextBold);
    chart_->setSecondTitle(basecase_.basecaption);
    chart_->redraw();
}

void ChartPanel::kindChanged()
{
    if (loading_)
        return;
    skipMeasureChange_ = true;
    fillunits(unitsKind(kindSelector_->currentIndex()));
    emit chartWanted();
}

void ChartPanel::measureChanged()
{
    if (loading_)
        return;
    if (skipMeasureChange_) {
        skipMeasureChange_ = false;
        return;
    }
    emit chartWanted();
}

void ChartPanel::drawgraph(const GridTexts &grids, const QString &clause)
{
    hourglass();
    QWidget *window = chart_->window();
    chart_->reset();
    chart_->setSeriesCount(1);
    const int kind = kindSelector_->currentIndex();
    const int measure = measureSelector_->currentIndex();
    switch (chartFamily(kind)) {
    case ChartFamily::Comparison:
        chart_->setContent(comparisonChart(basecase_, grids, kind, measure, measureSelector_->currentText()));
        break;
    case ChartFamily::SingleDistribution: {
        ChartContent chart =
            singleDistributionChart(kind, kindSelector_->currentText(), measureSelector_->currentText());
        const QString statement = distributionStatement(kind, measure, clause);
        if (!statement.isEmpty())
            fillSingleDistribution(chart, surveyRows(window, statement, clause, kind, measure), measure,
                                   groupCaptions(grouping(kind)->labels));
        chart_->setContent(chart);
        break;
    }
    case ChartFamily::RegionZone: {
        ChartContent chart = regionZoneChart(kindSelector_->currentText(), measureSelector_->currentText());
        const QString statement = regionZoneStatement(measure, clause);
        if (!statement.isEmpty()) {
            QGuiApplication::clipboard()->setText(statement);
            fillRegionZone(chart, surveyRows(window, statement, clause, kind, measure));
        }
        chart_->setContent(chart);
        break;
    }
    }
    drawn_ = Drawn{chart_->content(), kind, measure, clause};
    addErrors(kind, measure, clause);
    chart_->redraw();
    defaultPointer();
}

// The view is a state of its own, not read from the size: a window larger
// than designed grows both views. The chart carries its designed place and its
// view as properties, so that the fit to the window's size (when there is one)
// grows the view on show from its own designed place.
void ChartPanel::zoom()
{
    chart_->hide();
    large_ = !large_;
    const QRect designed = pixels(large_ ? largeChartTwips : normalChartTwips);
    chart_->setGeometry(designed);
    chart_->setProperty("designPlace", designed);
    chart_->setProperty("largeView", large_);
    if (large_) {
        // The large view lies over the result grids and the criteria tabs.
        chart_->raise();
        chart_->setTextGroupSize(2, 200);
    } else {
        chart_->setTextGroupSize(2, 100);
    }
    chart_->show();
}

} // namespace veska
