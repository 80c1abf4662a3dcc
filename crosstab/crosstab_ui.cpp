/*
 * Shows the cross-tabulation window: selectors, a grid of figures, notes, a chart, and the copy
 * and export actions. A change of selector or of the household set goes through rebuild, which
 * tabulates on another thread and keeps the result in table_. Changes that affect just the
 * display, such as the details box or withholding, redraw from table_ through showTable without
 * reading the survey again. While table_ is empty, the grid and chart are blank and Copy and
 * Export are off. The survey path must be set before the set, because setSurvey alone makes no
 * table.
 */
#include "crosstab/crosstab_ui.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "kit/dialogs.h"
#include "kit/longaction.h"
#include "kit/pointer.h"
#include "kit/windowmemory.h"
#include "charts/graph_ui.h"
#include "crosstab/crossbook.h"
#include "crosstab/crosschart.h"
#include "crosstab/crossgroups.h"
#include "crosstab/crossrun.h"
#include "crosstab/crosstext.h"
#include "export/csvfile.h"
#include "export/exportfile.h"
#include "estimation/variance.h"
#include "export/xlsxfile.h"
#include "values/modulevalues.h"
#include "values/settings.h"

using namespace veska;

namespace {

// This entry comes first in the column selector and shifts the groups there by one, which
// request() undoes.
const QString noColumns = QStringLiteral("(none)");

QComboBox *namedCombo(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

// The cell's figure, and with the details its standard error, 95% interval
// and surveyed households, a line each.
QString cellText(const CrossTable &t, const CrossCell &c, bool details)
{
    QString text = shownText(t, c);
    // A cell without a figure keeps its plain text even when details are on.
    if (!details || c.text.isEmpty())
        return text;
    // The interval needs both the figure and its error. Without them the cell still gets its line
    // of surveyed households.
    if (c.se && c.value) {
        text += QStringLiteral("\n\u00B1 %1").arg(formatNumber(*c.se, Picture::GroupedTwo));
        const double half = confidenceQuantile * *c.se;
        text += QStringLiteral("\n%1 to %2")
                    .arg(formatNumber(*c.value - half, Picture::GroupedTwo),
                         formatNumber(*c.value + half, Picture::GroupedTwo));
    }
    return text + QStringLiteral("\nn = %1").arg(c.surveyed);
}

// The selected block of the grid as tab-separated text with its row and
// column captions (or the current cell alone), lines ended by CR LF as in the
// table's exports.
QString selectionText(const QTableWidget *grid)
{
    // Starts from the current cell, which is -1 when there is none; a selection replaces it. If
    // several blocks are selected, the first one is copied.
    int r1 = grid->currentRow(), r2 = r1, c1 = grid->currentColumn(), c2 = c1;
    const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
    if (!ranges.isEmpty()) {
        r1 = ranges.constFirst().topRow();
        r2 = ranges.constFirst().bottomRow();
        c1 = ranges.constFirst().leftColumn();
        c2 = ranges.constFirst().rightColumn();
    }
    if (r1 < 0 || c1 < 0)
        return QString();
    auto header = [](const QTableWidgetItem *item) { return item ? item->text() : QString(); };
    QString text;
    // Each caption is preceded by a tab, which leaves an empty corner above the row captions and
    // keeps the columns in line when pasted.
    for (int c = c1; c <= c2; ++c)
        text += tabchar + header(grid->horizontalHeaderItem(c));
    text += QStringLiteral("\r\n");
    for (int r = r1; r <= r2; ++r) {
        text += header(grid->verticalHeaderItem(r));
        for (int c = c1; c <= c2; ++c) {
            const QTableWidgetItem *item = grid->item(r, c);
            // Cells with details hold several lines; a raw line break would split the row in the
            // pasted text. The replacement works on a copy of the text, so the grid is unchanged.
            text += tabchar + (item ? item->text().replace(QLatin1Char('\n'), QLatin1Char(' ')) : QString());
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

// Ctrl+C in the grid copies its selection, before the grid's own copy of one cell.
class GridCopy : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt first sends ShortcutOverride to ask whether the focused widget wants the key.
        // Accepting it makes the key arrive as a KeyPress instead of setting off a shortcut, so
        // both events are handled but the clipboard is written on the second alone.
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        if (!static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy))
            return QObject::eventFilter(watched, event);
        event->accept();
        // The cast relies on this filter being installed on a QTableWidget and nothing else.
        if (event->type() == QEvent::KeyPress)
            QGuiApplication::clipboard()->setText(selectionText(static_cast<QTableWidget *>(watched)));
        // Returning true stops the event here; otherwise the grid would go on to do its own copy
        // and overwrite this one.
        return true;
    }
};

QString tipOf(const CrossCell &c)
{
    QString tip = QStringLiteral("%1 surveyed households").arg(c.surveyed);
    if (c.se)
        tip += QStringLiteral("\nStandard error %1").arg(formatNumber(*c.se, Picture::GroupedTwo));
    // The relative error is a fraction, so 0.125 is shown as 12.5%.
    if (c.rse)
        tip += QStringLiteral(" (%1% of the figure)").arg(formatNumber(*c.rse * 100.0, Picture::GroupedOne));
    if (c.mark != Reliability::Reliable)
        tip += QLatin1Char('\n') + reliabilityText(c.mark);
    return tip;
}

} // namespace

// Sets up the controls with their starting choices before connecting them, so that no table is
// made during construction. The first one comes with setSet or a change of selector.
CrossTabWindow::CrossTabWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("crosstab"));
    setWindowTitle(QStringLiteral("Cross-Tabulation"));
    QStringList groupCaptions;
    for (const CrossGroup &g : crossGroups())
        groupCaptions << g.caption;
    QStringList measureCaptions;
    for (const CrossMeasure &m : crossMeasures())
        measureCaptions << m.caption;

    // The entries follow the order of crossGroups() and crossMeasures(), so an index in a box is
    // the position a request needs.
    rowGroup = namedCombo(this, QStringLiteral("rowGroup"), groupCaptions);
    colGroup = namedCombo(this, QStringLiteral("colGroup"), QStringList{noColumns} + groupCaptions);
    crossMeasure = namedCombo(this, QStringLiteral("crossMeasure"), measureCaptions);
    crossPercent = namedCombo(this, QStringLiteral("crossPercent"), crossPercentTexts());
    rowGroup->setCurrentIndex(4);     // region
    // The 1 skips the "(none)" entry; the 0 is the group's own position.
    colGroup->setCurrentIndex(1 + 0); // house type

    auto *selectors = new QGridLayout;
    const QStringList labels = {"Rows:", "Columns:", "Measure:", "Percentages:"};
    QComboBox *boxes[4] = {rowGroup, colGroup, crossMeasure, crossPercent};
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(labels.at(i), this);
        label->setBuddy(boxes[i]);
        // Two pairs to a row: the fourth selector, i = 3, has its label in row 1, column 2 and its
        // box in column 3.
        selectors->addWidget(label, i / 2, (i % 2) * 2);
        selectors->addWidget(boxes[i], i / 2, (i % 2) * 2 + 1);
    }
    // The boxes take up spare width; the label columns keep their own.
    selectors->setColumnStretch(1, 1);
    selectors->setColumnStretch(3, 1);

    crossTitle = new QLabel(this);
    crossTitle->setObjectName(QStringLiteral("crossTitle"));
    crossTitle->setWordWrap(true);
    QFont bold = crossTitle->font();
    bold.setBold(true);
    crossTitle->setFont(bold);

    crossGrid = new QTableWidget(this);
    crossGrid->setObjectName(QStringLiteral("crossGrid"));
    crossGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the next control; the arrow keys move within the grid.
    crossGrid->setTabKeyNavigation(false);
    // The grid is the filter's parent and deletes it.
    crossGrid->installEventFilter(new GridCopy(crossGrid));
    crossGrid->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));

    crossNote = new QLabel(this);
    crossNote->setObjectName(QStringLiteral("crossNote"));
    crossNote->setWordWrap(true);

    crossDetails = new QCheckBox(QStringLiteral("Show Standard E&rrors, Intervals and Households in the Cells"), this);
    crossDetails->setObjectName(QStringLiteral("crossDetails"));
    // Set before the toggled signal is connected, so reading the setting does not write it back.
    crossDetails->setChecked(openSettings()->value(settingKeys::crossCellDetails).toBool());

    crossChart = new Graph(this);
    crossChart->setObjectName(QStringLiteral("crossChart"));

    crossCopy = new QPushButton(QStringLiteral("&Copy"), this);
    crossCopy->setObjectName(QStringLiteral("crossCopy"));
    crossExport = new QPushButton(QStringLiteral("&Export..."), this);
    crossExport->setObjectName(QStringLiteral("crossExport"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(crossCopy);
    buttons->addWidget(crossExport);

    auto *top = new QWidget(this);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(crossGrid, 1);
    topLayout->addWidget(crossNote);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(top);
    split->addWidget(crossChart);
    split->setChildrenCollapsible(false);
    split->setSizes({300, 420});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(selectors);
    layout->addWidget(crossTitle);
    layout->addWidget(split, 1);
    layout->addWidget(crossDetails);
    layout->addLayout(buttons);
    // The size it was left at; the first time its designed size, within the screen's free area.
    if (!restoreWindow(this, settingKeys::crossTabWindow)) {
        QSize size(960, 820);
        if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
            const QRect free = screen->availableGeometry();
            // On a free area of 1366 by 768 the limit is 1229 by 691, so the window opens at 960
            // by 691.
            size = size.boundedTo(free.size() * 0.9);
            setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, free));
        } else {
            resize(size);
        }
    }
    rememberWindow(this, settingKeys::crossTabWindow);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("crossClose"));
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    for (QComboBox *box : boxes)
        connect(box, &QComboBox::currentIndexChanged, this, &CrossTabWindow::rebuild);
    // The choice is saved at once. The held table already has the errors and counts, so the cells
    // are rewritten without a new tabulation; with no table there is nothing to redraw.
    connect(crossDetails, &QCheckBox::toggled, this, [this](bool on) {
        openSettings()->setValue(settingKeys::crossCellDetails, on);
        if (table_)
            showTable();
    });
    connect(crossCopy, &QPushButton::clicked, this, &CrossTabWindow::copyTable);
    connect(crossExport, &QPushButton::clicked, this, &CrossTabWindow::exportTable);
}

