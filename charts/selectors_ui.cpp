// The chart kind and measure selectors and the zoom toggle.
#include <QComboBox>
#include <QSignalBlocker>

#include "app/veskamain.h"
#include "charts/graph_ui.h"
#include "charts/measures.h"

namespace {
constexpr int px(int twips) { return (twips + 7) / 15; }

constexpr int chartTop = 1635;
constexpr int normalLeft = 5870, normalWidth = 6045, normalHeight = 4050;
constexpr int largeLeft = 1, largeWidth = 12000, largeHeight = 6800;
} // namespace

void veskamain::fillunits(const QString &kind)
{
    {
        // Refilling raises no selection; only the selection of position 0 below does.
        const QSignalBlocker quiet(Combo3);
        Combo3->clear();
        if (kind == QLatin1String("energy"))
            Combo3->addItems(veska::comparisonMeasures());
        else
            Combo3->addItems(veska::distributionMeasureTexts(Combo1->currentIndex()));
        Combo3->setCurrentIndex(-1);
    }
    Combo3->setCurrentIndex(0);
}

void veskamain::Combo1_Click()
{
    if (loading)
        return;
    skipcombo3 = true;
    fillunits(veska::unitsKind(Combo1->currentIndex()));
    drawgraph();
}

void veskamain::Combo3_Click()
{
    if (loading)
        return;
    if (skipcombo3) {
        skipcombo3 = false;
        return;
    }
    drawgraph();
}

// The size tells the view: the normal width means the normal view.
void veskamain::zoom1_click()
{
    Graph1->hide();
    if (Graph1->width() == px(normalWidth)) {
        Graph1->setGeometry(px(largeLeft), px(chartTop), px(largeWidth), px(largeHeight));
        // The large view lies over the result grids and the criteria tabs.
        Graph1->raise();
        Graph1->setTextGroupSize(2, 200);
    } else {
        Graph1->setGeometry(px(normalLeft), px(chartTop), px(normalWidth), px(normalHeight));
        Graph1->setTextGroupSize(2, 100);
    }
    Graph1->show();
}
