// The exports analysts expect beside the tab-separated file: the XLSX
// workbook and the CSV file read back by standard readers, the chart as PNG
// and SVG, the set printed to PDF, and the save box that picks the format.
#include <QAction>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPrinter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include "app/dialogs.h"
#include "charts/graph_ui.h"
#include "export/csvfile.h"
#include "export/exportbook.h"
#include "export/sethtml.h"
#include "export/setpictures_ui.h"
#include "export/xlsxfile.h"
#include "support/vt.h"
#include "values/numbers.h"

using namespace veska;

namespace {
// The file read back by Python's csv module or zipfile (tests/tools/readback.py).
QJsonObject readBack(const QString &kind, const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral(VESKA_SOURCE_DIR "/tests/tools/readback.py"), kind, path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Figures with groupings, decimals, blanks and a text; a set name with a comma, a quote and umlauts.
const QString setName = QStringLiteral("Häuser, \"groß\"");
SummaryTexts knownSummary()
{
    return {"96,601", "7,111", "253,144", "168,003.7", "1.7", "$25,000 - $27,499"};
}
GridTexts knownGrids()
{
    GridTexts g;
    for (int t = 0; t < gridCount; ++t) {
        g[size_t(t)][0] = {"Fuel", "Total", "Per Household", "Per Occupant", "Per SqFt"};
        for (int r = 1; r < gridRows; ++r)
            g[size_t(t)][size_t(r)] = {QStringLiteral("Row %1").arg(r), QStringLiteral("%1,234.5").arg(t * 10 + r),
                                       QStringLiteral(" .5"), QString(), QStringLiteral("12")};
    }
    return g;
}
const QString description = QStringLiteral("Data set: Häuser\n\rCensus Region: Northeast\n\r\n\r");

ExportBook knownBook(const ExportParts &parts = {})
{
    return exportBook(setName, QStringLiteral("note, with comma"), description, knownSummary(), knownGrids(), parts);
}

QString cellRef(int row, int col)
{
    return QString(QChar(u'A' + col)) + QString::number(row + 1);
}

bool havePython()
{
    return !QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty();
}
} // namespace

class TestExports : public QObject {
    Q_OBJECT
private slots:
    // The book: which sheets, which rows, cells as shown.
    void bookParts()
    {
        const ExportBook all = knownBook();
        QCOMPARE(all.sheets.size(), 5);
        QCOMPARE(all.sheets.at(0).name, QStringLiteral("Summary"));
        for (int g = 0; g < gridCount; ++g) {
            QCOMPARE(all.sheets.at(g + 1).name, gridTabCaptions().at(g));
            QVERIFY(all.sheets.at(g + 1).name.size() <= 31);
            QCOMPARE(all.sheets.at(g + 1).rows.size(), g == 1 ? gridRows - 1 : gridRows);
        }
        const QVector<QStringList> &summary = all.sheets.at(0).rows;
        QVERIFY(summary.contains(QStringList{"Data Set", setName}));
        QVERIFY(summary.contains(QStringList{"Estimated Number of Households (Thousands)", "96,601"}));
        QVERIFY(summary.contains(QStringList{"Census Region: Northeast"}));

        ExportParts some;
        some.criteria = false;
        some.grids = {{false, true, false, false}};
        const ExportBook part = knownBook(some);
        QCOMPARE(part.sheets.size(), 2);
        QCOMPARE(part.sheets.at(1).name, gridTabCaptions().at(1));
        QVERIFY(!part.sheets.at(0).rows.contains(QStringList{"Census Region: Northeast"}));

        QCOMPARE(suggestedFileName(setName, "xlsx"), QStringLiteral("Häuser groß.xlsx"));
        QCOMPARE(suggestedFileName(QStringLiteral("a/b:c"), "csv"), QStringLiteral("abc.csv"));
        QCOMPARE(suggestedFileName(QStringLiteral("///"), "pdf"), QStringLiteral("veska95.pdf"));
    }

