// The four aggregate statements, and the texts of the summary boxes and grid
// cells made from their rows.
#include <QtTest>

#include "criteria/groups.h"
#include "survey/queryresults.h"
#include "survey/statements.h"

// Lets SummaryTexts travel in a QVariant, which a QtTest data column requires. The macro
// specialises a template of Qt's and must stand at global scope, hence the qualified name ahead of
// the using directive.
Q_DECLARE_METATYPE(veska::SummaryTexts)

using namespace veska;

namespace {

// The expected texts are compared character by character, letter case and blanks included. The
// blank at the end separates the join from the clause that is appended. This statement is the only
// one of the four to supply the household, occupant and floorspace sums used as divisors.
const QString mfuseBase =
    QStringLiteral("Select sum(energy.nweight) as nblds, sum(energy.n) as nsurvey, sum(bldchar.homearea) as sqft, "
                   "sum(bldchar.nhsldmem) as occs, sum(energy.BTUEL) as totel, sum(energy.BTUNG) as TotNG, "
                   "sum(energy.BTUFO) as TotFO, sum(energy.BTUKER) as TotKER, sum(energy.BTULP) as TotLP, "
                   "(1.0 * Sum(bldchar.wtdmpy) / Sum(bldchar.NWEIGHT) ) AS avgmpy"
                   " FROM bldchar INNER JOIN energy ON bldchar.HHID = energy.HHID ");

// Only the five fuels' costs are selected, with no households, occupants or floorspace, so the
// per-unit columns of this grid depend on divisors handed in from elsewhere.
const QString mfcostBase = QStringLiteral(
    "Select sum(expenses.DollarEL) as totelx, sum(expenses.DollarNG) as TotNGx, "
    "sum(expenses.DollarFO) as TotFOx, sum(expenses.DollarKR) as TotKERx, sum(expenses.DollarLP) as TotLPx "
    " FROM bldchar INNER JOIN expenses ON bldchar.HHID = expenses.HHID ");

// Each column adds up the fuels that serve one end use: five for heating and appliances, four for
// water, two for cooling, electricity alone for the last two. There is no column for the total,
// which fillGrid works out.
const QString euuseBase = QStringLiteral(
    "Select "
    " (Sum(energy.BTUELSPH)+Sum(energy.BTUNGSPH) + sum(energy.BTULPSPH)+ sum(energy.BTUfoSPH)+ sum(energy.BTUkrSPH)) "
    "as heatinge, "
    " (Sum(energy.BTUELCOL) + sum(energy.BTUNGCOL)) as cooling, "
    " (Sum(energy.BTUELwht)+Sum(energy.BTUNGwht) + sum(energy.BTUfowht)+ sum(energy.BTUkrwht)) as water, "
    " (Sum(energy.BTUELapl)+Sum(energy.BTUNGapl) + sum(energy.BTULPapl)+ sum(energy.BTUfoapl)+ sum(energy.BTUkrapl)) "
    "as apl, "
    " (Sum(energy.BTUELrfg)) as rfg, "
    " (Sum(energy.BTUELdwh)) as dwh "
    " FROM bldchar INNER JOIN energy ON bldchar.HHID = energy.HHID ");

// Follows the consumption statement, but its result names end in x and the water columns are
// spelled wth here against wht in the energy table. Text copied from one statement to the other
// needs both changed.
const QString eucostBase = QStringLiteral(
    "Select "
    " (Sum(expenses.DOLELSPH)+Sum(expenses.DOLNGSPH) + sum(expenses.DOLLPSPH)+ sum(expenses.DOLfoSPH)+ "
    "sum(expenses.DOLkrSPH)) as heatingx, "
    " (Sum(expenses.DOLELCOL) + sum(expenses.DOLNGCOL)) as coolingx, "
    " (Sum(expenses.DOLELwth)+Sum(expenses.DOLNGwth) + sum(expenses.DOLfowth)+ sum(expenses.DOLkrwth)) as waterx, "
    " (Sum(expenses.DOLELapl)+Sum(expenses.DOLNGapl) + sum(expenses.DOLLPapl)+ sum(expenses.DOLfoapl)+ "
    "sum(expenses.DOLkrapl)) as aplx, "
    " (Sum(expenses.DOLELrfg)) as rfgx, "
    " (Sum(expenses.DOLELdwh)) as dwhx "
    " FROM bldchar INNER JOIN expenses ON bldchar.HHID = expenses.HHID ");

// A one-row result with the given column names and values.
Recordset row(const QStringList &names, const QVariantList &values)
{
    // Names and values are matched by position and must be equally long. moveFirst() puts the
    // cursor on the single row, so that the fields can be read as after a real query.
    Recordset rs;
    rs.names = names;
    rs.rows << values;
    rs.moveFirst();
    return rs;
}

// In the order of the select list of mfuseBase. The value lists below rely on it: floorspace is
// the third value and occupants the fourth, while the boxes show them the other way round.
const QStringList mfuseNames = {"nblds", "nsurvey", "sqft",   "occs",  "totel",
                                "TotNG", "TotFO",   "TotKER", "TotLP", "avgmpy"};

} // namespace

