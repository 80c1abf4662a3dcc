#include "estimation/sample.h"

#include <algorithm>
#include <cmath>

#include "estimation/parallel.h"
#include "estimation/probability.h"

namespace veska {

bool ReplicatedSample::fits(const VarianceDesign &design) const
{
    if (weights.size() != values.size() || int(replicateWeights.size()) != design.replicates())
        return false;
    for (const auto &r : replicateWeights)
        if (r.size() != values.size())
            return false;
    return true;
}

int designDegreesOfFreedom(const std::vector<std::vector<double>> &w)
{
    // Gram-Schmidt on the cross-products: column j's squared residual after
    // the columns kept before it is the Schur complement of their block.
    const size_t k = w.size();
    if (k == 0)
        return 0;
    const size_t n = w.front().size();
    // The cross-products, household by household in blocks (each block's
    // weights laid out by household) as rank-one updates of the lower half,
    // over parts of the households on the engine's threads; the parts' sums
    // are added in part order, so the result is the same on any number.
    const size_t parts = std::min<size_t>(64, (n + 4095) / 4096);
    std::vector<std::vector<double>> partial(parts, std::vector<double>(k * k, 0.0));
    runTasks(int(parts), threadsFor(double(n) * double(k * k) / 2.0, int(parts)), [&](int part) {
        constexpr size_t block = 256;
        std::vector<double> rows(block * k);
        double *gram = partial[size_t(part)].data();
        const size_t from = n * size_t(part) / parts, to = n * size_t(part + 1) / parts;
        for (size_t start = from; start < to; start += block) {
            const size_t count = std::min(block, to - start);
            for (size_t r = 0; r < k; ++r)
                for (size_t i = 0; i < count; ++i)
                    rows[i * k + r] = w[r][start + i];
            for (size_t i = 0; i < count; ++i) {
                const double *x = rows.data() + i * k;
                for (size_t a = 0; a < k; ++a) {
                    const double xa = x[a];
                    double *g = gram + a * k;
                    for (size_t b = 0; b <= a; ++b)
                        g[b] += xa * x[b];
                }
            }
        }
    });
    std::vector<double> gram(k * k, 0.0);
    for (const auto &p : partial)
        for (size_t i = 0; i < k * k; ++i)
            gram[i] += p[i];
    for (size_t a = 0; a < k; ++a)
        for (size_t b = 0; b < a; ++b)
            gram[b * k + a] = gram[a * k + b];
    // Cholesky factor rows of the kept columns, L (kept x kept), in terms of gram.
    std::vector<size_t> kept;
    std::vector<std::vector<double>> l; // l[j] holds the coefficients of kept column j
    for (size_t c = 0; c < k; ++c) {
        const double norm2 = gram[c * k + c];
        if (!(norm2 > 0.0))
            continue;
        std::vector<double> row(kept.size());
        double residual = norm2;
        for (size_t j = 0; j < kept.size(); ++j) {
            double s = gram[c * k + kept[j]];
            for (size_t m = 0; m < j; ++m)
                s -= row[m] * l[j][m];
            row[j] = s / l[j][j];
            residual -= row[j] * row[j];
        }
        if (residual > 1e-10 * norm2) { // residual length over 1e-5 of the column's
            row.push_back(std::sqrt(residual));
            l.push_back(std::move(row));
            kept.push_back(c);
        }
    }
    return int(kept.size()) - 1;
}

double intervalMultiplier(double level, std::optional<int> df)
{
    const double p = 1.0 - (1.0 - level) / 2.0;
    if (df)
        return studentQuantile(p, double(*df));
    // The normal quantile: Newton steps on the normal distribution function.
    double z = 2.0;
    for (int i = 0; i < 50; ++i) {
        const double cdf = 0.5 * std::erfc(-z / std::sqrt(2.0));
        const double density = std::exp(-0.5 * z * z) / std::sqrt(2.0 * 3.14159265358979323846);
        const double step = (cdf - p) / density;
        z -= step;
        if (std::fabs(step) < 1e-16)
            break;
    }
    return z;
}

double replicateVariance(const VarianceDesign &design, double value, const std::vector<double> &replicates)
{
    double squares = 0.0;
    for (double r : replicates)
        squares += (r - value) * (r - value);
    return varianceMultiplier(design) * squares;
}

} // namespace veska
