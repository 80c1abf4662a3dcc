// The four result grids: layout and cell access.
#include <QHeaderView>
#include <QTableWidget>

#include "app/textbox.h"
#include "app/veskamain.h"

using namespace veska;

namespace {
// Rounds to the nearest pixel at 15 twips each: 22 twips give 29 / 15 = 1, 23 give 30 / 15 = 2.
// This holds for sizes of zero or more; the division cuts a negative one towards zero.
constexpr int px(int twips) { return (twips + 7) / 15; }

// A QTableWidget has no item for a cell until one is set, so the item is made on first use.
// setItem hands it to the grid, which then owns it; the position must therefore lie inside the
// grid.
QTableWidgetItem *cellItem(QTableWidget *grid, int row, int col)
{
    QTableWidgetItem *item = grid->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        // Heading cells are shaded; every cell shows the grid's own font.
        if (row == 0 || col == 0)
            item->setBackground(QColor(0xC0, 0xC0, 0xC0));
        grid->setItem(row, col, item);
    }
    return item;
}
} // namespace

// Items already there are reused and the value cells keep their texts, so running it again only
// renews sizes, alignments, headings and labels.
void veskamain::gridsetup()
{
    for (int g = 0; g < gridCount; ++g) {
        QTableWidget *grid = Grid1[size_t(g)];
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
        // The list has no entry for the label column, so column c takes entry c - 1; it must hold
        // at least gridCols - 1 entries.
        const QStringList headings = gridHeadings(g);
        for (int c = 1; c < gridCols; ++c)
            cellItem(grid, 0, c)->setText(headings.at(c - 1));
        for (int r = 1; r < gridRows; ++r)
            cellItem(grid, r, 0)->setText(gridRowLabel(g, r));
        // Like any grid, each has a current cell from the start: the first value cell.
        grid->setCurrentCell(1, 1, QItemSelectionModel::NoUpdate);
    }
}

QString veskamain::cell(int grid, int row, int col) const
{
    if (grid < 0 || grid >= gridCount)
        return QString();
    // Row and column need no check here: item() gives null outside the grid as well as for a cell
    // never filled, and both read as empty.
    const QTableWidgetItem *item = Grid1[size_t(grid)]->item(row, col);
    return item ? item->text() : QString();
}

void veskamain::setCell(int grid, int row, int col, const QString &text)
{
    // Unlike reading, writing needs the whole position checked, because cellItem would make an
    // item that no grid takes over.
    if (grid < 0 || grid >= gridCount || row < 0 || row >= gridRows || col < 0 || col >= gridCols)
        return;
    cellItem(Grid1[size_t(grid)], row, col)->setText(text);
}

GridTexts veskamain::gridTexts() const
{
    GridTexts t;
    for (int g = 0; g < gridCount; ++g)
        for (int r = 0; r < gridRows; ++r)
            for (int c = 0; c < gridCols; ++c)
                t[size_t(g)][size_t(r)][size_t(c)] = cell(g, r, c);
    return t;
}

SummaryTexts veskamain::summaryTexts() const
{
    return {nblds->text(), nsurvey->text(), noccs->text(), floorspace->text(), floorspaceperbld->text(),
            avgincome->text()};
}
