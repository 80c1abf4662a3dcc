#include "estimation/quantiles.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "estimation/parallel.h"

namespace veska {
namespace {

// The households in ascending order of value (ties in household order) and
// their values in that order.
struct Ordered {
    std::vector<std::uint32_t> order;
    std::vector<double> values;
};

Ordered ascending(const std::vector<double> &values)
{
    Ordered o;
    o.order.resize(values.size());
    std::iota(o.order.begin(), o.order.end(), 0u);
    std::stable_sort(o.order.begin(), o.order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return values[a] < values[b]; });
    o.values.reserve(values.size());
    for (std::uint32_t i : o.order)
        o.values.push_back(values[i]);
    return o;
}

// The quantiles ps (ascending) under one vector of weights, in one scan of the
// households in order: for each p the first household whose cumulative weight
// reaches p of the total (at a cumulative share of exactly p, that household).
// The sums run in long double, so that a share of exactly p is found as such.
// False when the weights sum to 0. scratch holds the weights in order.
bool quantilesInOrder(const Ordered &o, const std::vector<double> &weights, const std::vector<double> &ps,
                      std::vector<double> &scratch, std::vector<double> &out)
{
    long double total = 0.0L;
    for (double w : weights)
        total += w;
    if (!(total > 0.0L))
        return false;
    const double sum = double(total);
    scratch.resize(o.order.size());
    for (size_t j = 0; j < o.order.size(); ++j)
        scratch[j] = weights[o.order[j]];
    out.assign(ps.size(), 0.0);
    size_t next = 0;
    long double running = 0.0L;
    double last = 0.0;
    for (size_t j = 0; j < scratch.size() && next < ps.size(); ++j) {
        if (scratch[j] == 0.0)
            continue;
        running += scratch[j];
        const double cumulative = double(running);
        while (next < ps.size() && (cumulative > ps[next] * sum || ps[next] - cumulative / sum == 0.0))
            out[next++] = o.values[j];
        last = o.values[j];
    }
    for (; next < ps.size(); ++next)
        out[next] = last;
    return true;
}

} // namespace

std::optional<double> weightedQuantile(const std::vector<double> &values, const std::vector<double> &weights, double p)
{
    if (values.size() != weights.size() || !(p > 0.0 && p < 1.0))
        return std::nullopt;
    std::vector<double> scratch, out;
    if (!quantilesInOrder(ascending(values), weights, {p}, scratch, out))
        return std::nullopt;
    return out.front();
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
    // The ps in ascending order for the scans; the results in the order asked.
    std::vector<size_t> rank(ps.size());
    std::iota(rank.begin(), rank.end(), size_t(0));
    std::stable_sort(rank.begin(), rank.end(), [&](size_t a, size_t b) { return ps[a] < ps[b]; });
    std::vector<double> sorted;
    for (size_t k : rank)
        sorted.push_back(ps[k]);

    const Ordered o = ascending(sample.values);
    std::vector<double> scratch, full;
    if (!quantilesInOrder(o, sample.weights, sorted, scratch, full))
        return std::nullopt;
    const int freedom = df ? *df : designDegreesOfFreedom(sample.replicateWeights);
    const double t = intervalMultiplier(level, freedom > 0 ? std::optional<int>(freedom) : std::nullopt);
    std::vector<QuantileEstimate> out(ps.size());
    for (size_t s = 0; s < rank.size(); ++s) {
        QuantileEstimate &q = out[rank[s]];
        q.p = sorted[s];
        q.value = full[s];
        q.df = freedom;
    }
    // Each replicate's quantiles on a thread of their own (the same on any number).
    const int replicates = design.replicates();
    std::vector<std::vector<double>> byReplicate(static_cast<size_t>(replicates));
    std::vector<char> failed(static_cast<size_t>(replicates), 0);
    runTasks(replicates, threadsFor(double(sample.size()) * replicates, replicates), [&](int r) {
        std::vector<double> own;
        failed[size_t(r)] =
            !quantilesInOrder(o, sample.replicateWeights[size_t(r)], sorted, own, byReplicate[size_t(r)]);
    });
    if (std::find(failed.begin(), failed.end(), 1) != failed.end())
        return std::nullopt;
    for (const auto &replicate : byReplicate)
        for (size_t s = 0; s < rank.size(); ++s)
            out[rank[s]].replicates.push_back(replicate[s]);
    for (QuantileEstimate &q : out) {
        q.se = std::sqrt(replicateVariance(design, q.value, q.replicates));
        q.low = q.value - t * q.se;
        q.high = q.value + t * q.se;
    }
    return out;
}

} // namespace veska
