// Cross-tabulation of two criterion groups: cells and totals against SQL
// written here, percentages, surveyed counts, standard errors against the
// replicate factors, the empty set and the input refused.
#include <QtTest>

#include <cmath>

#include "crosstab/crossengine.h"
#include "crosstab/crossgroups.h"
#include "crosstab/crossrun.h"
#include "crosstab/crosssums.h"
#include "crosstab/crosstable.h"
#include "support/fixture.h"
#include "support/replicatesql.h"
#include "estimation/replicates.h"
#include "estimation/selection.h"
#include "estimation/surveystore.h"
#include "survey/database.h"

using namespace veska;

namespace {

// Positions in crossGroups() and crossMeasures().
enum { Type = 0, Vintage = 1, Income = 2, Region = 4, Walls = 6, Owner = 11, Conserve = 12, Liheap = 15 };
// Unscoped on purpose of use: the values go straight into CrossRequest as ints and index
// crossGroups() and crossMeasures(), so a change of order in either list makes these tests
// tabulate something else.
enum { Households = 0, Floorspace = 1, ElectricityPerHousehold = 3, GasCost = 8, MainFuelsCost = 24 };

// Conditions written here, one per category, in the order of the boxes.
QStringList codes(const char *field, std::initializer_list<int> values)
{
    // The list order is kept, because cellsAndTotals() pairs entry r with table row r (or column
    // c). codes("TypeHUQ", {2, 3, 1}) gives "bldchar.TypeHUQ = 2" first and "bldchar.TypeHUQ = 1"
    // third.
    QStringList out;
    for (int v : values)
        out << QStringLiteral("bldchar.%1 = %2").arg(QLatin1String(field)).arg(v);
    return out;
}

QStringList flags(std::initializer_list<const char *> fields)
{
    // Each condition tests a field of its own, so unlike the conditions of codes() several of them
    // can hold for one household.
    QStringList out;
    for (const char *f : fields)
        out << QStringLiteral("bldchar.%1 = 1").arg(QLatin1String(f));
    return out;
}

QStringList incomeCodes()
{
    QStringList out;
    // Codes run upwards from 1, so code k belongs to row k - 1 and the last, 25, to row 24.
    for (int k = 1; k <= 25; ++k)
        out << QStringLiteral("bldchar.moneypy = %1").arg(k);
    return out;
}

// One row of oracle()'s statement: the count of households, the sum of their weights and the sum
// of the measure.
struct Oracle {
    int surveyed = 0;
    double weights = 0, value = 0;
};

} // namespace

// QTest::addColumn and QFETCH carry a CrossRequest inside a QVariant, which needs this
// declaration. It has to stand at global scope, outside any namespace, and before its first use in
// the class.
Q_DECLARE_METATYPE(veska::CrossRequest)

class TestCrosstab : public QObject {
    Q_OBJECT
    std::unique_ptr<Database> db;
    // Filled once by initTestCase() and shared by the tests that sum or select in memory; const,
    // so no test can change what the next one reads.
    std::shared_ptr<const SurveyStore> store;
    // The replicate factors grouped into variance units. standardErrors() takes a copy when it
    // needs them otherwise.
    std::shared_ptr<const CrossFactors> factors;

    // The sums of the copy in memory equal the statement's, cell by cell.
    void compareSums(const TableSums &memory, const TableSums &sql)
    {
        // The sizes come first because the loops below index the memory side by the SQL side's
        // counts; a failed QCOMPARE returns here, before any index could run past the end.
        QCOMPARE(memory.cells.size(), sql.cells.size());
        QCOMPARE(memory.replicates, sql.replicates);
        // The tolerance is relative to the larger of the two, as the same numbers added in another
        // order can differ in their last bits. Two sums of 1,000,000 may differ by 0.000001. The
        // <= matters for empty cells: 0 against 0 gives 0 <= 0, which a plain < would fail.
        auto close = [](double a, double b) {
            return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
        };
        for (size_t i = 0; i < sql.cells.size(); ++i) {
            const CellSums &m = memory.cells[i], &q = sql.cells[i];
            QCOMPARE(m.surveyed, q.surveyed);
            QVERIFY(close(m.weights, q.weights));
            QVERIFY(close(m.value, q.value));
            // The replicate vectors are read only up to the common count, so sums made without a
            // design need none; with the design of standardErrors() this runs 96 times for each
            // cell.
            for (int k = 0; k < sql.replicates; ++k) {
                QVERIFY(close(m.repWeights[size_t(k)], q.repWeights[size_t(k)]));
                QVERIFY(close(m.repValue[size_t(k)], q.repValue[size_t(k)]));
            }
        }
    }