// The statements are checked as text only and no database is opened. Rows built by row() then
// stand in for query results, so that rounding, nulls and zero divisors can be set exactly.
class TestStatements : public QObject {
    Q_OBJECT
private slots:
    void statements_data()
    {
        QTest::addColumn<int>("builder");
        QTest::addColumn<QString>("clause");
        QTest::addColumn<QString>("expected");
        // Stands for no criteria. With its 8 characters it stays below the length from which a
        // clause is appended, so the bare statement is expected.
        const QString none = QStringLiteral("WHERE ()");
        const QString one = QStringLiteral("WHERE ((bldchar.regionc = 1))");
        const QString few = QStringLiteral(
            "WHERE ((bldchar.TypeHUQ= 2 or bldchar.TypeHUQ= 3) AND (bldchar.fuelh20 = 8) AND (equipm = 12))");
        const QString bases[4] = {mfuseBase, mfcostBase, euuseBase, eucostBase};
        const char *names[4] = {"mfusesql", "mfcostsql", "euusesql", "eucostsql"};
        for (int b = 0; b < 4; ++b) {
            QTest::addRow("%s no criteria", names[b]) << b << none << bases[b];
            QTest::addRow("%s one clause", names[b]) << b << one << bases[b] + one;
            QTest::addRow("%s a few clauses", names[b]) << b << few << bases[b] + few;
        }
        // Only a clause longer than 10 characters is appended.
        QTest::newRow("10 characters") << 0 << QStringLiteral("WHERE (x1)") << mfuseBase;
        // The two sides of the limit: "WHERE (x1)" has exactly 10 characters and is dropped,
        // "WHERE (x=1)" has 11 and is appended unchanged.
        QTest::newRow("11 characters") << 0 << QStringLiteral("WHERE (x=1)") << mfuseBase + "WHERE (x=1)";
        QTest::newRow("empty clause") << 2 << QString() << euuseBase;
    }
    void statements()
    {
        QFETCH(int, builder);
        QFETCH(QString, clause);
        QFETCH(QString, expected);
        // The order must match that of bases and names in the data function, since the builder
        // column is an index into all three.
        QString (*builders[4])(const QString &) = {&mfusesql, &mfcostsql, &euusesql, &eucostsql};
        const QString got = builders[builder](clause);
        QCOMPARE(got, expected);
        // Besides the full comparison, this pins the seam: exactly one blank between the join and
        // WHERE. Builders 0 and 2 join the energy table, 1 and 3 the expenses table.
        if (clause.size() > 10) {
            const QString join = builder == 0 || builder == 2 ? "energy.HHID WHERE (" : "expenses.HHID WHERE (";
            QVERIFY(got.contains(join));
        } else {
            QVERIFY(got.endsWith(QStringLiteral(".HHID ")));
        }
    }

