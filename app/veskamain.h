#pragma once
// The main window. It creates the controls and connects them; each behaviour
// lives in its own file (named beside each group of routines below).
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <vector>

#include "charts/basecase.h"
#include "criteria/criteria.h"
#include "survey/gridlayout.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class Graph;
class TextBox;
class zonemap;
class boolhelp;
class setupexport;
class About;
class HelpWindow;

namespace veska {
enum class StoreResult;
}

class veskamain : public QMainWindow {
    Q_OBJECT
public:
    explicit veskamain(QWidget *parent = nullptr);
    ~veskamain() override;

    // ---- load sequence (app/veskamain_load.cpp) ----
    // Runs the load; false, with the local database's reason, when it cannot be opened.
    bool load(QString *error);
    bool loading = false;

    // ---- controls (built in app/veskamain.cpp, criteria tabs in criteria/criteriatabs_ui.cpp) ----
    std::array<QLabel *, 6> Label1{};
    TextBox *nblds = nullptr, *nsurvey = nullptr, *noccs = nullptr, *floorspace = nullptr,
            *floorspaceperbld = nullptr, *avgincome = nullptr;
    QListWidget *SetsList = nullptr;
    QComboBox *Combo1 = nullptr, *Combo3 = nullptr;
    Graph *Graph1 = nullptr;
    QTabWidget *SSTab2 = nullptr;
    std::array<QTableWidget *, veska::gridCount> Grid1{};
    QLabel *trash = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QPushButton *showblds = nullptr, *store = nullptr, *Command1 = nullptr, *Command3 = nullptr;
    QLabel *Image1 = nullptr;
    // Criterion groups: boxes 0..n of each check-box group, box 0 the Ignore box.
    std::array<std::vector<QCheckBox *>, veska::GroupCount> groupBoxes;
    QCheckBox *income = nullptr;
    std::array<QListWidget *, 2> mpy{};
    QComboBox *conbool = nullptr;

    // ---- menus (app/menus.cpp) ----
    QMenu *file1 = nullptr, *copy2 = nullptr, *sort1 = nullptr, *help1 = nullptr, *popupmsg2 = nullptr;
    QAction *copy1 = nullptr, *zoom1 = nullptr, *setbasemnu = nullptr;
    std::array<QAction *, 1> file1sub1{};
    std::array<QAction *, 3> copy2sub1{};
    std::array<QAction *, 14> sortsub1{};
    std::array<QAction *, 2> helpsub1{};
    std::array<QAction *, 2> popsub1{};
    void file1sub1_Click(int index);
    void helpsub1_Click(int index);
    // The F1 key anywhere, and Help, Contents (app/helpmenu.cpp).
    void wireHelp();
    void showHelpContents();

    // ---- result grids (survey/resultgrids_ui.cpp) ----
    void gridsetup();
    QString cell(int grid, int row, int col) const;
    void setCell(int grid, int row, int col, const QString &text);
    veska::GridTexts gridTexts() const;
    veska::SummaryTexts summaryTexts() const;

    // ---- query runs (survey/queryruns_ui.cpp) ----
    void showblds_Click();
    bool mfuserun();
    void mfcostrun();
    void euuserun();
    void eucostrun();

    // ---- criteria (criteria/criteriatabs_ui.cpp, criteria/tabmarks_ui.cpp) ----
    void buildCriteriaTabs();
    void fillincome();
    veska::Criteria readCriteria() const;
    QString makewhere() const;
    void marktabs();
    void SSTab1_Click(int previousTab);
    void Command1_Click();

    // ---- criteria assistants (criteria/criteriaassist_ui.cpp) ----
    void Image1_Click();
    void Command3_Click();
    // Map icon on Image1, its click and the "?" button (criteria/criteriaassist_ui.cpp).
    void wireAssistants();

    // ---- stored sets (sets/storeset_ui.cpp, sets/recall_ui.cpp, sets/setslist_ui.cpp) ----
    void store_Click();
    // Stores the shown set under name; with replace false an existing set of
    // that name is left alone and the result is Exists.
    veska::StoreResult dostore(const QString &name, bool replace = true);
    void SetsList_Click();
    void showset();
    bool refreshAfterGone(const QString &name);
    void setpbas(const QString &value, const QString &column);
    void fillsets(const QString &expression, const QString &direction);
    void sortsets(int index);
    void popsub1_Click(int index);

    // ---- charts (charts/basecase_ui.cpp, charts/drawgraph_ui.cpp, charts/selectors_ui.cpp) ----
    veska::BaseCase basecase;
    bool skipcombo3 = false;
    void copybase();
    void setbasemnu_Click();
    void drawgraph();
    void fillunits(const QString &kind);
    void Combo1_Click();
    void Combo3_Click();
    void zoom1_click();

    // ---- words and files (export/gridtext_ui.cpp, export/exportdialog_ui.cpp, export/clipboard_ui.cpp) ----
    QString describeset() const;
    QString getgrids(int section);
    void copy1_Click();
    void copy2sub1_Click(int index);
    QString copygrid() const;

    // Secondary windows, created on first use.
    QPointer<zonemap> zonemapWindow;
    QPointer<boolhelp> boolhelpWindow;
    QPointer<setupexport> exportWindow;
    QPointer<About> aboutWindow;
    QPointer<HelpWindow> helpWindow;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void buildGrids();
    int previousCriteriaTab_ = 0;
};