    Oracle oracle(const QString &measureSql, const QString &joins, const QString &where)
    {
        QString error;
        // The measure is summed as it stands, with no multiplication by nweight here; the caller
        // divides by the weights where a figure per household is wanted. The three-argument arg()
        // fills all the places in one pass, so text put in for one is not searched for the next.
        const QString sql = QStringLiteral("SELECT COUNT(*), SUM(energy.nweight), SUM(%1) FROM bldchar "
                                           "JOIN energy ON energy.HHID = bldchar.HHID %2 WHERE %3")
                                .arg(measureSql, joins, where);
        auto rs = db->snapshot(sql, &error);
        // QVERIFY cannot be used here, since it returns without a value and this function must
        // return an Oracle. A statement that fails therefore ends the whole run, with its text in
        // the message.
        if (!rs)
            qFatal("%s", qPrintable(error + sql));
        const QVariantList &row = rs->rows.front();
        return {row.value(0).toInt(), row.value(1).toDouble(), row.value(2).toDouble()};
    }

private slots:
    // QtTest runs this once before the other tests and skips them all if it fails, so they use db,
    // store and factors without checking them.
    void initTestCase()
    {
        QString error;
        db = Database::open(vt::ProgramDir::builtSurvey(), Database::Mode::ReadOnly, &error);
        QVERIFY2(db, qPrintable(error));
        store = StoreCache::get(vt::ProgramDir::builtSurvey(), &error);
        QVERIFY2(store, qPrintable(error));
        const auto loaded = loadReplicates(*store, shippedReplicates(), &error);
        QVERIFY2(loaded, qPrintable(error));
        factors = groupFactors(*store, loaded);
        // A unit is a distinct row of factors: a half stratum within one region.
        QStringList cols;
        // The columns rf1 to rf96 are all listed, so two households share a unit only if all 96
        // factors agree. A count over fewer columns could merge units that differ and come out too
        // low.
        for (int r = 1; r <= 96; ++r)
            cols << QStringLiteral("rf%1").arg(r);
        const auto distinct = db->snapshot(
            QStringLiteral("select count(*) from (select distinct %1 from repwts)").arg(cols.join(u',')), &error);
        QVERIFY2(distinct, qPrintable(error));
        QCOMPARE(factors->units, distinct->rows.front().value(0).toInt());
    }

    // The copy in memory takes every category's predicate and selects what SQLite selects.
    void everyPredicateInMemory()
    {
        QString error;
        for (const CrossGroup &g : crossGroups())
            for (const CrossCategory &c : g.categories) {
                // The result is null when the predicate cannot be taken in memory, which has to be
                // ruled out before its size is read below.
                const auto selected = select(*store, c.predicate);
                QVERIFY2(selected, qPrintable(c.predicate));
                // bldchar is the only table here, so a predicate without a table name, such as
                // "maintht =  1 ", still finds its field.
                auto rs = db->snapshot(QStringLiteral("SELECT COUNT(*) FROM bldchar WHERE ") + c.predicate, &error);
                QVERIFY2(rs, qPrintable(error));
                // Counts are compared, not the households themselves; cellsAndTotals() adds the
                // check on weights and measures.
                QCOMPARE(selected->size(), rs->rows.front().value(0).toInt());
            }
    }

