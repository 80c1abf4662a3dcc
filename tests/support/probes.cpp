/*
 * Reads the state of a window back through named controls and keeps nothing between calls, so a
 * result shows the window as it was at that moment. The small readers feed the larger ones: cells
 * build up the grids, check boxes build up the criteria. Those values then go to the program's own
 * functions for the clause, the description and the section text. The last two functions flatten
 * what is shown into string lists, so that a test can compare before and after in one step.
 */
#include "support/probes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

#include "charts/graph_ui.h"
#include "criteria/describe.h"
#include "criteria/makewhere.h"
#include "export/gridtext.h"
#include "support/actions.h"
#include "support/find.h"

namespace vt {

QString text(QWidget *w, const QString &box)
{
    // The class is not known yet, so plain QObject is asked for and the casts pick the getter. A
    // null result would fail all three casts and end at notFound, as does a control of another
    // class.
    QObject *o = lookUp(w, box, QObject::staticMetaObject);
    if (auto *edit = qobject_cast<QTextEdit *>(o))
        return edit->toPlainText();
    if (auto *label = qobject_cast<QLabel *>(o))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(o))
        return button->text();
    notFound(w, box, "text control");
}

veska::SummaryTexts summary(QWidget *w)
{
    const auto t = [w](const char *name) { return find<QTextEdit>(w, QLatin1String(name))->toPlainText(); };
    // Filled by position: the names must stand in the order of the SummaryTexts members, since a
    // swap of two strings would still compile.
    return {t("nblds"), t("nsurvey"), t("noccs"), t("floorspace"), t("floorspaceperbld"), t("avgincome")};
}

QTableWidget *grid(QWidget *w, int g)
{
    return find<QTableWidget>(w, QStringLiteral("Grid1"), g);
}

QString cell(QWidget *w, int g, int row, int col)
{
    // Qt gives null both for a cell without an item and for a row or column outside the grid, so a
    // wrong index reads as empty instead of failing.
    const QTableWidgetItem *item = grid(w, g)->item(row, col);
    return item ? item->text() : QString();
}

void setCell(QWidget *w, int g, int row, int col, const QString &text)
{
    QTableWidget *t = grid(w, g);
    // An existing item is reused, which keeps its font, alignment and flags; a new one passes into
    // the table's ownership.
    if (QTableWidgetItem *item = t->item(row, col))
        item->setText(text);
    else
        t->setItem(row, col, new QTableWidgetItem(text));
}

veska::GridTexts grids(QWidget *w)
{
    veska::GridTexts t;
    for (int g = 0; g < veska::gridCount; ++g)
        for (int r = 0; r < veska::gridRows; ++r)
            for (int c = 0; c < veska::gridCols; ++c)
                t[size_t(g)][size_t(r)][size_t(c)] = cell(w, g, r, c);
    return t;
}

QString corner(QWidget *w, int g)
{
    return cell(w, g, 0, 0);
}

namespace {
int selectedPosition(const QListWidget *list)
{
    // Asks for the selection, not the current row, because a list can have a current row with
    // nothing selected. No selection gives -1.
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}
} // namespace

QCheckBox *groupBox(QWidget *w, int g, int i)
{
    return find<QCheckBox>(w, QString::fromLatin1(veska::group(veska::Group(g)).control), i);
}

QList<QCheckBox *> groupBoxes(QWidget *w, int g)
{
    QList<QCheckBox *> out;
    // The bound is inclusive because box 0 comes on top of count(): a count of 5 gives six boxes,
    // 0 to 5.
    for (int i = 0; i <= veska::group(veska::Group(g)).count(); ++i)
        out << groupBox(w, g, i);
    return out;
}

veska::Criteria criteria(QWidget *w)
{
    veska::Criteria c;
    for (int g = 0; g < veska::GroupCount; ++g)
        for (QCheckBox *box : groupBoxes(w, veska::Group(g)))
            c.boxes[size_t(g)].push_back(box->isChecked() ? 1 : 0);
    c.incomeIgnored = find<QCheckBox>(w, QStringLiteral("income"))->isChecked();
    c.lo = selectedPosition(find<QListWidget>(w, QStringLiteral("mpy"), 0));
    c.hi = selectedPosition(find<QListWidget>(w, QStringLiteral("mpy"), 1));
    c.mode = find<QComboBox>(w, QStringLiteral("conbool"))->currentIndex();
    return c;
}

QString clause(QWidget *w)
{
    return veska::makewhere(criteria(w));
}

QString description(QWidget *w)
{
    // Without a current entry the description is built with an empty set name.
    const QListWidgetItem *shown = find<QListWidget>(w, QStringLiteral("SetsList"))->currentItem();
    return veska::describeSet(criteria(w), shown ? shown->text() : QString());
}

QString gridsText(QWidget *w, int section)
{
    return veska::gridText(section, summary(w), grids(w)).text;
}

const veska::ChartContent &chart(QWidget *w, const QString &name)
{
    return find<Graph>(w, name)->content();
}

QStringList shownTexts(QWidget *w)
{
    QStringList s;
    const veska::SummaryTexts t = summary(w);
    s << t.nblds << t.nsurvey << t.noccs << t.floorspace << t.floorspaceperbld << t.avgincome;
    for (const auto &g : grids(w))
        for (const auto &row : g)
            for (const QString &c : row)
                s << c;
    return s;
}

QStringList screenState(QWidget *w)
{
    QStringList s = shownTexts(w);
    // isHidden() reads the label's own flag, so the answer does not depend on whether its window
    // is on screen, as isVisible() would.
    s << QString::number(find<QLabel>(w, QStringLiteral("trash"))->isHidden())
      << QString::number(find<QPushButton>(w, QStringLiteral("store"))->isEnabled());
    s << entries(w);
    s << QString::number(find<QListWidget>(w, QStringLiteral("SetsList"))->currentRow());
    return s;
}

} // namespace vt
