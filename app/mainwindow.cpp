/*
 * Builds the main window and carries requests between its panels and the session. Buttons, menu
 * actions and panel signals call methods here, and the session's shownChanged signal leads back to
 * showFigures. Two states must be kept apart: criteria_ holds what is ticked now, while
 * session_->shown() holds the set whose figures are on display. The live count, the
 * cross-tabulation and the clause box use the first; copied and exported figures come from the
 * second.
 */
#include "app/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>

#include "app/about.h"
#include "kit/dialogs.h"
#include "kit/longaction.h"
#include "app/helpwindow.h"
#include "charts/chartpanel_ui.h"
#include "criteria/criteriapanel_ui.h"
#include "criteria/describe.h"
#include "criteria/livecount_ui.h"
#include "crosstab/crosstab_ui.h"
#include "export/errortext.h"
#include "export/exportdialog_ui.h"
#include "export/gridtext.h"
#include "session/session.h"
#include "sets/setspanel_ui.h"
#include "survey/datafiles.h"
#include "survey/resultspanel_ui.h"
#include "values/modulevalues.h"
#include "values/twips.h"

using namespace veska;

namespace {
// The menu and its action both get object names, "file1" and "file1Action" for instance.
// buildErrors() finds the File and Help menus by these names, so renaming one there means renaming
// it here.
QMenu *namedMenu(QMenuBar *bar, const QString &name, const QString &title)
{
    QMenu *m = bar->addMenu(title);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name + QStringLiteral("Action"));
    return m;
}

// The owner frees the action; adding it to a menu or to the bar does not transfer ownership.
QAction *namedAction(QWidget *owner, const QString &name, const QString &caption)
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(name);
    return a;
}

