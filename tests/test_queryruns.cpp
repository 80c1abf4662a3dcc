// "Show New Set" through the main window: the sample-size questions, the
// figures against sums taken straight from the survey, the stored "Untitled"
// row, the gauge, and survey databases that fail.
#include <QtTest>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <cmath>

#include "app/mainwindow.h"
#include "criteria/criteriapanel_ui.h"
#include "kit/gauge.h"
#include "support/vt.h"
#include "criteria/groups.h"
#include "sets/setstable.h"
#include "survey/database.h"
#include "survey/shownewset.h"
#include "values/numbers.h"

using namespace veska;

namespace {

// Compared with the box's whole text, and also used by sampleSize() to tell this plain notice from
// the Yes/No/Cancel question, so the two kinds of message must stay different.
const QString sorry = QStringLiteral("Sorry, there are no buildings that meet your criteria.");
// Joined to both the "1 building" and the "9 buildings" sentence. The comparison is exact, so the
// two leading spaces, the \n\r pairs and the wording all count.
const QString tail = QStringLiteral("  This is an insufficient number to ensure statistical validity "
                                    "(10 is the minimum survey size recommended by TAVIR).\n\r\n\r"
                                    "Do want to continue anyway?");

// The survey's figures for a selection, summed straight from the tables.
struct Figures {
    // The units are those of the boxes: households and occupants in thousands, floor in millions,
    // surveyed as a bare count of rows. The income is the weighted mean of a range number that
    // starts at 1, not an amount of money.
    double households = 0, surveyed = 0, floor = 0, occupants = 0, income = 0;
    // Grids 0 and 1 hold consumption and expenditure by fuel, grids 2 and 3 the same two by end
    // use. Row 0 and row 1 of grid 1 are never filled and stay 0.
    std::array<std::array<double, 8>, 4> totals{}; // [grid][row], rows 1 to 7
};

// The condition is pasted into the SQL as it stands and must name its columns by the aliases b, e
// and x. The result is empty when the database does not open or the query fails, so callers check
// it before use.
std::optional<Figures> surveyFigures(const QString &file, const QString &where)
{
    QString error;
    auto db = Database::open(file, Database::Mode::ReadOnly, &error);
    if (!db)
        return std::nullopt;
    // The order of the columns is a contract with the index arithmetic below: 0 to 4 are the box
    // figures, 5 to 9 fuel consumption, 10 to 15 end-use consumption, 16 to 20 fuel expenditure,
    // 21 to 26 end-use expenditure. A column put in the middle shifts all that follow. The factor
    // 1.0 keeps the mean income from being cut by an integer division, and the inner joins count
    // just the households present in all three tables.
    auto rs = db->snapshot(
        QStringLiteral("SELECT sum(b.NWEIGHT), count(*), sum(b.homearea), sum(b.nhsldmem), "
                       "sum(b.wtdmpy) * 1.0 / sum(b.NWEIGHT), "
                       "sum(e.BTUEL), sum(e.BTUNG), sum(e.BTUFO), sum(e.BTUKER), sum(e.BTULP), "
                       "sum(e.BTUELSPH + e.BTUNGSPH + e.BTULPSPH + e.BTUfoSPH + e.BTUkrSPH), "
                       "sum(e.BTUELCOL + e.BTUNGCOL), sum(e.BTUELwht + e.BTUNGwht + e.BTUfowht + e.BTUkrwht), "
                       "sum(e.BTUELapl + e.BTUNGapl + e.BTULPapl + e.BTUfoapl + e.BTUkrapl), "
                       "sum(e.BTUELrfg), sum(e.BTUELdwh), "
                       "sum(x.DollarEL), sum(x.DollarNG), sum(x.DollarFO), sum(x.DollarKR), sum(x.DollarLP), "
                       "sum(x.DOLELSPH + x.DOLNGSPH + x.DOLLPSPH + x.DOLfoSPH + x.DOLkrSPH), "
                       "sum(x.DOLELCOL + x.DOLNGCOL), sum(x.DOLELwth + x.DOLNGwth + x.DOLfowth + x.DOLkrwth), "
                       "sum(x.DOLELapl + x.DOLNGapl + x.DOLLPapl + x.DOLfoapl + x.DOLkrapl), "
                       "sum(x.DOLELrfg), sum(x.DOLELdwh) "
                       "FROM bldchar b JOIN energy e ON e.HHID = b.HHID JOIN expenses x ON x.HHID = b.HHID WHERE ") +
            where,
        &error);
    if (!rs) {
        qWarning() << error;
        return std::nullopt;
    }
    auto v = [&](int i) { return rs->field(i).toDouble(); };
    Figures f;
    f.households = v(0) / 1000;
    f.surveyed = v(1);
    f.floor = v(2) / 1e6;
    f.occupants = v(3) / 1000;
    f.income = v(4);
    auto &t = f.totals;
    // The five fuels go to rows 2 to 6 of both grids. With i = 0, column 5 (BTUEL) lands in row 2
    // of grid 0 and column 16 (DollarEL) in row 2 of grid 1.
    for (int i = 0; i < 5; ++i) {
        t[0][2 + i] = v(5 + i) / 1e9;
        t[1][2 + i] = v(16 + i) / 1e6;
    }
    // Row 1 is worked out from the electricity in row 2 and not read from the survey, so the loop
    // above must have run first.
    t[0][1] = 3.25 * t[0][2];
    // The six end uses fill rows 1 to 6. With i = 5, columns 15 and 26, the two dwh sums, land in
    // row 6.
    for (int i = 0; i < 6; ++i) {
        t[2][1 + i] = v(10 + i) / 1e9;
        t[3][1 + i] = v(21 + i) / 1e6;
    }
    for (int g = 0; g < 4; ++g) {
        // Row 7 adds five rows, but not the same five everywhere. The fuel grids add rows 2 to 6,
        // as row 1 of grid 0 is the electricity over again; the end-use grids add rows 1 to 5 and
        // leave row 6 out.
        const int first = g < 2 ? 2 : 1;
        for (int r = first; r < first + 5; ++r)
            t[g][7] += t[g][r];
    }
    return f;
}

// A text that is no number becomes NaN and not 0. Each comparison in near() is then false, so an
// empty or garbled cell fails the test even where 0 would have been close enough.
double shown(const QString &text)
{
    return readNumber(text).value_or(std::nan(""));
}

// The limit itself counts as near. Callers pass half of the last shown digit plus 1e-9, for
// example 0.005 + 1e-9 for two decimals, to leave room for binary rounding.
bool near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

} // namespace

