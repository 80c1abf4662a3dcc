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

} // namespace veska