    void categoriesAreTheBoxes()
    {
        const auto &g = crossGroups();
        QCOMPARE(int(g.size()), crossGroupCount);
        QCOMPARE(g[Type].caption, QStringLiteral("Type of House"));
        QCOMPARE(int(g[Type].categories.size()), 5);
        QCOMPARE(g[Type].categories[2].caption, QStringLiteral("Mobile Home"));
        // Predicates are compared character by character, spacing included: "TypeHUQ= 1" without a
        // space before the sign, and "maintht =  1 " below with two after it and one at the end.
        QCOMPARE(g[Type].categories[2].predicate, QStringLiteral("bldchar.TypeHUQ= 1"));
        QCOMPARE(g[5].categories[9].predicate, QStringLiteral("bldchar.sqft >= 8000"));
        QCOMPARE(g[Conserve].categories[6].predicate, QStringLiteral("maintht =  1 "));
        QCOMPARE(int(g[Income].categories.size()), 25);
        QCOMPARE(g[Income].categories[24].caption, QStringLiteral("$100,000 OR MORE"));
        // The fields are listed by bare name, without "bldchar.", which is also how the refusal in
        // refused() names walltype.
        QCOMPARE(g[Income].fields, QStringList{QStringLiteral("moneypy")});
        QCOMPARE(g[Walls].fields, QStringList{QStringLiteral("walltype")});
        // Checked for all groups, not just the two: a flag set on another group would be caught as
        // well as one missing here.
        for (int i = 0; i < crossGroupCount; ++i)
            QCOMPARE(g[size_t(i)].multiResponse, i == Conserve || i == Liheap);
    }

    // Every cell and total of a table against one statement per cell written here.
    void cellsAndTotals_data()
    {
        // The names and types of these columns must match the QFETCH lines in cellsAndTotals(),
        // and each row below must stream its values in this order.
        QTest::addColumn<CrossRequest>("request");
        QTest::addColumn<QStringList>("rowConds");
        QTest::addColumn<QStringList>("colConds");
        QTest::addColumn<QString>("measureSql");
        QTest::addColumn<QString>("joins");
        const QString expenses = QStringLiteral("JOIN expenses ON expenses.HHID = bldchar.HHID");
        const QStringList regions = codes("regionc", {1, 2, 3, 4});
        // The codes follow the boxes, not their numbers: Mobile Home is code 1 but stands third,
        // at index 2, as categoriesAreTheBoxes() checks.
        const QStringList types = codes("TypeHUQ", {2, 3, 1, 4, 5});
        QTest::newRow("two-way households, all houses")
            << CrossRequest{Region, Type, Households, CrossPercent::None, QStringLiteral("WHERE ()")} << regions
            << types << "energy.nweight" << QString();
        // The set mixes AND with OR, so its brackets have to survive being joined with the
        // conditions of a cell.
        QTest::newRow("two-way electricity per household, a set")
            << CrossRequest{Type, Region, ElectricityPerHousehold, CrossPercent::None,
                            QStringLiteral("WHERE ((kownrent = 1) AND (bldchar.fuelheat = 1 OR bldchar.fuelheat = 5))")}
            << types << regions << "energy.BTUEL" << QString();
        // A column group of -1 asks for a one-way table. The list of column conditions is then
        // empty, and the Total is the only column.
        QTest::newRow("one-way floorspace by vintage")
            << CrossRequest{Vintage, -1, Floorspace, CrossPercent::None,
                            QStringLiteral("WHERE ((bldchar.regionc = 3))")}
            << codes("yearmade", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) << QStringList() << "bldchar.homearea"
            << QString();
        // The measure lies in the expenses table, so this row also hands over the join that
        // oracle() needs for it.
        QTest::newRow("multi-response conservation by region, gas cost")
            << CrossRequest{Conserve, Region, GasCost, CrossPercent::None, QStringLiteral("WHERE ()")}
            << flags({"baseins", "ducts", "hinattic", "pipeins", "wallins", "waterins", "maintht", "ugrundhp",
                      "uwaterhp", "ulowe"})
            << regions << "expenses.DollarNG" << expenses;
        // Two fields with two answers each make up the four rows, so a household can count in one
        // row of the first pair and again in one of the second.
        QTest::newRow("energy assistance by owner")
            << CrossRequest{Liheap, Owner, Households, CrossPercent::None, QStringLiteral("WHERE ()")}
            << QStringList{"bldchar.liheap = 1", "bldchar.liheap <> 1", "bldchar.gotliheap = 1",
                           "bldchar.gotliheap = 0"}
            << codes("kownrent", {1, 2}) << "energy.nweight" << QString();
        // A measure made of five fields, added up within each household before SUM, over 25 rows
        // of income.
        QTest::newRow("income by owner, main fuels cost")
            << CrossRequest{Income, Owner, MainFuelsCost, CrossPercent::None,
                            QStringLiteral("WHERE ((bldchar.TypeHUQ= 2))")}
            << incomeCodes() << codes("kownrent", {1, 2})
            << "expenses.DollarEL + expenses.DollarNG + expenses.DollarFO + expenses.DollarKR + expenses.DollarLP"
            << expenses;
    }

