// The sequences that span the panels: "Show New Set", the store of a set and
// its recall. The session does the work; these ask, show and tell.
#include <QDir>
#include <QPushButton>
#include <QStatusBar>

#include "app/mainwindow.h"
#include "charts/chartpanel_ui.h"
#include "criteria/criteriapanel_ui.h"
#include "kit/dialogs.h"
#include "kit/gauge.h"
#include "kit/longaction.h"
#include "kit/pointer.h"
#include "session/session.h"
#include "sets/setspanel_ui.h"
#include "sets/setstable.h"
#include "survey/database.h"
#include "survey/datafiles.h"
#include "survey/resultspanel_ui.h"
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

void MainWindow::showFigures()
{
    const ShownSet &shown = session_->shown();
    results_->showTooFew(shown.tooFew);
    storeButton_->setEnabled(!shown.tooFew);
    results_->showSummary(shown.summary);
    results_->showValues(shown.grids);
    results_->showSetName(shown.caption());
}

void MainWindow::showNewSet()
{
    gauge(QStringLiteral("start"), 10);
    Session::ShowOutcome outcome;
    {
        const Hourglass busy; // the default pointer comes back on every way out
        // The gauge's steps and the question on too few households come back
        // here from the session's work, in their order.
        outcome = session_->show(
            criteria_->criteria(),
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
    }
    if (outcome.stopped) {
        // Stopped: the figures on show and the stored sets stay as they were.
        gauge(QStringLiteral("end"), 100);
        return;
    }
    if (outcome.repeated)
        statusBar()->showMessage(surveyChangedDuringRun);
    switch (outcome.outcome) {
    case ShowResult::Outcome::Failed:
        // A database that fails is said to fail; nothing on the screen changes.
        messageBox(this, failureMessage(outcome.error, surveyPath(),
                                        QStringLiteral("No set was computed: the figures on show and the stored sets "
                                                       "are as they were.")));
        break;
    case ShowResult::Outcome::NoHouseholds:
        messageBox(this, noHouseholdsMessage);
        break;
    case ShowResult::Outcome::Declined:
        break;
    case ShowResult::Outcome::Shown:
        // A run without figures leaves its grid without figures, so that none
        // of the set shown before stands beside the new ones or is stored with them.
        for (const QString &error : outcome.gridErrors)
            if (!error.isEmpty())
                messageBox(this, failureMessage(error, surveyPath(),
                                                QStringLiteral("Its grid is left without figures, on the window and in "
                                                               "the set stored as Untitled.")));
        if (outcome.untitled.result == StoreResult::Stored) {
            sets_->showList(session_->entries());
            sets_->showCurrent(untitledName);
            sets_->showSortTitle(0);
        } else {
            // The figures on show are the latest run's, "Untitled", and no
            // entry of the list stands for them (nor names them in an export).
            sets_->clearCurrent();
            messageBox(this, failureMessage(outcome.untitled.error, localPath(),
                                            QStringLiteral("The ") + untitledName +
                                                QStringLiteral(" data set was not stored; the stored sets are as "
                                                               "they were.")));
        }
        criteria_->marktabs();
        drawgraph();
        updateCrossTab();
        break;
    }
    gauge(QStringLiteral("end"), 100);
}

void MainWindow::storeNewSet()
{
    // A set whose figures could not be read (its row gone or unreadable)
    // shows empty boxes: those are never stored under a name.
    if (!session_->shown().hasFigures()) {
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
        if (storeShown(text, false) == StoreResult::Exists) {
            const auto answer = messageBox(
                this,
                text + QStringLiteral(" data set already exists.  Do you want to replace it with the current set?"),
                QStringLiteral("Set Exists"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                QMessageBox::Warning);
            if (answer != QMessageBox::Yes)
                continue;
            storeShown(text, true);
        }
        return;
    }
}

StoreResult MainWindow::storeShown(const QString &name, bool replace)
{
    hourglass();
    // The row holds the figures on show and the criteria as ticked now.
    const StoreReport stored = session_->store(name, criteria_->criteria(), replace);
    if (stored.result == StoreResult::Exists || stored.stopped) {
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
    sets_->showList(session_->entries());
    sets_->selectSet(name);
    sets_->showSortTitle(0);
    return stored.result;
}

void MainWindow::recallCurrentSet()
{
    hourglass();
    const QString name = sets_->currentName();
    // A set gone while the list is refilled for one gone already shows empty
    // boxes under its name rather than starting the refill over.
    const Session::RecallOutcome recalled = session_->recall(name, criteria_->criteria(), refillingGone_);
    if (recalled.stopped) {
        defaultPointer(); // the window shows what it showed
        return;
    }
    if (recalled.gone) {
        refreshAfterGone(name);
        return;
    }
    // The criteria are restored as one change.
    criteria_->showCriteria(session_->shown().criteria);
    for (const QStringList &errors : recalled.criteriaErrors)
        if (!errors.isEmpty())
            messageBox(this, errorText(errors), QStringLiteral("setpbas"));
    criteria_->marktabs();
    drawgraph();
    defaultPointer();
    if (recalled.failed)
        messageBox(this, failureMessage(recalled.error, localPath(),
                                        QStringLiteral("The ") + name +
                                            QStringLiteral(" data set could not be read: it is shown without figures "
                                                           "and is kept in the file as it was.")));
}

void MainWindow::refreshAfterGone(const QString &name)
{
    afterAction(this, [this, name] {
        defaultPointer();
        messageBox(this, QStringLiteral("The ") + name +
                             QStringLiteral(" data set is no longer in the local database ") +
                             QDir::toNativeSeparators(localPath()) +
                             QStringLiteral("; another program may have deleted or renamed it. "
                                            "The list is read again."));
        refillingGone_ = true;
        sortsets(sets_->sortKey());
        refillingGone_ = false;
    });
}

void MainWindow::drawgraph()
{
    // The distribution charts follow the criteria as ticked now.
    chart_->drawgraph(session_->shown().grids, criteria_->clause());
}
