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

#include "kit/dialogs.h"
#include "app/mainwindow.h"
#include "session/standarderrors.h"
#include "charts/graph_ui.h"
#include "estimation/reliability.h"
#include "export/csvfile.h"
#include "export/errortext.h"
#include "export/exportfile.h"
#include "export/exportbook.h"
#include "export/sethtml.h"
#include "export/setpictures_ui.h"
#include "export/xlsxfile.h"
#include "support/readback.h"
#include "support/vt.h"
#include "values/modulevalues.h"
#include "values/numbers.h"
#include "values/settings.h"

using namespace veska;

namespace {
using vt::readBack;

// Figures with groupings, decimals, blanks and a text; a set name with a comma, a quote and umlauts.
const QString setName = QStringLiteral("Häuser, \"groß\"");
// The six texts stand in the order the summary shows them: households estimate, survey count, and
// so on. Four carry grouping commas or decimals that must read as numbers ("96,601" becomes 96601
// in the CSV), while the income range holds dollar signs and a dash and must stay a text.
SummaryTexts knownSummary()
{
    return {"96,601", "7,111", "253,144", "168,003.7", "1.7", "$25,000 - $27,499"};
}
// The figure in the first column tells the grids and rows apart, being built from t * 10 + r: grid
// 0 row 1 gives "1,234.5" and grid 2 row 1 gives "21,234.5". The tests rely on these values, so a
// change to the pattern changes the expected texts below.
GridTexts knownGrids()
{
    GridTexts g;
    for (int t = 0; t < gridCount; ++t) {
        // Row 0 is the heading row, so the figures start at row 1. In a figure row the second
        // figure has a leading blank and no zero before its point, and the third is empty, which
        // covers trimming, the reading of ".5" as 0.5, and blank cells.
        g[size_t(t)][0] = {"Fuel", "Total", "Per Household", "Per Occupant", "Per SqFt"};
        for (int r = 1; r < gridRows; ++r)
            g[size_t(t)][size_t(r)] = {QStringLiteral("Row %1").arg(r), QStringLiteral("%1,234.5").arg(t * 10 + r),
                                       QStringLiteral(" .5"), QString(), QStringLiteral("12")};
    }
    return g;
}
// The lines end in "\n\r", not "\r\n", and an empty line follows them. The book must turn this
// into one row per line, such as the single cell "Census Region: Northeast".
const QString description = QStringLiteral("Data set: Häuser\n\rCensus Region: Northeast\n\r\n\r");

// Default parts mean everything: the summary with its criteria and all the grids. Tests that want
// a smaller book pass their own parts.
ExportBook knownBook(const ExportParts &parts = {})
{
    return exportBook(setName, QStringLiteral("note, with comma"), description, knownSummary(), knownGrids(), parts);
}

// Errors for every figure of knownGrids(): 1.00 each, except row 2's first
// (3.50 of 10, to be used with caution), row 3's second (9 households
// behind it: not reliable) and row 4's last (.0042); the households estimate 530.
SetErrors knownErrors()
{
    // Builds a complete error from a value and its standard error: the relative error is se /
    // value and the limits are value ± 1.96 se. For 10.0 and 1.0 that is 0.1, 8.04 and 11.96. The
    // mark comes from the program's own reliability() rule, so a change of that rule shows up in
    // the tests using these errors.
    auto error = [](double se, qint64 households, double value = 10.0) {
        FigureError e;
        e.spread = Spread{value, se, se / value, value - 1.96 * se, value + 1.96 * se};
        e.households = households;
        e.mark = reliability(e.spread->rse, households);
        return e;
    };
    // Headings in row 0 and labels in column 0 get no error. Column 3 does get one although its
    // figure in knownGrids() is empty, which lets the tests see that an empty figure keeps its
    // error cell empty too.
    SetErrors errors;
    errors.method = QStringLiteral("a method");
    for (int g = 0; g < gridCount; ++g)
        for (int r = 1; r < gridRows; ++r)
            for (int c = 1; c < gridCols; ++c)
                errors.cells[size_t(g)][size_t(r)][size_t(c)] = error(r == 2 && c == 1   ? 3.5
                                                                      : r == 4 && c == 4 ? 0.0042
                                                                                         : 1.0,
                                                                      r == 3 && c == 2 ? 9 : 50);
    // Of the summary's entries the households estimate alone gets an error, so its row grows to
    // three cells while the survey count's row stays at two.
    errors.summary[SumHouseholds] = error(530.0, 7111, 96601.0);
    return errors;
}

// Same set as the other overload, with all parts, so that two books differ in nothing but what the
// error text adds.
ExportBook knownBook(const ErrorText &errors)
{
    return exportBook(setName, QStringLiteral("note, with comma"), description, knownSummary(), knownGrids(), {},
                      errors);
}

// Turns zero-based row and column into a sheet reference: row 2, column 5 becomes "F3". One letter
// is enough for columns 0 to 25, and the widest row here, a label with four figures and four
// errors, ends at "I".
QString cellRef(int row, int col)
{
    return QString(QChar(u'A' + col)) + QString::number(row + 1);
}

// Empty lines are dropped, so index 0 and 1 are the first two lines that hold text.
QStringList lines(const QString &text)
{
    return text.split(newline, Qt::SkipEmptyParts);
}

// The CSV and workbook files are read back with python3, so tests that need it skip instead of
// failing where it is not installed.
bool havePython()
{
    return !QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty();
}

// Any export file as rows of cells, a text each, trailing empty cells dropped:
// the tab-separated file split at its line breaks and tabs, the CSV file's
// records, the workbook's sheets one after the other (a number as its digits,
// with the mark its cell's format shows).
QList<QStringList> exportRows(const QString &path)
{
    QList<QStringList> rows;
    // Trailing empty cells are cut because the formats differ in whether they store them; {"a",
    // "", "b", ""} becomes {"a", "", "b"}. A row with nothing in it is still added, as an empty
    // list, so row counts and positions stay comparable.
    auto add = [&](QStringList row) {
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        rows << row;
    };
    // The comparison is exact and lower case, and whatever is neither "xls" nor "csv" is read as a
    // workbook.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix == QLatin1String("xls")) {
        // The file closes with "\r\n", which is not the line break used between its lines. Left in
        // place it would become a cell of the last row.
        QString text = QString::fromUtf8(vt::readBytes(path));
        if (text.endsWith(QStringLiteral("\r\n")))
            text.chop(2);
        for (const QString &line : text.split(newline))
            add(line.split(tabchar));
    } else if (suffix == QLatin1String("csv")) {
        for (const QJsonValue rec : readBack("csv", path).value("records").toArray()) {
            QStringList row;
            for (const QJsonValue f : rec.toArray())
                row << f.toString();
            add(row);
        }
    } else {
        for (const QJsonValue sheetValue : readBack("xlsx", path).value("sheets").toArray()) {
            const QJsonObject sheet = sheetValue.toObject();
            // The sheet's name goes in as a row of its own, so a renamed or reordered sheet makes
            // two exports differ.
            add({sheet.value("name").toString()});
            // The JSON object hands out its keys in text order, where "A10" comes before "A2".
            // Collecting by row number puts the rows back in sheet order.
            QMap<int, QStringList> byRow;
            const QJsonObject cells = sheet.value("cells").toObject();
            for (auto it = cells.begin(); it != cells.end(); ++it) {
                // Splits a reference of one column letter and a row number into zero-based
                // positions: "F3" gives column 5 and row 2.
                const int col = it.key().at(0).unicode() - 'A';
                const int row = it.key().mid(1).toInt() - 1;
                // A cell is an array of type, value and, where a number has a mark, the number
                // format. Fifteen digits print 21234.5 as "21234.5", without the noise of the
                // binary fraction.
                const QJsonArray v = it.value().toArray();
                QString text = v.at(0).toString() == QLatin1String("n") ? QString::number(v.at(1).toDouble(), 'g', 15)
                                                                        : v.at(1).toString();
                // The mark is the quoted part of the format: General" *" yields " *", trimmed to
                // "*", and the text becomes "3.5 *". That form can be read by markedNumber() and
                // tested for a "**" ending, as with the other formats.
                if (v.size() > 2)
                    text += QLatin1Char(' ') + v.at(2).toString().section(QLatin1Char('"'), 1, 1).trimmed();
                // Empty cells are absent from the sheet, so the row is padded up to the cell's
                // column before the text is set.
                QStringList &r = byRow[row];
                while (r.size() <= col)
                    r << QString();
                r[col] = text;
            }
            // Rows without cells are missing from the map; byRow.value(r) gives an empty list for
            // them, which keeps later rows in place. A sheet with no cells gives -1 and adds
            // nothing after its name.
            const int last = byRow.isEmpty() ? -1 : byRow.lastKey();
            for (int r = 0; r <= last; ++r)
                add(byRow.value(r));
        }
    }
    return rows;
}

