/*
 * Both functions edit the caller's vector in place, treating slot 0 as the Ignore box, and leave
 * an empty vector alone.
 */
#include "criteria/tickrules.h"

#include <cstddef>

namespace veska {

void tickRule(std::vector<int> &values, int k)
{
    if (values.empty())
        return;
    if (k == 0) {
        for (std::size_t i = 1; i < values.size(); ++i)
            values[i] = 0;
    } else if (values[0] != 0) {
        values[0] = 0;
    }
    // Counted after the clearing above, so unticking box 0 with nothing else ticked sets it again.
    int sum = 0;
    for (std::size_t i = 1; i < values.size(); ++i)
        sum += values[i] != 0 ? 1 : 0;
    if (sum == 0)
        values[0] = 1;
}

void settleGroup(std::vector<int> &values)
{
    for (int v : values)
        if (v != 0)
            return;
    if (!values.empty())
        values[0] = 1;
}

} // namespace veska
