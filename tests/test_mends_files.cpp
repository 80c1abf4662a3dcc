// Texts and files from outside: names, notes and income texts that a
// spreadsheet would read as formulas; FIFOs and devices where the program
// reads or replaces a file; help pages that ask for other files or are huge;
// a survey file whose columns are typed INTEGER.
#include <QtTest>
#include <QClipboard>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>

#include <atomic>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "app/helpwindow.h"
#include "charts/chartbuild.h"
#include "charts/measures.h"
#include "export/csvfile.h"
#include "export/exportbook.h"
#include "export/exportfile.h"
#include "export/gridtext.h"
#include "export/setpictures_ui.h"
#include "export/xlsxfile.h"
#include "support/actions.h"
#include "support/find.h"
#include "support/fixture.h"
#include "support/localdb.h"
#include "support/modalanswer.h"
#include "survey/database.h"
#include "survey/statements.h"
#include "test_faults_common.h"

using namespace veska;

namespace {

// The user's configuration folder of this test: set before anything reads
// settings, so that a file the program leaves there is seen.
QString configHome()
{
    static const QString path = [] {
        const QString p = QDir::tempPath() + QStringLiteral("/veska-config-%1").arg(QCoreApplication::applicationPid());
        QDir(p).removeRecursively();
        QDir().mkpath(p);
        return p;
    }();
    return path;
}
const bool configSet = [] {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
    return true;
}();

// A thread that runs its body until the object goes; the body watches `stop`.
class StoppableThread {
public:
    explicit StoppableThread(std::function<void(const std::atomic<bool> &stop)> body)
        : thread_([this, body = std::move(body)] { body(stop_); })
    {
    }
    ~StoppableThread()
    {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Opens a FIFO for writing now and then until stopped, so that a reader
// waiting on it for ever gets an end of file instead: a fault makes the test
// fail, not hang.
class FifoUnblocker : public StoppableThread {
public:
    explicit FifoUnblocker(const QString &path)
        : StoppableThread([file = QFile::encodeName(path)](const std::atomic<bool> &stop) {
              while (!stop) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(500));
                  const int fd = ::open(file.constData(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0)
                      ::close(fd);
              }
          })
    {
    }
};

// Reads and drops whatever is written into a FIFO until stopped, so that a
// writer that writes into it instead of refusing it does not wait for ever.
class FifoDrain : public StoppableThread {
public:
    explicit FifoDrain(const QString &path)
        : StoppableThread([file = QFile::encodeName(path)](const std::atomic<bool> &stop) {
              const int fd = ::open(file.constData(), O_RDONLY | O_NONBLOCK);
              char buffer[4096];
              while (!stop) {
                  if (fd < 0 || ::read(fd, buffer, sizeof buffer) <= 0)
                      std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
              if (fd >= 0)
                  ::close(fd);
          })
    {
    }
};

bool makeFifo(const QString &path)
{
    QFile::remove(path);
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool isFifo(const QString &path)
{
    struct stat st { };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

QString exportAll(QWidget *w, const QString &path, const QString &note, vt::ModalAnswerer &a)
{
    vt::trigger(w, QStringLiteral("copy1"));
    QWidget *dlg = vt::windowNamed(QStringLiteral("setupexport"));
    if (!dlg)
        return QString();
    a.text(note);
    QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("AddNote")), Qt::LeftButton);
    dlg->findChild<QListWidget *>(QStringLiteral("List2"))->selectAll();
    a.file(path).button(QMessageBox::Ok);
    QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("export")), Qt::LeftButton);
    return QString::fromLocal8Bit(vt::readBytes(path));
}

} // namespace

