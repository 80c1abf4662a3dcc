#pragma once
// The export dialog: picks the parts of the shown set, takes an optional note
// and writes them as one tab-separated file a spreadsheet opens.
#include <QDialog>
#include <QPointer>
#include <array>

class QLabel;
class QListWidget;
class QPushButton;
class veskamain;

class setupexport : public QDialog {
    Q_OBJECT
public:
    explicit setupexport(veskamain *main);

    std::array<QLabel *, 2> Label1{};   // only Label1(1) exists
    QPushButton *AddNote = nullptr;
    QPushButton *Command1 = nullptr;
    QListWidget *List2 = nullptr;
    QPushButton *exportButton = nullptr;   // objectName "export"
    QPushButton *cancel = nullptr;

    QString exportnote;

    void AddNote_Click();
    void Command1_Click();
    void cancel_Click();
    void export_Click();

    // Escape hides the dialog as Cancel does.
    void reject() override;

private:
    QPointer<veskamain> main_;
    QString programDir_;   // the current directory when the dialog was created
};
