#pragma once
// The export dialog: picks the parts of the shown set, takes an optional note
// and writes them as one tab-separated file a spreadsheet opens. It asks for
// the text of the parts chosen and is handed it back to write.
#include <QDialog>
#include <array>

#include "survey/gridlayout.h"

class QLabel;
class QListWidget;
class QPushButton;

// The parts chosen: the criteria in words, then section 0 (the summary) and
// sections 1 to 4 (the grids), and the note.
struct ExportChoice {
    bool criteria = false;
    std::array<bool, veska::gridCount + 1> sections{};
    QString note;
};

class ExportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExportDialog(QWidget *parent = nullptr);

    // Asks where to write the text of the parts and writes it there, naming
    // the set in the closing message; then the dialog hides.
    void save(const QString &text, const QString &setName);

    // Escape hides the dialog as Cancel does.
    void reject() override;

signals:
    // "Export" with the parts chosen: answered with save().
    void exportRequested(const ExportChoice &choice);

private:
    void addNote();
    void selectAll();
    void exportChosen();

    QLabel *heading_ = nullptr;          // objectName Label1(1)
    QPushButton *addNoteButton_ = nullptr;
    QPushButton *selectAllButton_ = nullptr;
    QListWidget *parts_ = nullptr;       // objectName List2
    QPushButton *exportButton_ = nullptr;
    QPushButton *cancelButton_ = nullptr;
    QString note_;
    QString programDir_;   // the current directory when the dialog was created
};
