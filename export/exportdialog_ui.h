#pragma once
// The export dialog: picks the parts of the shown set, takes an optional note
// and writes them as one file a spreadsheet opens: tab-separated text, an XLSX
// workbook or CSV, chosen by the file's suffix. It asks for the values of the
// set on show when Export is pressed and is handed them.
#include <QDialog>

#include "estimation/seterrors.h"
#include "survey/gridlayout.h"

class QLabel;
class QListWidget;
class QPushButton;

// What an export writes from: the set on show, and its standard errors as the
// window shows them.
struct ExportSource {
    QString setName;
    QString description; // the criteria in words
    veska::SummaryTexts summary;
    veska::GridTexts grids;
    std::optional<veska::SetErrors> errors; // none: the set has none (yet)
    bool showErrors = false;                // on: the export carries the errors, or says why there are none
    bool withhold = false;                  // figures that are not reliable read "withheld"
    QString errorsAbsent;                   // why the set has no errors, in the window's words
};

class ExportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExportDialog(QWidget *parent = nullptr);

    // The answer to sourceWanted.
    void setSource(const ExportSource &source) { source_ = source; }

    // Escape hides the dialog as Cancel does.
    void reject() override;

signals:
    // Export was pressed: the set on show is wanted, at once, through setSource().
    void sourceWanted();

private:
    void addNote();
    void selectAll();
    void exportChosen();

    QLabel *heading_ = nullptr; // objectName Label1(1)
    QPushButton *addNoteButton_ = nullptr;
    QPushButton *selectAllButton_ = nullptr;
    QListWidget *parts_ = nullptr; // objectName List2
    QPushButton *exportButton_ = nullptr;
    QPushButton *cancelButton_ = nullptr;
    QString note_;
    QString programDir_; // the current directory when the dialog was created
    ExportSource source_;
};