// The rectangle is relative to area and fixed, since no layout manages the buttons.
QPushButton *commandButton(const QString &caption, const QString &name, const QRect &place, QWidget *area)
{
    auto *b = new QPushButton(caption, area);
    b->setObjectName(name);
    b->setGeometry(place);
    return b;
}
} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("veskamain"));
    setWindowTitle(QStringLiteral("Electronic VESKA"));

    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("centralArea"));
    area->setAutoFillBackground(true);
    QPalette pal = area->palette();
    pal.setColor(QPalette::Window, Qt::white);
    area->setPalette(pal);
    setCentralWidget(area);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    // Controls placed on the area inherit this bold font unless they set their own; the lighter
    // font above is the window's.
    area->setFont(bold);
    resize(twipsToPixels(11895), twipsToPixels(8415));

    // The session's database work runs off the window's thread, which stays painted meanwhile.
    session_ = new Session(this);
    // Set before the panels and connections below exist, so that no work they ask for can reach
    // the session without its runner.
    session_->setRunner([](const std::function<void()> &work) { return runLongAction(work); });

    // The panels place their controls on the one area, in the window's order
    // of controls: summary, sets list, chart, grids, criteria, buttons.
    results_ = new ResultsPanel(area, this);
    sets_ = new SetsPanel(area, this, this);
    chart_ = new ChartPanel(area, this);
    // The grids are built in a separate step so that they come after the chart among the area's
    // children. That order decides the default stacking and the Tab sequence, so moving this call
    // changes both.
    results_->buildGrids();
    criteria_ = new CriteriaPanel(area, this);

    showButton_ = commandButton(QStringLiteral("Show New Set"), QStringLiteral("showblds"),
                                twipsRect(9945, 6480, 1545, 630), area);
    storeButton_ =
        commandButton(QStringLiteral("Store New Set"), QStringLiteral("store"), twipsRect(9945, 7215, 1545, 630), area);
    showSqlButton_ =
        commandButton(QStringLiteral("Show SQL"), QStringLiteral("Command1"), twipsRect(10125, 7920, 1245, 345), area);
    // Lifts the buttons above any control whose rectangle overlaps theirs.
    for (QPushButton *b : {showButton_, storeButton_, showSqlButton_})
        b->raise();

    connect(showButton_, &QPushButton::clicked, this, &MainWindow::showNewSet);
    connect(storeButton_, &QPushButton::clicked, this, &MainWindow::storeNewSet);
    connect(showSqlButton_, &QPushButton::clicked, this, &MainWindow::showSelectionClause);
    connect(sets_, &SetsPanel::recallRequested, this, &MainWindow::recallCurrentSet);
    connect(sets_, &SetsPanel::renameRequested, this, &MainWindow::renameSelectedSet);
    connect(sets_, &SetsPanel::deleteRequested, this, &MainWindow::deleteSelectedSet);
    connect(sets_, &SetsPanel::sortRequested, this, &MainWindow::sortsets);
    connect(chart_, &ChartPanel::chartWanted, this, &MainWindow::drawgraph);
    // Figures flow both ways: the session announces a change and showFigures is called, while
    // values typed into the summary or a grid go straight to the session through the two
    // connections that follow.
    connect(session_, &Session::shownChanged, this, &MainWindow::showFigures);
    connect(results_, &ResultsPanel::summaryTyped, session_, &Session::editSummary);
    connect(results_, &ResultsPanel::cellTyped, session_, &Session::editCell);

    // The live count: the households the criteria as ticked now select,
    // counted again at each change of the criteria, at the right of the status
    // bar under the controls' area, where its whole text has room (the menu
    // line has too little beside the menus).
    liveCount_ = new LiveCountLabel(this);
    liveCount_->setContentsMargins(0, 0, 4, 0);
    // The survey path and the clause are read when the signal fires, not when the connection is
    // made, so the count follows the current ticks.
    connect(criteria_, &CriteriaPanel::criteriaChanged, this,
            [this] { liveCount_->setClause(surveyPath(), criteria_->clause()); });

    // Needs chart_ and sets_, because the Zoom action is connected to the chart and the sort menu
    // comes from the sets panel.
    buildMenus();
    // A permanent widget stays at the right and is not covered by temporary status messages.
    statusBar()->addPermanentWidget(liveCount_);
    // Must follow buildMenus(), because it looks up the File and Help menus to insert its own
    // entries. Called earlier, it would find neither: View would go to the end of the bar and the
    // R script export would be missing from File.
    buildErrors();

    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setObjectName(QStringLiteral("helpKey"));
    // Lets F1 work while another window of the program, such as the cross-tabulation, is active.
    f1->setContext(Qt::ApplicationShortcut);
    connect(f1, &QShortcut::activated, this, &MainWindow::showHelpContents);
}

MainWindow::~MainWindow() = default;

StandardErrors *MainWindow::standardErrors() const
{
    return &session_->errors();
}

