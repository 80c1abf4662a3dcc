#pragma once
// The tick rule shared by the fifteen check-box groups, over plain values.
#include <vector>

namespace veska {

// values holds boxes 0..n of one group (0 clear, anything else ticked) after
// box k took its new state. Box 0 clears the others; any other box clears
// box 0; box 0 is ticked again when no other box is.
void tickRule(std::vector<int> &values, int k);

} // namespace veska