    void csvReadBack()
    {
        if (!havePython())
            QSKIP("python3 is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath("set.csv");
        QString error;
        QVERIFY2(writeCsvFile(path, knownBook(), &error), qPrintable(error));
        const QJsonObject r = readBack("csv", path);
        QVERIFY(r.value("crlf").toBool());
        QList<QStringList> records;
        for (const QJsonValue &rec : r.value("records").toArray()) {
            QStringList fields;
            for (const QJsonValue &f : rec.toArray())
                fields << f.toString();
            records << fields;
        }
        QCOMPARE(records.value(0), QStringList{"Summary"});
        QCOMPARE(records.value(1), (QStringList{"Data Set", setName}));
        QCOMPARE(records.value(2), (QStringList{"Export Note", "note, with comma"}));
        QVERIFY(records.contains(QStringList{"Estimated Number of Households (Thousands)", "96601"}));
        QVERIFY(records.contains(QStringList{"Estimated Total Floorspace (Million Sq. Ft.)", "168003.7"}));
        QVERIFY(records.contains(QStringList{"Estimated Household Income Range ($)", "$25,000 - $27,499"}));
        const int grid = int(records.indexOf(QStringList{"End-Use Consumption"}));
        QVERIFY(grid > 0);
        QCOMPARE(records.value(grid + 1), (QStringList{"Fuel", "Total", "Per Household", "Per Occupant", "Per SqFt"}));
        QCOMPARE(records.value(grid + 2), (QStringList{"Row 1", "21234.5", "0.5", "", "12"}));
    }

    void xlsxReadBack()
    {
        if (!havePython())
            QSKIP("python3 is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath("set.xlsx");
        {
            QFile old(path); // an existing file is replaced
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        QString error;
        QVERIFY2(writeXlsxFile(path, knownBook(), &error), qPrintable(error));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"set.xlsx"});
        const QJsonArray sheets = readBack("xlsx", path).value("sheets").toArray();
        QCOMPARE(sheets.size(), 5);
        const ExportBook book = knownBook();
        for (int s = 0; s < sheets.size(); ++s) {
            const QJsonObject sheet = sheets.at(s).toObject();
            QCOMPARE(sheet.value("name").toString(), book.sheets.at(s).name);
            const QJsonObject cells = sheet.value("cells").toObject();
            int expectedCells = 0;
            for (int r = 0; r < book.sheets.at(s).rows.size(); ++r) {
                const QStringList &row = book.sheets.at(s).rows.at(r);
                for (int c = 0; c < row.size(); ++c) {
                    if (row.at(c).isEmpty())
                        continue;
                    ++expectedCells;
                    const QJsonArray got = cells.value(cellRef(r, c)).toArray();
                    if (const std::optional<double> v = readNumber(row.at(c))) {
                        QCOMPARE(got.at(0).toString(), QStringLiteral("n"));
                        QCOMPARE(got.at(1).toDouble(), *v);
                    } else {
                        QCOMPARE(got.at(0).toString(), QStringLiteral("s"));
                        QCOMPARE(got.at(1).toString(), row.at(c));
                    }
                }
            }
            QCOMPARE(cells.size(), expectedCells);
        }
        // Spot checks of what the rule gives.
        const QJsonObject summary = sheets.at(0).toObject().value("cells").toObject();
        QCOMPARE(summary.value("B1").toArray().at(1).toString(), setName);
        const QJsonObject fuels = sheets.at(1).toObject().value("cells").toObject();
        QCOMPARE(fuels.value("B2").toArray(), (QJsonArray{"n", 1234.5}));
        QCOMPARE(fuels.value("C2").toArray(), (QJsonArray{"n", 0.5}));
    }

    void xlsxWriteFailsCleanly()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!writeXlsxFile(dir.filePath("missing/set.xlsx"), knownBook(), &error));
        QVERIFY(!error.isEmpty());
    }

    void printPage()
    {
        const QString html = setHtml(knownBook(), QStringLiteral("chart.png"));
        for (const char *part : {"Häuser, &quot;groß&quot;", "Main Fuels Expenditures", "21,234.5",
                                 "<img src=\"chart.png\"", "Census Region: Northeast", "$25,000 - $27,499"})
            QVERIFY2(html.contains(QString::fromUtf8(part)), part);
        QVERIFY(html.indexOf("End-Use Expenditures") < html.indexOf("<img"));
        QVERIFY(html.indexOf("<img") < html.indexOf("Census Region: Northeast"));
        QVERIFY(!setHtml(knownBook(), QString()).contains("<img"));
    }

