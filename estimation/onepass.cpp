#include "estimation/onepass.h"

#include "description/description.h"

#include <QFile>
#include <sqlite3.h>
#include <utility>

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

// The copy held for the file and the households the clause selects from it;
// none when the copy is not current, the file cannot be read now or the
// evaluator does not take the clause.
struct Selected {
    std::shared_ptr<const SurveyStore> store;
    Selection selection;
};

std::optional<Selected> usableSelection(const QString &path, const QString &clause)
{
    if (!engineEnabled())
        return std::nullopt;
    auto store = StoreCache::peek(path);
    if (!store || !readableNow(path))
        return std::nullopt;
    auto selection = select(*store, clause);
    if (!selection)
        return std::nullopt;
    return Selected{std::move(store), std::move(*selection)};
}

} // namespace

bool engineEnabled()
{
    const QByteArray v = qgetenv("VESKA95_STATEMENTS");
    return v.isEmpty() || v == "0";
}

std::optional<std::array<Recordset, 4>> showNewSetRows(const QString &surveyPath, const QString &clause)
{
    const auto selected = usableSelection(surveyPath, clause);
    if (!selected)
        return std::nullopt;
    const auto &statements = surveyDescription().statements;
    if (statements.size() != 4)
        return std::nullopt;
    const Totals totals = sumSelected(*selected->store, selected->selection);
    // A statement summing a field the copy does not hold is run as a statement.
    std::array<Recordset, 4> rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        auto row = statementRow(statements[i], totals);
        if (!row)
            return std::nullopt;
        rows[i] = std::move(*row);
    }
    return rows;
}

std::optional<QVector<QVariantList>> chartRows(const QString &surveyPath, const QString &clause, int kindPosition,
                                               int measurePosition)
{
    // The chart statements take a clause of 10 characters, the others do not.
    if (clause.size() == 10)
        return std::nullopt;
    const auto selected = usableSelection(surveyPath, clause);
    if (!selected)
        return std::nullopt;
    return distributionRows(*selected->store, selected->selection, kindPosition, measurePosition);
}

} // namespace veska