// A cell's number, with or without its mark.
std::optional<double> exportNumber(const QString &cell)
{
    // The marked form is tried first: "3.50 *" gives 3.5 and "1.00" falls through to the plain
    // reading. A text that is neither gives an empty optional, which callers must check before
    // using it.
    if (const auto m = markedNumber(cell))
        return m->first;
    return readNumber(cell);
}

// The program's errors come from a worker: waits for them.
void waitForErrors(QWidget *w)
{
    // Waiting for the worker is not enough, since its result still has to reach the window. The
    // label is therefore polled while events are processed. A failure here ends this helper, not
    // the calling test, though the test is recorded as failed.
    static_cast<MainWindow *>(w)->standardErrors()->wait();
    QTRY_VERIFY(vt::find<QLabel>(w, QStringLiteral("errorsStatus"))->text() !=
                QStringLiteral("Computing standard errors..."));
}

// Everything exported through the dialog to path.
bool exportAll(QWidget *w, const QString &path)
{
    // The export dialog is opened through its action and looked up by name; without it there is
    // nothing to click and the result is false.
    vt::find<QAction>(w, QStringLiteral("copy1"))->trigger();
    QWidget *dlg = vt::window(QStringLiteral("setupexport"));
    if (!dlg)
        return false;
    vt::find<QListWidget>(dlg, QStringLiteral("List2"))->selectAll();
    // The save box and the closing message are modal and block inside the click, so their answers
    // are queued beforehand, in the order the boxes appear.
    vt::ModalAnswerer a;
    a.file(path).button(QMessageBox::Ok);
    QTest::mouseClick(vt::find<QPushButton>(dlg, QStringLiteral("export")), Qt::LeftButton);
    // Success needs all three: no box that had no answer, no answer left over, and the file in
    // place.
    return a.unexpected() == 0 && a.pending() == 0 && QFileInfo::exists(path);
}
} // namespace