    // The chart of the running program as PNG and SVG, and the set as PDF, through the File menu.
    void chartPicturesAndPdf()
    {
        vt::Program p;
        QVERIFY(p.w);
        QTemporaryDir dir;
        auto action = [&](const char *name) { return p.w->findChild<QAction *>(QString::fromLatin1(name)); };
        for (const char *name : {"printSet", "printPdf", "saveChartPng", "saveChartSvg"})
            QVERIFY2(action(name) && vt::find<QMenu>(p.w, QStringLiteral("file1"))->actions().contains(action(name)),
                     name);
        QCOMPARE(action("printSet")->shortcut(), QKeySequence(QKeySequence::Print));

        vt::ModalAnswerer a;
        a.file(dir.filePath("chart.png")).file(dir.filePath("chart.svg")).file(dir.filePath("set.pdf"));
        action("saveChartPng")->trigger();
        action("saveChartSvg")->trigger();
        action("printPdf")->trigger();
        QCOMPARE(a.unexpected(), 0);
        QCOMPARE(a.seen().size(), 3);
        QCOMPARE(a.seen().at(0).text, QStringLiteral("PNG picture (*.png)"));
        QCOMPARE(a.seen().at(2).defaultText, QStringLiteral("pdf"));

        QImage png(dir.filePath("chart.png"));
        QVERIFY(!png.isNull());
        QCOMPARE(png.size(), vt::find<QWidget>(p.w, QStringLiteral("Graph1"))->size() * 2);
        QSet<QRgb> colours;
        for (int y = 0; y < png.height(); y += 7)
            for (int x = 0; x < png.width(); x += 7)
                colours.insert(png.pixel(x, y));
        QVERIFY(colours.size() > 3); // bars, text and background, not a blank picture

        QSvgRenderer svg(dir.filePath("chart.svg"));
        QVERIFY(svg.isValid());
        QCOMPARE(svg.viewBox(), QRect(QPoint(0, 0), vt::find<QWidget>(p.w, QStringLiteral("Graph1"))->size()));
        QFile svgFile(dir.filePath("chart.svg"));
        QVERIFY(svgFile.open(QIODevice::ReadOnly));
        const QByteArray svgText = svgFile.readAll();
        QVERIFY(svgText.contains("Energy Use by Fuel Type"));

        QFile pdf(dir.filePath("set.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.contains("/Subtype /Image")); // the chart's picture is on the page
    }

    // The export dialog: the suffix chooses the writer; the box starts in the documents folder.
    void exportDialogFormats_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("starts");
        QTest::newRow("workbook") << "set.xlsx" << QByteArray("PK");
        QTest::newRow("workbook, capital suffix") << "set.XLSX" << QByteArray("PK");
        QTest::newRow("csv") << "set.csv" << QByteArray("Summary\r\nData Set,All Houses\r\n");
        QTest::newRow("tab-separated .xls") << "set.xls" << QByteArray("Export Note: \n\r\n\r");
        QTest::newRow("tab-separated .txt") << "set.txt" << QByteArray("Export Note: \n\r\n\r");
    }
    void exportDialogFormats()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, starts);
        vt::Program p;
        QVERIFY(p.w);
        QTemporaryDir dir;
        vt::find<QAction>(p.w, QStringLiteral("copy1"))->trigger();
        QWidget *dlg = vt::window(QStringLiteral("setupexport"));
        QVERIFY(dlg);
        vt::find<QListWidget>(dlg, QStringLiteral("List2"))->selectAll();
        vt::ModalAnswerer a;
        a.file(dir.filePath(name)).button(QMessageBox::Ok);
        QTest::mouseClick(vt::find<QPushButton>(dlg, QStringLiteral("export")), Qt::LeftButton);
        QCOMPARE(a.unexpected(), 0);
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(f.readAll().startsWith(starts), qPrintable(name));
        QVERIFY(a.seen().last().text.endsWith(QStringLiteral(" data set exported to ") + dir.filePath(name)));
    }

    void saveBoxStartsInDocuments()
    {
        QTemporaryDir home;
        const QByteArray saved = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        QVERIFY(QDir(home.path()).mkpath("Documents"));
        const QString docs = QDir(home.path()).filePath("Documents");
        QString startDir, startName;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!box)
                return;
            startDir = box->directory().absolutePath();
            startName = box->selectedFiles().value(0);
            // Choosing the CSV filter makes a name typed without suffix a .csv file.
            box->selectNameFilter(QStringLiteral("CSV (*.csv)"));
            emit box->filterSelected(QStringLiteral("CSV (*.csv)"));
            box->selectFile(QStringLiteral("typed"));
            static_cast<QDialog *>(box)->accept();
        });
        const QString chosen = saveFileBox(nullptr, "Export", {"Excel (*.xls)", "CSV (*.csv)"}, "xls", "My Set.xls");
        qputenv("HOME", saved);
        QCOMPARE(startDir, docs);
        QCOMPARE(startName, QDir(docs).filePath("My Set.xls"));
        QCOMPARE(QFileInfo(chosen).fileName(), QStringLiteral("typed.csv"));
    }
};

QTEST_MAIN(TestExports)
#include "test_exports.moc"
