#pragma once
// The households a selection clause picks, and the evaluation of the clause
// over the columnar copy.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace veska {

class SurveyStore;

// Positions (0 to count()-1) of the selected households, ascending.
struct Selection {
    std::vector<std::uint32_t> rows;
    int size() const { return int(rows.size()); }
    bool empty() const { return rows.empty(); }
};

// Every household of the store.
Selection selectAll(const SurveyStore &store);

// The households the clause picks: the clause as makewhere() builds it
// ("WHERE (...)", "WHERE ()" for none, or any of its terms or box tags alone,
// with or without the leading WHERE, e.g. "bldchar.TypeHUQ= 2"). An empty
// clause, or one that starts with WHERE and has 10 characters or fewer (the
// statements leave such a clause out), selects every household. None ("not taken") for a clause the evaluator does not
// read exactly as SQLite would: the caller then runs the statements.
std::optional<Selection> select(const SurveyStore &store, const QString &clause);

// Households in both / in either selection.
Selection intersect(const Selection &a, const Selection &b);
Selection unite(const Selection &a, const Selection &b);

} // namespace veska