// Qt Test runs the private slots as tests, and a slot ending in "_data" supplies the rows for the
// slot of the same name. The first tests work on the fixed book above and its writers; the later
// ones start the program and go through its menus and dialogs.
class TestExports : public QObject {
    Q_OBJECT
private slots:
    // The book: which sheets, which rows, cells as shown.
    void bookParts()
    {
        // Five sheets are the summary followed by the four grids, so grid g is sheet g + 1.
        const ExportBook all = knownBook();
        QCOMPARE(all.sheets.size(), 5);
        QCOMPARE(all.sheets.at(0).name, QStringLiteral("Summary"));
        for (int g = 0; g < gridCount; ++g) {
            QCOMPARE(all.sheets.at(g + 1).name, gridTabCaptions().at(g));
            // Excel accepts at most 31 characters in a sheet name.
            QVERIFY(all.sheets.at(g + 1).name.size() <= 31);
            // Grid 1, the main-fuels expenditures, has one row fewer than the others in the book.
            QCOMPARE(all.sheets.at(g + 1).rows.size(), g == 1 ? gridRows - 1 : gridRows);
        }
        const QVector<QStringList> &summary = all.sheets.at(0).rows;
        QVERIFY(summary.contains(QStringList{"Data Set", setName}));
        QVERIFY(summary.contains(QStringList{"Estimated Number of Households (Thousands)", "96,601"}));
        QVERIFY(summary.contains(QStringList{"Census Region: Northeast"}));

        // With the criteria off and one grid chosen the summary sheet remains, without the lines
        // of the description, and the chosen grid moves up to sheet 1.
        ExportParts some;
        some.criteria = false;
        some.grids = {{false, true, false, false}};
        const ExportBook part = knownBook(some);
        QCOMPARE(part.sheets.size(), 2);
        QCOMPARE(part.sheets.at(1).name, gridTabCaptions().at(1));
        QVERIFY(!part.sheets.at(0).rows.contains(QStringList{"Census Region: Northeast"}));

        // Characters such as commas, quotes, slashes and colons are dropped, while blanks and
        // umlauts stay. If nothing is left, as with "///", the name falls back to "veska95".
        QCOMPARE(suggestedFileName(setName, "xlsx"), QStringLiteral("Häuser groß.xlsx"));
        QCOMPARE(suggestedFileName(QStringLiteral("a/b:c"), "csv"), QStringLiteral("abc.csv"));
        QCOMPARE(suggestedFileName(QStringLiteral("///"), "pdf"), QStringLiteral("veska95.pdf"));
    }

