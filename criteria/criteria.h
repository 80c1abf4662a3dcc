#pragma once
// A snapshot of the criteria: what the criteria controls hold at one moment.
#include "criteria/groups.h"

namespace veska {

struct Criteria {
    // Values of boxes 0..n of each check-box group (0 clear, anything else ticked).
    std::array<std::vector<int>, GroupCount> boxes;
    bool incomeIgnored = true; // the "Ignore Income Level" box
    int lo = -1;               // selected position of mpy(0), -1 for none
    int hi = -1;               // selected position of mpy(1), -1 for none
    int mode = 0;              // conservation mode, index of conbool

    // Every group ignored: the selection of all houses.
    static Criteria allHouses();

    bool ticked(Group g, int box) const;
    bool ignored(Group g) const { return ticked(g, 0); }
    // True when a box other than the Ignore box is ticked.
    bool anyTicked(Group g) const;
    int count(Group g) const { return group(g).count(); }
};

} // namespace veska
