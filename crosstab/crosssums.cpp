/*
 * Writes the SQL statement behind a table and spreads its result over a grid of cells and totals.
 * The statement gives each household one bit mask per group and sums by pair of masks, so a
 * household that falls in several categories is still read once. TableSums::add then adds each
 * result row to the cells its bits name and once to each total concerned. Result columns are read
 * back by position, so crossStatement and sumsBySql must change together.
 */
#include "crosstab/crosssums.h"

#include "crosstab/crossgroups.h"
#include "survey/database.h"
#include "values/modulevalues.h"

namespace veska {
namespace {

// Bit i set when the household meets category i's predicate.
QString maskExpression(const CrossGroup &g)
{
    QStringList terms;
    // A household meeting categories 0 and 2 gets 1 + 4 = 5, which bits() turns back into {0, 2}.
    // The shift is done in 64 bits, so the 25 income ranges fit with room to spare.
    for (size_t i = 0; i < g.categories.size(); ++i)
        terms << QStringLiteral("CASE WHEN (%1) THEN %2 ELSE 0 END").arg(g.categories[i].predicate).arg(qint64(1) << i);
    return QStringLiteral("(") + terms.join(QStringLiteral(" + ")) + QStringLiteral(")");
}

// The measure's fields added up for one household, a null field adding nothing.
QString valueExpression(const CrossMeasure &m)
{
    // A single field stays bare so that a sum over nothing but nulls is itself null, which
    // sumsBySql records as a value not known. With several fields, coalesce keeps one null from
    // wiping out the others.
    if (m.fields.size() == 1)
        return m.table + QLatin1Char('.') + m.fields.front();
    QStringList parts;
    for (const QString &f : m.fields)
        parts << QStringLiteral("coalesce(%1.%2, 0)").arg(m.table, f);
    return QStringLiteral("(") + parts.join(QStringLiteral(" + ")) + QStringLiteral(")");
}

QString factorExpression(const VarianceDesign &d, int r)
{
    const QString col = QStringLiteral("repl.") + d.columns.at(r);
    // A design may hold full replicate weights instead of factors. Dividing by the household's
    // weight makes a factor of them: 4000 over a weight of 2000 gives 2.
    return d.weights ? QStringLiteral("(%1 / bldchar.NWEIGHT)").arg(col) : col;
}

std::vector<int> bits(qint64 mask, int count)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        if (mask & (qint64(1) << i))
            out.push_back(i);
    return out;
}

} // namespace

// The extra row and column hold the totals: 4 by 3 categories take 5 x 4 = 20 cells. A one-way
// table has no column categories, so its single column is the Total column.
TableSums::TableSums(int rowCount, int colCount, int replicateCount)
    : rows(rowCount), cols(colCount), replicates(replicateCount), cells(size_t((rowCount + 1) * (colCount + 1)))
{
    for (CellSums &c : cells) {
        c.repWeights.assign(size_t(replicateCount), 0.0);
        c.repValue.assign(size_t(replicateCount), 0.0);
    }
}

void TableSums::add(const std::vector<int> &rowCats, const std::vector<int> &colCats, const CellSums &part)
{
    auto put = [&](int r, int c) {
        CellSums &cell = at(r, c);
        cell.surveyed += part.surveyed;
        cell.weights += part.weights;
        cell.unvalued += part.unvalued;
        if (part.valueKnown) {
            cell.value += part.value;
            cell.valueKnown = true;
        }
        // The part may carry fewer replicates than the table, or none, so both lengths bound the
        // loop.
        for (int k = 0; k < replicates && k < int(part.repWeights.size()); ++k) {
            cell.repWeights[size_t(k)] += part.repWeights[size_t(k)];
            cell.repValue[size_t(k)] += part.repValue[size_t(k)];
        }
    };
    // The grand total takes the part once, whatever its categories. Three households in row
    // categories 0 and 2 add 3 to each of those rows, yet 3 and not 6 to the total.
    put(rows, cols);
    for (int r : rowCats) {
        put(r, cols);
        for (int c : colCats)
            put(r, c);
    }
    // Column totals get their own pass, outside the row loop, or a part in two row categories
    // would be added to them twice.
    if (cols > 0)
        for (int c : colCats)
            put(rows, c);
}