void CrossTabWindow::setWithhold(bool withhold)
{
    // Kept apart from the table as well, because rebuild replaces the table and has to pass the
    // choice on to the new one.
    withhold_ = withhold;
    if (!table_ || table_->withhold == withhold)
        return;
    table_->withhold = withhold;
    showTable();
}

void CrossTabWindow::setSurvey(const QString &surveyPath)
{
    // Stores the path without rebuilding, so a table on show stays as it is until the next
    // rebuild.
    surveyPath_ = surveyPath;
}

void CrossTabWindow::setSet(const QString &clause, const QString &setName, const QString &description)
{
    clause_ = clause;
    setName_ = setName;
    description_ = description;
    rebuild();
}

CrossRequest CrossTabWindow::request() const
{
    CrossRequest r;
    r.rowGroup = rowGroup->currentIndex();
    // "(none)" at index 0 becomes -1, a one-way table, and index 1 becomes group 0. A box with
    // nothing selected gives -2, which requestProblem rejects.
    r.colGroup = colGroup->currentIndex() - 1;
    r.measure = crossMeasure->currentIndex();
    // requestProblem does not look at the percentage, so an empty selection of -1 is turned into
    // None here.
    r.percent = CrossPercent(std::max(0, crossPercent->currentIndex()));
    r.clause = clause_;
    return r;
}