// Fills the bar from left to right in the order of the calls. The View menu is not made here;
// buildErrors() inserts it before Help afterwards.
void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));

    QMenu *file = namedMenu(bar, QStringLiteral("file1"), QStringLiteral("&File"));
    QAction *exit = namedAction(this, QStringLiteral("file1sub1(0)"), QStringLiteral("E&xit"));
    file->addAction(exit);
    // Exit ends at once; stored sets are already in the local database.
    connect(exit, &QAction::triggered, this, [] { QApplication::exit(0); });
    addSetOutputCommands(file, exit);

    QMenu *copy = namedMenu(bar, QStringLiteral("copy2"), QStringLiteral("&Copy"));
    // Pairs each caption with the method it runs. The position also goes into the object name,
    // from "copy2sub1(0)" to "copy2sub1(2)", so reordering the rows renames the actions.
    const struct {
        const char *caption;
        void (MainWindow::*command)();
    } copies[3] = {{"&All Data", &MainWindow::copyAllData},
                   {"&Current Grid", &MainWindow::copyCurrentGrid},
                   {"Current &Selection", &MainWindow::copyCurrentSelection}};
    for (int i = 0; i < 3; ++i) {
        QAction *a = namedAction(this, QStringLiteral("copy2sub1(%1)").arg(i), QString::fromLatin1(copies[i].caption));
        copy->addAction(a);
        connect(a, &QAction::triggered, this, copies[i].command);
    }

    QAction *exportData = namedAction(this, QStringLiteral("copy1"), QStringLiteral("Export Set &Data"));
    // This action sits directly on the bar without a menu, so a click runs it at once; Zoom, Set
    // Base Case and Cross-Tabulation work the same way.
    bar->addAction(exportData);
    connect(exportData, &QAction::triggered, this, &MainWindow::exportSetData);

    QAction *zoom = namedAction(this, QStringLiteral("zoom1"), QStringLiteral("&Zoom Graphic"));
    bar->addAction(zoom);
    connect(zoom, &QAction::triggered, chart_, &ChartPanel::zoom);

    // The panel supplies this menu and reports a choice through sortRequested, so no connection is
    // needed here.
    bar->addMenu(sets_->sortMenu());

    QAction *base = namedAction(this, QStringLiteral("setbasemnu"), QStringLiteral("Set &Base Case"));
    bar->addAction(base);
    connect(base, &QAction::triggered, this, &MainWindow::setBaseCase);

    QAction *crossTab = namedAction(this, QStringLiteral("crosstab1"), QStringLiteral("Cross-&Tabulation"));
    bar->addAction(crossTab);
    connect(crossTab, &QAction::triggered, this, &MainWindow::showCrossTab);

    QMenu *help = namedMenu(bar, QStringLiteral("help1"), QStringLiteral("&Help"));
    QAction *contents = namedAction(this, QStringLiteral("helpsub1(0)"), QStringLiteral("Contents"));
    QAction *about = namedAction(this, QStringLiteral("helpsub1(1)"), QStringLiteral("About Electronic VESKA..."));
    help->addAction(contents);
    help->addAction(about);
    connect(contents, &QAction::triggered, this, &MainWindow::showHelpContents);
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);
}

void MainWindow::showCrossTab()
{
    if (!crossTab_)
        crossTab_ = new CrossTabWindow(this);
    // Passed on at each opening, because the toggle's handler in buildErrors() reaches the window
    // only once it has been created.
    crossTab_->setWithhold(errorView().withhold);
    crossTab_->show();
    // Has to follow show(): updateCrossTab() returns early for a window that is not visible, and
    // the table would keep its old contents.
    updateCrossTab();
    crossTab_->raise();
    crossTab_->activateWindow();
}

void MainWindow::updateCrossTab()
{
    // A closed window is made again when it opens.
    if (!crossTab_ || !crossTab_->isVisible())
        return;
    crossTab_->setSurvey(surveyPath());
    // The table tabulates the criteria as ticked; it is named after the set
    // on show only when they are that set's, else it says it is the ticks.
    const QString ticked = criteria_->clause();
    // The clauses are compared as text. If set "A" is on show and one more box is then ticked, the
    // clauses differ and the table loses the name "A"; unticking it brings the name back if the
    // clause reads the same again. A shown set without a name is described by its ticks as well.
    const ShownSet &shown = session_->shown();
    if (!shown.name.isEmpty() && shown.clause == ticked)
        crossTab_->setSet(ticked, shown.name, describeSet(criteria_->criteria(), spreadsheetText(shown.name, false)));
    else
        crossTab_->setSet(ticked, QString(), describeTicked(criteria_->criteria()));
}

void MainWindow::showSelectionClause()
{
    const QString clause = criteria_->clause();
    const QString title = QStringLiteral("Where Clause Definition");
    // A clause of nine characters or fewer, the empty one included, is reported as selecting all
    // buildings.
    if (clause.length() >= 10)
        messageBox(this,
                   QStringLiteral("The current set of buildings is defined by the following "
                                  "'Where' clause:") +
                       newline + newline + clause,
                   title);
    else
        messageBox(this,
                   QStringLiteral("The current 'Where' clause includes all buildings.  "
                                  "No dimensions have been selected."),
                   title);
}

void MainWindow::setBaseCase()
{
    const QString answer = inputBox(this, QStringLiteral("Enter a name for the new base case:"),
                                    QStringLiteral("New Base Case"), sets_->selectedName());
    // Cancel and an empty name both stop here, before the caption or the base has changed.
    if (answer.isEmpty())
        return;
    chart_->setBaseCaption(QStringLiteral("Base = ") + answer);
    // The session must make the new base before its grids are handed to the chart, or the chart
    // would receive the previous ones. Drawing comes last so that it sees both the new caption and
    // the new grids.
    session_->makeBase();
    chart_->copybase(session_->base().grids);
    drawgraph();
}

