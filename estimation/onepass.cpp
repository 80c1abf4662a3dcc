#include "estimation/onepass.h"

#include <QFile>
#include <sqlite3.h>

#include "estimation/pass.h"
#include "estimation/selection.h"
#include "estimation/surveystore.h"

namespace veska {

namespace {

// Whether the survey can be read now: a file that another program holds
// locked makes the statements fail ("database is locked"), and so it makes
// the copy step aside, that the run fails as it would.
bool readableNow(const QString &path)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The copy held for the file when it is current and the file can be read now.
std::shared_ptr<const SurveyStore> usableStore(const QString &path)
{
    if (!engineEnabled())
        return nullptr;
    auto store = StoreCache::peek(path);
    return store && readableNow(path) ? store : nullptr;
}

} // namespace

bool engineEnabled()
{
    const QByteArray v = qgetenv("VESKA95_STATEMENTS");
    return v.isEmpty() || v == "0";
}

std::optional<std::array<Recordset, 4>> showNewSetRows(const QString &surveyPath, const QString &clause)
{
    const auto store = usableStore(surveyPath);
    if (!store)
        return std::nullopt;
    const auto selection = select(*store, clause);
    if (!selection)
        return std::nullopt;
    const Totals totals = sumSelected(*store, *selection);
    return std::array<Recordset, 4>{
        statementRow(Statement::MainFuelUse, totals), statementRow(Statement::MainFuelCost, totals),
        statementRow(Statement::EndUseUse, totals), statementRow(Statement::EndUseCost, totals)};
}

std::optional<QVector<QVariantList>> chartRows(const QString &surveyPath, const QString &clause, int kindPosition,
                                               int measurePosition)
{
    // The chart statements take a clause of 10 characters, the others do not.
    if (clause.size() == 10)
        return std::nullopt;
    const auto store = usableStore(surveyPath);
    if (!store)
        return std::nullopt;
    const auto selection = select(*store, clause);
    if (!selection)
        return std::nullopt;
    return distributionRows(*store, *selection, kindPosition, measurePosition);
}

} // namespace veska
