// The cross-tabulation window on its own: the table from the selectors, the
// items' counts and standard errors, the refusals, the chart and the copy.
#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QAction>
#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryDir>

#include <functional>

#include "crosstab/crossgroups.h"
#include "crosstab/crosstab_ui.h"
#include "support/vt.h"
#include "survey/database.h"
#include "values/modulevalues.h"
#include "values/numbers.h"
#include "values/settings.h"

using namespace veska;

class TestCrosstabUi : public QObject {
    Q_OBJECT
private slots:
    void tableFromTheSelectors()
    {
        CrossTabWindow w;
        QCOMPARE(w.objectName(), QStringLiteral("crosstab"));
        w.setSurvey(vt::ProgramDir::builtSurvey());
        const QString description = QStringLiteral("The Untitled data set is defined by the following criteria:") +
                                    newline + QStringLiteral("Region: South") + newline + newline;
        w.setSet(QStringLiteral("WHERE ((bldchar.regionc = 3))"), QStringLiteral("Untitled"), description);
        auto *rows = vt::find<QComboBox>(&w, QStringLiteral("rowGroup"));
        auto *cols = vt::find<QComboBox>(&w, QStringLiteral("colGroup"));
        auto *grid = vt::find<QTableWidget>(&w, QStringLiteral("crossGrid"));
        QCOMPARE(rows->count(), 16);
        QCOMPARE(cols->count(), 17);
        QCOMPARE(cols->itemText(0), QStringLiteral("(none)"));
        QCOMPARE(vt::find<QComboBox>(&w, QStringLiteral("crossMeasure"))->count(), 26);
        QCOMPARE(vt::find<QComboBox>(&w, QStringLiteral("crossPercent"))->count(), 4);
        QVERIFY(w.windowTitle().contains(QLatin1String("Untitled")));

        rows->setCurrentIndex(0);  // type of house
        cols->setCurrentIndex(12); // owner
        QCOMPARE(grid->rowCount(), 6);
        QCOMPARE(grid->columnCount(), 3);
        QCOMPARE(grid->verticalHeaderItem(0)->text(), QStringLiteral("Single Family - Detached"));
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Renter"));
        QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Total"));
        // Every cell of the table on show is the item's text, its count and its errors.
        const CrossTable &t = *w.table();
        int surveyed = 0;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 3; ++c) {
                const QTableWidgetItem *item = grid->item(r, c);
                const CrossCell &cell = t.at(r, c);
                QCOMPARE(item->data(Qt::UserRole + 3).toInt(), cell.surveyed);
                QCOMPARE(item->data(Qt::UserRole + 1).isValid(), cell.se.has_value());
                if (cell.se)
                    QCOMPARE(item->data(Qt::UserRole + 1).toDouble(), *cell.se);
                if (cell.rse)
                    QCOMPARE(item->data(Qt::UserRole + 2).toDouble(), *cell.rse);
                QVERIFY(item->text().startsWith(cell.text));
            }
        surveyed = grid->item(5, 2)->data(Qt::UserRole + 3).toInt();
        QVERIFY(surveyed > 1000);
        QCOMPARE(readNumber(grid->item(5, 2)->text()).has_value(), true);
        QVERIFY(grid->item(5, 2)->data(Qt::UserRole + 1).toDouble() > 0);

        // The chart: a group of bars per row category, a bar per column category.
        const ChartContent &chart = vt::chart(&w, QStringLiteral("crossChart"));
        QCOMPARE(chart.pointCount, 5);
        QCOMPARE(chart.seriesCount, 2);
        QCOMPARE(chart.legend(2), QStringLiteral("Renter"));
        QCOMPARE(chart.value(2, 1), t.at(0, 1).value);
        const auto bar = chart.interval(2, 1);
        QVERIFY(bar && t.at(0, 1).se);
        QCOMPARE(bar->high - bar->low, 2 * 1.96 * *t.at(0, 1).se);

        // One way: only the Total column.
        cols->setCurrentIndex(0);
        QCOMPARE(grid->columnCount(), 1);
        QCOMPARE(grid->item(5, 0)->data(Qt::UserRole + 3).toInt(), surveyed);
        QCOMPARE(vt::chart(&w, QStringLiteral("crossChart")).seriesCount, 1);

        // Copy: the description, the measure, the headers and the rows.
        w.copyTable();
        const QStringList lines = QApplication::clipboard()->text().split(newline);
        QCOMPARE(lines.at(0), description.split(newline).at(0));
        QCOMPARE(lines.at(3), QStringLiteral("Households (thousands)"));
        QCOMPARE(lines.at(5), QStringLiteral("Type of House\tTotal"));
        QCOMPARE(lines.at(11).split(tabchar).at(1), grid->item(5, 0)->text());

