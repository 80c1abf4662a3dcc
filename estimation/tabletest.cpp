/*
 * Tests whether the row and column variables of a weighted survey table are independent, using
 * Pearson's chi-square with the second-order Rao-Scott correction for the sample design. Category
 * codes become cell numbers, and these turn the full weights and each set of replicate weights
 * into cell shares. The spread of the replicate shares around the full ones gives a covariance,
 * which is compared with what simple random sampling would give. The traces of that comparison
 * scale the chi-square into an F statistic with fractional degrees of freedom. Input that cannot
 * support the test yields no result.
 */
#include "estimation/tabletest.h"

#include <algorithm>
#include <cmath>

#include "estimation/probability.h"
#include "estimation/sample.h"

namespace veska {
namespace {

using Matrix = std::vector<std::vector<double>>;

Matrix zeros(size_t r, size_t c)
{
    return Matrix(r, std::vector<double>(c, 0.0));
}

// A^-1 B by Gaussian elimination with partial pivoting; none when A is singular.
std::optional<Matrix> solve(Matrix a, Matrix b)
{
    // Both matrices are taken by value and serve as the working copies, so the caller's stay
    // intact.
    const size_t n = a.size(), m = b.empty() ? 0 : b.front().size();
    for (size_t c = 0; c < n; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        // Written as a negation so that a NaN pivot is refused along with a zero one.
        if (!(std::fabs(a[pivot][c]) > 0.0))
            return std::nullopt;
        std::swap(a[c], a[pivot]);
        std::swap(b[c], b[pivot]);
        // Rows above the pivot are cleared as well as those below, which leaves A diagonal: no
        // back-substitution is needed, just the division at the end.
        for (size_t r = 0; r < n; ++r) {
            if (r == c)
                continue;
            const double f = a[r][c] / a[c][c];
            if (f == 0.0)
                continue;
            // Starts at c because the pivot row already holds zeros to the left of it.
            for (size_t k = c; k < n; ++k)
                a[r][k] -= f * a[c][k];
            for (size_t k = 0; k < m; ++k)
                b[r][k] -= f * b[c][k];
        }
    }
    for (size_t r = 0; r < n; ++r)
        for (size_t k = 0; k < m; ++k)
            b[r][k] /= a[r][r];
    return b;
}

// The distinct codes in ascending order. A code's position here is its table index, and cellsOf's
// binary search relies on the sorting.
std::vector<int> categoriesOf(const std::vector<int> &codes)
{
    std::vector<int> c(codes);
    std::sort(c.begin(), c.end());
    c.erase(std::unique(c.begin(), c.end()), c.end());
    return c;
}

// Each household's cell, rows varying fastest.
std::vector<size_t> cellsOf(const TableSample &s, const std::vector<int> &rows, const std::vector<int> &cols)
{
    std::vector<size_t> cell(s.rows.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        const size_t r = size_t(std::lower_bound(rows.begin(), rows.end(), s.rows[i]) - rows.begin());
        const size_t c = size_t(std::lower_bound(cols.begin(), cols.end(), s.columns[i]) - cols.begin());
        // With row codes {1, 3, 5} and column codes {0, 1}, a household coded (5, 1) has r = 2 and
        // c = 1, so its cell is 2 + 3 * 1 = 5.
        cell[i] = r + rows.size() * c;
    }
    return cell;
}

// The weighted share of each cell; none when the weights sum to 0.
std::optional<std::vector<double>> cellShares(const std::vector<size_t> &cell, const std::vector<double> &w,
                                              size_t cells)
{
    std::vector<double> t(cells, 0.0);
    double all = 0.0;
    for (size_t i = 0; i < cell.size(); ++i) {
        t[cell[i]] += w[i];
        all += w[i];
    }
    if (!(all > 0.0))
        return std::nullopt;
    for (double &v : t)
        v /= all;
    return t;
}

} // namespace

std::optional<IndependenceTest> independenceTest(const VarianceDesign &design, const TableSample &s,
                                                 std::optional<int> df)
{
    const size_t n = s.rows.size();
    // Sizes are checked before anything is indexed by household. An empty sample passes here but
    // is refused below, having fewer than two categories.
    if (s.columns.size() != n || s.weights.size() != n || int(s.replicateWeights.size()) != design.replicates())
        return std::nullopt;
    for (const auto &w : s.replicateWeights)
        if (w.size() != n)
            return std::nullopt;
    const auto rows = categoriesOf(s.rows), cols = categoriesOf(s.columns);
    const size_t nr = rows.size(), nc = cols.size(), k = nr * nc;
    if (nr < 2 || nc < 2)
        return std::nullopt;
    const auto cell = cellsOf(s, rows, cols);
    const auto p = cellShares(cell, s.weights, k);
    if (!p)
        return std::nullopt;

    // The covariance of the cell shares from the replicates, centred on the full shares.
    Matrix v = zeros(k, k);
    // Each replicate is divided by its own total weight, so replicates with different totals
    // remain comparable. One without a positive total ends the test.
    for (const auto &w : s.replicateWeights) {
        const auto pr = cellShares(cell, w, k);
        if (!pr)
            return std::nullopt;
        for (size_t a = 0; a < k; ++a)
            for (size_t b = 0; b < k; ++b)
                v[a][b] += ((*pr)[a] - (*p)[a]) * ((*pr)[b] - (*p)[b]);
    }
    const double multiplier = varianceMultiplier(design);
    for (auto &row : v)
        for (double &x : row)
            x *= multiplier;

    // Pearson's chi-square of the table scaled to the number of households.
    const double households = double(n);
    // With shares 0.3, 0.2, 0.2, 0.3 and 100 households, every expected count is 25 and every
    // observed one is 5 away, giving 4 * 25 / 25 = 4.
    std::vector<double> rowSum(nr, 0.0), colSum(nc, 0.0);
    for (size_t c = 0; c < nc; ++c)
        for (size_t r = 0; r < nr; ++r) {
            rowSum[r] += (*p)[r + nr * c] * households;
            colSum[c] += (*p)[r + nr * c] * households;
        }
    double pearson = 0.0;
    for (size_t c = 0; c < nc; ++c)
        for (size_t r = 0; r < nr; ++r) {
            const double expected = rowSum[r] * colSum[c] / households;
            const double observed = (*p)[r + nr * c] * households;
            // A category whose weights sum to zero expects nothing in its cells; dividing by that
            // would give NaN.
            if (expected > 0.0)
                pearson += (observed - expected) * (observed - expected) / expected;
        }

    // The contrasts of independence: each interaction indicator (categories
    // past the first both ways) less its projection on the row and column
    // effects, which for a full grid is row mean + column mean - grand mean.
    const size_t m = (nr - 1) * (nc - 1);
    Matrix contrast = zeros(k, m);
    for (size_t j = 1; j < nc; ++j)
        for (size_t i = 1; i < nr; ++i) {
            // Contrasts are numbered like cells, rows fastest, without the first categories. A 2
            // by 2 table has one, with 0.25 in cells (0,0) and (1,1) and -0.25 in the other two.
            const size_t col = (i - 1) + (nr - 1) * (j - 1);
            for (size_t l = 0; l < nc; ++l)
                for (size_t r = 0; r < nr; ++r)
                    contrast[r + nr * l][col] = (r == i && l == j ? 1.0 : 0.0) - (r == i ? 1.0 / double(nc) : 0.0) -
                                                (l == j ? 1.0 / double(nr) : 0.0) + 1.0 / double(nr * nc);
        }
    std::vector<double> inverse(k);
    // An empty cell gets 0 in place of an infinite inverse, so it drops out of both matrices
    // below.
    for (size_t a = 0; a < k; ++a)
        inverse[a] = (*p)[a] == 0.0 ? 0.0 : 1.0 / (*p)[a];
    // denominator = C' D^-1 C / N, numerator = C' D^-1 V D^-1 C.
    Matrix scaled = zeros(k, m); // D^-1 C
    for (size_t a = 0; a < k; ++a)
        for (size_t c = 0; c < m; ++c)
            scaled[a][c] = inverse[a] * contrast[a][c];
    Matrix denominator = zeros(m, m), numerator = zeros(m, m);
    Matrix vScaled = zeros(k, m); // V D^-1 C
    for (size_t a = 0; a < k; ++a)
        for (size_t b = 0; b < k; ++b)
            if (v[a][b] != 0.0)
                for (size_t c = 0; c < m; ++c)
                    vScaled[a][c] += v[a][b] * scaled[b][c];
    for (size_t x = 0; x < m; ++x)
        for (size_t y = 0; y < m; ++y)
            for (size_t a = 0; a < k; ++a) {
                denominator[x][y] += contrast[a][x] * scaled[a][y] / households;
                numerator[x][y] += scaled[a][x] * vScaled[a][y];
            }
    // The eigenvalues of delta are the generalised design effects. Their sum is its trace and the
    // sum of their squares is the trace of delta squared, so they need not be computed singly.
    const auto delta = solve(denominator, numerator);
    if (!delta)
        return std::nullopt;
    double trace = 0.0, traceSquare = 0.0;
    for (size_t x = 0; x < m; ++x) {
        trace += (*delta)[x][x];
        for (size_t y = 0; y < m; ++y)
            traceSquare += (*delta)[x][y] * (*delta)[y][x];
    }
    // Replicates that all reproduce the full shares leave a zero covariance and end here, as does
    // NaN.
    if (!(trace > 0.0) || !(traceSquare > 0.0))
        return std::nullopt;

    IndependenceTest t;
    t.pearson = pearson;
    t.rowCategories = int(nr);
    t.columnCategories = int(nc);
    t.designDf = df ? *df : designDegreesOfFreedom(s.replicateWeights);
    t.statistic = pearson / trace;
    // Equal design effects give back the m of the plain test, unequal ones fewer: 2 and 2 give 16
    // / 8 = 2, while 1 and 3 give 16 / 10 = 1.6.
    t.numeratorDf = trace * trace / traceSquare;
    t.denominatorDf = t.numeratorDf * t.designDf;
    t.pValue = fUpperTail(t.statistic, t.numeratorDf, t.denominatorDf);
    return t;
}

} // namespace veska
