/*
 * Builds the snapshot that ignores every group and looks up ticks in a snapshot.
 */
#include "criteria/criteria.h"

namespace veska {

Criteria Criteria::allHouses()
{
    Criteria c;
    for (int g = 0; g < GroupCount; ++g) {
        // One element more than the group has boxes, because position 0 is the Ignore box.
        c.boxes[size_t(g)].assign(size_t(group(Group(g)).count() + 1), 0);
        c.boxes[size_t(g)][0] = 1;
    }
    return c;
}

bool Criteria::ticked(Group g, int box) const
{
    const auto &v = boxes[size_t(g)];
    // A position outside the stored values counts as clear.
    return box >= 0 && box < int(v.size()) && v[size_t(box)] != 0;
}

bool Criteria::anyTicked(Group g) const
{
    for (int i = 1; i <= count(g); ++i)
        if (ticked(g, i))
            return true;
    return false;
}

} // namespace veska
