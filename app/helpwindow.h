#pragma once
// The program's help: help/index.html beside the program, shown in a browser
// window that opens at the table of contents.
#include <QString>
#include <QWidget>

#include <QTextBrowser>

// The help's browser: it loads the help page it is given, read up to a bound
// from a regular file, and the program's own resources; nothing else that a
// page names (no other file, no device, no address) is ever read.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;
    // The largest help page that is read.
    static constexpr qint64 pageLimit = 4 * 1024 * 1024;
    // The one file the browser reads.
    void setPage(const QString &file) { page_ = file; }
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QString page_;
};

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
    HelpBrowser *browser_ = nullptr; // objectName helpText
    QString helpDir_;
};
