#pragma once
// The conservation query assistant: the four conservation modes explained in
// full sentences; "Select" sets the chosen mode into the main window's conbool.
#include <QDialog>
#include <QPointer>
#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class boolhelp : public QDialog {
    Q_OBJECT
public:
    explicit boolhelp(QComboBox *conbool, QWidget *parent = nullptr);

    // Selects the option of conbool's current mode, dropping an unconfirmed choice.
    void preselect();

    std::array<QRadioButton *, 4> Option1{};
    std::array<QLabel *, 4> Label1{};
    QPushButton *cancelButton = nullptr;
    QPushButton *selectButton = nullptr;

    void Select_Click();
    void Cancel_Click();

private:
    QPointer<QComboBox> conbool_;
};