    void cellsAndTotals()
    {
        QFETCH(CrossRequest, request);
        QFETCH(QStringList, rowConds);
        QFETCH(QStringList, colConds);
        QFETCH(QString, measureSql);
        QFETCH(QString, joins);
        QString error;
        // Without a design only the plain sums are made; replicates are the business of
        // standardErrors().
        const auto sums = sumsBySql(*db, request, nullptr, &error);
        QVERIFY2(sums, qPrintable(error));
        // Taken before the condition for the Total is appended below: rows and cols count the
        // categories alone.
        QCOMPARE(sums->rows, rowConds.size());
        QCOMPARE(sums->cols, colConds.size());
        const auto memory = sumsInMemory(*store, nullptr, request);
        QVERIFY(memory);
        compareSums(*memory, *sums);
        const CrossTable table = makeTable(request, *sums, nullptr);
        const CrossMeasure &m = crossMeasures()[size_t(request.measure)];
        const QString set = request.clause.mid(6); // "(...)" after "WHERE "
        // A condition that is true for every household stands for the Total, as the last row and
        // column. Four regions by five types are thus checked as 5 x 6 = 30 cells. The Total is
        // asked from the set itself and not added up from the categories, which would count a
        // household twice where it is in two of them.
        rowConds << QStringLiteral("1");
        colConds << QStringLiteral("1");
        for (int r = 0; r < rowConds.size(); ++r)
            for (int c = 0; c < colConds.size(); ++c) {
                // "()" is how a request says "all houses", but it is no valid SQL condition, so 1
                // takes its place. The brackets keep an OR inside one condition from reaching into
                // the next.
                const QString where =
                    QStringLiteral("%1 AND (%2) AND (%3)")
                        .arg(set == QLatin1String("()") ? QStringLiteral("1") : set, rowConds[r], colConds[c]);
                const Oracle want = oracle(measureSql, joins, where);
                const CellSums &got = sums->at(r, c);
                QCOMPARE(got.surveyed, want.surveyed);
                // With a wanted weight of 0 the tolerance is 0 too, so an empty cell must match
                // exactly.
                QVERIFY(std::fabs(got.weights - want.weights) <= 1e-9 * want.weights);
                QVERIFY(std::fabs(got.value - want.value) <= 1e-9 * std::fabs(want.value));
                const CrossCell &cell = table.at(r, c);
                QCOMPARE(cell.surveyed, want.surveyed);
                // A cell without households has no value at all, which is not the same as 0.
                // Leaving here also avoids dividing 0 by 0 and reading a value that is not there.
                if (want.surveyed == 0) {
                    QVERIFY(!cell.value);
                    QVERIFY(cell.text.isEmpty());
                    continue;
                }
                // With a sum of 60,000, weights of 2 and a divisor of 1000, a measure per
                // household is 60,000 / 2 / 1000 = 30, while a plain total would be 60,000 / 1000
                // = 60.
                const double expected = m.perHousehold ? want.value / want.weights / m.divisor : want.value / m.divisor;
                QVERIFY(cell.value);
                QVERIFY2(std::fabs(*cell.value - expected) <= 1e-9 * std::fabs(expected),
                         qPrintable(QStringLiteral("cell %1,%2").arg(r).arg(c)));
                // The text comes from the same formatter, so this checks that the table uses the
                // measure's own picture, not how the picture is drawn.
                QCOMPARE(cell.text, formatNumber(expected, m.picture));
            }
        // Totals count households once, also where a household is in several categories.
        QCOMPARE(table.notes.join(QLatin1Char(' ')).contains(QLatin1String("several categories")),
                 request.rowGroup == Conserve || request.rowGroup == Liheap);
    }

