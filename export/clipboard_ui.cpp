// The Copy menu: all data, the grid on the front tab, or the selected block.
#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTableWidget>

#include "app/startup.h"
#include "app/veskamain.h"
#include "export/gridtext.h"

using namespace veska;

void veskamain::copy2sub1_Click(int index)
{
    QString text;
    switch (index) {
    case 0:
        text = describeset();
        for (int section = 0; section <= gridCount; ++section)
            text += getgrids(section);
        break;
    case 1:
        text = describeset() + getgrids(0) + getgrids(SSTab2->currentIndex() + 1);
        break;
    case 2:
        text = copygrid();
        break;
    default:
        return;
    }
    QGuiApplication::clipboard()->setText(text);
}

QString veskamain::copygrid() const
{
    const int g = SSTab2->currentIndex();
    if (g < 0 || g >= gridCount)
        return QString();
    const QTableWidget *grid = Grid1[size_t(g)];
    // The selected block; a lone current cell is a block of one.
    int r1 = grid->currentRow(), r2 = r1, c1 = grid->currentColumn(), c2 = c1;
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
    for (int r = r1; r >= 0 && r <= r2; ++r)
        text += line(r);
    return text;
}
