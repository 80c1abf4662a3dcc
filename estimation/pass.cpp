#include "estimation/pass.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "description/description.h"
#include "estimation/parallel.h"

namespace veska {

namespace {

constexpr size_t prefetchAhead = 16;

// How far ahead a sweep of L lines of each block asks for them: a thread that
// reads one line of each block needs more of them on the way to keep its
// share of the memory's bandwidth.
constexpr size_t aheadFor(int lines)
{
    return lines <= 2 ? 64 : lines <= 4 ? 32 : prefetchAhead;
}

// Sums the fields of L cache lines of every selected household's block,
// starting at line `line`: 8 L running sums side by side keep the adder busy
// while each stays a plain sum in household order. The padding after the
// last field is summed too (it holds 0) and left out.
template<int L>
void sumLines(const SurveyStore &store, const Selection &sel, int line, double *out)
{
    constexpr int N = 8 * L;
    double s[N];
    for (int j = 0; j < N; ++j)
        s[j] = 0.0;
    const double *base = store.block(0) + 8 * line;
    const std::uint32_t *rows = sel.rows.data();
    const size_t n = sel.rows.size();
    constexpr size_t distance = aheadFor(L);
    for (size_t k = 0; k < n; ++k) {
        // The lines of a household a few places on, asked for ahead of use:
        // selected households lie apart, where the processor does not look ahead,
        // and a thread's one line of each block is a stride it does not follow.
        if (k + distance < n) {
            const double *ahead = base + size_t(rows[k + distance]) * SurveyStore::blockStride;
            for (int l = 0; l < L; ++l)
                __builtin_prefetch(ahead + 8 * l);
        }
        const double *v = base + size_t(rows[k]) * SurveyStore::blockStride;
        for (int j = 0; j < N; ++j)
            s[j] += v[j];
    }
    for (int j = 0; j < N && 8 * line + j < FieldCount; ++j)
        out[8 * line + j] = s[j];
}

void sumPart(const SurveyStore &store, const Selection &sel, int line, int lines, double *sums)
{
    // One instance for each count of lines, 1 to 7; any other count sums 7.
    using Sum = void (*)(const SurveyStore &, const Selection &, int, double *);
    static constexpr Sum byCount[] = {sumLines<1>, sumLines<2>, sumLines<3>, sumLines<4>,
                                      sumLines<5>, sumLines<6>, sumLines<7>};
    byCount[lines >= 1 && lines <= 6 ? lines - 1 : 6](store, sel, line, sums);
}

// SQLite's arithmetic on the sums: NULL in, NULL out; a division by 0 is NULL.
struct Value {
    bool null = true;
    double v = 0;
};
Value operator+(Value a, Value b)
{
    if (a.null || b.null)
        return {};
    return {false, a.v + b.v};
}
Value operator/(Value a, Value b)
{
    if (a.null || b.null || b.v == 0.0)
        return {};
    return {false, a.v / b.v};
}

QVariant variant(Value v)
{
    return v.null ? QVariant() : QVariant(v.v);
}

} // namespace

Totals sumSelected(const SurveyStore &store, const Selection &selection)
{
    Totals t;
    t.surveyed = selection.size();
    // Threads split the lines of the blocks, never the households.
    const int parts = partsFor(selection.size(), store.count(), FieldCount);
    runTasks(parts, parts, [&](int p) {
        const int line = firstLine(p, parts);
        sumPart(store, selection, line, firstLine(p + 1, parts) - line, t.sum.data());
    });
    return t;
}

std::optional<Field> heldField(const QString &name)
{
    const QStringList parts = name.split(QLatin1Char('.'));
    if (parts.size() != 2)
        return std::nullopt;
    const auto &defs = fieldDefs();
    for (int f = 0; f < FieldCount; ++f)
        if (parts[0].compare(QLatin1String(defs[size_t(f)].table), Qt::CaseInsensitive) == 0 &&
            parts[1].compare(QLatin1String(defs[size_t(f)].column), Qt::CaseInsensitive) == 0)
            return Field(f);
    return std::nullopt;
}

std::optional<Recordset> statementRow(const StatementDescription &statement, const Totals &totals)
{
    const bool none = totals.surveyed == 0;
    auto S = [&](Field f) { return none ? Value{} : Value{false, totals.sum[size_t(f)]}; };
    Recordset rs;
    QVariantList row;
    for (const ColumnDescription &c : statement.columns) {
        // The sums added left to right as SQL adds them, times the factor, over the divisor.
        Value v;
        for (int i = 0; i < c.numerator.size(); ++i) {
            const auto f = heldField(c.numerator.at(i));
            if (!f)
                return std::nullopt;
            v = i == 0 ? S(*f) : v + S(*f);
        }
        if (c.factor != 1.0 && !v.null)
            v.v = c.factor * v.v;
        if (!c.denominator.isEmpty()) {
            const auto f = heldField(c.denominator);
            if (!f)
                return std::nullopt;
            v = v / S(*f);
        }
        rs.names << c.alias;
        row << variant(v);
    }
    rs.rows.append(row);
    return rs;
}

Recordset statementRow(Statement statement, const Totals &totals)
{
    const auto &statements = surveyDescription().statements;
    const size_t i = size_t(statement);
    if (i >= statements.size())
        return Recordset();
    return statementRow(statements[i], totals).value_or(Recordset());
}

namespace {

// The group codes of one column over the selection: each selected
// household's group, and the codes in ascending order.
bool groupCodes(const Criterion &c, const Selection &sel, std::vector<std::uint16_t> *group, std::vector<double> *codes)
{
    if (c.type == Criterion::Type::Unusable || c.hasNull)
        return false;
    std::map<double, int> seen;
    auto code = [&](std::uint32_t r) -> double {
        switch (c.type) {
        case Criterion::Type::Int8:
            return static_cast<const std::int8_t *>(c.data)[r];
        case Criterion::Type::Int16:
            return static_cast<const std::int16_t *>(c.data)[r];
        default:
            return static_cast<const double *>(c.data)[size_t(r) * size_t(c.stride)];
        }
    };
    if (c.type == Criterion::Type::Real) {
        for (const std::uint32_t r : sel.rows) {
            seen.emplace(code(r), 0);
            if (seen.size() > 60000)
                return false;
        }
    } else {
        // Whole numbers of at most 16 bits: a table by value.
        std::vector<std::uint8_t> present(65536);
        for (const std::uint32_t r : sel.rows)
            present[size_t(int(code(r)) + 32768)] = 1;
        for (int v = 0; v < 65536; ++v)
            if (present[size_t(v)])
                seen.emplace(double(v - 32768), 0);
    }
    int index = 0;
    for (auto &entry : seen) {
        entry.second = index++;
        codes->push_back(entry.first);
    }
    group->resize(sel.rows.size());
    if (c.type == Criterion::Type::Real) {
        for (size_t k = 0; k < sel.rows.size(); ++k)
            (*group)[k] = std::uint16_t(seen[code(sel.rows[k])]);
    } else {
        std::vector<std::uint16_t> byValue(65536);
        for (const auto &entry : seen)
            byValue[size_t(int(entry.first) + 32768)] = std::uint16_t(entry.second);
        for (size_t k = 0; k < sel.rows.size(); ++k)
            (*group)[k] = byValue[size_t(int(code(sel.rows[k])) + 32768)];
    }
    return true;
}

struct Measure {
    Field numerator;
    bool ratio;
    Field denominator;
};

// The fields of the description's measure at that place: one summed field,
// divided by another for a ratio.
std::optional<Measure> distributionMeasure(int position)
{
    const auto &measures = surveyDescription().distributions;
    if (position < 0 || size_t(position) >= measures.size())
        return std::nullopt;
    const ColumnDescription &m = measures[size_t(position)].measure;
    const auto top = m.numerator.size() == 1 ? heldField(m.numerator.front()) : std::nullopt;
    if (!top)
        return std::nullopt;
    if (m.denominator.isEmpty())
        return Measure{*top, false, *top};
    const auto bottom = heldField(m.denominator);
    if (!bottom)
        return std::nullopt;
    return Measure{*top, true, *bottom};
}

} // namespace

std::optional<QVector<QVariantList>> distributionRows(const SurveyStore &store, const Selection &selection,
                                                      int kindPosition, int measurePosition)
{
    const auto measure = distributionMeasure(measurePosition);
    QStringList keys;
    switch (kindPosition) {
    case 2:
        keys = {QStringLiteral("regionc")};
        break;
    case 3:
        keys = {QStringLiteral("zone")};
        break;
    case 4:
        keys = {QStringLiteral("regionc"), QStringLiteral("zone")};
        break;
    case 5:
        keys = {QStringLiteral("yearmade")};
        break;
    default:
        return std::nullopt;
    }
    if (!measure)
        return std::nullopt;

    // Group of each selected household: codes of the first key, then the second.
    std::vector<std::vector<std::uint16_t>> groups(size_t(keys.size()));
    std::vector<std::vector<double>> codes(size_t(keys.size()));
    for (int k = 0; k < keys.size(); ++k) {
        const Criterion *c = store.criterion(keys[k]);
        if (!c || !groupCodes(*c, selection, &groups[size_t(k)], &codes[size_t(k)]))
            return std::nullopt;
    }
    size_t groupCount = codes[0].size();
    std::vector<std::uint32_t> group(selection.rows.size());
    if (keys.size() == 1) {
        for (size_t i = 0; i < group.size(); ++i)
            group[i] = groups[0][i];
    } else {
        const size_t second = codes[1].size();
        groupCount *= second;
        for (size_t i = 0; i < group.size(); ++i)
            group[i] = std::uint32_t(groups[0][i] * second + groups[1][i]);
    }

    // Each group's sums in household order, in one sweep.
    const Field f0 = measure->numerator, f1 = measure->ratio ? measure->denominator : measure->numerator;
    std::vector<std::vector<double>> sums(2, std::vector<double>(groupCount, 0.0));
    std::vector<std::uint8_t> present(groupCount, 0);
    {
        double *s0 = sums[0].data(), *s1 = sums[1].data();
        const std::uint32_t *rows = selection.rows.data();
        const size_t n = selection.rows.size();
        for (size_t i = 0; i < n; ++i) {
            if (i + prefetchAhead < n)
                __builtin_prefetch(store.block(int(rows[i + prefetchAhead])));
            const double *v = store.block(int(rows[i]));
            const std::uint32_t g = group[i];
            s0[g] += v[f0];
            s1[g] += v[f1];
            present[g] = 1;
        }
    }

    QVector<QVariantList> rows;
    for (size_t g = 0; g < groupCount; ++g) {
        if (!present[g])
            continue;
        const Value num{false, sums[0][g]};
        const Value value = measure->ratio ? num / Value{false, sums[1][g]} : num;
        QVariantList row{variant(value)};
        if (keys.size() == 1) {
            row << QVariant(codes[0][g]);
        } else {
            const size_t second = codes[1].size();
            row << QVariant(codes[0][g / second]) << QVariant(codes[1][g % second]);
        }
        rows.append(row);
    }
    return rows;
}

} // namespace veska