QString crossStatement(const CrossRequest &request, const VarianceDesign *design)
{
    const auto &groups = crossGroups();
    const CrossMeasure &m = crossMeasures()[size_t(request.measure)];
    const QString value = valueExpression(m);
    QString sql =
        QStringLiteral("SELECT ") + maskExpression(groups[size_t(request.rowGroup)]) + QStringLiteral(" AS rowmask, ");
    // A constant mask keeps the column positions the same for a one-way table; it decodes to no
    // column category.
    sql += request.oneWay() ? QStringLiteral("0") : maskExpression(groups[size_t(request.colGroup)]);
    sql += QStringLiteral(" AS colmask, COUNT(*), SUM(energy.nweight), SUM(") + value + QStringLiteral(")");
    if (design)
        for (int r = 0; r < design->columns.size(); ++r) {
            const QString f = factorExpression(*design, r);
            // The measure's fields are already weighted, so they take the factor alone, while the
            // household count needs nweight times the factor.
            sql += QStringLiteral(", SUM(energy.nweight * %1), SUM(%2 * %1)").arg(f, value);
        }
    // The households with a measure field that holds no number (null or a
    // text), which the sums count as zero: the table says how many.
    QStringList numeric;
    for (const QString &f : m.fields)
        numeric << QStringLiteral("typeof(%1.%2) IN ('integer', 'real')").arg(m.table, f);
    // A household is counted once here even if several of its fields lack a number. This column
    // comes last, after the replicate pairs.
    sql += QStringLiteral(", SUM(CASE WHEN %1 THEN 0 ELSE 1 END)").arg(numeric.join(QStringLiteral(" AND ")));
    sql += QStringLiteral(" FROM bldchar INNER JOIN energy ON bldchar.HHID = energy.HHID");
    if (m.table == QLatin1String("expenses"))
        sql += QStringLiteral(" INNER JOIN expenses ON bldchar.HHID = expenses.HHID");
    if (design)
        sql += QStringLiteral(" INNER JOIN %1 AS repl ON bldchar.HHID = repl.HHID").arg(design->table);
    // As the statements of "Show New Set": a clause of 10 characters or fewer selects every household.
    if (request.clause.size() > 10)
        sql += QLatin1Char(' ') + request.clause;
    sql += QStringLiteral(" GROUP BY rowmask, colmask");
    return sql;
}

QStringList missingFields(Database &db, const CrossRequest &request, QString *error)
{
    QStringList present;
    for (const char *t : {"bldchar", "energy", "expenses"}) {
        // Names are pooled over the three tables and compared in lower case, so a field counts as
        // present whichever of them holds it.
        const QStringList cols = db.columns(QString::fromLatin1(t), error);
        for (const QString &c : cols)
            present << c.toLower();
    }
    QStringList missing;
    auto need = [&](const QString &field, const QString &user) {
        if (!present.contains(field.toLower()))
            missing << QStringLiteral("%1 (%2)").arg(field, user);
    };
    const auto &groups = crossGroups();
    for (int g : {request.rowGroup, request.colGroup}) {
        if (g < 0)
            continue;
        for (const QString &f : groups[size_t(g)].fields)
            need(f, groups[size_t(g)].caption);
    }
    const CrossMeasure &m = crossMeasures()[size_t(request.measure)];
    // The weight is needed whatever the measure, so its absence is reported under the first
    // measure, the households.
    need(QStringLiteral("nweight"), crossMeasures().front().caption);
    for (const QString &f : m.fields)
        need(f, m.caption);
    missing.removeDuplicates();
    return missing;
}

std::optional<TableSums> sumsBySql(Database &db, const CrossRequest &request, const VarianceDesign *design,
                                   QString *error)
{
    const auto &groups = crossGroups();
    const int rows = int(groups[size_t(request.rowGroup)].categories.size());
    const int cols = request.oneWay() ? 0 : int(groups[size_t(request.colGroup)].categories.size());
    const int reps = design ? design->replicates() : 0;
    auto rs = db.snapshot(crossStatement(request, design), error);
    if (!rs)
        return std::nullopt;
    TableSums sums(rows, cols, reps);
    // One part is reused for all result rows, so each member must be set again on each pass, or
    // figures would leak from one row into the next.
    CellSums part;
    part.repWeights.resize(size_t(reps));
    part.repValue.resize(size_t(reps));
    for (const QVariantList &row : rs->rows) {
        const std::vector<int> rowCats = bits(row.value(0).toLongLong(), rows);
        const std::vector<int> colCats = bits(row.value(1).toLongLong(), cols);
        part.surveyed = row.value(2).toInt();
        part.weights = numberValue(row.value(3)).value_or(0.0);
        const auto v = numberValue(row.value(4));
        part.valueKnown = v.has_value();
        part.value = v.value_or(0.0);
        for (int k = 0; k < reps; ++k) {
            part.repWeights[size_t(k)] = numberValue(row.value(5 + 2 * k)).value_or(0.0);
            part.repValue[size_t(k)] = numberValue(row.value(6 + 2 * k)).value_or(0.0);
        }
        // Replicate k sits in columns 5 + 2k and 6 + 2k: with two replicates they fill 5 to 8 and
        // this count is column 9.
        part.unvalued = row.value(5 + 2 * reps).toInt();
        sums.add(rowCats, colCats, part);
    }
    return sums;
}

} // namespace veska