        // Export: a file with the same lines, each ended by CR LF as the other export files end theirs.
        QTemporaryDir out;
        vt::ModalAnswerer answers;
        answers.file(out.filePath(QStringLiteral("table.txt")));
        w.exportTable();
        QFile file(out.filePath(QStringLiteral("table.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString written = QString::fromLatin1(file.readAll());
        QCOMPARE(written.split(QStringLiteral("\r\n")), w.tableText().split(newline));
        QCOMPARE(written.count(QLatin1Char('\n')), written.count(QStringLiteral("\r\n")));
        QCOMPARE(written.count(QLatin1Char('\r')), written.count(QStringLiteral("\r\n")));
        // A workbook: one sheet, the same lines and cells, shown numbers as numbers.
        answers.file(out.filePath(QStringLiteral("table.xlsx")));
        w.exportTable();
        QFile book(out.filePath(QStringLiteral("table.xlsx")));
        QVERIFY(book.open(QIODevice::ReadOnly));
        QVERIFY(book.read(2) == "PK");
        QCOMPARE(answers.unexpected(), 0);
    }

    // From the main window: one window, raised when open, rebuilt by "Show New Set".
    void fromTheMainWindow()
    {
        vt::Program p;
        QVERIFY(p.w);
        vt::trigger(p.w, QStringLiteral("crosstab1"));
        QWidget *w = vt::windowNamed(QStringLiteral("crosstab"));
        QVERIFY(w && w->isVisible() && !w->isModal());
        vt::trigger(p.w, QStringLiteral("crosstab1"));
        QCOMPARE(w, vt::windowNamed(QStringLiteral("crosstab")));
        auto *grid = vt::find<QTableWidget>(w, QStringLiteral("crossGrid"));
        const int last = grid->rowCount() - 1, total = grid->columnCount() - 1;
        const int all = grid->item(last, total)->data(Qt::UserRole + 3).toInt();
        QCOMPARE(all, 7111);

        QVERIFY(vt::tickCaption(p.w, QStringLiteral("theRegion"), QStringLiteral("South")));
        QCOMPARE(grid->item(last, total)->data(Qt::UserRole + 3).toInt(), all); // not before Show New Set
        vt::click(p.w, QStringLiteral("showblds"));
        const int south = grid->item(last, total)->data(Qt::UserRole + 3).toInt();
        QVERIFY(south > 0 && south < all);
        QCOMPARE(readNumber(vt::find<QTextEdit>(p.w, QStringLiteral("nsurvey"))->toPlainText()), double(south));
        QVERIFY(w->windowTitle().contains(QLatin1String("Untitled")));
    }

    // The table says what it tabulates: the set on show's name only while
    // the ticks are that set's, else the criteria as ticked, in its title,
    // the window's title and the first line of Copy.
    void namedAfterWhatItTabulates()
    {
        vt::Program p;
        QVERIFY(p.w);
        const QString ticked = QStringLiteral("Criteria as ticked");
        const struct {
            const char *step;
            std::function<void()> act;
            QString name;      // what the titles name
            QString firstLine; // of Copy
            const char *shows; // a line Copy holds
        } steps[] = {
            {"start", [] {}, QStringLiteral("All Houses"),
             QStringLiteral("This data set includes all of the houses in VESKA."), ""},
            {"Midwest ticked, not shown",
             [&] { QVERIFY(vt::tickCaption(p.w, QStringLiteral("theRegion"), QStringLiteral("Midwest"))); }, ticked,
             QStringLiteral("The criteria as ticked, not a set on show, are the following:"), "Region: Midwest"},
            {"Midwest shown", [&] { vt::clickShow(p.w); }, QStringLiteral("Untitled"),
             QStringLiteral("The Untitled data set is defined by the following criteria:"), "Region: Midwest"},
            {"South ticked as well",
             [&] { QVERIFY(vt::tickCaption(p.w, QStringLiteral("theRegion"), QStringLiteral("South"))); }, ticked,
             QStringLiteral("The criteria as ticked, not a set on show, are the following:"),
             "Region: Midwest OR South"},
            {"All Houses recalled", [&] { QVERIFY(vt::clickEntry(p.w, QStringLiteral("All Houses"))); },
             QStringLiteral("All Houses"), QStringLiteral("This data set includes all of the houses in VESKA."), ""},
        };
        for (const auto &step : steps) {
            step.act();
            vt::trigger(p.w, QStringLiteral("crosstab1"));
            auto *w = qobject_cast<CrossTabWindow *>(vt::windowNamed(QStringLiteral("crosstab")));
            QVERIFY2(w && w->table(), step.step);
            QVERIFY2(w->crossTitle->text().startsWith(step.name + QStringLiteral(": ")),
                     qPrintable(QString::fromLatin1(step.step) + QStringLiteral(": ") + w->crossTitle->text()));
            QVERIFY2(w->windowTitle() == QStringLiteral("Cross-Tabulation - ") + step.name,
                     qPrintable(QString::fromLatin1(step.step) + QStringLiteral(": ") + w->windowTitle()));
            const QStringList lines = w->tableText().split(newline);
            QVERIFY2(lines.at(0) == step.firstLine,
                     qPrintable(QString::fromLatin1(step.step) + QStringLiteral(": ") + lines.at(0)));
            QVERIFY2(lines.contains(QString::fromLatin1(step.shows)), step.step);
        }
    }

    // With "Withhold Unreliable Figures" on, a cell that is not reliable is
    // withheld on screen, in Copy and in the chart, and no other cell is; off
    // again, its marked figure is back.
    void withholdsUnreliableCells()
    {
        vt::Program p;
        QVERIFY(p.w);
        vt::trigger(p.w, QStringLiteral("crosstab1"));
        auto *w = qobject_cast<CrossTabWindow *>(vt::windowNamed(QStringLiteral("crosstab")));
        QVERIFY(w);
        auto *rows = vt::find<QComboBox>(w, QStringLiteral("rowGroup"));
        rows->setCurrentIndex(rows->findText(QStringLiteral("Income"), Qt::MatchContains));
        vt::find<QComboBox>(w, QStringLiteral("colGroup"))->setCurrentIndex(1); // type of house
        QVERIFY(w->table() && w->table()->colCount() > 2);
        const CrossTable plain = *w->table();
        auto *withhold = vt::find<QAction>(p.w, QStringLiteral("withholdUnreliable"));
        int unreliable = 0;
        for (bool on : {true, false}) {
            withhold->setChecked(on);
            auto *grid = vt::find<QTableWidget>(w, QStringLiteral("crossGrid"));
            const ChartContent &chart = vt::chart(w, QStringLiteral("crossChart"));
            const QStringList copied = w->tableText().split(newline);
            int header = 0;
            while (header < copied.size() && !copied.at(header).startsWith(plain.rowGroup + QStringLiteral(" \\ ")))
                ++header;
            QVERIFY(header > 0);
            for (int r = 0; r < plain.rowCount(); ++r)
                for (int c = 0; c < plain.colCount(); ++c) {
                    const CrossCell &cell = plain.at(r, c);
                    const bool withheld = on && !cell.text.isEmpty() && cell.mark == Reliability::NotReliable;
                    unreliable += withheld;
                    const QString expected = withheld ? withheldText : markedText(cell);
                    QCOMPARE(grid->item(r, c)->text(), expected);
                    QCOMPARE(copied.at(header + 1 + r).split(tabchar).at(c + 1), expected);
                    // The chart leaves out the Total row and column.
                    if (r < plain.rowCount() - 1 && c < plain.colCount() - 1 && cell.value) {
                        QCOMPARE(chart.isWithheld(c + 1, r + 1), withheld);
                        QCOMPARE(chart.valueLabel(c + 1, r + 1).startsWith(withheldText), withheld);
                    }
                }
            // A note says what is withheld, under the table and in Copy.
            QCOMPARE(vt::find<QLabel>(w, QStringLiteral("crossNote"))->text().contains(QLatin1String("withheld: ")),
                     on);
            QCOMPARE(w->tableText().contains(QLatin1String("withheld: ")), on);
        }
        QVERIFY(unreliable > 0);
    }

    void refusalsAndEmptySet()
    {
        CrossTabWindow w;
        // A survey file without a design: no standard errors, and a note that says so.
        vt::ProgramDir dir(true, false);
        {
            QString error;
            auto rw = Database::open(dir.file(QStringLiteral("veska95.mdb")), Database::Mode::ReadWrite, &error);
            QVERIFY2(rw && rw->execute(QStringLiteral("DROP TABLE vardesign"), {}, &error), qPrintable(error));
        }
        w.setSurvey(dir.file(QStringLiteral("veska95.mdb")));
        w.setSet(QStringLiteral("WHERE ()"), QStringLiteral("All Houses"), QString());
        auto *rows = vt::find<QComboBox>(&w, QStringLiteral("rowGroup"));
        auto *cols = vt::find<QComboBox>(&w, QStringLiteral("colGroup"));
        auto *grid = vt::find<QTableWidget>(&w, QStringLiteral("crossGrid"));
        auto *note = vt::find<QLabel>(&w, QStringLiteral("crossNote"));
        QVERIFY(grid->rowCount() > 0);
        QVERIFY(!grid->item(0, 0)->data(Qt::UserRole + 1).isValid());
        QVERIFY(!w.table()->withErrors);
        QVERIFY(note->text().contains(QLatin1String("no standard errors")));

        cols->setCurrentIndex(rows->currentIndex() + 1);
        QVERIFY(!w.table());
        QCOMPARE(grid->rowCount(), 0);
        QVERIFY(note->text().contains(QLatin1String("same group")));

        cols->setCurrentIndex(0);
        w.setSet(QStringLiteral("WHERE ((bldchar.regionc = 1) AND (bldchar.regionc = 2))"), QStringLiteral("Untitled"),
                 QString());
        QVERIFY(grid->rowCount() > 0);
        for (int r = 0; r < grid->rowCount(); ++r)
            QVERIFY(grid->item(r, 0)->text().isEmpty());
        QVERIFY(note->text().contains(QLatin1String("no households")));
    }

    // The window as a desktop user meets it: within the screen, its size kept,
    // a splitter between table and chart, the cells' details, the keys.
    void windowKeysAndCells()
    {
        QTemporaryDir dir;
        setSettingsFile(dir.filePath(QStringLiteral("veska95.conf")));
        auto w = std::make_unique<CrossTabWindow>();
        w->setSurvey(vt::ProgramDir::builtSurvey());
        w->setSet(QStringLiteral("WHERE ()"), QStringLiteral("All Houses"), QString());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(w->screen()->availableGeometry().contains(w->frameGeometry()));
        QVERIFY(w->findChild<QSplitter *>());
        auto *grid = vt::find<QTableWidget>(w.get(), QStringLiteral("crossGrid"));

        // Ctrl+C copies the selected block with its captions, not one cell.
        grid->setFocus();
        grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 4); // captions, two rows, the end of the last line
        QCOMPARE(lines.at(0), QLatin1Char('\t') + grid->horizontalHeaderItem(0)->text() + QLatin1Char('\t') +
                                  grid->horizontalHeaderItem(1)->text());
        QCOMPARE(lines.at(2), grid->verticalHeaderItem(1)->text() + QLatin1Char('\t') + grid->item(1, 0)->text() +
                                  QLatin1Char('\t') + grid->item(1, 1)->text());

        // Arrows move within the grid, Tab leaves it (and Shift+Tab too).
        grid->setCurrentCell(0, 0);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->currentRow(), 1);
        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != grid);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Backtab);
        QVERIFY(QApplication::focusWidget() != grid);

        // The details: each cell's standard error, interval and households, kept for the next window.
        auto *details = vt::find<QCheckBox>(w.get(), QStringLiteral("crossDetails"));
        const QString plain = grid->item(0, 0)->text();
        const CrossCell &cell = w->table()->at(0, 0);
        QVERIFY(cell.se);
        details->setChecked(true);
        const QStringList shown = grid->item(0, 0)->text().split(QLatin1Char('\n'));
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown.at(0), plain);
        QCOMPARE(readNumber(shown.at(1).mid(2)).value_or(-1), std::round(*cell.se * 100) / 100);
        const QStringList ends = shown.at(2).split(QStringLiteral(" to "));
        QCOMPARE(ends.size(), 2);
        QVERIFY(qAbs(*readNumber(ends.at(0)) - (*cell.value - 1.96 * *cell.se)) < 0.006);
        QVERIFY(qAbs(*readNumber(ends.at(1)) - (*cell.value + 1.96 * *cell.se)) < 0.006);
        QCOMPARE(shown.at(3), QStringLiteral("n = %1").arg(cell.surveyed));

        // Escape closes it; the next window opens at the size it was left at, details on.
        w->resize(w->size() + QSize(30, -30));
        const QSize left = w->size();
        QTest::keyClick(grid, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        w = std::make_unique<CrossTabWindow>();
        QCOMPARE(w->size(), left);
        QVERIFY(vt::find<QCheckBox>(w.get(), QStringLiteral("crossDetails"))->isChecked());
        setSettingsFile(QString());
    }
};

QTEST_MAIN(TestCrosstabUi)
#include "test_crosstab_ui.moc"