class TestMendsFiles : public QObject {
    Q_OBJECT
private slots:
    void formulaGuard_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("atCellStart");
        QTest::addColumn<QString>("expected");
        QTest::newRow("equals") << "=1+1" << true << "'=1+1";
        QTest::newRow("plus") << "+49 30" << true << "'+49 30";
        QTest::newRow("minus") << "-2" << true << "'-2";
        QTest::newRow("at") << "@SUM(A1)" << true << "'@SUM(A1)";
        QTest::newRow("inside a cell") << "=1+1" << false << "=1+1";
        QTest::newRow("after a tab and a line break") << "a\t=b\r\n+c" << false << "a\t'=b\r\n'+c";
        QTest::newRow("plain") << "Gas, South" << true << "Gas, South";
        QTest::newRow("income text") << "$25,000 - $27,499" << true << "$25,000 - $27,499";
        QTest::newRow("empty") << "" << true << "";
    }
    void formulaGuard()
    {
        QFETCH(QString, text);
        QFETCH(bool, atCellStart);
        QFETCH(QString, expected);
        QCOMPARE(spreadsheetText(text, atCellStart), expected);
    }

    // A set whose name, note and income text begin with formula characters:
    // the export and the clipboard hand them over as text cells; the name
    // inside a sentence and every figure keep their bytes.
    void formulasInTheExportAndTheClipboard()
    {
        vt::Program p;
        QVERIFY(p.w);
        const QString name = QStringLiteral("=HYPERLINK(\"x\")");
        QVERIFY(vt::addSet(p.dir, name,
                           {{QStringLiteral("avgmpy"), QStringLiteral("@SUM(A1)")},
                            {QStringLiteral("totfo"), -5.0},
                            {QStringLiteral("Building"), QStringLiteral(" 1")}}));
        vt::trigger(p.w, QStringLiteral("sortsub1(0)"));
        QVERIFY(vt::clickEntry(p.w, name));
        QTemporaryDir out;
        vt::ModalAnswerer a;
        const QString written = exportAll(p.w, out.filePath(QStringLiteral("f.xls")), QStringLiteral("note\t-2"), a);
        QCOMPARE(a.unexpected(), 0);
        // The note is one line of one cell: the tab typed in it became a blank.
        QVERIFY(written.startsWith(QStringLiteral("Export Note: note -2\n\r")));
        QVERIFY(written.contains(QStringLiteral("The =HYPERLINK(\"x\") data set is defined")));
        QVERIFY(written.contains(QStringLiteral("\n\r'=HYPERLINK(\"x\")\t")));
        QVERIFY(written.contains(QStringLiteral("Estimated Household Income Range ($)\t'@SUM(A1)\n\r")));
        QVERIFY(written.contains(QStringLiteral("\t-5\t")));
        QVERIFY(!written.contains(QStringLiteral("\n\r=")) && !written.contains(QStringLiteral("\t=")));

        vt::trigger(p.w, QStringLiteral("copy2sub1(0)"));
        const QString all = QGuiApplication::clipboard()->text();
        QVERIFY(all.contains(QStringLiteral("\n\r'=HYPERLINK(\"x\")\t")));
        QVERIFY(all.contains(QStringLiteral("\t'@SUM(A1)\n\r")));
        vt::trigger(p.w, QStringLiteral("copy2sub1(2)"));
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("\n\r\t'=HYPERLINK(\"x\")\t")));
    }

    // The export through the file dialog leaves no settings file in the
    // user's configuration folder.
    void noSettingsFileAfterAnExport()
    {
        QVERIFY(configSet);
        QCOMPARE(qEnvironmentVariable("XDG_CONFIG_HOME"), configHome());
        vt::Program p;
        QVERIFY(p.w);
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("e.xls"));
        vt::ModalAnswerer a;
        QVERIFY(!exportAll(p.w, path, QString(), a).isEmpty());
        QCOMPARE(a.unexpected(), 0);
        QCOMPARE(QDir(configHome()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QDir(configHome()).removeRecursively();
    }

    // A survey file or local database that is a FIFO is not opened (it would
    // wait for ever); an export onto a FIFO or a device leaves it as it is.
    void specialFiles()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("pipe"));
        QVERIFY(makeFifo(fifo));
        {
            FifoUnblocker unblock(fifo);
            QString error;
            QVERIFY(!Database::open(fifo, Database::Mode::ReadOnly, &error));
            QCOMPARE(error, fifo + QStringLiteral(" is not a regular file"));
            QVERIFY(!Database::open(fifo, Database::Mode::ReadWrite, &error));
        }
        // A device is refused by the check every writer makes; the writers
        // themselves are tried on a FIFO and a link to one, never on a real
        // device, which a writer that lost its check would replace.
        {
            QString error;
            QVERIFY(!exportTargetAllowed(QStringLiteral("/dev/null"), &error));
            QCOMPARE(error,
                     QStringLiteral("/dev/null is not a regular file: it is left as it is and nothing was exported"));
        }
        // Every writer of a file the analyst names, each onto a FIFO and onto
        // a link to it: refused with the message, nothing written.
        ExportBook book;
        book.sheets.append({QStringLiteral("Set"), {{QStringLiteral("Houses"), QStringLiteral("12")}}});
        QWidget chart;
        chart.resize(40, 30);
        const QList<QPair<QString, std::function<bool(const QString &, QString *)>>> writers = {
            {QStringLiteral("txt"),
             [](const QString &path, QString *error) { return writeExportFile(path, QStringLiteral("text"), error); }},
            {QStringLiteral("csv"),
             [&](const QString &path, QString *error) { return writeCsvFile(path, book, error); }},
            {QStringLiteral("xlsx"),
             [&](const QString &path, QString *error) { return writeXlsxFile(path, book, error); }},
            {QStringLiteral("png"),
             [&](const QString &path, QString *error) { return writeChartPicture(&chart, path, error); }},
            {QStringLiteral("svg"),
             [&](const QString &path, QString *error) { return writeChartPicture(&chart, path, error); }},
            {QStringLiteral("pdf"), [&](const QString &path, QString *error) {
                 return writeSetPdf(path, QStringLiteral("Set"), book, QImage(), error);
             }}};
        for (const auto &[suffix, write] : writers) {
            QTemporaryDir targets;
            const QString pipe = targets.filePath(QStringLiteral("pipe.") + suffix);
            const QString link = targets.filePath(QStringLiteral("link.") + suffix);
            QVERIFY(makeFifo(pipe));
            QVERIFY(QFile::link(pipe, link));
            FifoDrain drain(pipe);
            for (const QString &target : {pipe, link}) {
                QString error;
                QVERIFY2(!write(target, &error), qPrintable(target));
                QCOMPARE(error, target + QStringLiteral(
                                             " is not a regular file: it is left as it is and nothing was exported"));
            }
            QVERIFY2(isFifo(pipe), qPrintable(suffix));
            QCOMPARE(QFileInfo(link).symLinkTarget(), pipe);
            QCOMPARE(QDir(targets.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                     QStringList({QStringLiteral("link.") + suffix, QStringLiteral("pipe.") + suffix}));
        }
    }

    // "Show New Set" on a survey file that became a FIFO: a message, no wait.
    void showNewSetOnAFifoSurvey()
    {
        vt::Program p;
        QVERIFY(p.w);
        const QString survey = p.dir.file(surveyFile);
        QVERIFY(makeFifo(survey));
        FifoUnblocker unblock(survey);
        vt::ModalAnswerer a;
        a.button(QMessageBox::Ok);
        vt::clickShow(p.w);
        QCOMPARE(a.unexpected(), 0);
        QVERIFY(!a.seen().isEmpty());
        QVERIFY2(a.seen().at(0).text.contains(QStringLiteral("is not a regular file")),
                 qPrintable(a.seen().at(0).text));
    }

    // The help reads its page and nothing the page asks for: no image beside
    // it, no other page; a page that is a FIFO or larger than the bound is
    // not read, and says so.
    void helpReadsOnlyItsPage()
    {
        QTemporaryDir dir;
        QImage(4, 4, QImage::Format_RGB32).save(dir.filePath(QStringLiteral("pic.png")));
        QVERIFY(vt::writeBytes(dir.filePath(QStringLiteral("other.html")), "<p>other page</p>"));
        QVERIFY(vt::writeBytes(dir.filePath(QStringLiteral("index.html")),
                               "<html><body><h1>Contents</h1><img src=\"pic.png\"><img src=\"other.html\">"
                               "<p>help text</p></body></html>"));
        HelpWindow help(dir.path());
        help.showContents();
        QVERIFY(help.findChild<QTextBrowser *>(QStringLiteral("helpText"))
                    ->toPlainText()
                    .contains(QStringLiteral("help text")));
        help.findChild<QTextBrowser *>(QStringLiteral("helpText"))
            ->document()
            ->size(); // lays the page out, which loads its images
        const QUrl base = QUrl::fromLocalFile(dir.filePath(QStringLiteral("index.html")));
        for (const char *asked : {"pic.png", "other.html"}) {
            const QVariant r = help.findChild<QTextBrowser *>(QStringLiteral("helpText"))
                                   ->document()
                                   ->resource(QTextDocument::ImageResource, base.resolved(QUrl(asked)));
            QVERIFY2(r.typeId() == QMetaType::QImage && qvariant_cast<QImage>(r).size() == QSize(1, 1), asked);
        }
        const QVariant zero =
            help.findChild<QTextBrowser *>(QStringLiteral("helpText"))
                ->loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(QStringLiteral("/dev/zero")));
        QCOMPARE(qvariant_cast<QImage>(zero).size(), QSize(1, 1));
        QVERIFY(!help.findChild<QTextBrowser *>(QStringLiteral("helpText"))
                     ->loadResource(QTextDocument::HtmlResource, base.resolved(QUrl("other.html")))
                     .isValid());
        QVERIFY(help.findChild<QTextBrowser *>(QStringLiteral("helpText"))
                    ->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("qrc:/usicon.svg")))
                    .isValid());
    }
    void helpPageThatCannotBeRead_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::addColumn<QString>("said");
        QTest::newRow("FIFO") << true << "is not a regular file and is not read";
        QTest::newRow("200 MB") << false << "is larger than 4 MB and is not read";
    }
    void helpPageThatCannotBeRead()
    {
        QFETCH(bool, fifo);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("index.html"));
        if (fifo) {
            QVERIFY(makeFifo(page));
        } else {
            QFile f(page);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(200LL * 1024 * 1024)); // sparse: no disk used
        }
        FifoUnblocker unblock(page);
        HelpWindow help(dir.path());
        help.showContents();
        QVERIFY2(help.findChild<QTextBrowser *>(QStringLiteral("helpText"))->toPlainText().contains(said),
                 qPrintable(help.findChild<QTextBrowser *>(QStringLiteral("helpText"))->toPlainText().left(200)));
    }

    // Columns typed INTEGER holding whole numbers: every "/" of the
    // statements divides as real numbers.
    void integerColumnsDivideAsReal()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("int.mdb"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        for (const char *statement :
             {"CREATE TABLE bldchar (HHID INTEGER, homearea INTEGER, nhsldmem INTEGER, wtdmpy INTEGER, NWEIGHT "
              "INTEGER, "
              "mfbtu5 INTEGER, famsize INTEGER, DOLLARMF INTEGER, regionc INTEGER, zone INTEGER, "
              "yearmade INTEGER)",
              "CREATE TABLE energy (HHID INTEGER, nweight INTEGER, n INTEGER, BTUEL INTEGER, BTUNG INTEGER, "
              "BTUFO INTEGER, BTUKER INTEGER, BTULP INTEGER)",
              "INSERT INTO bldchar VALUES (1, 3, 1, 7, 2, 5, 2, 3, 1, 1, 1)",
              "INSERT INTO energy VALUES (1, 2, 1, 1, 1, 1, 1, 1)"})
            QVERIFY(vt::execOn(file, QString::fromLatin1(statement)));
        QString error;
        auto db = Database::open(file, Database::Mode::ReadOnly, &error);
        QVERIFY(db);
        auto rs = db->snapshot(mfusesql(QString()), &error);
        QVERIFY2(rs, qPrintable(error));
        rs->moveFirst();
        QCOMPARE(rs->field(QStringLiteral("avgmpy")).toDouble(), 3.5);
        // Average home size 3 / 2, KBtus per sq ft 5 / 3, per household 5 / 2, per occupant 5 / 2, cost 3 / 3.
        const double expected[] = {1.5, 5.0 / 3, 2.5, 2.5, 1.0};
        const int measures[] = {2, 3, 4, 5, 7};
        for (int i = 0; i < 5; ++i) {
            const QString sql = distributionStatement(ByRegion, measures[i], QString());
            auto d = db->snapshot(sql, &error);
            QVERIFY2(d, qPrintable(error + QLatin1Char(' ') + sql));
            d->moveFirst();
            QCOMPARE(d->field(0).toDouble(), expected[i]);
        }
    }
};

QTEST_MAIN(TestMendsFiles)
#include "test_mends_files.moc"
