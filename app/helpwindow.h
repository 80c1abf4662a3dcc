#pragma once
// The program's help: help/index.html beside the program, shown in a browser
// window that opens at the table of contents.
#include <QString>
#include <QWidget>

class QTextBrowser;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // helpDir: the folder holding index.html; empty for the help folder
    // beside the program.
    explicit HelpWindow(const QString &helpDir = QString(), QWidget *parent = nullptr);

    // Shows the table of contents at the top of the help.
    void showContents();
    // The help's main page.
    QString indexFile() const;

private:
    QTextBrowser *browser_ = nullptr;   // objectName helpText
    QString helpDir_;
};
