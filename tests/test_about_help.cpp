// The About box and the help window, opened from the main window.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QComboBox>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "app/fonts.h"
#include "support/vt.h"

// The tests that need a running program build their own vt::Program, so windows left open or help
// files removed in one do not reach the next. helpLinksLeadSomewhere() needs none and reads the
// HTML directly.
class TestAboutHelp : public QObject {
    Q_OBJECT
private slots:
    // The program's own font set-up, as at start-up.
    void initTestCase() { veska::installFontSubstitutions(); }
    void aboutBox();
    void aboutOpensAgainAndAgain();
    void helpOpensAtContents();
    void helpLinksLeadSomewhere();
    void helpNamesWhatTheWindowShows();
    void helpMissingSaysSo();
    void aboutFromTheHelpMenu();
    void helpFromTheMenuAndF1();
    void exitEndsAtOnceWithAboutOpen();
};

namespace {
// The help under VESKA_RUNTIME_DIR, for the tests that examine the HTML itself. A running test
// program reads the help in its own directory, p.dir.
QString shippedHelp()
{
    return QDir(QStringLiteral(VESKA_RUNTIME_DIR)).filePath(QStringLiteral("help"));
}
} // namespace

// Opens the box through its menu action and waits until it is exposed, since positions and sizes
// are settled only then. The result is a QPointer because the box is deleted after it closes,
// which the tests detect by the pointer turning null. A timeout only warns; the caller's own
// checks decide.
QPointer<QWidget> openAbout(QWidget *w)
{
    vt::trigger(w, QStringLiteral("helpsub1(1)"));
    QPointer<QWidget> about = vt::window(QStringLiteral("About"));
    if (!QTest::qWaitForWindowExposed(about))
        qWarning("About not shown");
    return about;
}

// The help as Help, Contents shows it, and its text browser.
QPointer<QWidget> openHelp(QWidget *w)
{
    vt::trigger(w, QStringLiteral("helpsub1(0)"));
    return vt::window(QStringLiteral("HelpWindow"));
}

QTextBrowser *browserOf(QWidget *help)
{
    return vt::find<QTextBrowser>(help, QStringLiteral("helpText"));
}

void TestAboutHelp::aboutBox()
{
    vt::Program p;
    QVERIFY(p.w);
    QPointer<QWidget> about = openAbout(p.w);
    QVERIFY(about);
    QCOMPARE(about->objectName(), QStringLiteral("About"));
    QCOMPARE(about->windowTitle(), QStringLiteral("About Electronic VESKA..."));
    QVERIFY(!about->isModal());
    const Qt::WindowFlags f = about->windowFlags();
    // The mask covers three flags at once: a single one of them being set fails the check.
    QVERIFY(!(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint)));
    QCOMPARE(about->palette().color(QPalette::Window), QColor(Qt::white));

    // The labels come in the order they were added to the box, and the top-to-bottom check below
    // relies on that order matching the layout.
    const QList<QLabel *> labels = about->findChildren<QLabel *>();
    QLabel *title = nullptr;
    // Starts at -1 so that a first label at y = 0 passes. bottom() is the last pixel row inside a
    // label: one at y = 0 with height 20 ends at 19, and the next may start at 20.
    int previousBottom = -1;
    for (QLabel *l : labels) {
        QVERIFY(l->alignment() & Qt::AlignHCenter);
        // Top to bottom in order, nothing overlapping, nothing cut.
        QVERIFY2(l->y() > previousBottom, qPrintable(l->text()));
        previousBottom = l->geometry().bottom();
        // heightForWidth() is the height the text needs once wrapped to the present width; a lower
        // label would lose its last line.
        QVERIFY2(l->height() >= l->heightForWidth(l->width()), qPrintable(l->text()));
        // geometry() is relative to the label's parent, so this comparison holds for labels placed
        // directly in the box.
        QVERIFY(about->rect().contains(l->geometry()));
        if (l->text() == QLatin1String("Electronic  VESKA"))
            title = l;
    }
    QVERIFY(title);
    QCOMPARE(title->font().pointSize(), 18);
    QVERIFY(title->font().bold());
    QStringList texts;
    for (QLabel *l : labels)
        texts << l->text();
    QVERIFY(texts.contains(QStringLiteral("Beta Version 1.0 February 1997")));
    // The data-source line says plainly that the data are synthetic.
    QVERIFY(texts.join(QLatin1Char(' ')).contains(QStringLiteral("synthetic demonstration survey")));

    auto *button = about->findChild<QPushButton *>(QStringLiteral("Continue"));
    QVERIFY(button);
    QVERIFY(about->rect().contains(button->geometry()));
    // The ownership notice stands below the button.
    QVERIFY(labels.last()->y() > button->geometry().bottom());
    about->close();
}

