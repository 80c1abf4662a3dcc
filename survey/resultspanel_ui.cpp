/*
 * Builds the widgets of the results panel, writes the texts it is given into them and reads them
 * back. The constructor makes the summary boxes; buildGrids must run before gridsetup or any call
 * that touches the grids, the tabs or the marker, as their pointers are null until then. Change
 * signals from boxes and cells are passed on as summaryTyped and cellTyped only while writing_ is
 * zero, so the panel's own writes raise that counter first. shown_ keeps the summary last given,
 * against which edits are detected and from which they are undone.
 */
#include "survey/resultspanel_ui.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTableWidget>

#include "export/gridtext.h"
#include "survey/textbox_ui.h"
#include "survey/wrappedtabs_ui.h"
#include "values/modulevalues.h"
#include "values/twips.h"

namespace veska {

namespace {

// The panel writes its own texts for a scope: those are no user's edits.
class Writing {
public:
    // Counts rather than sets a flag, so that scopes may nest: an inner one ending takes the depth
    // from 2 to 1 and the signals stay held back until the outer one ends too. The destructor
    // lowers it on every way out of the scope.
    explicit Writing(int &depth) : depth_(depth) { ++depth_; }
    ~Writing() { --depth_; }
    Writing(const Writing &) = delete;
    Writing &operator=(const Writing &) = delete;

private:
    // A reference to the panel's own counter, which must outlive this object. A copy of the object
    // would lower the counter twice for one raise, hence the deleted copying.
    int &depth_;
};

constexpr int px(int twips)
{
    return twipsToPixels(twips);
}

// The waste-bin marker shown over the grids when results rest on too few households.
// Drawn at the screen's pixel density, so that a high-DPI screen shows it sharp.
QPixmap wasteBinIcon(qreal devicePixelRatio)
{
    // The pixmap has 32 by 32 logical pixels: at a ratio of 1.5 it holds 48 by 48 real ones. With
    // the ratio set before the painter starts, the coordinates below stay in the 32-pixel square.
    QPixmap pm(QSize(32, 32) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's contents are undefined, so it is cleared before anything is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    p.drawRect(QRectF(7, 9, 18, 20));
    p.drawRect(QRectF(5, 6, 22, 3));
    p.drawRect(QRectF(13, 3, 6, 3));
    for (int x : {11, 16, 21})
        p.drawLine(QPointF(x, 12), QPointF(x, 26));
    return pm;
}

// Makes the item on first use and gives it to the grid. It does not raise writing_ itself: callers
// that go on to change the item must hold a Writing.
QTableWidgetItem *cellItem(QTableWidget *grid, int row, int col)
{
    QTableWidgetItem *item = grid->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        // ItemIsEditable is left out, so the cell can be selected but not opened for editing,
        // whatever the grid's edit triggers are.
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        // Heading cells are shaded; every cell shows the grid's own font.
        if (row == 0 || col == 0)
            item->setBackground(QColor(0xC0, 0xC0, 0xC0));
        grid->setItem(row, col, item);
    }
    return item;
}

} // namespace

// The labels and boxes are children of area, not of this object, so area must live as long as the
// panel is used.
ResultsPanel::ResultsPanel(QWidget *area, QObject *parent) : QObject(parent), area_(area)
{
    struct SummaryDef {
        // Both the number in the label's object name and its index in captions_, so it must stay
        // within 0 to 5 and be unique. The rows stand in another order, 0, 4, 1, 2, 3, 5, which is
        // the order the widgets are created in.
        int label;
        const char *caption;
        QRect labelRect;
        const char *box;
        QRect boxRect;
        // Says which of the panel's pointers receives the box, so one loop can fill all six.
        TextBox *ResultsPanel::*member;
    };
    const SummaryDef summary[] = {
        {0, "No. Households ('000):", twipsRect(90, 195, 2175, 255), "nblds", twipsRect(2280, 105, 960, 330),
         &ResultsPanel::households_},
        {4, "No. Househlds Surveyed:", twipsRect(90, 510, 2175, 255), "nsurvey", twipsRect(2280, 420, 960, 330),
         &ResultsPanel::surveyed_},
        {1, "No. Occupants ('000):", twipsRect(90, 795, 2175, 255), "noccs", twipsRect(2280, 735, 960, 330),
         &ResultsPanel::occupants_},
        {2, "Total Floorspace (MSqFt):", twipsRect(3300, 105, 2535, 255), "floorspace", twipsRect(5850, 75, 960, 330),
         &ResultsPanel::floorspace_},
        {3, "Floorspace Per Household ('000 SqFt):", twipsRect(3300, 375, 2535, 420), "floorspaceperbld",
         twipsRect(5850, 390, 960, 330), &ResultsPanel::floorspacePerHousehold_},
        {5, "Average Household Income:", twipsRect(3300, 810, 2535, 255), "avgincome", twipsRect(5850, 705, 960, 450),
         &ResultsPanel::income_},
    };
    for (const SummaryDef &s : summary) {
        auto *label = new QLabel(QString::fromLatin1(s.caption), area);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(s.label));
        label->setGeometry(s.labelRect);
        // Only caption 3 wraps; its rectangle is 420 twips high where the others have 255.
        label->setWordWrap(s.label == 3);
        captions_[size_t(s.label)] = label;
        const bool left = QLatin1String(s.box) == QLatin1String("avgincome");
        auto *box = new TextBox(left ? Qt::AlignLeft : Qt::AlignRight, area);
        box->setObjectName(QString::fromLatin1(s.box));
        box->setGeometry(s.boxRect);
        // Figures to read, select and copy, never to type over.
        box->setReadOnly(true);
        // Must follow setReadOnly, which resets these flags in QTextEdit and would leave out
        // selection by keyboard.
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        this->*(s.member) = box;
        // Connected to the box itself, so a change in one box sends the texts of all six. The
        // pointers of boxes not yet made are still null here, so no text may be put into a box
        // before this loop ends.
        connect(box, &QTextEdit::textChanged, this, [this] {
            if (writing_ == 0)
                emit summaryTyped(summaryTexts());
        });
    }
    QFont small(QStringLiteral("Small Fonts"));
    small.setPointSizeF(6.75);
    small.setBold(true);
    income_->setFont(small);
}

