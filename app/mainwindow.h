#pragma once
// The main window: wiring. It builds the four panels (criteria, results,
// sets, chart), the three command buttons and the menus, and connects them to
// the session, which holds the set on show and runs the commands on it. The
// handlers here ask the user what a command needs, call the session, show
// what it gives back and say what went wrong: "Show New Set", the store and
// the recall (app/sequences.cpp), the sets list's commands
// (app/setscommands.cpp), the standard errors (app/errorcommands.cpp), the
// outputs (app/outputcommands.cpp) and the load (app/mainwindow_load.cpp).
#include <QMainWindow>
#include <QPointer>

#include "survey/errorcells_ui.h"

class QAction;
class QLabel;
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
class Session;
class SetsPanel;
class StandardErrors;
struct ShownSet;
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
    veska::Session *session() const { return session_; }
    veska::StandardErrors *standardErrors() const;

    // Stores the set on show under the name and shows the list with it
    // recalled, as "Store New Set" does once the name is given. With replace
    // false an existing set of that name is left alone and the result is
    // Exists; Failed when the store failed, the user told why (the list then
    // shows what it showed).
    veska::StoreResult storeShown(const QString &name, bool replace = true);
    // Refills the list in the order of sort key index, keeping the selected set selected.
    void sortsets(int index);
    // The chart from the set on show.
    void drawgraph();

private:
    // ---- the sequences (app/sequences.cpp) ----
    void showNewSet();
    void storeNewSet();
    void recallCurrentSet();
    // The figures of the set on show: boxes, grids, their corner, the marker.
    void showFigures();
    // The selected set is gone (deleted or renamed by another program since the
    // list was filled): once the click that chose it has ended, says so and
    // fills the list again in its order, which shows its first set; until then
    // the window keeps what it showed.
    void refreshAfterGone(const QString &name);

    // ---- the sets list's commands (app/setscommands.cpp) ----
    void fillsets(const QString &expression, const QString &direction);
    void renameSelectedSet();
    void deleteSelectedSet();

    // ---- the other commands (app/mainwindow.cpp, app/outputcommands.cpp) ----
    void buildMenus();
    void showSelectionClause();
    void setBaseCase();
    void exportSetData();
    void copyAllData();
    void copyCurrentGrid();
    void copyCurrentSelection();
    void showHelpContents();
    void showAbout();
    // The cross-tabulation window, opened or brought to the front.
    void showCrossTab();
    // Hands the cross-tabulation window, when on show, the set on show.
    void updateCrossTab();
    void addSetOutputCommands(QMenu *file, QAction *exit);
    void printShownSet();
    void printShownSetToPdf();
    void saveChartPng();
    void saveChartSvg();
    // The criteria of the set on show in words, and the texts of one section of its figures.
    QString describeset() const;
    QString getgrids(int section);

    // ---- the standard errors (app/errorcommands.cpp) ----
    void buildErrors();
    void applyErrors();
    veska::ErrorView errorView() const;
    // The closing note of a copy with the errors shown (the method, or why the
    // set has none); empty otherwise.
    QString errorsNoteShown() const;
    void exportRScript();

    veska::Session *session_ = nullptr;
    veska::ResultsPanel *results_ = nullptr;
    veska::SetsPanel *sets_ = nullptr;
    veska::ChartPanel *chart_ = nullptr;
    veska::CriteriaPanel *criteria_ = nullptr;
    QPushButton *showButton_ = nullptr;          // objectName showblds
    QPushButton *storeButton_ = nullptr;         // objectName store
    QPushButton *showSqlButton_ = nullptr;       // objectName Command1
    veska::LiveCountLabel *liveCount_ = nullptr; // objectName liveCount, on the status bar
    // View, Show Standard Errors (showErrors, Ctrl+Shift+E) and Withhold
    // Unreliable Figures (withholdUnreliable); File, Export R Script...
    // (exportRScript); the status line (errorsStatus).
    QAction *showErrors_ = nullptr;
    QAction *withholdErrors_ = nullptr;
    QAction *rScript_ = nullptr;
    QLabel *errorsStatus_ = nullptr;

    // The list is being refilled for a set gone already: a missing first set
    // then shows empty boxes rather than starting the refill over and over.
    bool refillingGone_ = false;

    // Secondary windows, created on first use.
    QPointer<ExportDialog> exportDialog_;
    QPointer<About> about_;
    QPointer<HelpWindow> help_;
    QPointer<CrossTabWindow> crossTab_;
};