void CrossTabWindow::rebuild()
{
    const QString which = setName_.isEmpty() ? QStringLiteral("Criteria as ticked") : setName_;
    setWindowTitle(QStringLiteral("Cross-Tabulation - ") + which);
    CrossOutcome out;
    {
        // Off the window's thread: reading the survey's copy and summing take
        // seconds over a large survey, and the windows stay painted meanwhile.
        // The table on show is another request's: it goes, and Copy and
        // Export with it, while the new one is made.
        const Hourglass busy;
        table_.reset();
        showProblem(QStringLiteral("Making the table..."));
        // The request and the path are copied before the work starts, because request() reads the
        // combo boxes and widgets may be used on the window's thread alone.
        const CrossRequest asked = request();
        const QString survey = surveyPath_;
        if (!runLongAction([&] { out = runCrossTab(asked, survey); }, QStringLiteral("Making the table...")))
            out = {std::nullopt, QStringLiteral("The table was not made: its work was stopped.")};
    }
    table_ = out.table;
    // A new table does not know the window's withholding choice, so it is set before anything is
    // drawn.
    if (table_)
        table_->withhold = withhold_;
    if (!table_) {
        showProblem(out.problem);
        return;
    }
    // A one-way table has an empty column group, and the title then names the rows alone.
    const QString groups =
        table_->colGroup.isEmpty() ? table_->rowGroup : table_->rowGroup + QStringLiteral(" and ") + table_->colGroup;
    crossTitle->setText(QStringLiteral("%1: %2 by %3").arg(which, crossMeasureLine(*table_), groups));
    showTable();
}

