/*
 * Shows a single local help page and restricts what the text browser may load for it.
 * showContents() checks the file and then either hands it to the browser or puts a short message
 * in its place. Setting the source makes the browser call loadResource(), which compares the
 * request with the page set beforehand, so setPage() has to come before setSource().
 */
#include "app/helpwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QScrollBar>
#include <QTextDocument>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "survey/database.h"

// Decides by resource type first, then by file. Both paths are made absolute before they are
// compared, so a relative page_ still matches its URL. A link to another HTML file gets an empty
// result.
QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    if (name.scheme() == QLatin1String("qrc"))
        return QTextBrowser::loadResource(type, name);
    // Given nothing, the document would read the file itself: a refused
    // picture is a blank one, a refused style sheet is empty.
    if (type == QTextDocument::ImageResource) {
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }
    if (type == QTextDocument::StyleSheetResource)
        return QStringLiteral(" ");
    if (type != QTextDocument::HtmlResource || !name.isLocalFile() ||
        QFileInfo(name.toLocalFile()).absoluteFilePath() != QFileInfo(page_).absoluteFilePath() ||
        !veska::isRegularFile(page_))
        return QVariant();
    QFile f(page_);
    if (!f.open(QIODevice::ReadOnly))
        return QVariant();
    // Reads at most pageLimit bytes, so the bound holds even if the file has grown since
    // showContents() checked its size.
    return f.read(pageLimit);
}

HelpWindow::HelpWindow(const QString &helpDir, QWidget *parent)
    : QWidget(parent, Qt::Window),
      helpDir_(helpDir.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"))
                                 : helpDir)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Electronic VESKA Help"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new HelpBrowser(this);
    browser_->setObjectName(QStringLiteral("helpText"));
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    browser_->document()->setDocumentMargin(8);
    layout->addWidget(browser_);
    auto *closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Closing just hides the window, as it is not set to delete itself, so it can be shown again.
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
    const QFileInfo info(file);
    // Escaped because the path is inserted into HTML, where a '<' in a folder's name would start a
    // tag.
    const QString shownName = QDir::toNativeSeparators(file).toHtmlEscaped();
    // Existence is tested along with the file's kind so that a missing file falls through to the
    // "not found" message.
    if (info.exists() && !veska::isRegularFile(file)) {
        browser_->setHtml(
            QStringLiteral("<p>The help file <b>%1</b> is not a regular file and is not read.</p>").arg(shownName));
    } else if (info.exists() && info.size() > HelpBrowser::pageLimit) {
        // The limit divides out to 4 for the message. A file of exactly 4194304 bytes is not
        // larger and is still read.
        browser_->setHtml(QStringLiteral("<p>The help file <b>%1</b> is larger than %2 MB and is not read.</p>")
                              .arg(shownName)
                              .arg(HelpBrowser::pageLimit / (1024 * 1024)));
    } else if (info.exists()) {
        browser_->setPage(file);
        browser_->setSource(QUrl::fromLocalFile(file));
        // The contents stand at the very top of the page.
        browser_->verticalScrollBar()->setValue(0);
        browser_->horizontalScrollBar()->setValue(0);
    } else {
        browser_->setHtml(
            QStringLiteral("<p>The help file <b>%1</b> was not found beside the program.</p>").arg(shownName));
    }
}