// Covers reopening after the previous box has been deleted, where a stale pointer to the old box
// would show up. aboutFromTheHelpMenu() adds the case of asking while the box is still open.
void TestAboutHelp::aboutOpensAgainAndAgain()
{
    vt::Program p;
    QVERIFY(p.w);
    for (int round = 0; round < 3; ++round) {
        QPointer<QWidget> about = openAbout(p.w);
        QVERIFY(about);
        QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("Continue")), Qt::LeftButton);
        // Deletion may wait for the event loop, so the check is retried while events are
        // processed; a plain QVERIFY could run too early.
        QTRY_VERIFY(about.isNull());
    }
    QVERIFY(vt::windowsNamed(QStringLiteral("About")).isEmpty());
}

void TestAboutHelp::helpOpensAtContents()
{
    vt::Program p;
    QVERIFY(p.w);
    QPointer<QWidget> help = openHelp(p.w);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QTextBrowser *browser = browserOf(help);
    QCOMPARE(browser->source().fileName(), QStringLiteral("index.html"));
    // The browser keeps its source address whether or not the page exists, so the file is checked
    // separately.
    QVERIFY(QFile::exists(browser->source().toLocalFile()));
    const QString text = browser->toPlainText();
    QVERIFY(text.contains(QStringLiteral("Contents")));
    QVERIFY(text.contains(QStringLiteral("Show New Set")));
    QVERIFY(text.contains(QStringLiteral("synthetic demonstration survey")));
    QCOMPARE(browser->verticalScrollBar()->value(), 0);

    // Scrolled away, Contents brings the top back.
    browser->verticalScrollBar()->setValue(browser->verticalScrollBar()->maximum());
    // Proves the page is taller than the view. If it could not scroll, the value would be 0 anyway
    // and the check after reopening would show nothing.
    QVERIFY(browser->verticalScrollBar()->value() > 0);
    // The result is dropped because the browser pointer from above is still used: the second call
    // must bring back the same window, not make another.
    openHelp(p.w);
    QCOMPARE(browser->verticalScrollBar()->value(), 0);
}

