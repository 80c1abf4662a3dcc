// The sequences that span the panels: "Show New Set", the store of a set and
// its recall.
#include <QPushButton>
#include <QStatusBar>
#include <QDir>

#include "app/dialogs.h"
#include "app/gauge.h"
#include "app/longaction.h"
#include "app/mainwindow.h"
#include "app/pointer.h"
#include "app/standarderrors.h"
#include "charts/chartpanel_ui.h"
#include "criteria/criteriapanel_ui.h"
#include "export/gridtext.h"
#include "sets/encoding.h"
#include "sets/recall.h"
#include "sets/seterrorstable.h"
#include "sets/setspanel_ui.h"
#include "sets/setstable.h"
#include "sets/store.h"
#include "estimation/surveystore.h"
#include "survey/database.h"
#include "survey/datafiles.h"
#include "survey/resultspanel_ui.h"
#include "survey/shownewset.h"
#include "values/modulevalues.h"

using namespace veska;

namespace {

// Errors of one restored column shown together (the decoding describes the
// first few and counts the rest): one box, not one per piece.
QString errorText(const QStringList &errors)
{
    return errors.join(newline);
}

} // namespace

void MainWindow::showNewSet()
{
    gauge(QStringLiteral("start"), 10);
    ShowResult result;
    bool ended = false;
    {
        const Hourglass busy; // the default pointer comes back on every way out
        // The runs go on a thread of their own while this one keeps the window
        // and the gauge painted; the gauge's steps and the question on too few
        // households come back here, in their order.
        const QString survey = surveyPath();
        const QString clause = criteria_->clause();
        ended = runLongAction([&] {
            result = runShowNewSet(
                survey, clause,
                [](int percent, const QString &caption) { postToWindow([=] { gauge(caption, percent); }); },
                [this](double surveyed) {
                    bool yes = false;
                    runOnWindow([&] {
                        const auto answer =
                            messageBox(this, fewHouseholdsMessage(surveyed), QStringLiteral("Insufficient Buildings"),
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Warning);
                        yes = answer == QMessageBox::Yes;
                    });
                    return yes;
                });
        });
    }
    if (!ended) {
        // Stopped: the figures on show and the stored sets stay as they were.
        gauge(QStringLiteral("end"), 100);
        return;
    }
    switch (result.outcome) {
    case ShowResult::Outcome::Failed:
        // A database that fails is said to fail; nothing on the screen changes.
        messageBox(this, failureMessage(result.error, surveyPath(),
                                        QStringLiteral("No set was computed: the figures on show and the stored sets "
                                                       "are as they were.")));
        break;
    case ShowResult::Outcome::NoHouseholds:
        messageBox(this, noHouseholdsMessage);
        break;
    case ShowResult::Outcome::Declined:
        break;
    case ShowResult::Outcome::Shown:
        results_->showTooFew(result.tooFew);
        storeButton_->setEnabled(!result.tooFew);
        results_->showSummary(result.summary);
        results_->showValues(result.grids);
        // The set shown before takes its errors away; this run's follow from
        // the worker once its figures are stored as "Untitled".
        errors_->clear();
        // A run without figures leaves its grid without figures, so that none
        // of the set shown before stands beside the new ones or is stored with them.
        for (const QString &error : result.gridErrors)
            if (!error.isEmpty())
                messageBox(this, failureMessage(error, surveyPath(),
                                                QStringLiteral("Its grid is left without figures, on the window and in "
                                                               "the set stored as Untitled.")));
        if (dostore(untitledName) != StoreResult::Stored) {
            // The figures on show are the latest run's, "Untitled", and no
            // entry of the list stands for them (nor names them in an export).
            results_->showSetName(untitledName);
            sets_->clearCurrent();
        }
        updateCrossTab();
        shownClause_ = criteria_->clause(); // the run's: no tick changes while it runs
        errors_->compute(surveyPath(), shownClause_, result.surveyState);
        if (result.repeated)
            statusBar()->showMessage(surveyChangedDuringRun);
        break;
    }
    // A survey changed since the engine's copy was read is read again, for the next run.
    StoreCache::preload(surveyPath());
    gauge(QStringLiteral("end"), 100);
}