// Separate from the constructor so that the caller can create other controls in between. It is
// meant to run once: a second call would make new widgets and leave the old ones in area_.
void ResultsPanel::buildGrids()
{
    gridTabs_ = new WrappedTabs(area_);
    gridTabs_->setObjectName(QStringLiteral("SSTab2"));
    gridTabs_->setGeometry(twipsRect(90, 1110, 5730, 4545));
    QFont gridFont(QStringLiteral("Times New Roman"));
    gridFont.setPointSizeF(8.25);
    gridFont.setBold(false);
    for (int g = 0; g < gridCount; ++g) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("SSTab2Page(%1)").arg(g));
        auto *grid = new QTableWidget(gridRows, gridCols, page);
        grid->setObjectName(QStringLiteral("Grid1(%1)").arg(g));
        // 90,555 from the tab control's corner: the two-line tab strip takes
        // nearly all of the 555, so the grid starts at the top of its page.
        grid->setGeometry(px(90) - 2, 1, px(5520), px(3900));
        grid->setFont(gridFont);
        // Tab goes on to the next control; the arrow keys move within the grid.
        grid->setTabKeyNavigation(false);
        grids_[size_t(g)] = grid;
        // itemChanged comes for any change to an item's data, its alignment as well as its text,
        // so code that alters items without raising writing_ would report an edit. g is captured
        // by value because the loop variable is gone when the signal arrives.
        connect(grid, &QTableWidget::itemChanged, this, [this, g](QTableWidgetItem *item) {
            if (writing_ == 0)
                emit cellTyped(g, item->row(), item->column(), item->text());
        });
        // The tab control takes over the page, and with it the grid. Pages are added in grid
        // order, which lets currentGrid use the tab index as the grid number.
        gridTabs_->addTab(page, gridTabCaptions().at(g));
    }

    fewHouseholdsMarker_ = new QLabel(area_);
    fewHouseholdsMarker_->setObjectName(QStringLiteral("trash"));
    fewHouseholdsMarker_->setGeometry(twipsRect(960, 1755, 525, 540));
    fewHouseholdsMarker_->setPixmap(wasteBinIcon(fewHouseholdsMarker_->devicePixelRatioF()));
    fewHouseholdsMarker_->setAlignment(Qt::AlignCenter);
    // Hidden explicitly, so that showing the window does not bring it up with the other children.
    fewHouseholdsMarker_->hide();
}

void ResultsPanel::gridsetup()
{
    // Held for the whole method, since the alignments, headings and labels set below would each be
    // reported as typed by the user.
    const Writing writing(writing_);
    for (int g = 0; g < gridCount; ++g) {
        QTableWidget *grid = grids_[size_t(g)];
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setWordWrap(true);
        grid->setColumnWidth(0, px(labelColumnTwips));
        for (int c = 1; c < gridCols; ++c)
            grid->setColumnWidth(c, px(valueColumnTwips));
        grid->setRowHeight(0, px(headingRowTwips));
        for (int r = 1; r < gridRows; ++r)
            grid->setRowHeight(r, px(valueRowTwips));
        for (int r = 0; r < gridRows; ++r)
            for (int c = 0; c < gridCols; ++c) {
                QTableWidgetItem *item = cellItem(grid, r, c);
                if (c > 0)
                    item->setTextAlignment(r == 0 ? Qt::Alignment(Qt::AlignCenter) : Qt::AlignRight | Qt::AlignVCenter);
                else
                    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            }
        // Entry 0 belongs to column 1. The corner cell gets no text here; showSetName fills it.
        const QStringList headings = gridHeadings(g);
        for (int c = 1; c < gridCols; ++c)
            cellItem(grid, 0, c)->setText(headings.at(c - 1));
        for (int r = 1; r < gridRows; ++r)
            cellItem(grid, r, 0)->setText(gridRowLabel(g, r));
        // Like any grid, each has a current cell from the start: the first value cell.
        grid->setCurrentCell(1, 1, QItemSelectionModel::NoUpdate);
    }
}