void TestAboutHelp::helpLinksLeadSomewhere()
{
    // Every link inside the help names an anchor the help has.
    QFile f(QDir(shippedHelp()).filePath(QStringLiteral("index.html")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    QSet<QString> anchors;
    for (const auto &m : QRegularExpression(QStringLiteral("<a name=\"([^\"]+)\"")).globalMatch(html))
        anchors.insert(m.captured(1));
    int links = 0;
    for (const auto &m : QRegularExpression(QStringLiteral("href=\"([^\"]*)\"")).globalMatch(html)) {
        const QString target = m.captured(1);
        // A link to another page or site fails here, because the target has to begin with "#". The
        // next line drops that sign, so "#groups" is looked up as "groups".
        QVERIFY2(target.startsWith(QLatin1Char('#')), qPrintable(target));
        QVERIFY2(anchors.contains(target.mid(1)), qPrintable(target));
        ++links;
    }
    // Guards against an empty loop: if the markup changed so that the pattern matched nothing, the
    // checks above would pass without testing a link.
    QVERIFY(links >= 10);
}

// Collects captions from the live controls and searches the help text for them, so renaming a
// control without updating the help fails here. The second half goes the other way and starts from
// the help's own table, checking that its names exist as tabs.
void TestAboutHelp::helpNamesWhatTheWindowShows()
{
    vt::Program p;
    QVERIFY(p.w);
    // simplified() turns line breaks and runs of blanks into single spaces, so a caption is found
    // even where the help's text breaks across lines.
    const QString text = browserOf(openHelp(p.w))->toPlainText().simplified();

    // Captions as the running window shows them (tab markers and shortcut marks left out).
    QStringList tabs;
    for (int t = 0; t < vt::find<QTabWidget>(p.w, QStringLiteral("SSTab1"))->count(); ++t) {
        QString caption = vt::find<QTabWidget>(p.w, QStringLiteral("SSTab1"))->tabText(t);
        if (caption.endsWith(QLatin1Char('*')))
            caption.chop(1);
        tabs << caption;
    }
    // The tab captions are also kept in a list of their own, because the table check at the end
    // must match tabs alone and not menu or button texts.
    QStringList shown = tabs;
    for (QAction *top : vt::find<QMenuBar>(p.w, QStringLiteral("menuBar"))->actions()) {
        // An entry without a submenu has a null menu(), which differs from the sort menu, so its
        // title is added. Only the sort menu's title is left out; its items are still collected
        // below.
        if (top->menu() !=
            vt::find<QMenu>(p.w, QStringLiteral("sort1"))) // the sort menu's title names the current order
            shown << top->text();
        if (top->menu())
            for (QAction *item : top->menu()->actions())
                shown << item->text();
    }
    for (QAction *item : vt::find<QMenu>(p.w, QStringLiteral("popupmsg2"))->actions())
        shown << item->text();
    for (int i = 0; i < vt::find<QComboBox>(p.w, QStringLiteral("Combo1"))->count(); ++i)
        shown << vt::find<QComboBox>(p.w, QStringLiteral("Combo1"))->itemText(i);
    for (int t = 0; t < vt::find<QTabWidget>(p.w, QStringLiteral("SSTab2"))->count(); ++t)
        shown << vt::find<QTabWidget>(p.w, QStringLiteral("SSTab2"))->tabText(t);
    shown << vt::find<QPushButton>(p.w, QStringLiteral("showblds"))->text()
          << vt::find<QPushButton>(p.w, QStringLiteral("store"))->text()
          << vt::find<QPushButton>(p.w, QStringLiteral("Command1"))->text();
    for (int i = 0; i < 6; ++i) {
        auto *label = p.w->findChild<QLabel *>(QStringLiteral("Label1(%1)").arg(i));
        QVERIFY(label);
        shown << label->text().chopped(1); // without its colon
    }
    // Fixes the number of sort orders, whose captions came in through the menu loop. Were the menu
    // to lose entries, the search below would simply have fewer texts to look for and still pass.
    QCOMPARE(vt::find<QMenu>(p.w, QStringLiteral("sort1"))->actions().size(), 14);
    // Taken by value because the shortcut mark is removed from the copy: "&File" is searched for
    // as "File".
    for (QString caption : shown) {
        caption.remove(QLatin1Char('&'));
        QVERIFY2(text.contains(caption), qPrintable(caption));
    }

    // The table of criterion groups names each group's tab as the window shows it.
    QFile f(QDir(shippedHelp()).filePath(QStringLiteral("index.html")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    // Cuts out the HTML from the groups anchor up to the first closing table tag after it, so rows
    // of other tables are not counted.
    const int from = html.indexOf(QStringLiteral("<a name=\"groups\">"));
    const QString table = html.mid(from, html.indexOf(QStringLiteral("</table>"), from) - from);
    int rows = 0;
    // Matches the first cell of a row, and only if it holds plain text without inner tags. Header
    // rows made with th cells do not match.
    for (const auto &m : QRegularExpression(QStringLiteral("<tr><td>([^<]*)</td>")).globalMatch(table)) {
        QVERIFY2(tabs.contains(m.captured(1)), qPrintable(m.captured(1)));
        ++rows;
    }
    // The count catches rows the pattern missed, which the loop alone would pass over in silence.
    QCOMPARE(rows, 16);
}

void TestAboutHelp::helpMissingSaysSo()
{
    vt::Program p;
    QVERIFY(p.w);
    // Removes the help from this program's own directory, before the window first loads the page;
    // the copy under VESKA_RUNTIME_DIR stays for the other tests.
    QVERIFY(QDir(p.dir.file(QStringLiteral("help"))).removeRecursively());
    const QString text = browserOf(openHelp(p.w))->toPlainText();
    QVERIFY(text.contains(QStringLiteral("not found")));
    QVERIFY(text.contains(QStringLiteral("index.html")));
}

void TestAboutHelp::aboutFromTheHelpMenu()
{
    vt::Program p;
    QVERIFY(p.w);
    auto *item = p.w->findChild<QAction *>(QStringLiteral("helpsub1(1)"));
    QVERIFY(item);
    for (int round = 0; round < 3; ++round) {
        item->trigger();
        QPointer<QWidget> about = vt::window(QStringLiteral("About"));
        QVERIFY(QTest::qWaitForWindowExposed(about));
        // No modal widget may be active: the box has to leave the main window usable, which the
        // second trigger below depends on.
        QVERIFY(!QApplication::activeModalWidget());
        // Asked again while open: still one box.
        item->trigger();
        // Comparing with the pointer held from before shows more than a count of one: the box is
        // the same object and was not replaced.
        QCOMPARE(vt::windowsNamed(QStringLiteral("About")), QList<QWidget *>{about.data()});
        QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("Continue")), Qt::LeftButton);
        QTRY_VERIFY(about.isNull());
    }
}

void TestAboutHelp::helpFromTheMenuAndF1()
{
    vt::Program p;
    QVERIFY(p.w);
    p.w->activateWindow();
    // Qt matches a window's shortcuts while that window is active, so F1 sent before activation
    // could be lost.
    QVERIFY(QTest::qWaitForWindowActive(p.w));

    // F1 anywhere in the main window.
    QTest::keyClick(p.w, Qt::Key_F1);
    QPointer<QWidget> help = vt::window(QStringLiteral("HelpWindow"));
    QVERIFY(help->isVisible());
    // The help beside the program, in its own directory.
    QCOMPARE(QFileInfo(browserOf(help)->source().toLocalFile()).canonicalFilePath(),
             QFileInfo(p.dir.file(QStringLiteral("help/index.html"))).canonicalFilePath());
    QCOMPARE(browserOf(help)->source().fileName(), QStringLiteral("index.html"));
    QVERIFY(browserOf(help)->toPlainText().contains(QStringLiteral("Contents")));
    // Closing hides this window without deleting it, unlike the About box. The lines below go on
    // using the same pointer and scroll its browser while it is closed.
    help->close();

    // Help, Contents does what F1 does.
    browserOf(help)->verticalScrollBar()->setValue(browserOf(help)->verticalScrollBar()->maximum());
    p.w->findChild<QAction *>(QStringLiteral("helpsub1(0)"))->trigger();
    QVERIFY(help->isVisible());
    QCOMPARE(browserOf(help)->verticalScrollBar()->value(), 0);
    QCOMPARE(vt::windowsNamed(QStringLiteral("HelpWindow")), QList<QWidget *>{help.data()});
    help->close();

    // F1 in a secondary window opens the help too.
    p.w->findChild<QAction *>(QStringLiteral("helpsub1(1)"))->trigger();
    QPointer<QWidget> about = vt::window(QStringLiteral("About"));
    about->activateWindow();
    // The About box has to be the active window now, or F1 could be matched against the main
    // window's shortcut instead.
    QVERIFY(QTest::qWaitForWindowActive(about));
    QTest::keyClick(about, Qt::Key_F1);
    // The help was closed before About opened, so its being visible again comes from this key
    // press.
    QVERIFY(help->isVisible());
    about->close();
}

// File, Exit ends the event loop at once, asking nothing, while About is open.
void TestAboutHelp::exitEndsAtOnceWithAboutOpen()
{
    vt::Program p;
    QVERIFY(p.w);
    p.w->findChild<QAction *>(QStringLiteral("helpsub1(1)"))->trigger();
    QPointer<QWidget> about = vt::window(QStringLiteral("About"));
    QVERIFY(about->isVisible());
    // Created before the loop starts so that it can record a box Exit might raise. No answer is
    // queued, so such a box would be closed with Escape, still appear in seen() and fail the last
    // check.
    vt::ModalAnswerer answers;
    // The zero timer fires once exec() is running. Triggered directly here, Exit would have no
    // event loop to end.
    QTimer::singleShot(0, p.w, [&] { p.w->findChild<QAction *>(QStringLiteral("file1sub1(0)"))->trigger(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Keeps a failed Exit from hanging the test: after 10 seconds the loop ends with 99, which the
    // comparison with 0 reports.
    QObject::connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(99); });
    watchdog.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(answers.seen().isEmpty());
}

QTEST_MAIN(TestAboutHelp)
#include "test_about_help.moc"