void MainWindow::storeNewSet()
{
    // A set whose figures could not be read (its row gone or unreadable)
    // shows empty boxes: those are never stored under a name.
    if (!showsFigures(results_->summaryTexts(), results_->gridTexts())) {
        messageBox(this, QStringLiteral("No figures are on show, so there is no set to store. "
                                        "Recall a set or run \"Show New Set\" first."));
        return;
    }
    // A figure typed over by hand is not the survey's: the store refuses it
    // and the boxes show the figures of the set again.
    if (results_->summaryEdited()) {
        results_->restoreSummary();
        messageBox(this, QStringLiteral("A summary box was changed by hand, and only the survey's figures are stored: "
                                        "the boxes show the figures of the set again, and nothing was stored."));
        return;
    }
    const QString prompt = QStringLiteral("Enter a distinct name for this set of buildings:") + newline + newline +
                           QStringLiteral("Hint: It is useful to select a name that describes the building set "
                                          "(e.g., 'Single Family, Gas Heat, South')");
    // Each refusal starts the dialog over with a fresh input box.
    for (;;) {
        const QString text = inputBox(this, prompt, QStringLiteral("New Set"), QStringLiteral("New Set"));
        if (isReservedName(text)) {
            messageBox(this,
                       QStringLiteral("Sorry, the ") + text +
                           QStringLiteral("  name is reserved for the E-VESKA system."),
                       QStringLiteral("Invalid Request"));
            continue;
        }
        if (text.isEmpty()) {
            defaultPointer();
            return;
        }
        // The look-up of the name and the write are one transaction: a set of
        // that name stored meanwhile by another program is asked about too.
        if (dostore(text, false) == StoreResult::Exists) {
            const auto answer = messageBox(
                this,
                text + QStringLiteral(" data set already exists.  Do you want to replace it with the current set?"),
                QStringLiteral("Set Exists"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                QMessageBox::Warning);
            if (answer != QMessageBox::Yes)
                continue;
            dostore(text, true);
        }
        return;
    }
}

StoreResult MainWindow::dostore(const QString &name, bool replace)
{
    hourglass();
    const SetRow row =
        rowFromScreen(name, results_->summaryTexts(), results_->gridTexts(), encodeCriteria(criteria_->criteria()));
    // The set's standard errors go in the transaction of its row (none: its old ones go).
    const SetErrors errors = errors_->errors() ? *errors_->errors() : SetErrors{};
    const BarErrors bars = errors_->errors() ? *errors_->bars() : BarErrors{};
    const bool awaiting = errors_->awaitingErrors();
    // Off the window's thread: another program holding the local database
    // makes the store wait for it, and the window stays painted meanwhile.
    StoreReport stored;
    const bool ended = runLongAction([&] {
        stored = storeShownSet(
            row, replace, [&](Database &db, QString *error) { return writeSetErrors(db, name, errors, bars, error); });
    });
    // A store stopped before its transaction ended stored nothing, and says nothing.
    if (!ended && stored.result != StoreResult::Stored) {
        defaultPointer();
        return StoreResult::Failed;
    }
    if (stored.result == StoreResult::Exists) {
        defaultPointer();
        return stored.result;
    }
    if (stored.result != StoreResult::Stored) {
        // The list keeps what it showed.
        defaultPointer();
        messageBox(this,
                   failureMessage(stored.error, localPath(),
                                  QStringLiteral("The ") + name +
                                      QStringLiteral(" data set was not stored; the stored sets are as they were.")));
        return stored.result;
    }
    // The errors of the run on show, still being computed, are stored with
    // this row when they arrive ("Untitled" is stored before its run starts).
    if (name == untitledName || (awaiting && errors_->awaitingErrors()))
        errors_->storedWithRun(row);
    else if (awaiting)
        errors_->storedAfterArrival(row); // they arrived while the row was written
    sets_->showList(stored.entries);
    sets_->selectSet(name);
    sets_->showSortTitle(0);
    return stored.result;
}

void MainWindow::recallCurrentSet()
{
    hourglass();
    showset();
    criteria_->marktabs();
    drawgraph();
    defaultPointer();
}

bool MainWindow::refreshAfterGone(const QString &name)
{
    static bool refilling = false;
    if (refilling)
        return false;
    afterAction(this, [this, name] {
        defaultPointer();
        messageBox(this, QStringLiteral("The ") + name +
                             QStringLiteral(" data set is no longer in the local database ") +
                             QDir::toNativeSeparators(localPath()) +
                             QStringLiteral("; another program may have deleted or renamed it. "
                                            "The list is read again."));
        refilling = true;
        sortsets(sets_->sortKey());
        refilling = false;
    });
    return true;
}

void MainWindow::showset()
{
    const QString name = sets_->currentName();
    // Off the window's thread, as the store.
    RecalledSet recalled;
    if (!runLongAction([&] { recalled = recallSet(name); })) {
        defaultPointer(); // stopped: the window shows what it showed
        return;
    }
    if (!recalled.failed && !recalled.found && refreshAfterGone(name))
        return;
    // With no row (or no database) every box and grid cell is emptied: the
    // figures of the set shown before must not stand under this name.
    results_->showSummary(recalled.summary);
    results_->showValues(recalled.grids);
    for (const auto &column : recalled.criteria) {
        const QStringList errors = criteria_->restoreColumn(column.first, column.second);
        if (!errors.isEmpty())
            messageBox(this, errorText(errors), QStringLiteral("setpbas"));
    }
    defaultPointer();
    results_->showSetName(name);
    shownClause_ = criteria_->clause();
    errors_->recalled(surveyPath(), name, shownClause_);
    if (recalled.failed)
        messageBox(this, failureMessage(recalled.error, localPath(),
                                        QStringLiteral("The ") + name +
                                            QStringLiteral(" data set could not be read: it is shown without figures "
                                                           "and is kept in the file as it was.")));
}

void MainWindow::drawgraph()
{
    chart_->drawgraph(results_->gridTexts(), criteria_->clause());
}
