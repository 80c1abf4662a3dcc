#pragma once
// The results panel: the six summary boxes with their captions, the four
// result grids on their tabs and the waste-bin marker of too small a sample.
// It shows the texts it is given and gives back the texts it shows.
#include <QObject>
#include <array>

#include "survey/gridlayout.h"

class QLabel;
class QTabWidget;
class QTableWidget;
class QWidget;
class TextBox;

namespace veska {

struct SetErrors;
struct ErrorView;

class ResultsPanel : public QObject {
    Q_OBJECT
public:
    // Builds the summary boxes on area, at their places on the window.
    explicit ResultsPanel(QWidget *area, QObject *parent = nullptr);

    // Builds the grids' tab control and the marker (they follow the chart
    // in the window's order of controls).
    void buildGrids();
    // The grids' sizes, look, headings and row labels.
    void gridsetup();

    // The summary boxes and the value cells (columns 1 to 4 of the value rows).
    void showSummary(const SummaryTexts &summary);
    void showValues(const GridTexts &grids);
    // The name in the corner cell of each grid.
    void showSetName(const QString &name);
    QString shownSetName() const;
    // The marker of too few households surveyed.
    void showTooFew(bool tooFew);
    // The standard errors of the figures on show, as the view asks
    // (survey/resultspanel_errors_ui.cpp); none clears them.
    void showErrors(const SetErrors *errors, const ErrorView &view);

    SummaryTexts summaryTexts() const;
    // Whether a summary box shows other than the figure last given to it
    // (typed over by hand), and the given figures put back.
    bool summaryEdited() const;
    void restoreSummary();
    GridTexts gridTexts() const;
    QString cell(int grid, int row, int col) const;

    // The grid on the front tab, -1 for none.
    int currentGrid() const;
    // The selected block of the front grid as text, with its headings; a
    // lone current cell is a block of one.
    QString copygrid() const;

signals:
    // The user typed over a summary box (the boxes' texts now) or a grid's cell.
    void summaryTyped(const veska::SummaryTexts &summary);
    void cellTyped(int grid, int row, int col, const QString &text);

private:
    void setCell(int grid, int row, int col, const QString &text);

    QWidget *area_;
    SummaryTexts shown_;
    std::array<QLabel *, 6> captions_{};
    TextBox *households_ = nullptr, *surveyed_ = nullptr, *occupants_ = nullptr, *floorspace_ = nullptr,
            *floorspacePerHousehold_ = nullptr, *income_ = nullptr;
    QTabWidget *gridTabs_ = nullptr;
    std::array<QTableWidget *, gridCount> grids_{};
    QLabel *fewHouseholdsMarker_ = nullptr;
    int writing_ = 0; // the panel writes its texts: no edit is told
};

} // namespace veska
