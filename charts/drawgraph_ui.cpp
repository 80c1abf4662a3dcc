// Building the chart from the selectors, the base case, the grids and the survey.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>

#include "app/dialogs.h"
#include "app/veskamain.h"
#include "app/pointer.h"
#include "charts/chartbuild.h"
#include "survey/datafiles.h"
#include "charts/graph_ui.h"
#include "charts/measures.h"
#include "survey/database.h"

namespace {

// Runs a grouped statement on the survey database; no rows when it fails.
QVector<QVariantList> surveyRows(QWidget *parent, const QString &statement)
{
    // Opening and querying both report through this text, so either failure shows its own message
    // and gives no rows.
    QString reason;
    auto db = veska::Database::open(veska::surveyPath(), veska::Database::Mode::ReadOnly, &reason);
    if (!db) {
        veska::messageBox(parent, reason);
        return {};
    }
    std::optional<veska::Recordset> rs = db->snapshot(statement, &reason);
    if (!rs) {
        veska::messageBox(parent, reason);
        return {};
    }
    rs->moveLast();
    rs->moveFirst();
    return rs->rows;
}

// The texts keep the order of the boxes, hidden or not, so a position in the list is a position in
// the group. No pointer in it may be null.
QStringList captions(const std::vector<QCheckBox *> &boxes)
{
    QStringList out;
    for (const QCheckBox *box : boxes)
        out.append(box->text());
    return out;
}

} // namespace

// Comparison charts are built from the base case and the grids alone; the other two families query
// the survey with the current selection. When that query fails, the chart is still set and drawn
// after the message.
void veskamain::drawgraph()
{
    // The pointer is restored only at the end, so a new case must leave the switch with break, not
    // return.
    veska::hourglass();
    Graph1->reset();
    Graph1->setSeriesCount(1);
    const int kind = Combo1->currentIndex();
    const int measure = Combo3->currentIndex();
    switch (veska::chartFamily(kind)) {
    case veska::ChartFamily::Comparison:
        Graph1->setContent(veska::comparisonChart(basecase, gridTexts(), kind, measure, Combo3->currentText()));
        break;
    case veska::ChartFamily::SingleDistribution: {
        veska::ChartContent chart = veska::singleDistributionChart(kind, Combo1->currentText(), Combo3->currentText());
        const QString statement = veska::distributionStatement(kind, measure, makewhere());
        // Without a statement the survey is not queried, and the chart goes to the graph with its
        // titles only.
        if (!statement.isEmpty()) {
            // The grouping names the set of check boxes whose texts label the bars.
            const veska::Group labels = veska::grouping(kind)->labels;
            veska::fillSingleDistribution(chart, surveyRows(this, statement), measure,
                                          captions(groupBoxes[size_t(labels)]));
        }
        Graph1->setContent(chart);
        break;
    }
    case veska::ChartFamily::RegionZone: {
        veska::ChartContent chart = veska::regionZoneChart(Combo1->currentText(), Combo3->currentText());
        const QString statement = veska::regionZoneStatement(measure, makewhere());
        if (!statement.isEmpty()) {
            // Copied before the query runs, so the statement is on the clipboard even if the query
            // fails.
            QGuiApplication::clipboard()->setText(statement);
            veska::fillRegionZone(chart, surveyRows(this, statement));
        }
        Graph1->setContent(chart);
        break;
    }
    }
    Graph1->redraw();
    veska::defaultPointer();
}
