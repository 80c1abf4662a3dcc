#pragma once
// The cross-tabulation window: two groups, a measure and the percentages
// chosen above, the table, its notes and its chart below (a splitter between),
// Copy and Export. Escape closes it; its size is kept between runs.
// It takes values (the set's clause, its name and description, the survey
// file) and changes nothing in the main window.
#include <QWidget>
#include <optional>

#include "crosstab/crosssums.h"
#include "crosstab/crosstable.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class Graph;

class CrossTabWindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own (objectName "crosstab"), owned by the parent.
    explicit CrossTabWindow(QWidget *parent = nullptr);

    // The survey file; its replicate design, when it names one, gives the standard errors.
    void setSurvey(const QString &surveyPath);
    // The households to tabulate: the selection clause, the set's name for
    // the title (empty: the criteria as ticked, not a set), its description
    // for Copy and Export. Rebuilds the table.
    void setSet(const QString &clause, const QString &setName, const QString &description);
    // Whether cells that are not reliable read "withheld", on screen, in Copy,
    // Export and the chart; the table on show is shown again.
    void setWithhold(bool withhold);
    // Makes the table again from the survey as it is now.
    void rebuild();

    // The table on show; none when the last request was refused.
    const std::optional<veska::CrossTable> &table() const { return table_; }
    // What Copy puts on the clipboard and Export writes.
    QString tableText() const;
    void copyTable();
    void exportTable();

    QComboBox *rowGroup = nullptr;
    QComboBox *colGroup = nullptr;
    QComboBox *crossMeasure = nullptr;
    QComboBox *crossPercent = nullptr;
    QTableWidget *crossGrid = nullptr;
    QLabel *crossTitle = nullptr;
    QLabel *crossNote = nullptr;
    Graph *crossChart = nullptr;
    QCheckBox *crossDetails = nullptr; // each cell with its standard error, interval and households
    QPushButton *crossCopy = nullptr;
    QPushButton *crossExport = nullptr;

private:
    veska::CrossRequest request() const;
    void showTable();
    void showProblem(const QString &problem);

    QString surveyPath_;
    QString clause_;
    QString setName_;
    QString description_;
    bool withhold_ = false;
    std::optional<veska::CrossTable> table_;
};
