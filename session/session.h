#pragma once
// The session: the set on show and the commands on it, below the windows.
// show() runs "Show New Set" and stores its figures as "Untitled", store()
// stores the set on show under a name, recall() shows a stored set, rename()
// and remove() change the stored sets, list() reads them in an order, and
// makeBase() makes the set on show the base case. Each returns what happened
// as a value (the window says it to the user) and signals what changed. Its
// database work runs through the runner (the window's runs it off its thread).
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "criteria/criteria.h"
#include "session/shownset.h"
#include "session/standarderrors.h"
#include "sets/setstable.h"
#include "sets/store.h"
#include "survey/shownewset.h"

namespace veska {

class Session : public QObject {
    Q_OBJECT
public:
    using Runner = StandardErrors::Runner;
    explicit Session(QObject *parent = nullptr);
    void setRunner(Runner runner);
    // Work that the user stopped (Cancel, Escape, a close) changes nothing
    // and says nothing: each outcome's stopped tells it.

    const ShownSet &shown() const { return shown_; }
    // The base case: the set made base last (the first set on show at start).
    const ShownSet &base() const { return base_; }
    StandardErrors &errors() { return errors_; }
    const StandardErrors &errors() const { return errors_; }
    // The sets list's entries as last read, in their order.
    const QStringList &entries() const { return entries_; }

    struct ShowOutcome {
        ShowResult::Outcome outcome = ShowResult::Outcome::Failed;
        QString error; // why the first run failed
        // Per grid, why its run gave no figures.
        std::array<QString, gridCount> gridErrors;
        StoreReport untitled; // the store of the figures as "Untitled"
        bool stopped = false;
        // The survey changed during the run, which was run again on it as it is now.
        bool repeated = false;
    };
    // Runs the statements for the criteria; a set shown becomes the set on
    // show, stored as "Untitled" in the same database work, with the texts a
    // recall of it shows, and its standard errors are computed.
    ShowOutcome show(const Criteria &criteria, const ShowProgress &progress = {},
                     const ConfirmFewHouseholds &confirmFew = {});

    // Stores the set on show under the name, with the criteria as ticked;
    // with replace false an existing set of that name is left alone and the
    // result is Exists.
    StoreReport store(const QString &name, const Criteria &ticked, bool replace = true);

    struct RecallOutcome {
        bool gone = false;   // no row of that name: nothing changed
        bool failed = false; // the local database could not be read: shown empty
        QString error;
        // Per stored criteria column, why pieces of its value were skipped.
        QList<QStringList> criteriaErrors;
        bool stopped = false; // nothing changed
    };
    // Shows the stored set: its figures, and its criteria decoded over
    // current (a column the row lacks keeps the group as it is). A set with
    // no row is gone and changes nothing, unless showGone: then it shows
    // empty boxes under its name.
    RecallOutcome recall(const QString &name, const Criteria &current, bool showGone = false);

    struct ListOutcome {
        bool read = false;
        bool stopped = false; // the list is as it was
        QString error;
    };
    // Reads the names in an order into entries().
    ListOutcome list(const QString &expression, const QString &direction);

    struct ChangeOutcome {
        ChangeResult result = ChangeResult::Failed;
        QString error;
        QString clash;        // Clash: the other row's name
        bool stopped = false; // before its transaction ended: nothing changed
    };
    ChangeOutcome rename(const QString &from, const QString &to);
    ChangeOutcome remove(const QString &name);

    // The set on show becomes the base case.
    void makeBase();

    // A figure of the set on show typed over by the user: the boxes' texts,
    // a grid's cell.
    void editSummary(const SummaryTexts &summary);
    void editCell(int grid, int row, int col, const QString &text);

signals:
    // The set on show is another one (figures, name, criteria).
    void shownChanged();
    // The base case is another one.
    void baseChanged();

private:
    bool run(const std::function<void()> &work) const;

    Runner runner_;
    ShownSet shown_;
    ShownSet base_;
    QStringList entries_;
    StandardErrors errors_;
};

// The criteria a stored set's columns give over current: each column decoded
// as its group's value (a damaged one leaves a group ignored rather than
// empty); errors gets one entry per column, why pieces were skipped.
Criteria restoredCriteria(Criteria current, const QList<QPair<QString, QString>> &columns, QList<QStringList> *errors);

} // namespace veska