void ResultsPanel::showSummary(const SummaryTexts &s)
{
    const Writing writing(writing_);
    // Kept before the boxes are written, as the figures summaryEdited compares with. When
    // restoreSummary calls, s is shown_ itself and the assignment changes nothing.
    shown_ = s;
    households_->setText(s.nblds);
    surveyed_->setText(s.nsurvey);
    occupants_->setText(s.noccs);
    floorspace_->setText(s.floorspace);
    floorspacePerHousehold_->setText(s.floorspaceperbld);
    income_->setText(s.avgincome);
}

// Copies only from the grid's first value row and column 1 on; entries of the array for headings
// and labels are ignored, so the grid keeps its own.
void ResultsPanel::showValues(const GridTexts &grids)
{
    const Writing writing(writing_);
    for (int g = 0; g < gridCount; ++g)
        for (int r = firstValueRow(g); r < gridRows; ++r)
            for (int c = 1; c < gridCols; ++c)
                setCell(g, r, c, grids[size_t(g)][size_t(r)][size_t(c)]);
}

void ResultsPanel::showSetName(const QString &name)
{
    const Writing writing(writing_);
    for (int g = 0; g < gridCount; ++g)
        setCell(g, 0, 0, name);
}

QString ResultsPanel::shownSetName() const
{
    // showSetName writes the same name to every grid, so the first one can answer for them all.
    return cell(0, 0, 0);
}

void ResultsPanel::showTooFew(bool tooFew)
{
    fewHouseholdsMarker_->setVisible(tooFew);
}

QString ResultsPanel::cell(int grid, int row, int col) const
{
    if (grid < 0 || grid >= gridCount)
        return QString();
    const QTableWidgetItem *item = grids_[size_t(grid)]->item(row, col);
    return item ? item->text() : QString();
}

// Leaves raising writing_ to its callers, so that one Writing covers a whole batch of cells.
void ResultsPanel::setCell(int grid, int row, int col, const QString &text)
{
    if (grid < 0 || grid >= gridCount || row < 0 || row >= gridRows || col < 0 || col >= gridCols)
        return;
    cellItem(grids_[size_t(grid)], row, col)->setText(text);
}

GridTexts ResultsPanel::gridTexts() const
{
    GridTexts t;
    for (int g = 0; g < gridCount; ++g)
        for (int r = 0; r < gridRows; ++r)
            for (int c = 0; c < gridCols; ++c)
                t[size_t(g)][size_t(r)][size_t(c)] = cell(g, r, c);
    return t;
}

SummaryTexts ResultsPanel::summaryTexts() const
{
    return {households_->text(),
            surveyed_->text(),
            occupants_->text(),
            floorspace_->text(),
            floorspacePerHousehold_->text(),
            income_->text()};
}

// Compares texts instead of remembering that something was typed: a figure typed over and then
// typed back counts as unedited.
bool ResultsPanel::summaryEdited() const
{
    const SummaryTexts now = summaryTexts();
    return now.nblds != shown_.nblds || now.nsurvey != shown_.nsurvey || now.noccs != shown_.noccs ||
           now.floorspace != shown_.floorspace || now.floorspaceperbld != shown_.floorspaceperbld ||
           now.avgincome != shown_.avgincome;
}

void ResultsPanel::restoreSummary()
{
    showSummary(shown_);
    // showSummary writes silently, so listeners are told here, once for all six boxes, that the
    // given figures are back.
    emit summaryTyped(shown_);
}

int ResultsPanel::currentGrid() const
{
    return gridTabs_->currentIndex();
}

QString ResultsPanel::copygrid() const
{
    const int g = currentGrid();
    if (g < 0 || g >= gridCount)
        return QString();
    const QTableWidget *grid = grids_[size_t(g)];
    // The selected block; a lone current cell is a block of one.
    int r1 = grid->currentRow(), r2 = r1, c1 = grid->currentColumn(), c2 = c1;
    // gridsetup makes a cell current without selecting it, so there may be no range at all; the
    // current cell then stands for the block, at first row 1, column 1.
    const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
    if (!ranges.isEmpty()) {
        const QTableWidgetSelectionRange &block = ranges.constFirst();
        r1 = block.topRow();
        r2 = block.bottomRow();
        c1 = block.leftColumn();
        c2 = block.rightColumn();
    }
    // The corner cell holds the set's name.
    auto at = [&](int row, int c) { return row == 0 && c == 0 ? spreadsheetText(cell(g, 0, 0)) : cell(g, row, c); };
    auto line = [&](int row) {
        QString text = tabchar + at(row, 0) + tabchar + at(row, 1);
        for (int c = c1; c >= 0 && c <= c2; ++c)
            text += tabchar + at(row, c);
        return text + newline;
    };
    QString text = newline + line(0);
    // Without a selection or a current cell r1 is -1, the loop does not run and the text ends
    // after the heading line.
    for (int r = r1; r >= 0 && r <= r2; ++r)
        text += line(r);
    return text;
}

} // namespace veska