    // With the errors shown the book carries them after the figures and ends
    // its summary with the method; without, every cell is as before; shown but
    // absent, the note's row says why.
    void bookCarriesErrors()
    {
        const SetErrors errors = knownErrors();
        // Reduces a book to its rows so that two books can be compared whole in one step; sheet
        // names are not part of the comparison.
        const auto cells = [](const ExportBook &b) {
            QList<QVector<QStringList>> out;
            for (const Sheet &sheet : b.sheets)
                out << sheet.rows;
            return out;
        };
        const auto plain = cells(knownBook());
        // With the first argument false neither the errors nor the reason "why" may leave a trace
        // in the cells.
        QCOMPARE(cells(knownBook(exportErrors(false, &errors, true, QStringLiteral("why")))), plain);

        const ExportBook with = knownBook(ErrorText(&errors, false));
        QCOMPARE(with.sheets.size(), 5);
        const QVector<QStringList> &fuels = with.sheets.at(1).rows;
        QCOMPARE(fuels.at(0), (QStringList{"Fuel", "Total", "Per Household", "Per Occupant", "Per SqFt", "SE Total",
                                           "SE Per Household", "SE Per Occupant", "SE Per SqFt"}));
        // An empty figure has no error beside it.
        QCOMPARE(fuels.at(1), (QStringList{"Row 1", "1,234.5", ".5", "", "12", "1.00", "1.00", "", "1.00"}));
        // Errors start at index 5, after the label and four figures, so the error of figure column
        // c is at c + 4. Row 2's first error is 3.5 of 10, a relative error of 0.35, which earns
        // the "*".
        QCOMPARE(fuels.at(2).mid(5), (QStringList{"3.50 *", "1.00", "", "1.00"}));
        QCOMPARE(fuels.at(3).mid(0, 5), plain.at(1).at(3));
        // Index 6 is the error of column 2. Its relative error is just 0.1, so the "**" comes from
        // the 9 households behind it.
        QCOMPARE(fuels.at(3).at(6), QStringLiteral("1.00 **"));
        QCOMPARE(fuels.at(4).at(8), QStringLiteral(".0042")); // not ".00", as if there were no error
        // The main-fuels expenditure grid keeps its missing row, and its errors line up.
        QCOMPARE(with.sheets.at(2).rows.size(), gridRows - 1);
        // Row 3 sits at index 2 here because an earlier row is left out. Its "**" at that index
        // shows that figures and errors skip the same row.
        QCOMPARE(with.sheets.at(2).rows.at(1).mid(0, 5), plain.at(2).at(1));
        QCOMPARE(with.sheets.at(2).rows.at(2).at(6), QStringLiteral("1.00 **"));

        const QVector<QStringList> &summary = with.sheets.at(0).rows;
        // The error becomes a third cell beside the estimate, and the survey count, which has
        // none, keeps its two cells.
        QVERIFY(summary.contains(QStringList{"Estimated Number of Households (Thousands)", "96,601", "530.00"}));
        QVERIFY(summary.contains(QStringList{"Number of Households in Survey", "7,111"}));
        // When the errors are there, the note's row gets no reason appended.
        QCOMPARE(summary.at(1), (QStringList{"Export Note", "note, with comma"}));
        // The summary ends with an empty row, the title and the two lines of the note on the
        // errors. The first of these lines names the method and stands second from the end.
        QCOMPARE(
            summary.mid(summary.size() - 4),
            (QVector<QStringList>{
                {}, {"Standard Errors"}, {lines(errorsNote(errors)).value(0)}, {lines(errorsNote(errors)).value(1)}}));
        QVERIFY(summary.at(summary.size() - 2).value(0).startsWith("Standard errors: a method; 95% confidence"));

        // Withheld as on screen: the figure not reliable, its error kept.
        const ExportBook held = knownBook(ErrorText(&errors, true));
        QCOMPARE(held.sheets.at(1).rows.at(3).at(2), withheldText);
        QCOMPARE(held.sheets.at(1).rows.at(3).at(6), QStringLiteral("1.00 **"));
        QCOMPARE(held.sheets.at(1).rows.at(2).at(1), QStringLiteral("2,234.5"));

        // Shown but none for the set: the reason beside the note, nothing else changed.
        const ExportBook absent = knownBook(exportErrors(true, nullptr, false, QStringLiteral("stored without")));
        // Row 1 of the summary sheet is the export note; the reason is expected there as a third
        // cell, after the label and the note.
        auto expected = plain;
        expected[0][1] << QStringLiteral("stored without");
        QCOMPARE(cells(absent), expected);
        // An empty reason is replaced by a general one, so the note's row does not end in a blank.
        QCOMPARE(exportErrors(true, nullptr, false, QString()).absent,
                 QStringLiteral("no standard errors for this set"));

        // The CSV writes a marked error's number plain, as it writes the figures.
        const QByteArray csv = csvText(with);
        // Row 2 of grid 0 traced: "2,234.5" loses its grouping comma, " .5" becomes 0.5, the empty
        // third figure and its error stay empty fields, and "3.50 *" becomes "3.5 *" with its mark
        // kept.
        QVERIFY(csv.contains("\r\nRow 2,2234.5,0.5,,12,3.5 *,1,,1\r\n"));
        QVERIFY(csv.contains("\r\nEstimated Number of Households (Thousands),96601,530\r\n"));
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
        // Records must end in CR LF, the line end the CSV format uses.
        QVERIFY(r.value("crlf").toBool());
        QList<QStringList> records;
        for (const QJsonValue rec : r.value("records").toArray()) {
            QStringList fields;
            for (const QJsonValue f : rec.toArray())
                fields << f.toString();
            records << fields;
        }
        // Each sheet opens with its name as a record of one field. The set name, with its comma
        // and quotes, must come back unchanged through the quoting.
        QCOMPARE(records.value(0), QStringList{"Summary"});
        QCOMPARE(records.value(1), (QStringList{"Data Set", setName}));
        QCOMPARE(records.value(2), (QStringList{"Export Note", "note, with comma"}));
        // Grouping commas are gone from numbers, but the income range is no number and keeps its
        // commas, which the writer has to quote.
        QVERIFY(records.contains(QStringList{"Estimated Number of Households (Thousands)", "96601"}));
        QVERIFY(records.contains(QStringList{"Estimated Total Floorspace (Million Sq. Ft.)", "168003.7"}));
        QVERIFY(records.contains(QStringList{"Estimated Household Income Range ($)", "$25,000 - $27,499"}));
        // Finds the grid by its name record. The index is -1 if the name is missing and cannot be
        // 0, as the summary comes first. The heading and the rows then follow directly: 2 * 10 + 1
        // gives the "21234.5" of grid 2's Row 1.
        const int grid = int(records.indexOf(QStringList{"End-Use Consumption"}));
        QVERIFY(grid > 0);
        QCOMPARE(records.value(grid + 1), (QStringList{"Fuel", "Total", "Per Household", "Per Occupant", "Per SqFt"}));
        QCOMPARE(records.value(grid + 2), (QStringList{"Row 1", "21234.5", "0.5", "", "12"}));

        // A name or note a spreadsheet would take as a formula stays a text; a negative number stays a number.
        const QByteArray guarded =
            csvText(exportBook(QStringLiteral("=1+2"), QStringLiteral("@SUM(A1)"), QString(), {}, {}));
        // Texts starting with "=" or "@" get an apostrophe in front, so that a spreadsheet does
        // not evaluate them.
        QVERIFY(guarded.startsWith("Summary\r\nData Set,'=1+2\r\nExport Note,'@SUM(A1)\r\n"));
        // The leading sign alone does not decide: "-1,234.5" reads as a number and is written as
        // -1234.5, while "+x" and the sheet name "-" do not and get the apostrophe. An empty
        // record closes the sheet.
        Sheet negative{QStringLiteral("-"), {{QStringLiteral("-1,234.5"), QStringLiteral("+x")}}};
        QCOMPARE(csvText(ExportBook{{negative}}), QByteArray("'-\r\n-1234.5,'+x\r\n\r\n"));
    }