// Serves for the progress message as well as for failures. It empties the grid, title and chart
// together, so no figure of an earlier request stays beside the message.
void CrossTabWindow::showProblem(const QString &problem)
{
    crossGrid->clear();
    crossGrid->setRowCount(0);
    crossGrid->setColumnCount(0);
    crossTitle->clear();
    crossNote->setText(problem);
    crossChart->reset();
    crossChart->redraw();
    crossCopy->setEnabled(false);
    crossExport->setEnabled(false);
}

void CrossTabWindow::showTable()
{
    // table_ must hold a table here; the callers check it or have just set it.
    const CrossTable &t = *table_;
    crossGrid->clear();
    // The counts come before the captions because Qt applies header labels to existing rows and
    // columns alone.
    crossGrid->setRowCount(t.rowCount());
    crossGrid->setColumnCount(t.colCount());
    crossGrid->setHorizontalHeaderLabels(t.colCaptions);
    crossGrid->setVerticalHeaderLabels(t.rowCaptions);
    QFont bold = crossGrid->font();
    bold.setBold(true);
    for (int r = 0; r < t.rowCount(); ++r)
        for (int c = 0; c < t.colCount(); ++c) {
            const CrossCell &cell = t.at(r, c);
            auto *item = new QTableWidgetItem(cellText(t, cell, crossDetails->isChecked()));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The unrounded figures travel with the item: the standard error in role +1, the
            // relative error in +2 and the surveyed households in +3. A missing error leaves its
            // role unset, which differs from an error of zero.
            item->setData(Qt::UserRole + 3, cell.surveyed);
            if (cell.se)
                item->setData(Qt::UserRole + 1, *cell.se);
            if (cell.rse)
                item->setData(Qt::UserRole + 2, *cell.rse);
            if (!cell.text.isEmpty())
                item->setToolTip(tipOf(cell));
            if (r == t.rowCount() - 1 || c == t.colCount() - 1)
                item->setFont(bold);
            // The grid takes ownership of the item and deletes it at the next clear().
            crossGrid->setItem(r, c, item);
        }
    // Sizes are fitted after the cells are filled, since they depend on the text; with details on,
    // a cell is up to four or more lines high.
    crossGrid->resizeColumnsToContents();
    crossGrid->resizeRowsToContents();
    crossNote->setText(shownNotes(t).join(QLatin1Char('\n')));
    // The namespace is spelled out because the member crossChart, the chart widget, hides the
    // function of the same name.
    crossChart->setContent(veska::crossChart(t));
    crossChart->redraw();
    crossCopy->setEnabled(true);
    crossExport->setEnabled(true);
}

QString CrossTabWindow::tableText() const
{
    // Gives an empty text when no table is held, so it can be called at any time.
    return table_ ? crossText(*table_, description_) : QString();
}

void CrossTabWindow::copyTable()
{
    if (table_)
        QGuiApplication::clipboard()->setText(tableText());
}

void CrossTabWindow::exportTable()
{
    if (!table_)
        return;
    const QString path = saveFileBox(
        this, QStringLiteral("Export Table"),
        {QStringLiteral("text (*.txt)"), QStringLiteral("Excel workbook (*.xlsx)"), QStringLiteral("CSV (*.csv)")},
        QStringLiteral("txt"), suggestedFileName(setName_, QStringLiteral("txt")));
    if (path.isEmpty())
        return;
    // The suffix decides the format: a workbook, a CSV file, or else the tab-separated text.
    const QString suffix = QFileInfo(path).suffix().toLower();
    QString error;
    bool written = false;
    if (suffix == QLatin1String("xlsx"))
        written = writeXlsxFile(path, crossBook(*table_, description_), &error);
    else if (suffix == QLatin1String("csv"))
        written = writeCsvFile(path, crossBook(*table_, description_), &error);
    else
        written = writeExportFile(path, crossFileText(*table_, description_), &error);
    // The writers return false on failure and put the reason in error; a successful export says
    // nothing.
    if (!written)
        messageBox(this, error);
}
