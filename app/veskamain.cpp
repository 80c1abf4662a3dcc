/*
 * Builds the main window's controls in code at fixed positions and connects their signals to the
 * handler methods. The constructor runs the build steps first, then the two wiring steps. The
 * central widget comes first because it is the parent of the other controls, and buildGrids()
 * fetches it from the window. Pointers to the controls are kept in members, and an object name is
 * set on each one so that it can be found by name. Positions are given in twips and rounded to
 * pixels in one place.
 */
#include "app/veskamain.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "app/textbox.h"
#include "app/wrappedtabs.h"
#include "charts/graph_ui.h"

namespace {
// Fifteen twips make a pixel at 96 dpi; adding 7 before the integer division rounds to the
// nearest, for lengths of zero or more. Combo1's left of 5865 and Graph1's of 5870 both give 391,
// so the two line up.
constexpr int px(int twips) { return (twips + 7) / 15; }
// The four values are rounded separately, so a right edge can be a pixel off the rounded sum: left
// 8 and width 8 give 1 + 1 = 2, while 16 gives 1.
QRect twips(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// The waste-bin marker shown over the grids when results rest on too few households.
QPixmap wasteBinIcon()
{
    QPixmap pm(32, 32);
    // A new pixmap's pixels are undefined until filled; transparent lets what lies beneath show
    // around the bin.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    // Body, lid and handle share the centre x = 16: 7 + 18/2, 5 + 22/2 and 13 + 6/2.
    p.drawRect(QRectF(7, 9, 18, 20));
    p.drawRect(QRectF(5, 6, 22, 3));
    p.drawRect(QRectF(13, 3, 6, 3));
    for (int x : {11, 16, 21})
        p.drawLine(QPointF(x, 12), QPointF(x, 26));
    return pm;
}
} // namespace

veskamain::veskamain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("veskamain"));
    setWindowTitle(QStringLiteral("Electronic VESKA"));
    buildControls();
    buildMenus();
    wireAssistants();
    wireHelp();
}

// Qt deletes the controls with their parent widgets, so none is deleted by hand.
veskamain::~veskamain() = default;

