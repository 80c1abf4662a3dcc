// "Show New Set": the four query runs that fill the summary boxes and the grids.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/dialogs.h"
#include "app/gauge.h"
#include "app/pointer.h"
#include "app/startup.h"
#include "app/textbox.h"
#include "app/veskamain.h"
#include "sets/setstable.h"
#include "survey/database.h"
#include "survey/datafiles.h"
#include "survey/numbers.h"
#include "survey/queryresults.h"
#include "survey/statements.h"

using namespace veska;

namespace {

QString insufficientMessage(double count)
{
    const bool one = count == 1.0;
    return (one ? QStringLiteral("There is only ") : QStringLiteral("There are only ")) + numberText(count)
        + (one ? QStringLiteral(" building in the survey that meets your criteria.")
               : QStringLiteral(" buildings in the survey that meet your criteria."))
        + QStringLiteral("  This is an insufficient number to ensure statistical validity "
                         "(10 is the minimum survey size recommended by TAVIR).")
        + newline + newline + QStringLiteral("Do want to continue anyway?");
}

struct LaterRun {
    int grid;
    QString (*builder)(const QString &);
    int stepOne, stepTwo, stepThree; // percentages; stepThree 0 = none
};

// Writes the value cells of grid g (columns 1 to 4 of its value rows) from the texts.
void showGrid(veskamain *w, int g, const GridTexts &grids)
{
    for (int c = 1; c < gridCols; ++c)
        for (int r = firstValueRow(g); r < gridRows; ++r)
            w->setCell(g, r, c, grids[size_t(g)][size_t(r)][size_t(c)]);
}

const QString mfcostText = QStringLiteral("Getting Main Fuels Expenditure Data...");
const QString euuseText = QStringLiteral("Getting End-Use Consumption Data...");
const QString eucostText = QStringLiteral("Getting End-Use Expenditure Data...");

} // namespace

void veskamain::showblds_Click()
{
    gauge(QStringLiteral("start"), 10);
    gauge(QStringLiteral("Getting Main Fuels Consumption Data"), 10);
    if (mfuserun()) {
        gauge(QStringLiteral("Getting Main Fuels Expenditure Data"), 30);
        mfcostrun();
        gauge(QStringLiteral("Getting End-Use Consumption Data"), 55);
        euuserun();
        gauge(QStringLiteral("Getting End-Use Expenditure Data"), 80);
        eucostrun();
        dostore(untitledName);
        // A store that failed leaves this run's figures on show under the
        // name and the list entry of the set shown before: they are the
        // latest run's, "Untitled", and no entry stands for them (nor names
        // them in an export).
        const QListWidgetItem *shown = SetsList->currentItem();
        if (!shown || !shown->isSelected() || shown->text() != untitledName || cell(0, 0, 0) != untitledName) {
            for (int g = 0; g < gridCount; ++g)
                setCell(g, 0, 0, untitledName);
            const QSignalBlocker quiet(SetsList);
            SetsList->setCurrentRow(-1);
        }
    }
    gauge(QStringLiteral("end"), 100);
}

bool veskamain::mfuserun()
{
    const Hourglass busy; // the default pointer comes back on every way out
    QString error;
    auto db = Database::open(surveyPath(), Database::Mode::ReadOnly, &error);
    const QString sql = mfusesql(makewhere());
    gauge(QStringLiteral("Getting Main Fuels Consumption Data"), 15);
    std::optional<Recordset> rs;
    if (db)
        rs = db->snapshot(sql, &error);
    db.reset();

    // A database that fails is said to fail; nothing on the screen changes.
    if (!rs) {
        messageBox(this, error);
        return false;
    }
    rs->moveFirst();
    const QVariant count = rs->field(QStringLiteral("nsurvey"));
    if (count.isNull()) {
        messageBox(this, QStringLiteral("Sorry, there are no buildings that meet your criteria."));
        return false;
    }
    const double nsurveyed = count.toDouble();
    const bool tooFew = nsurveyed < 10;
    if (tooFew) {
        const auto answer = messageBox(this, insufficientMessage(nsurveyed), QStringLiteral("Insufficient Buildings"),
                                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                          QMessageBox::Warning);
        if (answer != QMessageBox::Yes)
            return false;
    }
    trash->setVisible(tooFew);
    store->setEnabled(!tooFew);

    SummaryTexts summary;
    const Divisors exact = fillSummary(*rs, summary);
    nblds->setText(summary.nblds);
    nsurvey->setText(summary.nsurvey);
    noccs->setText(summary.noccs);
    floorspace->setText(summary.floorspace);
    floorspaceperbld->setText(summary.floorspaceperbld);
    avgincome->setText(summary.avgincome);
    gauge(QStringLiteral("Getting Main Fuels Consumption Data..."), 20);

    GridTexts grids = gridTexts();
    fillGrid(0, *rs, exact, grids);
    showGrid(this, 0, grids);
    gauge(QStringLiteral("Getting Main Fuels Consumption Data..."), 25);
    return true;
}

namespace {

// One of the three later runs: its grid from its statement, divided by the
// figures the summary boxes show.
void laterRun(veskamain *w, const LaterRun &run, const QString &gaugeText)
{
    const Hourglass busy;
    QString error;
    auto db = Database::open(surveyPath(), Database::Mode::ReadOnly, &error);
    const QString sql = run.builder(w->makewhere());
    gauge(gaugeText, run.stepOne);
    std::optional<Recordset> rs;
    if (db)
        rs = db->snapshot(sql, &error);
    db.reset();

    // A run without figures leaves its grid without figures, so that none of
    // the set shown before stands beside the new ones or is stored with them.
    auto blank = [&] {
        GridTexts grids = w->gridTexts();
        clearGrid(run.grid, grids);
        showGrid(w, run.grid, grids);
    };
    if (!rs) {
        blank();
        messageBox(w, error);
        return;
    }
    if (rs->recordCount() == 0) {
        blank();
        messageBox(w, QStringLiteral("no hits"));
        return;
    }
    rs->moveFirst();
    const Divisors shown = shownDivisors(w->summaryTexts());
    gauge(gaugeText, run.stepTwo);

    GridTexts grids = w->gridTexts();
    fillGrid(run.grid, *rs, shown, grids);
    showGrid(w, run.grid, grids);
    defaultPointer();
    if (run.stepThree > 0)
        gauge(gaugeText, run.stepThree);
}

} // namespace

void veskamain::mfcostrun()
{
    laterRun(this, {1, &mfcostsql, 35, 40, 50}, mfcostText);
}

void veskamain::euuserun()
{
    laterRun(this, {2, &euusesql, 60, 70, 75}, euuseText);
}

void veskamain::eucostrun()
{
    laterRun(this, {3, &eucostsql, 85, 95, 0}, eucostText);
}
