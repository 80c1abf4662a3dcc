/*
 * Computes the sums of a cross-tabulation from the survey store without running a statement.
 * groupFactors() folds households with identical replicate factors into units; sumsInMemory()
 * marks each household's categories in bit masks, then walks the selected households once and adds
 * each to its cells and totals. With units, weights and values are gathered per unit and
 * multiplied by the factors at the end; without them, each household is multiplied by its own
 * factors during the walk. Store and factors must describe the same households, since both are
 * indexed by household number.
 */
#include "crosstab/crossengine.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "crosstab/crossgroups.h"
#include "estimation/replicates.h"
#include "estimation/selection.h"
#include "estimation/surveystore.h"

namespace veska {
namespace {

// More distinct factor rows than this and the pass reads factors per household.
constexpr int maxUnits = 4096;

// Linear search that ignores case; an unknown name gives none, which makes sumsInMemory() give up.
std::optional<Field> fieldOf(const QString &table, const QString &column)
{
    const auto &defs = fieldDefs();
    for (int f = 0; f < FieldCount; ++f)
        if (table.compare(QLatin1String(defs[size_t(f)].table), Qt::CaseInsensitive) == 0 &&
            column.compare(QLatin1String(defs[size_t(f)].column), Qt::CaseInsensitive) == 0)
            return Field(f);
    return std::nullopt;
}

// Bit i of a household's entry set when it meets category i's predicate;
// false when the copy does not take one of them.
bool markCategories(const SurveyStore &store, const CrossGroup &g, std::vector<std::uint32_t> *marks)
{
    // One 32-bit mask per household, so a group can have at most 32 categories. Predicates may
    // overlap: a household meeting categories 0 and 2 gets mask 5.
    marks->assign(size_t(store.count()), 0);
    for (size_t i = 0; i < g.categories.size(); ++i) {
        const auto s = select(store, g.categories[i].predicate);
        if (!s)
            return false;
        for (const std::uint32_t h : s->rows)
            (*marks)[h] |= std::uint32_t(1) << i;
    }
    return true;
}

} // namespace

std::shared_ptr<const CrossFactors> groupFactors(const SurveyStore &store,
                                                 const std::shared_ptr<const ReplicateFactors> &factors)
{
    auto out = std::make_shared<CrossFactors>();
    const int R = factors->replicates();
    out->factors = factors;
    out->replicates = R;
    std::unordered_map<std::string_view, std::uint32_t> unitOfRow;
    std::vector<std::vector<double>> rows; // kept so the keys stay valid
    std::vector<std::uint32_t> unitOf(static_cast<size_t>(store.count()));
    std::vector<double> row(static_cast<size_t>(R));
    for (int h = 0; h < store.count(); ++h) {
        for (int r = 0; r < R; ++r)
            row[size_t(r)] = factors->factor(h, r);
        // The key is the raw bytes of the row, so only exactly equal factors share a unit; nearly
        // equal ones do not.
        const std::string_view key(reinterpret_cast<const char *>(row.data()), row.size() * sizeof(double));
        auto it = unitOfRow.find(key);
        if (it == unitOfRow.end()) {
            // units is still 0 and unitOf still empty here, which is how the pass knows to read
            // factors per household.
            if (int(rows.size()) == maxUnits)
                return out; // read per household
            rows.push_back(row);
            // The key must view the stored copy, because row is overwritten for the next
            // household. When rows grows, its inner vectors are moved and their buffers stay in
            // place, so earlier keys remain valid.
            const std::string_view kept(reinterpret_cast<const char *>(rows.back().data()),
                                        row.size() * sizeof(double));
            it = unitOfRow.emplace(kept, std::uint32_t(rows.size() - 1)).first;
        }
        unitOf[size_t(h)] = it->second;
    }
    out->units = int(rows.size());
    out->unitOf = std::move(unitOf);
    // Laid end to end: factor r of unit u stands at u * R + r, so with R = 100, replicate 5 of
    // unit 2 is at 205.
    for (const auto &r : rows)
        out->unitFactors.insert(out->unitFactors.end(), r.begin(), r.end());
    return out;
}

std::optional<TableSums> sumsInMemory(const SurveyStore &store, const CrossFactors *factors,
                                      const CrossRequest &request)
{
    const CrossMeasure &m = crossMeasures()[size_t(request.measure)];
    const auto weight = fieldOf(QStringLiteral("energy"), QStringLiteral("nweight"));
    std::vector<Field> fields;
    for (const QString &f : m.fields) {
        const auto field = fieldOf(m.table, f);
        if (!field)
            return std::nullopt;
        fields.push_back(*field);
    }
    const auto set = select(store, request.clause);
    if (!weight || !set)
        return std::nullopt;
    const auto &groups = crossGroups();
    const CrossGroup &rg = groups[size_t(request.rowGroup)];
    std::vector<std::uint32_t> rowMarks, colMarks;
    if (!markCategories(store, rg, &rowMarks))
        return std::nullopt;
    int cols = 0;
    if (!request.oneWay()) {
        const CrossGroup &cg = groups[size_t(request.colGroup)];
        if (!markCategories(store, cg, &colMarks))
            return std::nullopt;
        cols = int(cg.categories.size());
    }
    const int rows = int(rg.categories.size());
    // Without factors both counts are 0, and the pass yields the plain sums with no replicate
    // sums.
    const int R = factors ? factors->replicates : 0;
    const int U = factors ? factors->units : 0;
    // Cells are addressed row by row, cols + 1 to a row, with the totals in the last column and
    // last row. With 3 rows and 2 columns, cell (1, 0) is at 3, the total of row 1 at 5 and the
    // table's total at 11.
    TableSums sums(rows, cols, R);

    // Per cell: its households' weights and values by unit (or, without
    // units, its replicate sums directly).
    const size_t cellCount = sums.cells.size();
    const size_t perCell = U > 0 ? size_t(U) : 0;
    std::vector<double> unitWeights(cellCount * perCell, 0.0), unitValues(cellCount * perCell, 0.0);
    std::vector<size_t> touched;
    touched.reserve(cellCount);
    for (const std::uint32_t h : set->rows) {
        const double *block = store.block(int(h));
        const double w = block[*weight];
        double v = 0;
        for (Field f : fields)
            v += block[f];
        touched.clear();
        // Added once for each household of the set, even one that meets no category or several, so
        // the total need not equal the sum of the cells.
        touched.push_back(size_t(rows) * size_t(cols + 1) + size_t(cols)); // the table's total
        const std::uint32_t rm = rowMarks[h];
        const std::uint32_t cm = cols > 0 ? colMarks[h] : 0;
        for (int r = 0; r < rows; ++r) {
            if (!(rm & (std::uint32_t(1) << r)))
                continue;
            touched.push_back(size_t(r) * size_t(cols + 1) + size_t(cols));
            for (int c = 0; c < cols; ++c)
                if (cm & (std::uint32_t(1) << c))
                    touched.push_back(size_t(r) * size_t(cols + 1) + size_t(c));
        }
        // Kept outside the row loop so that a household meeting two rows still counts once in each
        // column total.
        for (int c = 0; c < cols; ++c)
            if (cm & (std::uint32_t(1) << c))
                touched.push_back(size_t(rows) * size_t(cols + 1) + size_t(c));
        for (const size_t i : touched) {
            CellSums &cell = sums.cells[i];
            ++cell.surveyed;
            cell.weights += w;
            cell.value += v;
            cell.valueKnown = true;
            if (U > 0) {
                // Households of a unit share their factors, so summing first gives the same
                // replicate apart from rounding: weights 10 and 20 at factor 1.5 give 30 * 1.5 =
                // 45. This costs two additions per cell here instead of work for each replicate.
                const size_t u = i * perCell + factors->unitOf[h];
                unitWeights[u] += w;
                unitValues[u] += v;
            } else {
                for (int r = 0; r < R; ++r) {
                    const double f = factors->factors->factor(int(h), r);
                    cell.repWeights[size_t(r)] += w * f;
                    cell.repValue[size_t(r)] += v * f;
                }
            }
        }
    }
    if (U > 0)
        for (size_t i = 0; i < cellCount; ++i) {
            CellSums &cell = sums.cells[i];
            if (cell.surveyed == 0)
                continue;
            for (int u = 0; u < U; ++u) {
                const double w = unitWeights[i * perCell + size_t(u)], v = unitValues[i * perCell + size_t(u)];
                // A unit with both sums zero would add nothing to any replicate, so its
                // multiplications are skipped.
                if (w == 0 && v == 0)
                    continue;
                const double *f = &factors->unitFactors[size_t(u) * size_t(R)];
                for (int r = 0; r < R; ++r) {
                    cell.repWeights[size_t(r)] += w * f[r];
                    cell.repValue[size_t(r)] += v * f[r];
                }
            }
        }
    return sums;
}

} // namespace veska