    // Percentages of the row, column and table totals, with the table's own figures.
    void percentages()
    {
        CrossRequest request{Region, Type, Households, CrossPercent::None, QStringLiteral("WHERE ()")};
        QString error;
        const auto sums = sumsBySql(*db, request, nullptr, &error);
        QVERIFY2(sums, qPrintable(error));
        // The table without percentages supplies the bases below. Each of its values is
        // dereferenced, so the request must leave no cell of region by type empty.
        const CrossTable plain = makeTable(request, *sums, nullptr);
        // The counts include the Total, so R and C are its row and column: 4 and 5 for four
        // regions and five types.
        const int R = plain.rowCount() - 1, C = plain.colCount() - 1;
        for (CrossPercent p : {CrossPercent::Row, CrossPercent::Column, CrossPercent::Total}) {
            // Only the table is made anew; the sums do not depend on the kind of percentage.
            request.percent = p;
            const CrossTable t = makeTable(request, *sums, nullptr);
            QCOMPARE(t.percent, crossPercentTexts().at(int(p)));
            for (int r = 0; r <= R; ++r)
                for (int c = 0; c <= C; ++c) {
                    // Row percentages divide by the Total column of the same row, column
                    // percentages by the Total row of the same column. For table percentages this
                    // picks the cell itself, and the next line puts the grand total in its place.
                    // A cell of 20 in a row of 80 gives 20 / 80 * 100 = 25.
                    const double whole =
                        *plain.at(p == CrossPercent::Column ? R : r, p == CrossPercent::Row ? C : c).value;
                    const double base = p == CrossPercent::Total ? *plain.at(R, C).value : whole;
                    QCOMPARE(*t.at(r, c).value, *plain.at(r, c).value / base * 100.0);
                    // Percentages have a picture of their own in place of the measure's.
                    QCOMPARE(t.at(r, c).text, formatNumber(*t.at(r, c).value, Picture::GroupedOne));
                }
            QCOMPARE(*t.at(R, C).value, 100.0);
        }
        // Region and type split every household: a row's shares add up to its total.
        request.percent = CrossPercent::Row;
        const CrossTable rows = makeTable(request, *sums, nullptr);
        double sum = 0;
        // The loop stops before C, since the Total column would add another 100.
        for (int c = 0; c < C; ++c)
            sum += *rows.at(1, c).value;
        QVERIFY(std::fabs(sum - 100.0) < 1e-9);
    }

