/*
 * Adds up the weights on one side of the amount, for the full weights and then for the weights of
 * each replicate, and takes the standard errors from how the replicates' results spread around the
 * full one. The interval is built on the logit scale and transformed back.
 */
#include "estimation/shares.h"

#include <cmath>

namespace veska {
namespace {

struct Sums {
    double in = 0.0, all = 0.0;
};

Sums sumsOf(const std::vector<double> &values, const std::vector<double> &weights, ShareSide side, double amount)
{
    Sums s;
    for (size_t i = 0; i < values.size(); ++i) {
        s.all += weights[i];
        // A value equal to the amount is on neither side but still counts in the total, so the
        // shares above and below can add up to less than 1.
        if (side == ShareSide::Above ? values[i] > amount : values[i] < amount)
            s.in += weights[i];
    }
    return s;
}

double logit(double p)
{
    return std::log(p / (1.0 - p));
}
double expit(double x)
{
    return 1.0 / (1.0 + std::exp(-x));
}

} // namespace

std::optional<ShareEstimate> estimateShare(const VarianceDesign &design, const ReplicatedSample &sample, ShareSide side,
                                           double amount, double level, std::optional<int> df)
{
    if (!sample.fits(design) || !std::isfinite(amount))
        return std::nullopt;
    const Sums full = sumsOf(sample.values, sample.weights, side, amount);
    if (!(full.all > 0.0))
        return std::nullopt;
    ShareEstimate e;
    e.share = full.in / full.all;
    e.count = full.in;
    std::vector<double> shares, counts, logits;
    for (const auto &w : sample.replicateWeights) {
        const Sums r = sumsOf(sample.values, w, side, amount);
        if (!(r.all > 0.0))
            return std::nullopt;
        shares.push_back(r.in / r.all);
        counts.push_back(r.in);
        logits.push_back(logit(r.in / r.all));
    }
    e.se = std::sqrt(replicateVariance(design, e.share, shares));
    e.countSe = std::sqrt(replicateVariance(design, e.count, counts));
    e.df = df ? *df : designDegreesOfFreedom(sample.replicateWeights);
    // Returns before the logit of 0 or 1, which is infinite, can enter the interval.
    if (e.share <= 0.0 || e.share >= 1.0) {
        e.low = e.high = e.share;
        return e;
    }
    const double centre = logit(e.share);
    const double logitSe = std::sqrt(replicateVariance(design, centre, logits));
    const double t = intervalMultiplier(level, e.df > 0 ? std::optional<int>(e.df) : std::nullopt);
    // A share of 0.2 has logit -1.386; a margin of 0.5 gives 0.132 and 0.292, wider towards the
    // middle.
    e.low = expit(centre - t * logitSe);
    e.high = expit(centre + t * logitSe);
    return e;
}

} // namespace veska