// Takes its description from the ticked criteria and its name from the sets panel. It differs from
// the describeSet it calls by just one capital letter.
QString MainWindow::describeset() const
{
    // The name stands inside the heading's cell, after "The ".
    return describeSet(criteria_->criteria(), spreadsheetText(sets_->currentName(), false));
}

// Returns the text of one section: the copy commands use 0 for the part before the grids and n + 1
// for the grid with index n.
QString MainWindow::getgrids(int section)
{
    // With the standard errors shown, each line carries them after the figures.
    const ErrorView view = errorView();
    const ShownSet &shown = session_->shown();
    // A null pointer leaves the errors out. That happens when they are switched off, and also when
    // the session has none for this set.
    const GridText out = gridTextWithErrors(section, shown.summary, shown.grids,
                                            {view.show ? session_->errors().errors() : nullptr, view.withhold});
    // Problems are reported one box at a time, and the text is returned all the same, so a copy
    // goes on after the user has dismissed them.
    for (const QString &error : out.errors)
        messageBox(this, error, QStringLiteral("getgrids"));
    return out.text;
}

void MainWindow::exportSetData()
{
    if (!exportDialog_) {
        exportDialog_ = new ExportDialog(this);
        // Connected inside the creation branch so that reopening the dialog does not add a second
        // handler. The source is put together when the dialog asks for it, so a dialog left open
        // while another set is shown gets that set's figures at its next request.
        connect(exportDialog_, &ExportDialog::sourceWanted, this, [this] {
            const ShownSet &shown = session_->shown();
            const StandardErrors &errors = session_->errors();
            ExportSource source;
            source.setName = sets_->currentName();
            source.description = describeset();
            source.summary = shown.summary;
            source.grids = shown.grids;
            // Without errors the field keeps its default value, and errorsAbsent below carries the
            // session's reason.
            if (const SetErrors *e = errors.errors())
                source.errors = *e;
            const ErrorView view = errorView();
            source.showErrors = view.show;
            source.withhold = view.withhold;
            source.errorsAbsent = errors.absentReason();
            exportDialog_->setSource(source);
        });
    }
    exportDialog_->show();
    exportDialog_->raise();
    exportDialog_->activateWindow();
}

void MainWindow::copyAllData()
{
    QString text = describeset();
    // The loop includes gridCount itself, because section 0 comes before the grids: with three
    // grids it would run from 0 to 3.
    for (int section = 0; section <= gridCount; ++section)
        text += getgrids(section);
    // Adds nothing while the standard errors are switched off.
    text += errorsNoteShown();
    QGuiApplication::clipboard()->setText(text);
}

void MainWindow::copyCurrentGrid()
{
    // The grid's index counts from 0 and sections of grids from 1, so grid 2 is section 3.
    const QString text = describeset() + getgrids(0) + getgrids(results_->currentGrid() + 1) + errorsNoteShown();
    QGuiApplication::clipboard()->setText(text);
}

void MainWindow::copyCurrentSelection()
{
    // Takes the panel's text as it is, without the heading or the errors note that the other two
    // copies add.
    QGuiApplication::clipboard()->setText(results_->copygrid());
}

void MainWindow::showHelpContents()
{
    // The program's directory is the current directory throughout.
    if (!help_)
        help_ = new HelpWindow(QDir::current().filePath(QStringLiteral("help")), this);
    // Called on each request, so a help window that is already open also returns to the top of its
    // contents.
    help_->showContents();
    help_->show();
    help_->raise();
    help_->activateWindow();
}

// The About window deletes itself when closed, so about_ has to read as null after that for the
// test to make a new one. While it is open, the same window is brought to the front.
void MainWindow::showAbout()
{
    // Shown without blocking the main window.
    if (!about_)
        about_ = new About(this);
    about_->show();
    about_->raise();
    about_->activateWindow();
}
