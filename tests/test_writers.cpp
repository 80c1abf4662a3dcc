// Every writer of a file the analyst names (the R script, the tab-separated
// text, CSV, XLSX, PNG, SVG, PDF and the print box's file; the export dialog
// and the cross-tabulation write through the same writers) against hostile
// texts and against a filesystem that fails: a text never becomes code in the
// script and comes back as it went in; a failed write leaves the old file
// byte for byte, says so, and leaves no file behind; a target the user may not
// write is refused, whether the program runs as root or as an ordinary user.
#include <QtTest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "export/csvfile.h"
#include "export/exportbook.h"
#include "export/exportfile.h"
#include "export/rscript.h"
#include "export/setpictures_ui.h"
#include "export/xlsxfile.h"
#include "support/replicatesql.h"
#include "support/readback.h"
#include "support/vt.h"

using namespace veska;

namespace {

using vt::readBack;

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

mode_t modeOf(const QString &path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(0);
}

bool chmodTo(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// A writer of a file: the path, and the reason when it fails.
using Write = std::function<bool(const QString &path, QString *error)>;

// Each writer with the suffix of its files, all writing the same content:
// the book, its text, and a chart holding the book's first text.
struct Writers {
    ExportBook book;
    QLabel chart;
    QPrinter printer{QPrinter::HighResolution};
    explicit Writers(const ExportBook &b) : book(b)
    {
        chart.setText(book.sheets.value(0).rows.value(0).value(1));
        chart.resize(300, 200);
    }
    QString text() const
    {
        QString out;
        for (const Sheet &s : book.sheets)
            for (const QStringList &row : s.rows)
                out += row.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
        return out;
    }
    Write of(const QString &kind)
    {
        if (kind == QLatin1String("txt"))
            return [this](const QString &p, QString *e) { return writeExportFile(p, text(), e); };
        if (kind == QLatin1String("csv"))
            return [this](const QString &p, QString *e) { return writeCsvFile(p, book, e); };
        if (kind == QLatin1String("xlsx"))
            return [this](const QString &p, QString *e) { return writeXlsxFile(p, book, e); };
        if (kind == QLatin1String("png") || kind == QLatin1String("svg"))
            return [this](const QString &p, QString *e) { return writeChartPicture(&chart, p, e); };
        if (kind == QLatin1String("pdf"))
            return [this](const QString &p, QString *e) {
                return writeSetPdf(p, QStringLiteral("Set"), book, chart.grab().toImage(), e);
            };
        // The print box sending the pages to a file: its printer's page layout.
        return [this](const QString &p, QString *e) {
            printer.setOutputFileName(p);
            return writeSetPdf(p, QStringLiteral("Set"), book, QImage(), e, &printer);
        };
    }
};
const QStringList writerKinds{QStringLiteral("txt"), QStringLiteral("csv"), QStringLiteral("xlsx"),
                              QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("pdf"),
                              QStringLiteral("print to file")};
QString suffixOf(const QString &kind)
{
    return kind == QLatin1String("print to file") ? QStringLiteral("pdf") : kind;
}

// A book of some size: a few thousand bytes in every format.
ExportBook largeBook()
{
    Sheet sheet{QStringLiteral("Summary"), {{QStringLiteral("Data Set"), QStringLiteral("Large")}}};
    for (int r = 0; r < 200; ++r)
        sheet.rows.append({QStringLiteral("Row %1").arg(r), QString::number(r * 1.5), QString::number(r % 7)});
    return ExportBook{{sheet}};
}

// The effective user of a scope: an ordinary one (nobody) while the test runs as root.
class AsUser {
public:
    explicit AsUser(bool ordinary) : switched_(ordinary && ::geteuid() == 0)
    {
        if (switched_ && (::setegid(65534) != 0 || ::seteuid(65534) != 0))
            qFatal("cannot become an ordinary user");
    }
    ~AsUser()
    {
        if (switched_ && (::seteuid(0) != 0 || ::setegid(0) != 0))
            qFatal("cannot become root again");
    }

private:
    bool switched_;
};

// Files may grow to `bytes` only, within the scope: a write beyond fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        struct rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }

private:
    struct rlimit old_ { };
};

enum Fault { FullDisk, ReadOnlyFile, ReadOnlyFolder, MissingFolder, ProcTarget, PartBeside, KeepsMode };

} // namespace

