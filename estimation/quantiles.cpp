#include "estimation/quantiles.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace veska {
namespace {

// The p-quantile over households already in ascending order of value (ties
// in household order). The sums run in long double, so that a share that
// reaches p exactly is found as such.
std::optional<double> quantileInOrder(const std::vector<double> &values, const std::vector<double> &weights,
                                      const std::vector<std::uint32_t> &order, double p)
{
    long double total = 0.0L;
    for (double w : weights)
        total += w;
    if (!(total > 0.0L))
        return std::nullopt;
    const double sum = double(total);
    const double reach = p * sum;
    long double running = 0.0L;
    std::optional<double> last;
    for (std::uint32_t i : order) {
        const double w = weights[i];
        if (w == 0.0)
            continue;
        running += w;
        const double cumulative = double(running);
        // The first household whose cumulative weight reaches p of the total;
        // at a cumulative share of exactly p that household's value.
        if (cumulative > reach || p - cumulative / sum == 0.0)
            return values[i];
        last = values[i];
    }
    return last;
}

std::vector<std::uint32_t> ascending(const std::vector<double> &values)
{
    std::vector<std::uint32_t> order(values.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return values[a] < values[b]; });
    return order;
}

} // namespace

std::optional<double> weightedQuantile(const std::vector<double> &values, const std::vector<double> &weights, double p)
{
    if (values.size() != weights.size() || !(p > 0.0 && p < 1.0))
        return std::nullopt;
    return quantileInOrder(values, weights, ascending(values), p);
}

std::optional<std::vector<QuantileEstimate>> estimateQuantiles(const VarianceDesign &design,
                                                               const ReplicatedSample &sample,
                                                               const std::vector<double> &ps, double level,
                                                               std::optional<int> df)
{
    if (!sample.fits(design) || sample.values.empty())
        return std::nullopt;
    for (double p : ps)
        if (!(p > 0.0 && p < 1.0))
            return std::nullopt;
    const auto order = ascending(sample.values);
    const int freedom = df ? *df : designDegreesOfFreedom(sample.replicateWeights);
    const double t = intervalMultiplier(level, freedom > 0 ? std::optional<int>(freedom) : std::nullopt);
    std::vector<QuantileEstimate> out;
    for (double p : ps) {
        const auto full = quantileInOrder(sample.values, sample.weights, order, p);
        if (!full)
            return std::nullopt;
        QuantileEstimate q;
        q.p = p;
        q.value = *full;
        q.df = freedom;
        for (const auto &w : sample.replicateWeights) {
            const auto r = quantileInOrder(sample.values, w, order, p);
            if (!r)
                return std::nullopt;
            q.replicates.push_back(*r);
        }
        q.se = std::sqrt(replicateVariance(design, q.value, q.replicates));
        q.low = q.value - t * q.se;
        q.high = q.value + t * q.se;
        out.push_back(std::move(q));
    }
    return out;
}

} // namespace veska
