#include "session/session.h"

#include "criteria/makewhere.h"
#include "criteria/tickrules.h"
#include "estimation/surveystore.h"
#include "sets/encoding.h"
#include "sets/recall.h"
#include "sets/seterrorstable.h"
#include "sets/sortkeys.h"
#include "survey/datafiles.h"
#include "values/numbers.h"

namespace veska {

Criteria restoredCriteria(Criteria current, const QList<QPair<QString, QString>> &columns, QList<QStringList> *errors)
{
    for (const auto &[value, column] : columns) {
        const CriterionColumn target = criterionColumn(column);
        QStringList skipped;
        if (target.kind != CriterionColumn::None) {
            decodeCriterion(current, value, column, &skipped);
            if (target.kind == CriterionColumn::Boxes || target.kind == CriterionColumn::ConservationBoxes)
                settleGroup(current.boxes[size_t(target.group)]);
        }
        if (errors)
            errors->append(skipped);
    }
    return current;
}

Session::Session(QObject *parent) : QObject(parent), errors_(this)
{
    shown_.grids = withLabels({}, QString());
}

void Session::setRunner(Runner runner)
{
    runner_ = runner;
    errors_.setRunner(std::move(runner));
}

bool Session::run(const std::function<void()> &work) const
{
    if (runner_)
        return runner_(work);
    work();
    return true;
}

namespace {

// The set of a stored row's texts.
void takeRecalled(ShownSet &set, const RecalledSet &recalled, const QString &caption)
{
    set.summary = recalled.summary;
    set.grids = withLabels(recalled.grids, caption);
}

double surveyedOf(const SummaryTexts &summary)
{
    return readNumber(summary.nsurvey).value_or(0);
}

} // namespace

Session::ShowOutcome Session::show(const Criteria &criteria, const ShowProgress &progress,
                                   const ConfirmFewHouseholds &confirmFew)
{
    ShowOutcome out;
    ShownSet next;
    next.survey = surveyPath();
    next.criteria = criteria;
    next.clause = makewhere(criteria);
    ShowResult result;
    SetRow row;
    // One piece of database work: the runs, the store as "Untitled" (its row
    // and the removal of its old errors in one transaction) and the texts a
    // recall of it shows, so that the window shows the final texts once.
    const bool ended = run([&] {
        result = runShowNewSet(next.survey, next.clause, progress, confirmFew);
        if (result.outcome != ShowResult::Outcome::Shown)
            return;
        next.summary = result.summary;
        next.grids = withLabels(result.grids, untitledName);
        next.surveyed = result.surveyed;
        next.tooFew = result.tooFew;
        row = next.row(untitledName, encodeCriteria(criteria));
        out.untitled = storeShownSet(row, true, [](Database &db, QString *error) {
            return writeSetErrors(db, untitledName, SetErrors{}, BarErrors{}, error);
        });
        if (out.untitled.result != StoreResult::Stored)
            return;
        const RecalledSet recalled = recallSet(untitledName);
        if (recalled.found && !recalled.failed)
            takeRecalled(next, recalled, untitledName);
    });
    // Stopped before "Untitled" was written: nothing changes. Once written,
    // the set is shown as stored.
    if (!ended && out.untitled.result != StoreResult::Stored) {
        out.stopped = true;
        return out;
    }
    out.repeated = result.repeated;
    out.outcome = result.outcome;
    out.error = result.error;
    out.gridErrors = result.gridErrors;
    if (result.outcome == ShowResult::Outcome::Shown) {
        const bool stored = out.untitled.result == StoreResult::Stored;
        next.name = stored ? untitledName : QString();
        if (stored)
            entries_ = out.untitled.entries;
        shown_ = next;
        emit shownChanged();
        // The set shown before takes its errors away; this run's follow from
        // the worker, and are written with the "Untitled" row when they come.
        errors_.clear();
        if (stored)
            errors_.storedWithRun(row);
        errors_.compute(shown_.survey, shown_.clause, result.surveyState);
    }
    // A survey changed since the engine's copy was read is read again, for the next run.
    StoreCache::preload(next.survey);
    return out;
}

StoreReport Session::store(const QString &name, const Criteria &ticked, bool replace)
{
    const SetRow row = shown_.row(name, encodeCriteria(ticked));
    // The set's standard errors go in the transaction of its row (none: its old ones go).
    const SetErrors errors = errors_.errors() ? *errors_.errors() : SetErrors{};
    const BarErrors bars = errors_.errors() ? *errors_.bars() : BarErrors{};
    const bool awaiting = errors_.awaitingErrors();
    StoreReport stored;
    const bool ended = run([&] {
        stored = storeShownSet(
            row, replace, [&](Database &db, QString *error) { return writeSetErrors(db, name, errors, bars, error); });
    });
    stored.stopped = !ended && stored.result != StoreResult::Stored;
    if (stored.result != StoreResult::Stored)
        return stored;
    // The errors of the run on show, still being computed, are stored with
    // this row when they arrive ("Untitled" is stored before its run starts).
    if (name == untitledName || (awaiting && errors_.awaitingErrors()))
        errors_.storedWithRun(row);
    else if (awaiting)
        errors_.storedAfterArrival(row); // they arrived while the row was written
    entries_ = stored.entries;
    return stored;
}

Session::RecallOutcome Session::recall(const QString &name, const Criteria &current, bool showGone)
{
    RecallOutcome out;
    RecalledSet recalled;
    if (!run([&] { recalled = recallSet(name); })) {
        out.stopped = true;
        return out;
    }
    if (!recalled.failed && !recalled.found && !showGone) {
        out.gone = true;
        return out;
    }
    out.failed = recalled.failed;
    out.error = recalled.error;
    ShownSet next;
    next.name = name;
    next.survey = surveyPath();
    takeRecalled(next, recalled, name);
    next.surveyed = surveyedOf(next.summary);
    // The marker of too few households is the run's: a recall leaves it.
    next.tooFew = shown_.tooFew;
    next.criteria = restoredCriteria(current, recalled.criteria, &out.criteriaErrors);
    next.clause = makewhere(next.criteria);
    shown_ = next;
    emit shownChanged();
    errors_.recalled(shown_.survey, name, shown_.clause);
    return out;
}

Session::ListOutcome Session::list(const QString &expression, const QString &direction)
{
    ListOutcome out;
    std::optional<QStringList> names;
    out.stopped = !run([&] {
        if (auto db = openLocal(&out.error))
            names = readSetNames(*db, expression, direction, &out.error);
    });
    if (out.stopped)
        return out;
    if (!names)
        return out;
    out.read = true;
    out.error.clear();
    entries_ = listEntries(*names, expression == QLatin1String(alphabeticalExpression));
    return out;
}

Session::ChangeOutcome Session::rename(const QString &from, const QString &to)
{
    ChangeOutcome out;
    const bool ended = run([&] {
        if (auto db = openLocal(&out.error))
            out.result = renameSet(*db, from, to, &out.clash, &out.error);
    });
    out.stopped = !ended && out.result == ChangeResult::Failed;
    return out;
}

Session::ChangeOutcome Session::remove(const QString &name)
{
    ChangeOutcome out;
    const bool ended = run([&] {
        if (auto db = openLocal(&out.error))
            out.result = deleteSet(*db, name, &out.error);
    });
    out.stopped = !ended && out.result == ChangeResult::Failed;
    return out;
}

void Session::makeBase()
{
    base_ = shown_;
    // The base is the set on show: its figures and the clause they came from.
    errors_.makeBase(shown_.survey, shown_.clause);
    emit baseChanged();
}

void Session::editSummary(const SummaryTexts &summary)
{
    shown_.summary = summary;
}

void Session::editCell(int grid, int row, int col, const QString &text)
{
    if (grid < 0 || grid >= gridCount || row < 0 || row >= gridRows || col < 0 || col >= gridCols)
        return;
    shown_.grids[size_t(grid)][size_t(row)][size_t(col)] = text;
}

} // namespace veska
