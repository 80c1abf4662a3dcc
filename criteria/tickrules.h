#pragma once
// The tick rule shared by the fifteen check-box groups, over plain values.
#include <vector>

namespace veska {

// values holds boxes 0..n of one group (0 clear, anything else ticked) after
// box k took its new state. Box 0 clears the others; any other box clears
// box 0; box 0 is ticked again when no other box is.
void tickRule(std::vector<int> &values, int k);

// What the tick rule keeps true of every group: its Ignore box or another box
// is ticked. A group restored with nothing ticked (only a damaged stored
// value does that) gets its Ignore box ticked, as the rule would.
void settleGroup(std::vector<int> &values);

} // namespace veska
