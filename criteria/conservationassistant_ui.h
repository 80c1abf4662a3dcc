#pragma once
// The conservation query assistant: the four conservation modes explained in
// full sentences; it opens on the mode it is given and "Select" hands the
// chosen mode back.
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

class ConservationAssistant : public QDialog {
    Q_OBJECT
public:
    explicit ConservationAssistant(int mode, QWidget *parent = nullptr);

    // Selects the option of the mode, dropping an unconfirmed choice.
    void preselect(int mode);

signals:
    // "Select" with an option chosen.
    void modeSelected(int mode);

private:
    void selectMode();

    std::array<QRadioButton *, 4> modeOptions_{}; // objectNames Option1(i)
    std::array<QLabel *, 4> explanations_{};      // objectNames Label1(i)
    QPushButton *cancelButton_ = nullptr;
    QPushButton *selectButton_ = nullptr;
};
