/*
 * Stores rows of the sets table together with their standard errors. storeShownSet and
 * storeWithErrors hand the write of the errors to storeSet as a callback, so that it joins the
 * row's transaction. storeErrorsOfRow adds errors to a row stored earlier and opens its own
 * transaction around rowStillStored and the write.
 */
#include "sets/store.h"

#include "sets/sortkeys.h"

namespace veska {

StoreReport storeShownSet(const SetRow &row, bool replace, const AlongsideWrite &alongside)
{
    StoreReport out;
    std::optional<QStringList> names;
    if (auto db = openLocal(&out.error)) {
        out.result = storeSet(*db, row, replace, &out.error, nullptr, alongside);
        if (out.result == StoreResult::Stored)
            names = readSetNames(*db, QString::fromLatin1(alphabeticalExpression), QString(), &out.error);
    }
    // Exists leaves names empty as well, so it has to be returned before the test below turns
    // empty names into Failed.
    if (out.result == StoreResult::Exists)
        return out;
    if (!names) {
        out.result = StoreResult::Failed;
        return out;
    }
    out.error.clear();
    out.entries = listEntries(*names, true);
    return out;
}

bool storeWithErrors(Database &db, const SetRow &row, const SetErrors &set, const BarErrors &bars, QString *error)
{
    const QString name = row[0].toString();
    return storeSet(db, row, true, error, nullptr, [&](Database &d, QString *e) {
               return writeSetErrors(d, name, set, bars, e);
           }) == StoreResult::Stored;
}

std::optional<bool> rowStillStored(Database &db, const SetRow &row, QString *error)
{
    // Only the program's own column names become statement text. Each value
    // is bound as the store binds it, so that IS compares it as stored (an
    // empty value with an empty column).
    if (!checkSetsLayout(db, error))
        return std::nullopt;
    // The collation is named so that the match keeps to letter case whatever the column's own
    // collation: "South" does not equal "SOUTH" here.
    QStringList same{QStringLiteral("[setname] = ? COLLATE BINARY")};
    QVariantList values{row[0]};
    for (int i = 1; i < setsColumnCount; ++i) {
        same << QStringLiteral("[%1] IS ?").arg(setsColumns().at(i));
        values << (row[size_t(i)].isNull() ? QVariant(QMetaType::fromType<QString>()) : row[size_t(i)]);
    }
    auto rs = db.snapshot(QStringLiteral("SELECT count(*) FROM sets WHERE ") + same.join(QStringLiteral(" AND ")),
                          values, error);
    if (!rs)
        return std::nullopt;
    rs->moveFirst();
    return rs->field(0).toInt() > 0;
}

ErrorsWrite storeErrorsOfRow(Database &db, const SetRow &row, const SetErrors &set, const BarErrors &bars,
                             QString *error)
{
    // begin takes the write lock before the check, so no other program can change the row between
    // the check and the write.
    if (!db.begin(error))
        return ErrorsWrite::Failed;
    const auto still = rowStillStored(db, row, error);
    if (!still || !*still) {
        db.rollback();
        // No value means the check could not be read; false means the row no longer stands as
        // stored.
        return still ? ErrorsWrite::LeftAlone : ErrorsWrite::Failed;
    }
    if (!writeSetErrors(db, row[0].toString(), set, bars, error)) {
        db.rollback();
        return ErrorsWrite::Failed;
    }
    return db.commit(error) ? ErrorsWrite::Written : ErrorsWrite::Failed;
}

} // namespace veska