// Each test starts a program of its own, ticks criteria, and clicks "showblds". That click returns
// when the run is over, so answers to message boxes are queued before it and the results can be
// checked right after it. Expected figures come from surveyFigures(), which adds up the same
// survey file without the program's own clause or runs.
class TestQueryRuns : public QObject {
    Q_OBJECT
private slots:
    // The first run counts the surveyed households before anything is shown.
    void sampleSize_data()
    {
        QTest::addColumn<QStringList>("ticks"); // "control|caption"
        QTest::addColumn<int>("answer");        // button pressed, NoButton when no question is expected
        // An empty message means that no box may appear. The test also works out from this text
        // which kind of box to expect and how many households were counted.
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("shown");
        // Two spaces stand before the number, here and in the plural sentence, and the exact
        // comparison depends on them.
        const QString one = QStringLiteral("There is only  1 building in the survey that meets your criteria.") + tail;
        const QString nine =
            QStringLiteral("There are only  9 buildings in the survey that meet your criteria.") + tail;
        const QStringList solar{"hotwater|Solar"};      // 1 surveyed household
        const QStringList stove{"equip|Cooking Stove"}; // 9
        const QStringList otherHeat{"heating|Other"};   // 10
        // These two ticks exclude each other in the survey, so the count is 0. That gives a notice
        // with just an OK button, and no way to go on.
        QTest::newRow("no households") << QStringList{"heating|No Heating", "equip|Central Warm Air"}
                                       << int(QMessageBox::Ok) << sorry << false;
        QTest::newRow("1, Yes") << solar << int(QMessageBox::Yes) << one << true;
        QTest::newRow("1, No") << solar << int(QMessageBox::No) << one << false;
        QTest::newRow("9, Yes") << stove << int(QMessageBox::Yes) << nine << true;
        QTest::newRow("9, No") << stove << int(QMessageBox::No) << nine << false;
        // Cancel must end as No does: nothing shown and nothing stored.
        QTest::newRow("9, Cancel") << stove << int(QMessageBox::Cancel) << nine << false;
        // The limit itself: 10 households are enough, so no question comes, while 9 still bring
        // one.
        QTest::newRow("10") << otherHeat << int(QMessageBox::NoButton) << QString() << true;
    }
    void sampleSize()
    {
        QFETCH(QStringList, ticks);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(bool, shown);
        vt::Program p;
        QVERIFY(p.w);
        for (const QString &t : ticks)
            QVERIFY2(vt::tickCaption(p.w, t.section('|', 0, 0), t.section('|', 1)), qPrintable(t));
        // Taken after the ticks, so a refused run must leave the user's criteria standing too, not
        // just the figures.
        const QStringList before = vt::screenState(p.w);
        const QStringList storedBefore = vt::setsDump(p.dir.file(localFile));

        // The box opens while the click below is still being handled, so its answer must be
        // waiting here beforehand. Without an expected question nothing is queued.
        vt::ModalAnswerer a;
        if (answer != QMessageBox::NoButton)
            a.button(QMessageBox::StandardButton(answer));
        QTest::mouseClick(vt::find<QPushButton>(p.w, QStringLiteral("showblds")), Qt::LeftButton);

        // Together these two say that the boxes and the queued answers matched: none came without
        // an answer, and no answer was left over.
        QCOMPARE(a.unexpected(), 0);
        QCOMPARE(a.pending(), 0);
        // The gauge and the wait cursor must be gone on every way out, the refused runs and the
        // empty selection included.
        QVERIFY(!vt::gaugeWindow());
        QVERIFY(!QApplication::overrideCursor());
        if (message.isEmpty()) {
            QCOMPARE(a.seen().size(), 0);
        } else {
            QCOMPARE(a.seen().size(), 1);
            const vt::SeenBox &box = a.seen().first();
            QCOMPARE(box.text, message);
            if (message == sorry) {
                QCOMPARE(box.title, QStringLiteral("VESKA95"));
                QCOMPARE(box.icon, QMessageBox::NoIcon);
                QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            } else {
                QCOMPARE(box.title, QStringLiteral("Insufficient Buildings"));
                QCOMPARE(box.icon, QMessageBox::Warning);
                QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            }
        }
        // A refused run returns here, having changed neither the screen nor a stored row. The
        // checks below are for runs that went through.
        if (!shown) {
            QCOMPARE(vt::screenState(p.w), before);
            QCOMPARE(vt::setsDump(p.dir.file(localFile)), storedBefore);
            return;
        }
        // At this point a message can only be a question answered with Yes. Such a set is shown,
        // but with the "trash" label visible and "store" disabled; with 10 households it is the
        // other way round.
        const bool tooFew = !message.isEmpty();
        QCOMPARE(vt::find<QLabel>(p.w, QStringLiteral("trash"))->isHidden(), !tooFew);
        QCOMPARE(vt::find<QPushButton>(p.w, QStringLiteral("store"))->isEnabled(), !tooFew);
        QCOMPARE(vt::find<QListWidget>(p.w, QStringLiteral("SetsList"))->currentItem()->text(), untitledName);
        const QVariantList row = vt::setsRow(p.dir.file(localFile), untitledName);
        QCOMPARE(row.size(), setsColumnCount);
        // The count is read back from the message. The spaces in " 1 " matter: the closing text of
        // both questions contains "(10 is", which must not pass for a 1.
        const double count = message.isEmpty() ? 10 : message.contains(QLatin1String(" 1 ")) ? 1 : 9;
        QCOMPARE(row.at(2).toDouble(), count);
        QCOMPARE(vt::text(p.w, QStringLiteral("nsurvey")), QString::number(count));
        // All four grids are filled and stored, the sample marker notwithstanding.
        for (int c = firstTotalColumn; c < firstCriteriaColumn; ++c)
            if (c != firstTotalColumn + 7) // blankx
                QVERIFY2(!row.at(c).isNull(), qPrintable(setsColumns().at(c)));
        for (int g = 0; g < gridCount; ++g)
            QVERIFY(!vt::cell(p.w, g, 7, 1).isEmpty());
    }

