#pragma once
// What a test reads off the windows, by objectName: the figures, the criteria
// the controls hold, the chart's description, the texts the program would copy
// or write; and what it compares before and after an action.
#include <QStringList>
#include <QVariantList>

#include "charts/chartcontent.h"
#include "criteria/criteria.h"
#include "survey/gridlayout.h"

class QCheckBox;
class QWidget;
class QTableWidget;

namespace vt {

// The text of a summary box ("nblds", ...) or of any text control of that objectName.
QString text(QWidget *w, const QString &box);
// The six summary boxes as shown.
veska::SummaryTexts summary(QWidget *w);
// Result grid g ("Grid1(g)").
QTableWidget *grid(QWidget *w, int g);
// One cell of grid g; empty for a cell with no text.
QString cell(QWidget *w, int g, int row, int col);
// Writes a cell as if a figure had been shown there.
void setCell(QWidget *w, int g, int row, int col, const QString &text);
// Every cell of the four grids.
veska::GridTexts grids(QWidget *w);
// The text of the corner cell of grid g, the name of the set shown.
QString corner(QWidget *w, int g = 0);

// Box i of a criterion group ("Building(i)", ...; box 0 the Ignore box).
QCheckBox *groupBox(QWidget *w, int g, int i);
// Every box of a criterion group, the Ignore box first.
QList<QCheckBox *> groupBoxes(QWidget *w, int g);

// The criteria the controls hold: the group boxes, "income", "mpy(0)", "mpy(1)", "conbool".
veska::Criteria criteria(QWidget *w);
// The clause those criteria give.
QString clause(QWidget *w);
// The criteria description the clipboard and the export begin with, for the selected entry.
QString description(QWidget *w);
// The text of one section of the figures (0 summary, 1 to 4 the grids), as copied and exported.
QString gridsText(QWidget *w, int section);

// The description a chart shows: the main window's "Graph1", or the chart of that objectName.
const veska::ChartContent &chart(QWidget *w, const QString &name = QStringLiteral("Graph1"));

// The six summary boxes and every grid cell.
QStringList shownTexts(QWidget *w);
// The shown texts, the sample marker, the store button and the sets list with its selection.
QStringList screenState(QWidget *w);

} // namespace vt
