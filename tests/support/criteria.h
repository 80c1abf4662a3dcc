#pragma once
// Criteria snapshots for the tests of the rules: all houses, then the given
// groups restricted to the given boxes.
#include <initializer_list>
#include <utility>
#include <vector>

#include "criteria/criteria.h"

namespace vt {

using GroupTicks = std::initializer_list<std::pair<veska::Group, std::vector<int>>>;

// Every group ignored except those listed, which have only the listed boxes ticked.
inline veska::Criteria ticked(GroupTicks groups, int mode = 0)
{
    veska::Criteria c = veska::Criteria::allHouses();
    for (const auto &[g, boxes] : groups) {
        auto &v = c.boxes[size_t(g)];
        v.assign(size_t(c.count(g) + 1), 0);
        for (int b : boxes)
            v[size_t(b)] = 1;
    }
    c.mode = mode;
    return c;
}

// The same criteria with the income range chosen (positions in mpy(0) and mpy(1), -1 for none),
// and "Ignore Income Level" clear unless asked for.
inline veska::Criteria withIncome(veska::Criteria c, int lo, int hi, bool ignored = false)
{
    c.incomeIgnored = ignored;
    c.lo = lo;
    c.hi = hi;
    return c;
}

} // namespace vt
