#pragma once
// The share of households whose value lies above (or below) an amount, with
// its standard error from the replicate design and an interval that stays
// within 0 to 1: taken on the logit of the share, with t on the design's
// degrees of freedom, and transformed back.
#include <optional>

#include "estimation/design.h"
#include "estimation/sample.h"

namespace veska {

enum class ShareSide {
    Above, // value > amount
    Below  // value < amount
};

struct ShareEstimate {
    double share = 0.0;           // weighted share of the households, 0 to 1
    double se = 0.0;              // its standard error
    double low = 0.0, high = 0.0; // logit interval at the level asked
    double count = 0.0;           // weighted number of households on that side
    double countSe = 0.0;         // its standard error
    int df = 0;                   // degrees of freedom of the interval
};

// The share of the sample's households on the side of the amount, at the
// interval level (0.95 for 95%) on df degrees of freedom (none: the
// sample's designDegreesOfFreedom()). None when the sample does not fit the
// design or has no weight. A share of 0 or 1 has the interval [share, share].
std::optional<ShareEstimate> estimateShare(const VarianceDesign &design, const ReplicatedSample &sample, ShareSide side,
                                           double amount, double level = 0.95, std::optional<int> df = std::nullopt);

} // namespace veska
