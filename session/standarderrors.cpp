/*
 * Keeps the standard errors of the set on show and of the base case in step with the window. One
 * worker computes a new run's errors, one the base's, one the replicates a recalled set lacks, and
 * each ends in a slot that updates the state. Rows stored while a run is computing wait in
 * runRows_ until finished() writes the errors to them through a one-thread queue, which recalled()
 * drains before it reads. runOnShow_ tells whether the run belongs to the set on show or only to
 * waiting rows.
 */
#include "session/standarderrors.h"

#include <QStringList>
#include <algorithm>
#include <utility>

#include "sets/seterrorstable.h"
#include "sets/setstable.h"
#include "sets/store.h"

namespace veska {

namespace {
// absentReason() compares the note with this text to tell a run in progress from one that gave no
// errors.
const QString computingText = QStringLiteral("Computing standard errors...");
const QString computingBaseText = QStringLiteral("Computing the base case's standard errors...");
const QString computingCaseText = QStringLiteral("Computing the differences from the base case...");
} // namespace

StandardErrors::StandardErrors(QObject *parent) : QObject(parent)
{
    // With one thread the writes run one after another in the order handed over; the negative
    // expiry keeps that thread alive between them.
    writes_.setMaxThreadCount(1);
    writes_.setExpiryTimeout(-1);
    connect(&worker_, &ErrorWorker::finished, this, &StandardErrors::finished);
    connect(&baseWorker_, &ErrorWorker::finished, this, &StandardErrors::baseFinished);
    connect(&caseWorker_, &ErrorWorker::finished, this, &StandardErrors::caseFinished);
}

StandardErrors::~StandardErrors()
{
    writes_.waitForDone();
}

bool StandardErrors::run(const std::function<void()> &work) const
{
    if (runner_)
        return runner_(work);
    work();
    return true;
}

void StandardErrors::writeLater(std::function<void()> write)
{
    // Counted before the hand-over, so that a write still waiting in the queue is pending too.
    ++*pendingWrites_;
    writes_.start([write = std::move(write), pending = pendingWrites_] {
        write();
        --*pending;
    });
}

void StandardErrors::setStatus(const QString &text)
{
    note_ = text;
    showStatus();
}

// Joins the note with the texts of the busy workers, in lower case after the first: a run and a
// base under way give "Computing standard errors...; computing the base case's standard
// errors...". The signal goes out only when the joined text differs from the last.
void StandardErrors::showStatus()
{
    QStringList parts;
    if (!note_.isEmpty())
        parts << note_;
    for (const auto &[busy, text] :
         {std::make_pair(baseWorker_.busy(), computingBaseText), std::make_pair(caseWorker_.busy(), computingCaseText)})
        if (busy)
            parts << (parts.isEmpty() ? text : text.toLower());
    const QString text = parts.join(QStringLiteral("; "));
    if (text == statusText_)
        return;
    statusText_ = text;
    emit statusChanged(text);
}

void StandardErrors::clear()
{
    worker_.cancel();
    caseWorker_.cancel();
    runRows_.clear();
    runOnShow_ = true;
    errors_.reset();
    replicatesOf_.reset();
    setStatus(QString());
    emit changed();
}

// Leaves runRows_ alone: Session::show() calls clear(), then storedWithRun() for "Untitled", then
// this, so the row is already waiting when the errors arrive. Clearing the rows here would lose
// it.
void StandardErrors::compute(const QString &surveyPath, const QString &clause, const QByteArray &surveyState)
{
    runState_ = surveyState;
    runOnShow_ = true;
    errors_.reset();
    replicatesOf_.reset();
    runSource_ = {surveyPath, clause};
    caseWorker_.cancel();
    setStatus(computingText);
    worker_.start(surveyPath, clause);
    emit changed();
}

void StandardErrors::storedWithRun(const SetRow &row)
{
    // A name stored again keeps only its latest row.
    const QString name = row[0].toString();
    runRows_.erase(
        std::remove_if(runRows_.begin(), runRows_.end(), [&](const SetRow &r) { return r[0].toString() == name; }),
        runRows_.end());
    runRows_.push_back(row);
}

// For a row whose store overlapped the arrival: finished() has already emptied runRows_, so the
// errors on show are written to it directly. The write takes copies, as the members may change
// before its turn comes.
void StandardErrors::storedAfterArrival(const SetRow &row)
{
    if (!runOnShow_ || !errors_)
        return;
    writeLater([row, errors = *errors_, bars = bars_] {
        QString error;
        if (auto db = openLocal(&error))
            storeErrorsOfRow(*db, row, errors, bars, &error);
    });
}

void StandardErrors::finished(const ErrorRun &received)
{
    ErrorRun run = received;
    // Errors of another state of the file than the figures' are none of theirs.
    if (run.errors && !runState_.isEmpty() && run.surveyState != runState_) {
        // Dropped before the rows are served, so these errors are neither shown nor written. An
        // empty runState_ skips the check.
        run.errors.reset();
        run.note = QStringLiteral("no standard errors: the survey changed after the figures were computed; show the "
                                  "set again");
    }
    const std::vector<SetRow> rows = std::move(runRows_);
    runRows_.clear();
    const BarErrors bars = run.errors && run.design ? barErrors(*run.design, *run.errors) : BarErrors{};
    // Each row gets the errors in a transaction of its own: one that fails or
    // was replaced meanwhile leaves the others written.
    if (run.errors && !rows.empty())
        writeLater([rows, errors = *run.errors, bars] {
            QString error;
            if (auto db = openLocal(&error))
                for (const SetRow &row : rows)
                    storeErrorsOfRow(*db, row, errors, bars, &error);
        });
    // After a recall of another set the run served only its waiting rows; the errors on show are
    // not its own to replace.
    if (!runOnShow_)
        return;
    design_ = run.design;
    errors_ = run.errors;
    bars_ = bars;
    replicatesOf_ = runSource_;
    setStatus(run.errors ? QString() : run.note);
    emit changed();
    emit arrived();
}

// Takes one of two ways. If the run under way was stored under this name and that row still
// stands, its errors are awaited; otherwise the stored errors are read, and replicates they lack
// come from the bars on show or from caseWorker_.
void StandardErrors::recalled(const QString &surveyPath, const QString &name, const QString &clause)
{
    const Source source{surveyPath, clause};
    std::optional<BarErrors> replicates;
    // Tested before the resets below, which clear what it compares. The same survey and clause
    // give the same replicates, so they need not be computed again.
    if (errors_ && replicatesOf_ == source && hasReplicates(bars_))
        replicates = bars_;
    errors_.reset();
    replicatesOf_.reset();
    caseWorker_.cancel();
    if (worker_.busy()) {
        const auto ofRun =
            std::find_if(runRows_.begin(), runRows_.end(), [&](const SetRow &r) { return r[0].toString() == name; });
        // Stays false when the work is stopped or the database cannot be read; the stored errors
        // are then tried instead.
        bool ofRunStored = false;
        if (ofRun != runRows_.end())
            run([&] {
                writes_.waitForDone(); // read after the writes already handed over
                QString error;
                if (auto db = openLocal(&error))
                    ofRunStored = rowStillStored(*db, *ofRun, &error).value_or(false);
            });
        if (ofRunStored) {
            runOnShow_ = true;
            replicatesOf_ = runSource_;
            setStatus(computingText);
            emit changed();
            return;
        }
    }
    // The run goes on while rows stored from it wait for its errors.
    runOnShow_ = false;
    if (runRows_.empty())
        worker_.cancel();
    // Off the window's thread, as the recall of the set's figures.
    std::optional<StoredErrors> stored;
    const bool readDesign = !design_;
    run([&] {
        writes_.waitForDone(); // read after the writes already handed over
        if (readDesign)
            design_ = readDesignOf(surveyPath).design;
        QString error;
        if (auto db = openLocal(&error))
            stored = readSetErrors(*db, name, &error);
    });
    if (stored) {
        errors_ = stored->set;
        bars_ = stored->bars;
        // The stored intervals are drawn now; the differences from the base
        // need the set's replicate estimates, computed again from its clause
        // unless those on show are the same set's.
        if (replicates) {
            bars_ = withReplicates(bars_, *replicates);
            replicatesOf_ = source;
        } else if (design_ && !hasReplicates(bars_)) {
            // Kept for caseFinished(), which records it in replicatesOf_ as the source of the
            // replicates it adds.
            caseSource_ = source;
            caseWorker_.start(surveyPath, clause);
        }
    }
    setStatus(errors_ ? QString()
                      : QStringLiteral("no standard errors: the set was stored without them; show it again"));
    emit changed();
}

void StandardErrors::makeBase(const QString &surveyPath, const QString &clause)
{
    // Cancelled first: a late result of the former base would overwrite the new one's bars in
    // baseFinished().
    baseWorker_.cancel();
    baseBars_.reset();
    if (design_ && errors_ && hasReplicates(bars_)) {
        baseBars_ = bars_;
    } else {
        // The stored errors draw the base's intervals now; the replicate
        // estimates behind the differences are computed from the clause.
        if (errors_)
            baseBars_ = bars_;
        baseWorker_.start(surveyPath, clause);
    }
    showStatus();
    emit changed();
}

// A run without errors leaves baseBars_ as makeBase() set it, so intervals taken from the stored
// errors stay.
void StandardErrors::baseFinished(const ErrorRun &run)
{
    if (run.design)
        design_ = run.design;
    if (run.errors && run.design)
        baseBars_ = barErrors(*run.design, *run.errors);
    showStatus();
    emit baseChanged();
}

void StandardErrors::caseFinished(const ErrorRun &run)
{
    // Only the replicates are taken: the errors on show stay as stored.
    if (errors_ && run.errors && run.design) {
        bars_ = withReplicates(bars_, barErrors(*run.design, *run.errors));
        replicatesOf_ = caseSource_;
    }
    showStatus();
    emit caseChanged();
}

// Empty when there are errors, and also after clear(), which leaves no note.
QString StandardErrors::absentReason() const
{
    if (errors_)
        return QString();
    return note_ == computingText ? QStringLiteral("no standard errors yet: they were still being computed") : note_;
}

// The writes come last, since a run that ends can hand over more of them.
void StandardErrors::wait()
{
    worker_.wait();
    baseWorker_.wait();
    caseWorker_.wait();
    writes_.waitForDone();
}

} // namespace veska
