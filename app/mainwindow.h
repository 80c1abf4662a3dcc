#pragma once
// The main window. It builds the four panels (criteria, results, sets,
// chart), the three command buttons and the menus, and wires the sequences
// that span panels: "Show New Set", the store and the recall of a set
// (app/sequences.cpp), the sets list's commands (app/setscommands.cpp) and
// the load (app/mainwindow_load.cpp).
#include <QMainWindow>
#include <QPointer>

class QAction;
class QMenu;
class QPushButton;
class About;
class CrossTabWindow;
class ExportDialog;
class HelpWindow;

namespace veska {
class LiveCountLabel;
enum class StoreResult;
class ChartPanel;
class CriteriaPanel;
class ResultsPanel;
class SetsPanel;
class StandardErrors;
} // namespace veska

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Runs the load; false, with the local database's reason, when it cannot be opened.
    bool load(QString *error);

    veska::CriteriaPanel *criteriaPanel() const { return criteria_; }
    veska::ResultsPanel *resultsPanel() const { return results_; }
    veska::SetsPanel *setsPanel() const { return sets_; }
    veska::ChartPanel *chartPanel() const { return chart_; }

    // Slots, so that a tool that drives the program finds them by name.
public slots:
    // ---- the sequences (app/sequences.cpp) ----
    // "Show New Set": the runs, the figures shown and stored as "Untitled".
    void showNewSet();
    // "Store New Set": asks for a name and stores the set on show under it.
    void storeNewSet();
    // Stores the set on show under the name and shows the list. With replace
    // false an existing set of that name is left alone and the result is
    // Exists; Failed when the store failed, the user told why (the list then
    // shows what it showed).
    veska::StoreResult dostore(const QString &name, bool replace = true);
    // The recall of the list's current set: figures, criteria, tab marks, chart.
    void recallCurrentSet();
    void showset();
    // The selected set is gone (deleted or renamed by another program since the
    // list was filled): once the click that chose it has ended, says so and
    // fills the list again in its order, which shows its first set; until then
    // the window keeps what it showed. False while the list is being refilled
    // for a set gone already, so that a missing first set cannot start it over
    // and over (that set then shows empty boxes).
    bool refreshAfterGone(const QString &name);
    // The chart from the figures on show and the criteria.
    void drawgraph();

    // ---- the sets list's commands (app/setscommands.cpp) ----
    // Refills the list in an order, keeping the selected set selected.
    void fillsets(const QString &expression, const QString &direction);
    void sortsets(int index);
    void renameSelectedSet();
    void deleteSelectedSet();

    // ---- the other commands (app/mainwindow.cpp) ----
    void showSelectionClause();
    void setBaseCase();
    void exportSetData();
    void copyAllData();
    void copyCurrentGrid();
    void copyCurrentSelection();
    void showHelpContents();
    void showAbout();
    // The cross-tabulation window of the criteria as ticked now, opened or brought to the front.
    void showCrossTab();
    // File: the set on show printed or written as PDF, the chart as a picture (app/outputcommands.cpp).
    void printShownSet();
    void printShownSetToPdf();
    void saveChartPng();
    void saveChartSvg();
    // File, Export R Script: the script that reproduces the set's figures and errors with R.
    void exportRScript();
    // The standard errors shown on the grids, the boxes and the chart (app/errorcommands.cpp).
    veska::StandardErrors *standardErrors() const { return errors_; }
    // The criteria in words and the texts of one section of the figures on show.
    QString describeset() const;
    QString getgrids(int section);

private:
    void buildMenus();
    // The standard errors: their actions, status line and wiring (app/errorcommands.cpp).
    void buildErrors();
    void applyErrors();
    // The closing note of a copy with the errors shown (the method, or why the
    // set has none); empty otherwise.
    QString errorsNoteShown() const;
    void addSetOutputCommands(QMenu *file, QAction *exit);
    // Hands the cross-tabulation window, when on show, the criteria as ticked now.
    void updateCrossTab();

    veska::ResultsPanel *results_ = nullptr;
    veska::SetsPanel *sets_ = nullptr;
    veska::ChartPanel *chart_ = nullptr;
    veska::CriteriaPanel *criteria_ = nullptr;
    QPushButton *showButton_ = nullptr;          // objectName showblds
    QPushButton *storeButton_ = nullptr;         // objectName store
    QPushButton *showSqlButton_ = nullptr;       // objectName Command1
    veska::LiveCountLabel *liveCount_ = nullptr; // objectName liveCount, on the status bar
    veska::StandardErrors *errors_ = nullptr;
    // The clause of the set on show (its run's, or the recalled set's): the
    // ticks may have changed since, and what stands for the set uses this.
    QString shownClause_;

    // Secondary windows, created on first use.
    QPointer<ExportDialog> exportDialog_;
    QPointer<About> about_;
    QPointer<HelpWindow> help_;
    QPointer<CrossTabWindow> crossTab_;
};