    // A cell's standard error (a ratio, and a percentage) against the replicate factors directly.
    void standardErrors()
    {
        const VarianceDesign design = vt::shippedDesign();
        CrossRequest request{Region, Type, ElectricityPerHousehold, CrossPercent::None, QStringLiteral("WHERE ()")};
        QString error;
        const auto sums = sumsBySql(*db, request, &design, &error);
        QVERIFY2(sums, qPrintable(error));
        // Checked before the comparisons, which would pass over the replicates without a word if
        // there were none.
        QCOMPARE(sums->replicates, 96);
        // In memory, by variance unit and household by household.
        CrossFactors byHousehold = *factors;
        // Changed on a copy, because factors is shared and const. Both ways of summing must give
        // the same figures as SQL.
        byHousehold.units = 0;
        // The cast gives both entries the type const CrossFactors *; with one pointer to const and
        // one not, the type of the braced list could not be deduced.
        for (const CrossFactors *f : {factors.get(), static_cast<const CrossFactors *>(&byHousehold)}) {
            const auto memory = sumsInMemory(*store, f, request);
            QVERIFY(memory);
            compareSums(*memory, *sums);
        }
        const CrossTable perHousehold = makeTable(request, *sums, &design);
        request.percent = CrossPercent::Row;
        const CrossTable shares = makeTable(request, *sums, &design);
        QVERIFY(perHousehold.withErrors);

        // South (row 2) x single-family attached (column 1), and the South's total.
        const QString from = QStringLiteral("FROM bldchar JOIN energy ON energy.HHID = bldchar.HHID "
                                            "JOIN repwts ON repwts.HHID = bldchar.HHID WHERE bldchar.regionc = 3");
        const QString top = QStringLiteral("energy.BTUEL"), bottom = QStringLiteral("energy.nweight");
        const QString repwts = QStringLiteral("repwts");
        // The ratio of BTUEL to nweight is formed for the full sample and for the replicates, so
        // its error reflects changes in both sums.
        const auto cell =
            vt::replicatedBySql(db->handle(), top, bottom, from + QStringLiteral(" AND bldchar.TypeHUQ = 3"), repwts);
        const auto row = vt::replicatedBySql(db->handle(), top, bottom, from, repwts);
        QVERIFY(cell && row);
        const double ratio = cell->full;
        const double ratioSe = vt::shippedSe(*cell, 1 / 1000.0);                 // million Btu
        // The share is the cell's ratio over the row's, divided replicate by replicate before the
        // error is taken; errors of the two worked out apart would miss that they vary together. A
        // cell of 30 in a row of 40 is a share of 75.
        const double shareSe = vt::shippedSe(vt::dividedBy(*cell, *row), 100.0); // percentage points
        // Region code 3 is at index 2, and type code 3 at index 1, because the type boxes run 2,
        // 3, 1, 4, 5.
        const CrossCell &c1 = perHousehold.at(2, 1), &c2 = shares.at(2, 1);
        QVERIFY(c1.se && c2.se && c1.rse);
        QVERIFY(std::fabs(*c1.se - ratioSe) <= 1e-9 * ratioSe);
        QVERIFY(std::fabs(*c2.se - shareSe) <= 1e-9 * shareSe);
        // The relative error is a fraction, not a percentage: an error of 0.6 on a figure of 30 is
        // 0.02. The ratio is divided by 1000 to bring it to the unit of its error.
        QVERIFY(std::fabs(*c1.rse - ratioSe / (ratio / 1000.0)) <= 1e-9);
        // The comparisons above would also hold if both sides were 0.
        QVERIFY(*c1.se > 0);
        // The whole table's share is 100% in every replicate: no spread.
        QCOMPARE(*shares.at(4, 5).se, 0.0);
    }

    // A set without households: every cell empty, never 0 divided by 0.
    void emptySet()
    {
        for (CrossPercent p : {CrossPercent::None, CrossPercent::Row}) {
            // No household can be in two regions, so the clause is valid but selects nothing. The
            // measure is one per household, whose division by the weights is what could go wrong.
            const CrossRequest request{Region, Type, ElectricityPerHousehold, p,
                                       QStringLiteral("WHERE ((bldchar.regionc = 1) AND (bldchar.regionc = 2))")};
            const CrossOutcome out = runCrossTab(request, vt::ProgramDir::builtSurvey());
            QVERIFY(out.table && out.table->withErrors);
            QVERIFY2(out.table, qPrintable(out.problem));
            // The cells of the Total are in this list too, and must be just as empty.
            for (const CrossCell &c : out.table->cells) {
                QCOMPARE(c.surveyed, 0);
                QVERIFY(!c.value && !c.se && c.text.isEmpty());
            }
            QVERIFY(out.table->notes.join(' ').contains(QLatin1String("no households")));
        }
    }

