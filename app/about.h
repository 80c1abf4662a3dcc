#pragma once
// The About box: product, version, credits, data source and ownership.
#include <QDialog>

class QPushButton;

class About : public QDialog {
    Q_OBJECT
public:
    explicit About(QWidget *parent = nullptr);

private:
    QPushButton *continueButton_ = nullptr; // objectName Continue
};