class TestWriters : public QObject {
    Q_OBJECT
    QString rscript;

    // The script's top-level expressions, and each literal it assigns (a
    // file of its bytes in UTF-8 per assigned name), as R parses them.
    int parseScript(const QString &script, const QString &literals)
    {
        QProcess r;
        r.start(rscript, {QStringLiteral("-e"),
                          QStringLiteral("a <- commandArgs(TRUE); e <- parse(a[1], keep.source = FALSE); "
                                         "cat(length(e)); for (x in e) if (is.call(x) && identical(x[[1]], "
                                         "as.name('<-')) && is.character(x[[3]])) writeBin(charToRaw(enc2utf8(x[[3]])), "
                                         "file.path(a[2], as.character(x[[2]])))"),
                          script, literals});
        if (!r.waitForFinished(60000) || r.exitCode() != 0) {
            qWarning() << r.readAllStandardError();
            return -1;
        }
        return r.readAllStandardOutput().toInt();
    }

private slots:
    void initTestCase()
    {
        // A write past the file size limit fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rscript = QStandardPaths::findExecutable(QStringLiteral("Rscript"));
    }

    // One table of hostile texts as a set's name (and the survey's folder),
    // through every writer: the script holds each as a literal only, and the
    // files give each back as it went in, a number-like name as a text.
    void hostileTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pictures");
        QTest::newRow("code after line breaks") << QStringLiteral("Gas homes\nsystem(\"touch x\")\n#") << true;
        QTest::newRow("carriage return") << QStringLiteral("Gas homes\rsystem(\"touch x\") #") << true;
        QTest::newRow("quote closing the literal") << QStringLiteral("\"); system(\"touch x\"); y <- (\"") << true;
        QTest::newRow("backslashes before quotes") << QStringLiteral("C:\\sets\\\"); system('touch x') #\\") << true;
        QTest::newRow("tab and control characters") << QStringLiteral("a\tb\x01" "c\x1b[31m\x7f" "d") << true;
        QTest::newRow("not ASCII") << QStringLiteral("Häuser – 東京 \U0001F3E0") << true;
        QTest::newRow("leading zeros") << QStringLiteral("007") << true;
        QTest::newRow("an exponent") << QStringLiteral("1e3") << true;
        QTest::newRow("longer than a workbook cell") << QStringLiteral("Gas ") + QString(40000, QLatin1Char('x'))
                                                     << false;
    }
    void hostileTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, pictures);
        QTemporaryDir dir;
        const ExportBook book = exportBook(text, QString(), QString(), {}, {});
        Writers writers(book);

        // The script: its expressions those of a plain name's, the name and the path literals holding the texts.
        if (!rscript.isEmpty()) {
            const QString survey = dir.filePath(text.left(200) + QStringLiteral(".mdb"));
            QString error;
            const QString plain = dir.filePath(QStringLiteral("plain.R")), hostile = dir.filePath(QStringLiteral("set.R"));
            QVERIFY(writeExportFile(
                plain, rScript({QStringLiteral("Gas"), QStringLiteral("WHERE ()"), QStringLiteral("/s.mdb")}, vt::shippedDesign()),
                &error));
            QVERIFY2(writeExportFile(hostile, rScript({text, QStringLiteral("WHERE ()"), survey}, vt::shippedDesign()), &error),
                     qPrintable(error));
            QTemporaryDir literals;
            const int expressions = parseScript(plain, literals.path());
            QVERIFY(expressions > 10);
            QCOMPARE(parseScript(hostile, literals.path()), expressions);
            QCOMPARE(bytesOf(literals.filePath(QStringLiteral("set_name"))), text.toUtf8());
            QCOMPARE(bytesOf(literals.filePath(QStringLiteral("survey_file"))), survey.toUtf8());
        }

        // The text file and the CSV file.
        const QString txt = dir.filePath(QStringLiteral("set.txt")), csv = dir.filePath(QStringLiteral("set.csv"));
        QString error;
        QVERIFY2(writers.of(QStringLiteral("txt"))(txt, &error), qPrintable(error));
        QVERIFY(QString::fromLocal8Bit(bytesOf(txt)).contains(QStringLiteral("Data Set\t") + text + QStringLiteral("\r\n")));
        QVERIFY2(writers.of(QStringLiteral("csv"))(csv, &error), qPrintable(error));
        const QJsonArray records = readBack(QStringLiteral("csv"), csv).value(QStringLiteral("records")).toArray();
        QCOMPARE(records.at(1).toArray(), (QJsonArray{QStringLiteral("Data Set"), text}));

        // The workbook: a text cell, cut with a note where a cell cannot hold it.
        const QString xlsx = dir.filePath(QStringLiteral("set.xlsx"));
        QVERIFY2(writers.of(QStringLiteral("xlsx"))(xlsx, &error), qPrintable(error));
        const QJsonArray cell = readBack(QStringLiteral("xlsx"), xlsx)
                                    .value(QStringLiteral("sheets"))
                                    .toArray()
                                    .at(0)
                                    .toObject()
                                    .value(QStringLiteral("cells"))
                                    .toObject()
                                    .value(QStringLiteral("B1"))
                                    .toArray();
        QCOMPARE(cell.at(0).toString(), QStringLiteral("s"));
        const QString inCell = cell.at(1).toString();
        if (text.size() <= 32767) {
            QCOMPARE(inCell, text);
        } else {
            QCOMPARE(inCell.size(), 32767);
            QVERIFY(text.startsWith(inCell.section(QStringLiteral(" ["), 0, 0)));
            QVERIFY2(inCell.endsWith(QStringLiteral("[cut: a workbook cell holds 32767 characters, the text has 40004]")),
                     qPrintable(inCell.right(80)));
        }

        // The pictures and the PDF: whole documents.
        if (!pictures)
            return;
        const QString svg = dir.filePath(QStringLiteral("chart.svg")), pdf = dir.filePath(QStringLiteral("set.pdf"));
        QVERIFY2(writers.of(QStringLiteral("svg"))(svg, &error), qPrintable(error));
        QVERIFY(QSvgRenderer(svg).isValid());
        QVERIFY2(writers.of(QStringLiteral("pdf"))(pdf, &error), qPrintable(error));
        const QByteArray pages = bytesOf(pdf);
        QVERIFY(pages.startsWith("%PDF-") && pages.trimmed().endsWith("%%EOF"));
    }

    // A set stored by another user of a shared local database under a name
    // that holds R code: its script, run by Rscript, runs none of it and
    // prints every figure.
    void scriptOfASharedSetRunsNoCode()
    {
        if (rscript.isEmpty())
            QSKIP("Rscript is not installed (Debian: r-base-core r-cran-survey r-cran-rsqlite)");
        vt::Program p;
        QVERIFY(p.w);
        const QString name = QStringLiteral("Gas homes\nsystem(\"touch x\")\n#");
        QVERIFY(vt::addSet(p.dir, name, {{QStringLiteral("Building"), QStringLiteral(" 1")}}));
        vt::trigger(p.w, QStringLiteral("sortsub1(0)"));
        QVERIFY(vt::clickEntry(p.w, name));
        QTemporaryDir run;
        const QString script = run.filePath(QStringLiteral("set.R"));
        {
            vt::ModalAnswerer a;
            a.file(script);
            vt::trigger(p.w, QStringLiteral("exportRScript"));
            QCOMPARE(a.unexpected(), 0);
            QCOMPARE(a.seen().size(), 1);
        }
        QProcess r;
        r.setWorkingDirectory(run.path());
        r.start(rscript, {script});
        QVERIFY(r.waitForFinished(180000));
        const QByteArray said = r.readAllStandardError();
        QVERIFY2(r.exitCode() == 0, said.constData());
        QVERIFY(!QFileInfo::exists(run.filePath(QStringLiteral("x"))));
        QVERIFY2(said.contains("The figures of the set Gas homes\nsystem(\"touch x\")\n#; design: "), said.constData());
        const QStringList lines = QString::fromUtf8(r.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QStringLiteral("grid\trow\tcolumn\tfigure\testimate\tse\trse_percent"));
        QCOMPARE(lines.size(), 1 + 4 + 108);
    }

    // One table of filesystem faults through every writer, as root and as an
    // ordinary user: a full disk, a read-only file or folder, a missing
    // folder, a target in /proc leave the old file byte for byte (and its
    // mode), are told, and leave no other file; a user's own file named like a
    // temporary one is left alone, and a replaced file keeps its mode.
    void filesystemFaults_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("ordinary");
        const std::pair<Fault, const char *> faults[] = {
            {FullDisk, "full disk"},           {ReadOnlyFile, "read-only file"},
            {ReadOnlyFolder, "read-only folder"}, {MissingFolder, "missing folder"},
            {ProcTarget, "in /proc"},          {PartBeside, "a .part file beside"},
            {KeepsMode, "replaced file's mode"}};
        for (const bool ordinary : {false, true}) {
            if (!ordinary && ::geteuid() != 0)
                continue; // the root rows need root
            for (const auto &[fault, faultName] : faults)
                for (const QString &kind : writerKinds)
                    QTest::addRow("%s, %s, as %s", faultName, qPrintable(kind), ordinary ? "a user" : "root")
                        << int(fault) << kind << ordinary;
        }
    }
    void filesystemFaults()
    {
        QFETCH(int, fault);
        QFETCH(QString, kind);
        QFETCH(bool, ordinary);
        QTemporaryDir base;
        QVERIFY(chmodTo(base.path(), 0777)); // an ordinary user works in it too
        Writers writers(largeBook());
        const Write write = writers.of(kind);
        const QString suffix = suffixOf(kind);

        AsUser user(ordinary);
        const QString out = base.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkdir(out));
        QString target = QDir(out).filePath(QStringLiteral("report.") + suffix);
        const QByteArray old = QByteArray("an old file ").repeated(750);
        QVERIFY(put(target, old));
        const QString part = target + QStringLiteral(".part");
        const QByteArray partBytes("the user's own file");
        mode_t mode = 0644;
        QString said;
        switch (Fault(fault)) {
        case FullDisk:
            said = QStringLiteral("the file there is left as it was");
            break;
        case ReadOnlyFile:
            mode = 0444;
            said = QStringLiteral(" is read-only: it is left as it is and nothing was exported");
            break;
        case ReadOnlyFolder:
            said = QStringLiteral(" cannot be written to: nothing was exported");
            break;
        case MissingFolder:
            target = QDir(out).filePath(QStringLiteral("missing/report.") + suffix);
            said = QStringLiteral(" does not exist: nothing was exported");
            break;
        case ProcTarget:
            target = QStringLiteral("/proc/report.") + suffix;
            said = QStringLiteral("The folder /proc cannot be written to: nothing was exported");
            break;
        case PartBeside:
            QVERIFY(put(part, partBytes));
            break;
        case KeepsMode:
            mode = 0604;
            break;
        }
        QVERIFY(chmodTo(QDir(out).filePath(QStringLiteral("report.") + suffix), mode));
        if (fault == ReadOnlyFolder)
            QVERIFY(chmodTo(out, 0555));
        const QStringList before = entries(out);

        QString error;
        bool written = false;
        if (fault == FullDisk) {
            // The writer's whole output would not fit.
            const QString probe = base.filePath(QStringLiteral("probe.") + suffix);
            QVERIFY2(write(probe, &error), qPrintable(error));
            QVERIFY(QFileInfo(probe).size() > 1024);
            FileSizeLimit limit(1024);
            written = write(target, &error);
        } else {
            written = write(target, &error);
        }
        chmodTo(out, 0755);
        const QString kept = QDir(out).filePath(QStringLiteral("report.") + suffix);
        if (said.isEmpty()) {
            QVERIFY2(written, qPrintable(error));
            QVERIFY(bytesOf(kept) != old && bytesOf(kept).size() > 100);
            QCOMPARE(modeOf(kept), mode);
            if (fault == PartBeside)
                QCOMPARE(bytesOf(part), partBytes);
            QCOMPARE(entries(out), before);
            return;
        }
        QVERIFY(!written);
        QVERIFY2(error.contains(said), qPrintable(error));
        QCOMPARE(bytesOf(kept), old);
        QCOMPARE(modeOf(kept), mode);
        QCOMPARE(entries(out), before);
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/report.") + suffix));
    }

    // Through the program: a read-only target of each save box is refused
    // with the reason, never said to be exported, and left as it was.
    void programTellsOfARefusal()
    {
        vt::Program p;
        QVERIFY(p.w);
        QTemporaryDir dir;
        for (const char *action : {"saveChartPng", "saveChartSvg", "printPdf", "exportRScript"}) {
            const QString suffix = QString::fromLatin1(action) == QLatin1String("saveChartPng")   ? QStringLiteral("png")
                                   : QString::fromLatin1(action) == QLatin1String("saveChartSvg") ? QStringLiteral("svg")
                                   : QString::fromLatin1(action) == QLatin1String("printPdf")     ? QStringLiteral("pdf")
                                                                                                  : QStringLiteral("R");
            const QString path = dir.filePath(QStringLiteral("set.") + suffix);
            QVERIFY(put(path, "old"));
            QVERIFY(chmodTo(path, 0444));
            vt::ModalAnswerer a;
            a.file(path).button(QMessageBox::Yes).button(QMessageBox::Ok); // replace it? yes
            vt::trigger(p.w, QString::fromLatin1(action));
            QCOMPARE(a.unexpected(), 0);
            QCOMPARE(a.seen().size(), 3);
            QCOMPARE(a.seen().at(2).text,
                     path + QStringLiteral(" is read-only: it is left as it is and nothing was exported"));
            QCOMPARE(bytesOf(path), QByteArray("old"));
        }
        // The export dialog: the refusal instead of "exported".
        for (const char *suffix : {"xls", "csv", "xlsx"}) {
            const QString path = dir.filePath(QStringLiteral("data.") + QLatin1String(suffix));
            QVERIFY(put(path, "old"));
            QVERIFY(chmodTo(path, 0444));
            vt::trigger(p.w, QStringLiteral("copy1"));
            QWidget *dlg = vt::windowNamed(QStringLiteral("setupexport"));
            QVERIFY(dlg);
            dlg->findChild<QListWidget *>(QStringLiteral("List2"))->selectAll();
            vt::ModalAnswerer a;
            a.file(path).button(QMessageBox::Yes).button(QMessageBox::Ok);
            QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("export")), Qt::LeftButton);
            QCOMPARE(a.unexpected(), 0);
            QCOMPARE(a.seen().size(), 3);
            QCOMPARE(a.seen().at(2).text,
                     path + QStringLiteral(" is read-only: it is left as it is and nothing was exported"));
            QCOMPARE(bytesOf(path), QByteArray("old"));
            dlg->close();
        }
    }
};

QTEST_MAIN(TestWriters)
#include "test_writers.moc"