    // Input refused with a word, and a survey that lacks one group's field.
    void refused()
    {
        const QString survey = vt::ProgramDir::builtSurvey();
        CrossOutcome same = runCrossTab({Region, Region, Households, CrossPercent::None, "WHERE ()"}, survey);
        QVERIFY(!same.table);
        QVERIFY(same.problem.contains(QLatin1String("same group")));

        vt::ProgramDir dir(true, false);
        // The changes below go to the file in this directory, as the other tests read the one from
        // builtSurvey().
        const QString file = dir.file(QStringLiteral("veska95.mdb"));
        {
            QString error;
            // The block ends the read-write connection before runCrossTab() opens the same file.
            auto rw = Database::open(file, Database::Mode::ReadWrite, &error);
            QVERIFY2(rw && rw->execute(QStringLiteral("ALTER TABLE bldchar DROP COLUMN walltype"), {}, &error),
                     qPrintable(error));
        }
        const CrossOutcome lacking = runCrossTab({Walls, Region, Households, CrossPercent::None, "WHERE ()"}, file);
        QVERIFY(!lacking.table);
        // The message names both the field and the caption of its group, so that a user can tell
        // which selector to change.
        QVERIFY2(lacking.problem.contains(QLatin1String("walltype (Exterior Wall Material)")),
                 qPrintable(lacking.problem));
        // The other groups still tabulate from the same file; a code no box names counts in the Total only.
        {
            QString error;
            auto rw = Database::open(file, Database::Mode::ReadWrite, &error);
            // The type boxes cover codes 1 to 5, so code 9 takes two households out of every row
            // but not out of the set.
            QVERIFY2(rw && rw->execute(QStringLiteral("UPDATE bldchar SET TypeHUQ = 9 WHERE HHID IN "
                                                      "(SELECT HHID FROM bldchar ORDER BY HHID LIMIT 2)"),
                                       {}, &error),
                     qPrintable(error));
        }
        const CrossOutcome other = runCrossTab({Type, Region, Households, CrossPercent::None, "WHERE ()"}, file);
        QVERIFY(other.table);
        // Row 5 and column 4 are the Totals. They keep all 7111 households, while the five type
        // rows together hold 7111 - 2 = 7109.
        QCOMPARE(other.table->at(5, 4).surveyed, 7111);
        QVERIFY2(other.table->notes.join(' ').contains(QLatin1String("2 surveyed households of the set are in none "
                                                                     "of the categories of Type of House")),
                 qPrintable(other.table->notes.join(' ')));
    }

    // A measure field that holds no number (NULL, or a text) adds nothing to
    // the sums: the table says for how many households of the set; a measure
    // whose fields all hold numbers says nothing of it.
    void measureFieldsWithoutNumbers_data()
    {
        QTest::addColumn<int>("measure");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("noted");
        // The cast is needed because the column holds int, and QtTest demands the exact type, not
        // an enum that converts to it.
        QTest::newRow("NULL in a measure of one field")
            << int(GasCost) << QStringLiteral("UPDATE expenses SET DollarNG = NULL") << true;
        // One field of the five is enough for the household to be reported, though the other four
        // may hold numbers.
        QTest::newRow("an empty field of several")
            << int(MainFuelsCost) << QStringLiteral("UPDATE expenses SET DollarEL = NULL") << true;
        // The damage is the same as in the first row, but Households does not read DollarNG, so
        // there must be no note.
        QTest::newRow("another measure's field damaged")
            << int(Households) << QStringLiteral("UPDATE expenses SET DollarNG = NULL") << false;
    }
    void measureFieldsWithoutNumbers()
    {
        QFETCH(int, measure);
        QFETCH(QString, damage);
        QFETCH(bool, noted);
        vt::ProgramDir dir(true, false);
        const QString file = dir.file(QStringLiteral("veska95.mdb"));
        {
            QString error;
            auto rw = Database::open(file, Database::Mode::ReadWrite, &error);
            // The data rows give the UPDATE without a condition; this limits it to the three
            // lowest HHIDs, the 3 that the expected note names.
            QVERIFY2(rw && rw->execute(damage + QStringLiteral(" WHERE HHID IN (SELECT HHID FROM expenses ORDER BY "
                                                               "HHID LIMIT 3)"),
                                       {}, &error),
                     qPrintable(error));
        }
        const CrossOutcome out = runCrossTab({Region, -1, measure, CrossPercent::None, "WHERE ()"}, file);
        QVERIFY2(out.table, qPrintable(out.problem));
        const QString notes = out.table->notes.join(' ');
        const QString said = QStringLiteral("3 surveyed households of the set have no number for %1 (missing or not a "
                                            "number): they count as zero in its figures.")
                                 .arg(crossMeasures()[size_t(measure)].caption);
        // Comparing with noted checks both directions: the exact sentence must be there when it is
        // true and be absent when it is false.
        QVERIFY2(notes.contains(said) == noted, qPrintable(notes));
        // Where no note is due, this also rules out one with another count or another caption,
        // which the exact sentence above would not match.
        QVERIFY2(noted || !notes.contains(QLatin1String("no number for")), qPrintable(notes));
    }
};

// The guiless main creates a QCoreApplication, so these tests run without a display; a test that
// made a widget could not run under it. The moc file is included below because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCrosstab)
#include "test_crosstab.moc"