void veskamain::buildControls()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralArea"));
    // A plain child widget does not paint its palette's background by itself; without this the
    // white set below would not show.
    central->setAutoFillBackground(true);
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, Qt::white);
    central->setPalette(pal);
    setCentralWidget(central);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    // Children inherit this bold font unless they set their own, as avgincome and the grids do.
    central->setFont(bold);
    resize(px(11895), px(8415));

    // One row describes a label and its box; the member pointer says which field of the window
    // receives the box.
    struct SummaryDef {
        int label;
        const char *caption;
        QRect labelRect;
        const char *box;
        QRect boxRect;
        TextBox *veskamain::*member;
    };
    // The first number is the label's index in Label1, not the row's place: the second row fills
    // Label1[4].
    const SummaryDef summary[] = {
        {0, "No. Households ('000):", twips(90, 195, 2175, 255), "nblds", twips(2280, 105, 960, 330), &veskamain::nblds},
        {4, "No. Househlds Surveyed:", twips(90, 510, 2175, 255), "nsurvey", twips(2280, 420, 960, 330), &veskamain::nsurvey},
        {1, "No. Occupants ('000):", twips(90, 795, 2175, 255), "noccs", twips(2280, 735, 960, 330), &veskamain::noccs},
        {2, "Total Floorspace (MSqFt):", twips(3300, 105, 2535, 255), "floorspace", twips(5850, 75, 960, 330), &veskamain::floorspace},
        {3, "Floorspace Per Household ('000 SqFt):", twips(3300, 375, 2535, 420), "floorspaceperbld", twips(5850, 390, 960, 330), &veskamain::floorspaceperbld},
        {5, "Average Household Income:", twips(3300, 810, 2535, 255), "avgincome", twips(5850, 705, 960, 450), &veskamain::avgincome},
    };
    for (const SummaryDef &s : summary) {
        auto *label = new QLabel(QString::fromLatin1(s.caption), central);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(s.label));
        label->setGeometry(s.labelRect);
        // Only label 3 has room for two lines: 420 twips make 28 pixels, against 17 for the
        // others' 255.
        label->setWordWrap(s.label == 3);
        Label1[size_t(s.label)] = label;
        // Compared as text, since == on two char pointers would compare addresses.
        const bool left = QLatin1String(s.box) == QLatin1String("avgincome");
        auto *box = new TextBox(left ? Qt::AlignLeft : Qt::AlignRight, central);
        box->setObjectName(QString::fromLatin1(s.box));
        box->setGeometry(s.boxRect);
        this->*(s.member) = box;
    }
    QFont small(QStringLiteral("Small Fonts"));
    small.setPointSizeF(6.75);
    small.setBold(true);
    // Must follow the loop, which creates the box.
    avgincome->setFont(small);

    SetsList = new QListWidget(central);
    SetsList->setObjectName(QStringLiteral("SetsList"));
    SetsList->setGeometry(twips(6975, 60, 4920, 1200));
    // Every entry is one line of the same font: the list need not measure
    // each of a thousand entries when it is refilled.
    SetsList->setUniformItemSizes(true);
    // Mouse events over the entries go to the list's viewport, so a filter on the list itself
    // would miss them.
    SetsList->viewport()->installEventFilter(this);

    Combo1 = new QComboBox(central);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(twips(5865, 1320, 2370, 300));
    Combo3 = new QComboBox(central);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    Combo3->setGeometry(twips(9960, 1320, 1950, 300));

    Graph1 = new Graph(central);
    Graph1->setObjectName(QStringLiteral("Graph1"));
    Graph1->setGeometry(twips(5870, 1635, 6045, 4050));
    connect(Graph1, &Graph::doubleClicked, this, &veskamain::zoom1_click);

    buildGrids();

    // Made after the grids because a later sibling is stacked above an earlier one, and the marker
    // lies within their area. It starts hidden.
    trash = new QLabel(central);
    trash->setObjectName(QStringLiteral("trash"));
    trash->setGeometry(twips(960, 1755, 525, 540));
    trash->setPixmap(wasteBinIcon());
    trash->setAlignment(Qt::AlignCenter);
    trash->hide();

    SSTab1 = new QTabWidget(central);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(twips(90, 5685, 11730, 2670));
    buildCriteriaTabs();

    showblds = new QPushButton(QStringLiteral("Show New Set"), central);
    showblds->setObjectName(QStringLiteral("showblds"));
    showblds->setGeometry(twips(9945, 6480, 1545, 630));
    store = new QPushButton(QStringLiteral("Store New Set"), central);
    store->setObjectName(QStringLiteral("store"));
    store->setGeometry(twips(9945, 7215, 1545, 630));
    Command1 = new QPushButton(QStringLiteral("Show SQL"), central);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips(10125, 7920, 1245, 345));
    // The buttons lie over SSTab1 but belong to the central widget, so they stay in view whichever
    // tab is chosen; raising them keeps the tabs from covering them.
    for (QPushButton *b : {showblds, store, Command1})
        b->raise();

    connect(showblds, &QPushButton::clicked, this, &veskamain::showblds_Click);
    connect(store, &QPushButton::clicked, this, &veskamain::store_Click);
    connect(Command1, &QPushButton::clicked, this, &veskamain::Command1_Click);
    // Fires for changes made by code as well as by the user, but not for a click on the row
    // already current. Clearing the list gives row -1, which is not passed on.
    connect(SetsList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            SetsList_Click();
    });
    // Adding the first item to an empty combo box moves its index from -1 to 0, so filling it
    // calls the handler too.
    connect(Combo1, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { Combo1_Click(); });
    connect(Combo3, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { Combo3_Click(); });
}

void veskamain::buildGrids()
{
    SSTab2 = new WrappedTabs(centralWidget());
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    // This is 382 by 303 pixels; a grid 260 high, starting 1 down its page, leaves 42 for the tab
    // strip and frame.
    SSTab2->setGeometry(twips(90, 1110, 5730, 4545));
    QFont gridFont(QStringLiteral("Times New Roman"));
    gridFont.setPointSizeF(8.25);
    gridFont.setBold(false);
    // The same g picks the page, the Grid1 slot and the caption, so Grid1 and gridTabCaptions()
    // both need at least gridCount entries.
    for (int g = 0; g < veska::gridCount; ++g) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("SSTab2Page(%1)").arg(g));
        auto *grid = new QTableWidget(veska::gridRows, veska::gridCols, page);
        grid->setObjectName(QStringLiteral("Grid1(%1)").arg(g));
        // 90,555 from the tab control's corner: the two-line tab strip takes
        // nearly all of the 555, so the grid starts at the top of its page.
        grid->setGeometry(px(90) - 2, 1, px(5520), px(3900));
        grid->setFont(gridFont);
        Grid1[size_t(g)] = grid;
        SSTab2->addTab(page, veska::gridTabCaptions().at(g));
    }
}
