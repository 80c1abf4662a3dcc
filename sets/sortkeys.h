#pragma once
// The fourteen orders of the sets list: the sort menu's items and what each reads.
#include <array>

namespace veska {

struct SortKey {
    const char *menuCaption; // item of the sort menu
    const char *expression;  // order expression after "order by "
    const char *direction;   // " asc" or " desc"
    const char *sortCaption; // caption of the sort menu while this order is shown
};

constexpr int sortKeyCount = 14;
const std::array<SortKey, sortKeyCount> &sortKeys();

// The alphabetical order, the one that lists "All Houses" first.
inline const char *alphabeticalExpression = "[setname]";

} // namespace veska
