#include "app/helpwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QScrollBar>
#include <QTextDocument>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(const QString &helpDir, QWidget *parent)
    : QWidget(parent, Qt::Window),
      helpDir_(helpDir.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"))
                                 : helpDir)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Electronic VESKA Help"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpText"));
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    browser_->document()->setDocumentMargin(8);
    layout->addWidget(browser_);
    auto *closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
    resize(640, 560);
}

QString HelpWindow::indexFile() const
{
    return QDir(helpDir_).filePath(QStringLiteral("index.html"));
}

void HelpWindow::showContents()
{
    const QString file = indexFile();
    if (QFileInfo::exists(file)) {
        browser_->setSource(QUrl::fromLocalFile(file));
        // The contents stand at the very top of the page.
        browser_->verticalScrollBar()->setValue(0);
        browser_->horizontalScrollBar()->setValue(0);
    } else {
        browser_->setHtml(QStringLiteral("<p>The help file <b>%1</b> was not found beside the program.</p>")
                             .arg(QDir::toNativeSeparators(file).toHtmlEscaped()));
    }
}
