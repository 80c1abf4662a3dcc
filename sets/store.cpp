#include "sets/store.h"

#include "sets/sortkeys.h"

namespace veska {

StoreResult storeSet(const SetRow &row)
{
    StoreResult out;
    std::optional<QStringList> names;
    if (auto db = openLocal(&out.error)) {
        if (writeSet(*db, row, &out.error))
            names = readSetNames(*db, QString::fromLatin1(alphabeticalExpression), QString(), &out.error);
    }
    if (!names)
        return out;
    out.stored = true;
    out.error.clear();
    out.entries = listEntries(*names, true);
    return out;
}

} // namespace veska