    // The question on too few households comes while the run waits off the
    // window's thread, whose other controls take no input meanwhile: the box
    // itself takes the user's own click and key.
    void questionTakesTheUsersInput_data()
    {
        QTest::addColumn<bool>("byKey"); // Escape (Cancel), else a click on Yes
        QTest::newRow("click on Yes") << false;
        QTest::newRow("Escape") << true;
    }
    void questionTakesTheUsersInput()
    {
        QFETCH(bool, byKey);
        vt::Program p;
        QVERIFY(p.w);
        QVERIFY(vt::tickCaption(p.w, QStringLiteral("equip"), QStringLiteral("Cooking Stove"))); // 9 households
        const QStringList before = vt::screenState(p.w);
        int asked = 0, ignored = 0;
        QTimer answer;
        // The click below does not return while the box is open, so the answer has to come from a
        // timer that fires in the event loop running meanwhile.
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // The timer goes on ticking while the box closes. The "answered" mark keeps one box
            // from being answered and counted twice, and a second box would still raise the count.
            if (!box || !box->isVisible() || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            ++asked;
            // Escape presses the Cancel button of the box, so this branch expects the screen
            // unchanged, while Yes expects the 9 households shown.
            if (byKey)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            // A box that did not take the input is closed, so that the run ends.
            if (box->isVisible()) {
                // The count is what gives the failure away. Closing with No leaves the screen as
                // Cancel would, so in the Escape case the comparison of the screens would pass all
                // the same.
                ++ignored;
                box->done(QMessageBox::No);
            }
        });
        answer.start();
        QTest::mouseClick(vt::find<QPushButton>(p.w, QStringLiteral("showblds")), Qt::LeftButton);
        answer.stop();
        QCOMPARE(asked, 1);
        QCOMPARE(ignored, 0);
        if (byKey)
            QCOMPARE(vt::screenState(p.w), before);
        else
            QCOMPARE(vt::text(p.w, QStringLiteral("nsurvey")), QStringLiteral("9"));
        QVERIFY(!QApplication::overrideCursor());
    }

    // With every group ignored the new set is the whole survey again.
    void everyGroupIgnoredGivesAllHouses()
    {
        vt::Program p;
        QVERIFY(p.w);
        QStringList before = vt::screenState(p.w);
        vt::ModalAnswerer a;
        QTest::mouseClick(vt::find<QPushButton>(p.w, QStringLiteral("showblds")), Qt::LeftButton);
        QCOMPARE(a.seen().size(), 0);

        const QVariantList all = vt::setsRow(p.dir.file(localFile), allHousesName);
        const QVariantList untitled = vt::setsRow(p.dir.file(localFile), untitledName);
        QCOMPARE(untitled.size(), setsColumnCount);
        for (int c = 1; c < setsColumnCount; ++c) {
            if (c == 4 || c >= firstCriteriaColumn)
                QCOMPARE(untitled.at(c).toString(), all.at(c).toString());
            else if (all.at(c).isNull())
                QVERIFY2(untitled.at(c).isNull(), qPrintable(setsColumns().at(c)));
            else
                QVERIFY2(near(untitled.at(c).toDouble(), all.at(c).toDouble(), 1e-9), qPrintable(setsColumns().at(c)));
        }
        // The same figures on the screen, under the other name.
        QStringList after = vt::screenState(p.w);
        QCOMPARE(after.size(), before.size() + 1); // "Untitled" joined the list
        for (int g = 0; g < gridCount; ++g)
            QCOMPARE(vt::cell(p.w, g, 0, 0), untitledName);
        // The state begins with the six boxes, followed by the cells grid by grid. Index 6 and
        // each one a whole grid further on is a corner cell, which holds the set's name and is
        // expected to differ. Whatever follows the cells, such as the longer list, is not
        // compared.
        for (int i = 0; i < 6 + gridCount * gridRows * gridCols; ++i)
            if (i < 6 || (i - 6) % (gridRows * gridCols) != 0)
                QCOMPARE(after.at(i), before.at(i));
    }

    // The figures of a selection against sums taken straight from the survey.
    void figuresAgreeWithTheSurvey()
    {
        vt::Program p;
        QVERIFY(p.w);
        QVERIFY(vt::tickCaption(p.w, "theRegion", "Northeast"));
        QVERIFY(vt::tickCaption(p.w, "Building", "Single Family - Detached"));
        QVERIFY(vt::tickCaption(p.w, "Building", "Single Family - Attached"));
        // The condition is written by hand, so a mistake in the panel's clause cannot hide in the
        // expected figures. Boxes 1 and 2 of "Building" stand for the survey's codes 2 and 3.
        const auto f = surveyFigures(p.dir.file(surveyFile), "b.regionc = 1 AND b.TypeHUQ IN (2, 3)");
        QVERIFY(f);
        // With fewer than 10 households a question would come up, and the click below expects
        // none.
        QVERIFY(f->surveyed >= 10);

        // The runs' own figures, as the store finds them before the window
        // shows the set once, from its row: the run of the ticked criteria.
        for (int c = 0; c < gridCols; ++c)
            vt::setCell(p.w, 1, 1, c, QStringLiteral("row 1"));
        // The clause must be taken after the ticks. The run then goes straight to the survey
        // without the window, which gives its texts before they are stored and read back.
        const QString clause = static_cast<MainWindow *>(p.w)->criteriaPanel()->clause();
        const ShowResult run = runShowNewSet(p.dir.file(surveyFile), clause, {});
        QCOMPARE(int(run.outcome), int(ShowResult::Outcome::Shown));
        const GridTexts *ran = &run.grids;
        const SummaryTexts &ranBoxes = run.summary;
        vt::ModalAnswerer a;
        vt::clickShow(p.w);
        QCOMPARE(a.seen().size(), 0);
        const auto ranCell = [&](int g, int r, int c) { return (*ran)[size_t(g)][size_t(r)][size_t(c)]; };
        // The marker written before the click must still be there, which shows that neither the
        // run nor the display from the row touches row 1 of the fuel expenditure grid.
        for (int c = 0; c < gridCols; ++c)
            QCOMPARE(vt::cell(p.w, 1, 1, c), QStringLiteral("row 1")); // never written
        QCOMPARE(ranBoxes.nblds, formatNumber(f->households, Picture::Whole));
        QCOMPARE(ranBoxes.nsurvey, formatNumber(f->surveyed, Picture::Whole));
        QCOMPARE(ranBoxes.noccs, formatNumber(f->occupants, Picture::Whole));
        QCOMPARE(ranBoxes.floorspace, formatNumber(f->floor, Picture::Whole));
        QCOMPARE(ranBoxes.floorspaceperbld, formatNumber(f->floor / f->households, Picture::OneDecimal));
        // The mean is rounded to the nearest range number, which starts at 1, while the list
        // starts at 0. A mean of 12.4 gives range 12, the entry at index 11.
        QCOMPARE(ranBoxes.avgincome, incomeRanges().at(int(std::nearbyint(f->income)) - 1));
        for (int g = 0; g < gridCount; ++g) {
            // The first run divides by the exact figures, the others by the shown ones.
            const double H = g == 0 ? f->households : shown(ranBoxes.nblds);
            const double F = g == 0 ? f->floor : shown(ranBoxes.floorspace);
            const double P = g == 0 ? f->occupants : shown(ranBoxes.noccs);
            for (int r = g == 1 ? 2 : 1; r < gridRows; ++r) {
                const QString total = formatNumber(f->totals[g][r], Picture::GroupedTwo);
                QCOMPARE(ranCell(g, r, 1), total);
                // The other columns start from the total as shown, already rounded to two
                // decimals, and not from the exact sum. Dividing the exact sum could change the
                // last digit and break the exact comparison.
                const double T = shown(total);
                QCOMPARE(ranCell(g, r, 2), formatNumber(T * 1000 / H, Picture::GroupedOne));
                // Odd grids are expenditures, which are divided by the floor space as they are and
                // get two decimals. Even grids are consumption, multiplied by 1000 first and given
                // one decimal.
                QCOMPARE(ranCell(g, r, 3), g % 2 ? formatNumber(T / F, Picture::GroupedTwo)
                                                 : formatNumber(T * 1000 / F, Picture::GroupedOne));
                QCOMPARE(ranCell(g, r, 4), formatNumber(T * 1000 / P, Picture::GroupedOne));
            }
        }

        // The same figures, stored as "Untitled" and shown again from the row.
        const QVariantList row = vt::setsRow(p.dir.file(localFile), untitledName);
        QCOMPARE(row.size(), setsColumnCount);
        // The row keeps households, occupants and floor space as whole numbers, so they are
        // compared after rounding, while the count of surveyed households is exact.
        QCOMPARE(row.at(1).toDouble(), std::round(f->households));
        QCOMPARE(row.at(2).toDouble(), f->surveyed);
        QCOMPARE(row.at(3).toDouble(), std::round(f->occupants));
        QCOMPARE(row.at(5).toDouble(), std::round(f->floor));
        QCOMPARE(row.at(4).toString(), vt::text(p.w, QStringLiteral("avgincome")));
        // Seven columns belong to each grid, so 7 past the first total is row 1 of grid 1, the row
        // without a figure.
        QVERIFY(row.at(firstTotalColumn + 7).isNull()); // blankx
        for (int g = 0; g < gridCount; ++g)
            for (int r = g == 1 ? 2 : 1; r < gridRows; ++r) {
                const double expected = f->totals[g][r];
                // A total's column is seven per grid plus the row less one: grid 2, row 3 is 14 +
                // 2 = 16 past the first. The tolerance allows for totals stored with two decimals.
                QVERIFY2(near(row.at(firstTotalColumn + 7 * g + r - 1).toDouble(), expected, 0.005 + 1e-9),
                         qPrintable(QStringLiteral("grid %1 row %2").arg(g).arg(r)));
                QVERIFY2(near(shown(vt::cell(p.w, g, r, 1)), expected, 0.005 + 1e-9),
                         qPrintable(QStringLiteral("shown grid %1 row %2").arg(g).arg(r)));
                // Shown again, the per-household column comes from the shown total and box.
                QVERIFY(near(shown(vt::cell(p.w, g, r, 2)),
                             shown(vt::cell(p.w, g, r, 1)) * 1000 / shown(vt::text(p.w, QStringLiteral("nblds"))),
                             0.05 + 1e-9));
            }
        QCOMPARE(vt::text(p.w, QStringLiteral("nblds")), formatNumber(f->households, Picture::Whole));
        // Criteria are stored as box numbers, each with a space in front and a comma between them.
        // An ignored group is a bare "0" without the space.
        QCOMPARE(row.at(setsColumns().indexOf("theregion")).toString(), QStringLiteral(" 1"));
        QCOMPARE(row.at(setsColumns().indexOf("Building")).toString(), QStringLiteral(" 1, 2"));
        QCOMPARE(row.at(setsColumns().indexOf("heating")).toString(), QStringLiteral("0"));
    }

    // The gauge's steps, in order, with their percentages.
    void gaugeSteps_data()
    {
        // An SQL statement run on the survey before the click. Empty leaves the survey whole.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QStringList>("steps");
        const QString c = QStringLiteral("Getting Main Fuels Consumption Data");
        const QString x = QStringLiteral("Getting Main Fuels Expenditure Data");
        const QString u = QStringLiteral("Getting End-Use Consumption Data");
        const QString e = QStringLiteral("Getting End-Use Expenditure Data");
        const QString end = QStringLiteral("Fininshing setup...|95"); // the closing bar is 3800 twips
        QTest::newRow("whole run") << QString() << QStringList()
                                   << QStringList{c + "|10", c + "|15",    c + "...|20", c + "...|25",
                                                  x + "|30", x + "...|35", x + "...|40", x + "...|50",
                                                  u + "|55", u + "...|60", u + "...|70", u + "...|75",
                                                  e + "|80", e + "...|85", e + "...|95", end};
        // The count of 0 ends the run after 15 percent, and the closing step still follows.
        QTest::newRow("no households") << QString() << QStringList{"heating|No Heating", "equip|Central Warm Air"}
                                       << QStringList{c + "|10", c + "|15", end};
        // A failing part does not stop the rest. The fuel expenditures break off at 35 and the
        // end-use ones at 85, yet the end-use consumption between them runs through all its steps.
        QTest::newRow("expenditures fail")
            << QStringLiteral("DROP TABLE expenses") << QStringList()
            << QStringList{c + "|10",    c + "|15",    c + "...|20", c + "...|25", x + "|30",
                           x + "...|35", u + "|55",    u + "...|60", u + "...|70", u + "...|75",
                           e + "|80",    e + "...|85", end};
    }
    void gaugeSteps()
    {
        QFETCH(QString, damage);
        QFETCH(QStringList, ticks);
        QFETCH(QStringList, steps);
        vt::Program p;
        QVERIFY(p.w);
        for (const QString &t : ticks)
            QVERIFY(vt::tickCaption(p.w, t.section('|', 0, 0), t.section('|', 1)));
        if (!damage.isEmpty())
            QVERIFY(vt::execOn(p.dir.file(surveyFile), damage));
        QStringList seen;
        // The bar is measured in twips, 40 to the percent: 400 is told as 10 and 3800 as 95.
        setGaugeObserver([&](const QString &caption, int bar) { seen << caption + "|" + QString::number(bar / 40); });
        vt::ModalAnswerer a;
        // Two answers are ready for the boxes of a failing run. Rows with fewer boxes leave some
        // over, so the number of answers used is not checked here.
        a.button(QMessageBox::Ok).button(QMessageBox::Ok);
        QTest::mouseClick(vt::find<QPushButton>(p.w, QStringLiteral("showblds")), Qt::LeftButton);
        // The observer writes into a local list and must be taken away before that list goes out
        // of scope.
        setGaugeObserver(nullptr);
        QCOMPARE(seen, steps);
        QVERIFY(!vt::gaugeWindow());
    }
};

QTEST_MAIN(TestQueryRuns)
#include "test_queryruns.moc"