    // The same checks run on a book of figures alone and on one with marked and unmarked errors.
    void xlsxReadBack_data()
    {
        QTest::addColumn<bool>("withErrors");
        QTest::newRow("figures") << false;
        QTest::newRow("figures and standard errors") << true;
    }
    void xlsxReadBack()
    {
        QFETCH(bool, withErrors);
        if (!havePython())
            QSKIP("python3 is not installed");
        const SetErrors errors = knownErrors();
        const ExportBook book = knownBook(withErrors ? ErrorText(&errors, false) : ErrorText());
        QTemporaryDir dir;
        const QString path = dir.filePath("set.xlsx");
        {
            // The inner block closes the file, and so flushes it, before the writer has to replace
            // it.
            QFile old(path); // an existing file is replaced
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        QString error;
        QVERIFY2(writeXlsxFile(path, book, &error), qPrintable(error));
        // The workbook must be the one file in the folder, so nothing temporary is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"set.xlsx"});
        const QJsonArray sheets = readBack("xlsx", path).value("sheets").toArray();
        QCOMPARE(sheets.size(), 5);
        for (int s = 0; s < sheets.size(); ++s) {
            const QJsonObject sheet = sheets.at(s).toObject();
            QCOMPARE(sheet.value("name").toString(), book.sheets.at(s).name);
            const QJsonObject cells = sheet.value("cells").toObject();
            // Counting the non-empty cells makes the check work both ways: each of them must be in
            // the file, and the equal total at the end rules out extra ones.
            int expectedCells = 0;
            for (int r = 0; r < book.sheets.at(s).rows.size(); ++r) {
                const QStringList &row = book.sheets.at(s).rows.at(r);
                for (int c = 0; c < row.size(); ++c) {
                    if (row.at(c).isEmpty())
                        continue;
                    ++expectedCells;
                    // A missing cell gives an empty array whose first element reads as an empty
                    // string, so the type comparison fails instead of the test going wrong later.
                    const QJsonArray got = cells.value(cellRef(r, c)).toArray();
                    // The order of the cases is number, marked number, text. A plain number must
                    // come back with two entries, meaning that no mark was put into its format.
                    if (const std::optional<double> v = readNumber(row.at(c))) {
                        QCOMPARE(got.at(0).toString(), QStringLiteral("n"));
                        QCOMPARE(got.at(1).toDouble(), *v);
                        QCOMPARE(got.size(), 2);
                    } else if (const auto marked = markedNumber(row.at(c))) {
                        // A marked error stays a number, its mark shown by the cell's format.
                        QCOMPARE(got, (QJsonArray{"n", marked->first, "General\" " + marked->second + "\""}));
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
        // "B1" is the set's name beside "Data Set", with its comma, quotes and umlauts intact.
        QCOMPARE(summary.value("B1").toArray().at(1).toString(), setName);
        const QJsonObject fuels = sheets.at(1).toObject().value("cells").toObject();
        QCOMPARE(fuels.value("B2").toArray(), (QJsonArray{"n", 1234.5}));
        QCOMPARE(fuels.value("C2").toArray(), (QJsonArray{"n", 0.5}));
        // "F" is the first error column and "F3" the error of Row 2's first figure. Without errors
        // not even its heading in "F1" may exist.
        if (withErrors)
            QCOMPARE(fuels.value("F3").toArray(), (QJsonArray{"n", 3.5, "General\" *\""}));
        else
            QVERIFY(!fuels.contains("F1"));
    }

    // The folder in the path does not exist, so the writer has to return false and leave a message
    // for the user.
    void xlsxWriteFailsCleanly()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!writeXlsxFile(dir.filePath("missing/set.xlsx"), knownBook(), &error));
        QVERIFY(!error.isEmpty());
    }

    void printPage()
    {
        // The set name is escaped for HTML, its quotes as &quot;, while the figures keep their
        // grouping as shown on screen.
        const QString html = setHtml(knownBook(), QStringLiteral("chart.png"));
        for (const char *part : {"Häuser, &quot;groß&quot;", "Main Fuels Expenditures", "21,234.5",
                                 "<img src=\"chart.png\"", "Census Region: Northeast", "$25,000 - $27,499"})
            QVERIFY2(html.contains(QString::fromUtf8(part)), part);
        // The chart's picture stands between the grids and the criteria; with an empty picture
        // name no image tag is written at all.
        QVERIFY(html.indexOf("End-Use Expenditures") < html.indexOf("<img"));
        QVERIFY(html.indexOf("<img") < html.indexOf("Census Region: Northeast"));
        QVERIFY(!setHtml(knownBook(), QString()).contains("<img"));

        // With the errors: each figure's beside it, the method after the criteria.
        const SetErrors errors = knownErrors();
        const QString with = setHtml(knownBook(ErrorText(&errors, false)), QStringLiteral("chart.png"));
        for (const char *part : {"<th>SE Per Household</th>", "<td align=\"right\">3.50 *</td>",
                                 "96,601</td><td align=\"right\">530.00</td>", "<h3>Standard Errors</h3>"})
            QVERIFY2(with.contains(QString::fromUtf8(part)), part);
        QVERIFY(with.indexOf("Census Region: Northeast") < with.indexOf("Standard errors: a method"));
        // Cuts out the text between the Criteria heading and the Standard Errors heading. The
        // method belongs under its own heading and may not appear among the criteria.
        QVERIFY(!with.section("<h3>Criteria</h3>", 1).section("<h3>Standard Errors", 0, 0).contains("a method"));
    }

    // The chart of the running program as PNG and SVG, and the set as PDF, through the File menu.
    void chartPicturesAndPdf()
    {
        vt::Program p;
        QVERIFY(p.w);
        QTemporaryDir dir;
        // Gives null for an unknown name, so the loop below checks each action before it is used.
        auto action = [&](const char *name) { return p.w->findChild<QAction *>(QString::fromLatin1(name)); };
        for (const char *name : {"printSet", "printPdf", "saveChartPng", "saveChartSvg"})
            QVERIFY2(action(name) && vt::find<QMenu>(p.w, QStringLiteral("file1"))->actions().contains(action(name)),
                     name);
        // Printing is checked by its menu entry and shortcut and is not triggered; the PDF goes
        // through its own action.
        QCOMPARE(action("printSet")->shortcut(), QKeySequence(QKeySequence::Print));

        vt::ModalAnswerer a;
        // Answers are taken in the order queued, so the three files must be listed in the order
        // the actions are triggered below.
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
        // The PNG has twice the chart widget's size in both directions: a widget of 400 by 300
        // would give 800 by 600.
        QCOMPARE(png.size(), vt::find<QWidget>(p.w, QStringLiteral("Graph1"))->size() * 2);
        // Sampling every seventh pixel both ways looks at about one pixel in 49, enough to find
        // the chart's colours quickly.
        QSet<QRgb> colours;
        for (int y = 0; y < png.height(); y += 7)
            for (int x = 0; x < png.width(); x += 7)
                colours.insert(png.pixel(x, y));
        QVERIFY(colours.size() > 3); // bars, text and background, not a blank picture

        QSvgRenderer svg(dir.filePath("chart.svg"));
        QVERIFY(svg.isValid());
        // Unlike the PNG, the SVG keeps the widget's own size, and the chart's title is in it as
        // readable text.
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
        // "starts" holds the bytes the file must begin with. "PK" opens a ZIP archive, which is
        // what a workbook is. The capital suffix must choose the same writer as the small one.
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
        // The steps are those of exportAll(), done here directly because the text of the last box
        // is needed for the check at the end.
        vt::ModalAnswerer a;
        a.file(dir.filePath(name)).button(QMessageBox::Ok);
        QTest::mouseClick(vt::find<QPushButton>(dlg, QStringLiteral("export")), Qt::LeftButton);
        QCOMPARE(a.unexpected(), 0);
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(f.readAll().startsWith(starts), qPrintable(name));
        QVERIFY(a.seen().last().text.endsWith(QStringLiteral(" data set exported to ") + dir.filePath(name)));
    }

    // Each format the dialog writes: with the errors off exactly the plain
    // layout; on, every line as before with the standard errors after its
    // figures, and the method stated; for a stored set without errors, the
    // note line says so and nothing else changes.
    void exportDialogErrors_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("stored");
        // Three formats times two kinds of set make six runs, each starting its own program.
        for (const char *suffix : {"xls", "csv", "xlsx"}) {
            QTest::addRow("%s, errors computed", suffix) << QString::fromLatin1(suffix) << false;
            QTest::addRow("%s, stored set without errors", suffix) << QString::fromLatin1(suffix) << true;
        }
    }
    void exportDialogErrors()
    {
        QFETCH(QString, suffix);
        QFETCH(bool, stored);
        if (!havePython())
            QSKIP("python3 is not installed");
        vt::Program p;
        QVERIFY(p.w);
        QWidget *w = p.w;
        QTemporaryDir dir;
        // The stored set holds one value, the households estimate, and no standard errors, so the
        // export has to explain their absence.
        if (stored) {
            QVERIFY(vt::addSet(p.dir, QStringLiteral("Old Set"), {{QStringLiteral("nblds"), 1234.0}}));
            vt::find<QAction>(w, QStringLiteral("sortsub1"), 0)->trigger();
            QVERIFY(vt::clickEntry(w, QStringLiteral("Old Set")));
        } else {
            // Mobile homes of the Northeast: few enough for some figures not to be reliable.
            QVERIFY(vt::tick(w, QStringLiteral("Building(3)")));
            QVERIFY(vt::tick(w, QStringLiteral("theRegion(1)")));
            vt::clickShow(w);
            // Exporting before the worker is done would find no errors to write.
            waitForErrors(w);
        }

        // Off: what the writers give for the figures alone.
        const QString off = dir.filePath("off." + suffix), on = dir.filePath("on." + suffix);
        const QString plain = dir.filePath("plain." + suffix);
        const QString name = vt::find<QListWidget>(w, QStringLiteral("SetsList"))->currentItem()->text();
        const ExportBook book = exportBook(name, QString(), vt::description(w), vt::summary(w), vt::grids(w));
        QString error;
        // Rebuilds the tab-separated text by hand: the empty note, an empty line, the description,
        // then the sections. The loop runs up to and including gridCount because there is one
        // section more than there are grids.
        if (suffix == QLatin1String("xls")) {
            QString text = QStringLiteral("Export Note: ") + newline + newline + vt::description(w);
            for (int section = 0; section <= gridCount; ++section)
                text += vt::gridsText(w, section);
            QVERIFY(writeExportFile(plain, text + QStringLiteral("\r\n"), &error));
        } else {
            QVERIFY(suffix == QLatin1String("csv") ? writeCsvFile(plain, book, &error)
                                                   : writeXlsxFile(plain, book, &error));
        }
        QVERIFY(exportAll(w, off));
        const QList<QStringList> offRows = exportRows(off);
        QCOMPARE(offRows, exportRows(plain));
        // The text formats must match byte for byte. A workbook is a ZIP archive, where equal
        // cells do not promise equal bytes, so its rows alone are compared.
        if (suffix != QLatin1String("xlsx"))
            QCOMPARE(vt::readBytes(off), vt::readBytes(plain));

        vt::trigger(w, QStringLiteral("showErrors"));
        QVERIFY(exportAll(w, on));
        QList<QStringList> onRows = exportRows(on);
        // Searches by the start of the label because the tab-separated file has "Export Note: "
        // and the other formats "Export Note". The result is -1 if there is no such row.
        const auto noteRow = [](const QList<QStringList> &rows) {
            for (int i = 0; i < rows.size(); ++i)
                if (rows.at(i).value(0).startsWith(QStringLiteral("Export Note")))
                    return i;
            return -1;
        };
        if (stored) {
            const QString reason = vt::find<QLabel>(w, QStringLiteral("errorsStatus"))->text();
            QVERIFY2(reason.startsWith(QStringLiteral("no standard errors")), qPrintable(reason));
            // Taking the reason away must give back the row of the export without errors. In the
            // CSV, {"Export Note", "", reason} first becomes {"Export Note", ""}, and the loop
            // then drops the empty note, as exportRows() did for the other file.
            const int n = noteRow(onRows);
            QVERIFY(n >= 0);
            QCOMPARE(onRows.at(n).last(), reason);
            onRows[n].removeLast();
            while (!onRows.at(n).isEmpty() && onRows.at(n).last().isEmpty())
                onRows[n].removeLast();
            QCOMPARE(onRows, offRows);
            return;
        }

        // Every line off is the start of its line on; the lines on that are
        // not are the method's.
        const QString method = QStringLiteral("Standard errors: Fay's balanced repeated replication");
        // Walks both lists together, with j marking the next unused line of the export with
        // errors. A line skipped on the way must be one of the method's, with one cell at most, so
        // an added or altered data line fails.
        int j = 0;
        for (const QStringList &row : offRows) {
            while (j < onRows.size() && onRows.at(j).mid(0, row.size()) != row) {
                const QString first = onRows.at(j).value(0);
                QVERIFY2(onRows.at(j).size() <= 1 &&
                             (first.isEmpty() || first == QLatin1String("Standard Errors") ||
                              first.startsWith(method) || first.startsWith(QStringLiteral("* use with caution"))),
                         qPrintable(onRows.at(j).join('|')));
                ++j;
            }
            // Reaching the end means the plain line has no counterpart. Moving on after a match
            // uses each line once and so also checks the order.
            QVERIFY2(j < onRows.size(), qPrintable(row.join('|')));
            ++j;
        }
        // Returns the first row with the label, which for a fuel is the one in the first grid
        // written, or an empty list if there is none.
        auto rowOf = [&](const QString &label) {
            for (const QStringList &row : onRows)
                if (row.value(0) == label)
                    return row;
            return QStringList();
        };
        // Site electricity: its four figures, then their errors
        // as the grid's items hold them.
        const QStringList site = rowOf(QStringLiteral("Site Electricity"));
        // Nine cells are the label, four figures and four errors, so figure c has its error at c +
        // 4.
        QCOMPARE(site.size(), 9);
        for (int c = 1; c < gridCols; ++c) {
            const std::optional<double> se = exportNumber(site.at(c + 4));
            QVERIFY2(se, qPrintable(site.at(c + 4)));
            // A value rounded to two decimals is off by at most 0.005; the limit of 0.006 leaves a
            // little room for binary fractions.
            QVERIFY(qAbs(*se - vt::grid(w, 0)->item(2, c)->data(Qt::UserRole + 1).toDouble()) < 0.006);
        }
        const QStringList households = rowOf(QStringLiteral("Estimated Number of Households (Thousands)"));
        // The label, the estimate and its error. The error is checked against the one the window
        // keeps with the estimate.
        QCOMPARE(households.size(), 3);
        QVERIFY(qAbs(*exportNumber(households.at(2)) -
                     vt::find<QWidget>(w, QStringLiteral("nblds"))->property("standardError").toDouble()) < 0.006);
        bool stated = false;
        for (const QStringList &row : onRows)
            stated = stated || row.value(0).startsWith(method);
        QVERIFY(stated);
        // With errors present the note's row stays as it was; a reason is added there when they
        // are absent.
        QCOMPARE(onRows.at(noteRow(onRows)), offRows.at(noteRow(offRows)));

        // Withholding: exactly the figures whose error is marked not reliable read "withheld".
        vt::trigger(w, QStringLiteral("withholdUnreliable"));
        // Showing the errors is still switched on, so this file may differ from the previous one
        // in the withheld figures alone.
        const QString held = dir.filePath("held." + suffix);
        QVERIFY(exportAll(w, held));
        const QList<QStringList> heldRows = exportRows(held);
        QCOMPARE(heldRows.size(), onRows.size());
        int withheld = 0;
        for (int i = 0; i < onRows.size(); ++i) {
            const QStringList &row = onRows.at(i);
            QCOMPARE(heldRows.at(i).size(), row.size());
            // A grid row's errors stand four cells after its figures, a summary estimate's one.
            const int shift = row.size() > 5 ? 4 : row.size() == 3 ? 1 : 0;
            for (int c = 0; c < row.size(); ++c) {
                // In a grid row the figure in cell 2 is judged by cell 6, in a summary row the one
                // in cell 1 by cell 2. The limit c <= shift keeps the errors themselves out, and
                // value() gives an empty text where trailing cells were dropped.
                const bool notReliable = shift && c >= 1 && c <= shift && !row.at(c).isEmpty() &&
                                         row.value(c + shift).endsWith(QStringLiteral("**"));
                QCOMPARE(heldRows.at(i).at(c), notReliable ? QStringLiteral("withheld") : row.at(c));
                withheld += notReliable;
            }
        }
        // At least one figure must have been withheld, otherwise the loop would have compared two
        // equal files and shown nothing. The small selection of homes made above provides for
        // that.
        QVERIFY(withheld > 0);
    }

    // The first save box starts in Documents with the suggested type; the next
    // one with the same title starts where the last file went, with its type
    // (kept in the settings file), and a box of another title as the first.
    void saveBoxStartsInDocuments()
    {
        // Home folder and settings file are both moved into a temporary folder, so the result does
        // not depend on the user's own, and neither is touched.
        QTemporaryDir home;
        const QByteArray saved = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        setSettingsFile(QDir(home.path()).filePath("veska95.conf"));
        QVERIFY(QDir(home.path()).mkpath("Documents"));
        QVERIFY(QDir(home.path()).mkpath("elsewhere"));
        const QString docs = QDir(home.path()).filePath("Documents");
        const QString elsewhere = QDir(home.path()).filePath("elsewhere");
        // What the box offers before the test changes anything in it: folder, full path of the
        // suggested file and chosen filter.
        struct Seen {
            QString dir, name, filter;
        };
        // Opens a box, notes where it starts, and saves `typed` with the filter chosen.
        auto open = [&](const QString &title, const QString &filter, const QString &typed, Seen *seen) {
            // The box blocks until it is closed, so this is scheduled first and runs inside the
            // box's own event loop. The references it captures stay valid because saveFileBox()
            // has not returned by then. If no box is open, nothing is noted and `seen` stays
            // empty.
            QTimer::singleShot(0, [&, seen] {
                auto *box = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                if (!box)
                    return;
                *seen = {box->directory().absolutePath(), box->selectedFiles().value(0), box->selectedNameFilter()};
                if (!filter.isEmpty()) {
                    // Choosing the CSV filter makes a name typed without suffix a .csv file.
                    box->selectNameFilter(filter);
                    // Selecting a filter from code does not send the signal that a user's choice
                    // would, so it is sent by hand for whatever listens to it.
                    emit box->filterSelected(filter);
                }
                box->selectFile(typed);
                // accept() is protected in QFileDialog but public in QDialog, hence the cast.
                static_cast<QDialog *>(box)->accept();
            });
            return saveFileBox(nullptr, title, {"Excel (*.xls)", "CSV (*.csv)"}, "xls", "My Set.xls");
        };
        // The order of the three calls matters: the first leaves a folder and a type behind, the
        // second, with the same title, must find them, and the third, with another title, must
        // not.
        Seen first, next, other;
        const QString chosen = open("Export", "CSV (*.csv)", QDir(elsewhere).filePath("typed"), &first);
        const QString again = open("Export", QString(), QDir(elsewhere).filePath("more"), &next);
        const QString picture = open("Save Chart", QString(), QDir(docs).filePath("chart"), &other);
        // Home folder and settings are put back before the comparisons, since a failing QCOMPARE
        // leaves the function at once and would pass the temporary ones on to later tests.
        qputenv("HOME", saved);
        setSettingsFile(QString());
        QCOMPARE(first.dir, docs);
        QCOMPARE(first.name, QDir(docs).filePath("My Set.xls"));
        QCOMPARE(first.filter, QStringLiteral("Excel (*.xls)"));
        // The typed names have no suffix and get the chosen type's: "typed" becomes "typed.csv".
        // The remembered type also replaces the suffix of the suggestion, so "My Set.xls" is
        // offered as "My Set.csv" the second time.
        QCOMPARE(chosen, QDir(elsewhere).filePath("typed.csv"));
        QCOMPARE(next.dir, elsewhere);
        QCOMPARE(next.name, QDir(elsewhere).filePath("My Set.csv"));
        QCOMPARE(next.filter, QStringLiteral("CSV (*.csv)"));
        QCOMPARE(again, QDir(elsewhere).filePath("more.csv"));
        QCOMPARE(other.dir, docs);
        QCOMPARE(other.filter, QStringLiteral("Excel (*.xls)"));
        QCOMPARE(picture, QDir(docs).filePath("chart.xls"));
    }
};

// Creates the QApplication that the windows and dialogs need and runs the slots. The class is
// declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestExports)
#include "test_exports.moc"
