#include "estimation/pass.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "estimation/parallel.h"

namespace veska {

namespace {

// Fields summed together by one task: four running sums side by side keep
// the adder busy while each sum stays a plain sum in household order.
constexpr int fieldsPerTask = 4;
constexpr int fieldTasks = (FieldCount + fieldsPerTask - 1) / fieldsPerTask;

template <int N>
void sumFields(const SurveyStore &store, const Selection &sel, int firstField, double *out)
{
    const double *v[N];
    double s[N];
    for (int j = 0; j < N; ++j) {
        v[j] = store.values(Field(firstField + j));
        s[j] = 0.0;
    }
    for (const std::uint32_t r : sel.rows)
        for (int j = 0; j < N; ++j)
            s[j] += v[j][r];
    for (int j = 0; j < N; ++j)
        out[j] = s[j];
}

void sumTask(const SurveyStore &store, const Selection &sel, int task, double *sums)
{
    const int first = task * fieldsPerTask;
    const int n = std::min(fieldsPerTask, FieldCount - first);
    switch (n) {
    case 4: sumFields<4>(store, sel, first, sums + first); break;
    case 3: sumFields<3>(store, sel, first, sums + first); break;
    case 2: sumFields<2>(store, sel, first, sums + first); break;
    default: sumFields<1>(store, sel, first, sums + first); break;
    }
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
    const double work = double(selection.size()) * FieldCount;
    runTasks(fieldTasks, threadsFor(work, fieldTasks),
             [&](int task) { sumTask(store, selection, task, t.sum.data()); });
    return t;
}

Recordset statementRow(Statement statement, const Totals &totals)
{
    const bool none = totals.surveyed == 0;
    auto S = [&](Field f) { return none ? Value{} : Value{false, totals.sum[size_t(f)]}; };
    Recordset rs;
    QVariantList row;
    auto add = [&](const char *name, Value v) {
        rs.names << QString::fromLatin1(name);
        row << variant(v);
    };
    switch (statement) {
    case Statement::MainFuelUse:
        add("nblds", S(fNweight));
        add("nsurvey", S(fN));
        add("sqft", S(fHomearea));
        add("occs", S(fNhsldmem));
        add("totel", S(fBTUEL));
        add("TotNG", S(fBTUNG));
        add("TotFO", S(fBTUFO));
        add("TotKER", S(fBTUKER));
        add("TotLP", S(fBTULP));
        add("avgmpy", S(fWtdmpy) / S(fNWEIGHT));
        break;
    case Statement::MainFuelCost:
        add("totelx", S(fDollarEL));
        add("TotNGx", S(fDollarNG));
        add("TotFOx", S(fDollarFO));
        add("TotKERx", S(fDollarKR));
        add("TotLPx", S(fDollarLP));
        break;
    case Statement::EndUseUse:
        add("heatinge", S(fBTUELSPH) + S(fBTUNGSPH) + S(fBTULPSPH) + S(fBTUfoSPH) + S(fBTUkrSPH));
        add("cooling", S(fBTUELCOL) + S(fBTUNGCOL));
        add("water", S(fBTUELwht) + S(fBTUNGwht) + S(fBTUfowht) + S(fBTUkrwht));
        add("apl", S(fBTUELapl) + S(fBTUNGapl) + S(fBTULPapl) + S(fBTUfoapl) + S(fBTUkrapl));
        add("rfg", S(fBTUELrfg));
        add("dwh", S(fBTUELdwh));
        break;
    case Statement::EndUseCost:
        add("heatingx", S(fDOLELSPH) + S(fDOLNGSPH) + S(fDOLLPSPH) + S(fDOLfoSPH) + S(fDOLkrSPH));
        add("coolingx", S(fDOLELCOL) + S(fDOLNGCOL));
        add("waterx", S(fDOLELwth) + S(fDOLNGwth) + S(fDOLfowth) + S(fDOLkrwth));
        add("aplx", S(fDOLELapl) + S(fDOLNGapl) + S(fDOLLPapl) + S(fDOLfoapl) + S(fDOLkrapl));
        add("rfgx", S(fDOLELrfg));
        add("dwhx", S(fDOLELdwh));
        break;
    }
    rs.rows.append(row);
    return rs;
}

namespace {

// The group codes of one column over the selection: each selected
// household's group, and the codes in ascending order.
bool groupCodes(const Criterion &c, const Selection &sel, std::vector<std::uint16_t> *group,
                std::vector<double> *codes)
{
    if (c.type == Criterion::Type::Unusable || c.hasNull)
        return false;
    std::map<double, int> seen;
    auto code = [&](std::uint32_t r) -> double {
        switch (c.type) {
        case Criterion::Type::Int8: return static_cast<const std::int8_t *>(c.data)[r];
        case Criterion::Type::Int16: return static_cast<const std::int16_t *>(c.data)[r];
        default: return static_cast<const double *>(c.data)[r];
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

std::optional<Measure> distributionMeasure(int position)
{
    switch (position) {
    case 0: return Measure{fNWEIGHT, false, fNWEIGHT};   // sum(nweight)
    case 1: return Measure{fHomearea, false, fHomearea}; // sum(homearea)
    case 2: return Measure{fHomearea, true, fNWEIGHT};   // sum(homearea)/sum(nweight)
    case 3: return Measure{fMfbtu5, true, fHomearea};    // Sum(mfbtu5)/Sum(HOMEAREA)
    case 4: return Measure{fMfbtu5, true, fNWEIGHT};     // Sum(mfbtu5)/Sum(nweight)
    case 5: return Measure{fMfbtu5, true, fFamsize};     // Sum(mfbtu5)/Sum(famsize)
    case 6: return Measure{fMfbtu5, false, fMfbtu5};     // Sum(mfbtu5)
    case 7: return Measure{fDollarmf, true, fHomearea};  // Sum(DOLLARMF)/Sum(HOMEAREA)
    default: return std::nullopt;
    }
}

} // namespace

std::optional<QVector<QVariantList>> distributionRows(const SurveyStore &store, const Selection &selection,
                                                      int kindPosition, int measurePosition)
{
    const auto measure = distributionMeasure(measurePosition);
    QStringList keys;
    switch (kindPosition) {
    case 2: keys = {QStringLiteral("regionc")}; break;
    case 3: keys = {QStringLiteral("zone")}; break;
    case 4: keys = {QStringLiteral("regionc"), QStringLiteral("zone")}; break;
    case 5: keys = {QStringLiteral("yearmade")}; break;
    default: return std::nullopt;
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

    // Each field's sums per group in household order, one task per field.
    std::vector<Field> fields{measure->numerator};
    if (measure->ratio)
        fields.push_back(measure->denominator);
    std::vector<std::vector<double>> sums(fields.size(), std::vector<double>(groupCount, 0.0));
    std::vector<std::uint8_t> present(groupCount, 0);
    for (const std::uint32_t g : group)
        present[g] = 1;
    runTasks(int(fields.size()), threadsFor(double(selection.size()) * double(fields.size()), int(fields.size())),
             [&](int f) {
                 const double *v = store.values(fields[size_t(f)]);
                 double *s = sums[size_t(f)].data();
                 for (size_t i = 0; i < group.size(); ++i)
                     s[group[i]] += v[selection.rows[i]];
             });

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