    void summaryBoxes_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("expected"); // nblds, nsurvey, noccs, floorspace, per household, income
        // Households and occupants are shown in thousands and floorspace in millions: 253094620
        // occupants give 253,095. Floorspace per household is 180513 / 96601 = 1.87, shown as 1.9.
        // An income of 12.6 rounds to code 13, and codes count from 1, so the text is at index 12.
        QTest::newRow("whole survey")
            << QVariantList{96601000.0, 7111.0, 180513000000.0, 253094620.0, 1.0, 2.0, 3.0, 4.0, 5.0, 12.6}
            << QStringList{"96,601", "7,111", "253,095", "180,513", "1.9", incomeRanges().at(12)};
        // Half rounds to the even neighbour: 12.5 gives 12, 13.5 gives 14.
        QTest::newRow("income half down") << QVariantList{10000.0, 1.0, 20000000.0, 30000.0, 0, 0, 0, 0, 0, 12.5}
                                          << QStringList{"10", "1", "30", "20", "2.0", incomeRanges().at(11)};
        QTest::newRow("income half up") << QVariantList{10000.0, 1.0, 20000000.0, 30000.0, 0, 0, 0, 0, 0, 13.5}
                                        << QStringList{"10", "1", "30", "20", "2.0", incomeRanges().at(13)};
        // 499 households are 0.499 thousand, which rounds to 0 and shows as an empty box. The
        // exact figure is still not zero, so the floorspace per household can be computed and
        // shows .0.
        QTest::newRow("lowest and highest income") << QVariantList{499.0, 2.0, 0.0, 0.0, 0, 0, 0, 0, 0, 1.0}
                                                   << QStringList{"", "2", "", "", ".0", "LESS THAN $ 3,000"};
        QTest::newRow("highest income") << QVariantList{1000.0, 2.0, 0.0, 0.0, 0, 0, 0, 0, 0, 25.4}
                                        << QStringList{"1", "2", "", "", ".0", "$100,000 OR MORE"};
        // Nothing that cannot be computed is shown.
        QTest::newRow("null columns") << QVariantList{QVariant(), 3.0, QVariant(), 5000.0, 0, 0, 0, 0, 0, QVariant()}
                                      << QStringList{"", "3", "5", "", "", ""};
        // A weight of zero leaves the per-household box empty instead of dividing by zero, while
        // floorspace and occupants still appear. Income code 30 lies beyond the highest range, 25,
        // and gives no text.
        QTest::newRow("no households weight")
            << QVariantList{0.0, 3.0, 1000000.0, 5000.0, 0, 0, 0, 0, 0, 30.0} << QStringList{"", "3", "5", "1", "", ""};
    }
    void summaryBoxes()
    {
        QFETCH(QVariantList, values);
        QFETCH(QStringList, expected);
        // The boxes start with leftovers, so one that fillSummary failed to write would show up as
        // "old" where an empty text is expected.
        SummaryTexts s{"old", "old", "old", "old", "old", "old"};
        const Divisors d = fillSummary(row(mfuseNames, values), s);
        QCOMPARE((QStringList{s.nblds, s.nsurvey, s.noccs, s.floorspace, s.floorspaceperbld, s.avgincome}), expected);
        // The first run divides by the exact figures, not by the shown ones.
        if (!values.at(0).isNull())
            QCOMPARE(*d.H, values.at(0).toDouble() / 1000);
    }

    void mainFuelsConsumption()
    {
        GridTexts g;
        // Site electricity 1.0049 shows 1.00; primary is 3.25 x 1.0049 = 3.265925, rounded on its own.
        const Recordset rs = row(mfuseNames, {0, 0, 0, 0, 1.0049e9, 2.0e9, 0.004e9, QVariant(), 3.5e9, 10});
        // The divisors are households, occupants and floorspace, in that order, but the grid's
        // columns run household, square foot, occupant. So column 3 divides by the last value,
        // 2000, and column 4 by the middle one, 4000.
        fillGrid(0, rs, {1000.0, 4000.0, 2000.0}, g);
        QCOMPARE(g[0][1][1], "3.27");
        QCOMPARE(g[0][2][1], "1.00");
        QCOMPARE(g[0][3][1], "2.00");
        QCOMPARE(g[0][4][1], ".00");
        QCOMPARE(g[0][5][1], ""); // null column
        QCOMPARE(g[0][6][1], "3.50");
        QCOMPARE(g[0][7][1], "6.51"); // 1.0049 + 2 + 0.004 + 3.5, primary left out, null adds nothing
        // Per unit from the shown total: 3.27 x 1000 / 1000, / 2000, / 4000.
        QCOMPARE(g[0][1][2], "3.3");
        QCOMPARE(g[0][1][3], "1.6");
        QCOMPARE(g[0][1][4], ".8");
        // A total that shows .00 gives .0 per unit, whatever the unrounded total.
        QCOMPARE(g[0][4][2], ".0");
        QCOMPARE(g[0][4][3], ".0");
        QCOMPARE(g[0][4][4], ".0");
        QCOMPARE(g[0][5][2], "");
        QCOMPARE(g[0][7][2], "6.5");
    }

    void expendituresLeaveRowOneAlone()
    {
        GridTexts g;
        // Row 1 of the expenditures grid has no figures of its own. The marker text in all five
        // cells shows whether filling or clearing the grid touches it.
        for (int c = 0; c < 5; ++c)
            g[1][1][c] = QStringLiteral("untouched");
        const Recordset rs =
            row({"totelx", "TotNGx", "TotFOx", "TotKERx", "TotLPx"}, {81100e6, 27900e6, 6900e6, 600e6, 4200e6});
        fillGrid(1, rs, {96601.0, 253095.0, 180513.0}, g);
        for (int c = 0; c < 5; ++c)
            QCOMPARE(g[1][1][c], "untouched");
        QCOMPARE(g[1][2][1], "81,100.00");
        // The sum of the five fuels in millions of dollars: 81100 + 27900 + 6900 + 600 + 4200 =
        // 120700.
        QCOMPARE(g[1][7][1], "120,700.00");
        QCOMPARE(g[1][2][2], "839.5"); // 81100 x 1000 / 96601
        QCOMPARE(g[1][2][3], ".45");   // 81100 / 180513: two decimals, no factor 1000
        QCOMPARE(g[1][2][4], "320.4"); // 81100 x 1000 / 253095
        // Clears the grid just filled, so the empty cells below prove that figures were removed
        // and were not simply missing from the start.
        clearGrid(1, g);
        for (int c = 0; c < 5; ++c)
            QCOMPARE(g[1][1][c], "untouched");
        for (int r = 2; r < 8; ++r)
            for (int c = 1; c < 5; ++c)
                QVERIFY(g[1][r][c].isEmpty());
    }

    void endUses_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<QStringList>("names");
        // What one shown unit is worth in the raw sums: 1e9 for consumption and 1e6 for dollars.
        // Multiplying the test values by it makes both grids show the same totals, and only the
        // square-foot column differs.
        QTest::addColumn<double>("unit");
        QTest::addColumn<QString>("perSqFt");
        QTest::newRow("consumption") << 2 << QStringList{"heatinge", "cooling", "water", "apl", "rfg", "dwh"} << 1e9
                                     << "2,591.0"; // 5182 x 1000 / 2000
        QTest::newRow("expenditures") << 3 << QStringList{"heatingx", "coolingx", "waterx", "aplx", "rfgx", "dwhx"}
                                      << 1e6 << "2.59"; // 5182 / 2000
    }
    void endUses()
    {
        QFETCH(int, grid);
        QFETCH(QStringList, names);
        QFETCH(double, unit);
        QFETCH(QString, perSqFt);
        GridTexts g;
        const QVariantList values{5182 * unit, 460 * unit, 1665 * unit, 1961 * unit, 500 * unit, 25 * unit};
        fillGrid(grid, row(names, values), {1000.0, 4000.0, 2000.0}, g);
        // The last entry is 5182 + 460 + 1665 + 1961 + 500 = 9768; with the 25 for dishwashers it
        // would be 9793.
        const QStringList column1 = {"5,182.00", "460.00", "1,665.00", "1,961.00", "500.00", "25.00", "9,768.00"};
        for (int r = 1; r <= 7; ++r)
            QCOMPARE(g[size_t(grid)][size_t(r)][1], column1.at(r - 1)); // dishwashers left out of the total
        QCOMPARE(g[size_t(grid)][1][2], "5,182.0");
        QCOMPARE(g[size_t(grid)][1][3], perSqFt);
        QCOMPARE(g[size_t(grid)][1][4], "1,295.5");
    }

    // Texts of an earlier set never survive a cell that cannot be computed.
    void uncomputableCellsAreEmptied_data()
    {
        QTest::addColumn<SummaryTexts>("shown");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("row2"); // columns 1 to 4 of the site electricity row
        // Divisors are read back from the shown texts, thousands separators included. 8 million
        // dollars show as 8.00, then 8 x 1000 / 1000 = 8.0 per household, 8 / 2000 = .004 and so
        // .00 per square foot, and 8 x 1000 / 4000 = 2.0 per occupant.
        QTest::newRow("all computable") << SummaryTexts{"1,000", "9", "4,000", "2,000", "", ""}
                                        << QVariantList{8e6, 0, 0, 0, 0} << QStringList{"8.00", "8.0", ".00", "2.0"};
        QTest::newRow("null column") << SummaryTexts{"1,000", "9", "4,000", "2,000", "", ""}
                                     << QVariantList{QVariant(), 0, 0, 0, 0} << QStringList{"", "", "", ""};
        // An empty or non-numeric divisor empties just its own column: no households blanks column
        // 2 and "n/a" occupants blank column 4, while the total and the square-foot column remain.
        QTest::newRow("divisors show no number") << SummaryTexts{"", "9", "n/a", "2,000", "", ""}
                                                 << QVariantList{8e6, 0, 0, 0, 0} << QStringList{"8.00", "", ".00", ""};
        // A divisor that reads as zero, written "0" or ".0", is treated like a missing one, so
        // columns 2 and 3 are blank and the occupant column keeps its 2.0.
        QTest::newRow("divisor zero") << SummaryTexts{"0", "9", "4,000", ".0", "", ""} << QVariantList{8e6, 0, 0, 0, 0}
                                      << QStringList{"8.00", "", "", "2.0"};
    }
    void uncomputableCellsAreEmptied()
    {
        QFETCH(SummaryTexts, shown);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, row2);
        GridTexts g;
        // Every cell starts with a plausible old figure, so a cell that is merely skipped, not
        // emptied, fails the comparison.
        for (auto &r : g[1])
            for (auto &c : r)
                c = QStringLiteral("12.34");
        fillGrid(1, row({"totelx", "TotNGx", "TotFOx", "TotKERx", "TotLPx"}, values), shownDivisors(shown), g);
        QCOMPARE((QStringList{g[1][2][1], g[1][2][2], g[1][2][3], g[1][2][4]}), row2);
    }
};

// Texts and result rows need no windows, so this main function sets up a QCoreApplication only and
// the tests run without a display.
QTEST_GUILESS_MAIN(TestStatements)
#include "test_statements.moc"
