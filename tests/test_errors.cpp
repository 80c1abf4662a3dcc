// Standard errors: the design read from the survey file, the variance of each
// method, the reliability rule, and the errors of the grids' figures against
// an independent computation in plain SQL over the replicate table.
#include <QtSql>
#include <QtTest>

#include <cmath>

#include "charts/chartbuild.h"
#include "charts/charterrors.h"
#include "charts/distributionerrors.h"
#include "estimation/design.h"
#include "estimation/errorrun.h"
#include "estimation/errorworker.h"
#include "estimation/figures.h"
#include "estimation/reliability.h"
#include "estimation/seterrors.h"
#include "estimation/variance.h"
#include "export/errortext.h"
#include "export/rscript.h"
#include "values/modulevalues.h"
#include "values/numbers.h"
#include "sets/seterrorstable.h"
#include "sets/setstable.h"
#include "sets/store.h"
#include "support/fixture.h"
#include "support/replicatesql.h"
#include "survey/database.h"

using namespace veska;

namespace {

// Every summed field as table.column, in the order of Field.
const char *const fieldColumns[FieldCount] = {
    "b.NWEIGHT",  "b.homearea", "b.nhsldmem", "b.wtdmpy",   "b.famsize",  "b.mfbtu5",   "b.DOLLARMF", "e.nweight",
    "e.n",        "e.BTUEL",    "e.BTUNG",    "e.BTUFO",    "e.BTUKER",   "e.BTULP",    "e.BTUELSPH", "e.BTUNGSPH",
    "e.BTULPSPH", "e.BTUfoSPH", "e.BTUkrSPH", "e.BTUELCOL", "e.BTUNGCOL", "e.BTUELwht", "e.BTUNGwht", "e.BTUfowht",
    "e.BTUkrwht", "e.BTUELapl", "e.BTUNGapl", "e.BTULPapl", "e.BTUfoapl", "e.BTUkrapl", "e.BTUELrfg", "e.BTUELdwh",
    "x.DollarEL", "x.DollarNG", "x.DollarFO", "x.DollarKR", "x.DollarLP", "x.DOLELSPH", "x.DOLNGSPH", "x.DOLLPSPH",
    "x.DOLfoSPH", "x.DOLkrSPH", "x.DOLELCOL", "x.DOLNGCOL", "x.DOLELwth", "x.DOLNGwth", "x.DOLfowth", "x.DOLkrwth",
    "x.DOLELapl", "x.DOLNGapl", "x.DOLLPapl", "x.DOLfoapl", "x.DOLkrapl", "x.DOLELrfg", "x.DOLELdwh"};

// Each table has a short alias, and the clause is appended directly, so it must name b, e, x or r
// and not the full table names. The inner joins drop a household that lacks a row in one of the
// four tables.
const QString joined =
    QStringLiteral(" from bldchar b join energy e on e.HHID = b.HHID join expenses x on x.HHID = b.HHID "
                   "join repwts r on r.HHID = b.HHID ");

// A design of n replicates of the method, for the variance arithmetic.
VarianceDesign designOf(ReplicateMethod m, int n, double rho = 0.0)
{
    // The column names are placeholders that no database is asked for. What counts is how many
    // there are, since the design carries its number of replicates as the length of this list.
    VarianceDesign d;
    d.method = m;
    d.rho = rho;
    for (int r = 1; r <= n; ++r)
        d.columns << QStringLiteral("c%1").arg(r);
    return d;
}

} // namespace

// The tests share one program directory and one read-only connection to its survey file. Expected
// figures come from that connection or from hand-worked numbers, the tested ones from the
// program's own route. Tests needing a damaged survey work on a copy from surveyWith(), and those
// that store sets use set names of their own, because the local database lives on between tests.
class TestErrors : public QObject {
    Q_OBJECT
    vt::ProgramDir dir;

    // The connection is looked up by name each time and not kept as a member, so no copy of it is
    // left when cleanupTestCase() removes it.
    QSqlDatabase db() { return QSqlDatabase::database(QStringLiteral("errors")); }

    // The full sums and the 96 replicate sums of every field over the clause, by SQL
    // (one statement per replicate), kept for the next rows of the same clause.
    QHash<QString, std::pair<Totals, std::vector<Totals>>> sums;
    // The results go out through references because the QVERIFY macros return without a value and
    // so need a void function.
    void sumsBySql(const QString &where, Totals &full, std::vector<Totals> &reps)
    {
        if (!sums.contains(where)) {
            // Slot 0 holds the full sample and slot r the sums weighted with factor column rf r,
            // up to 96.
            std::vector<Totals> all(97);
            QSqlQuery q(db());
            for (int r = 0; r <= 96; ++r) {
                QString sql = QStringLiteral("select count(*)");
                // SQLite's total() gives 0.0 over no rows or only nulls, where sum() would give
                // null. For replicate 7 the first term reads total(r.rf7 * b.NWEIGHT); for the
                // full sample it is total(b.NWEIGHT).
                for (int f = 0; f < FieldCount; ++f)
                    sql += r ? QStringLiteral(", total(r.rf%1 * %2)").arg(r).arg(QLatin1String(fieldColumns[f]))
                             : QStringLiteral(", total(%1)").arg(QLatin1String(fieldColumns[f]));
                QVERIFY2(q.exec(sql + joined + where) && q.next(), qPrintable(q.lastError().text()));
                // The plain row count takes result column 0, which is why field f is read from
                // column 1 + f. Replicate factors change the sums but not this count.
                all[size_t(r)].surveyed = q.value(0).toInt();
                for (int f = 0; f < FieldCount; ++f)
                    all[size_t(r)].sum[size_t(f)] = q.value(1 + f).toDouble();
            }
            // Dropping the front slot shifts the replicates down by one: rf1 ends up at index 0 of
            // the stored vector and rf96 at index 95.
            sums.insert(where, {all.front(), std::vector<Totals>(all.begin() + 1, all.end())});
        }
        full = sums.value(where).first;
        reps = sums.value(where).second;
    }

    // The standard error of sum(top) * factor / sum(bottom) computed directly in SQL.
    double seBySql(const QString &where, const QString &top, const QString &bottom, double factor)
    {
        // A figure that SQL cannot give is returned as -1, which no standard error can be, so
        // callers can tell it by asking for a positive value.
        const auto figure = vt::replicatedBySql(db(), top, bottom, joined + where, QStringLiteral("r"));
        return figure ? vt::shippedSe(*figure, factor) : -1;
    }

    // A copy of the survey whose vardesign is replaced by the statements.
    QString surveyWith(const QString &name, const QStringList &statements)
    {
        // Gives the path of the copy, or an empty string if it could not be made or opened. An
        // older copy of the same name is removed first because QFile::copy does not overwrite, and
        // the data rows of a test reuse one name.
        const QString file = dir.file(name + QStringLiteral(".mdb"));
        QFile::remove(file);
        if (!QFile::copy(vt::ProgramDir::builtSurvey(), file))
            return QString();
        // The copy can take over read-only permissions from its source, and the statements below
        // must write to it.
        QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        {
            // The inner block ends the lives of the connection object and the query before
            // removeDatabase() is called, since Qt requires that a connection is no longer in use
            // then.
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            d.setDatabaseName(file);
            if (!d.open())
                return QString();
            QSqlQuery q(d);
            // Statements run in the order given, so a delete can empty the design table before an
            // insert puts another row in.
            for (const QString &s : statements)
                if (!q.exec(s))
                    qWarning() << s << q.lastError().text();
            d.close();
        }
        QSqlDatabase::removeDatabase(name);
        return file;
    }

private slots:
    void initTestCase()
    {
        // The connection name must match the one in db(). The connect options only take effect if
        // set before open().
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("errors"));
        d.setDatabaseName(dir.file(surveyFile));
        d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY(d.open());
    }

    void cleanupTestCase()
    {
        // The object returned here is a temporary that dies with the statement, so nothing holds
        // the connection when the next line removes it.
        QSqlDatabase::database(QStringLiteral("errors")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("errors"));
    }

    // var = m * sum (theta_r - theta)^2 with m of each method.
    void methods_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("replicates");
        QTest::addColumn<double>("rho");
        QTest::addColumn<double>("multiplier");
        // Fay's multiplier is 1 / (R * (1 - rho)^2): with 96 replicates and 0.5 that is 1 / (96 *
        // 0.25) = 4 / 96, and with 80 and 0.3 it is 1 / (80 * 0.49).
        QTest::newRow("Fay 0.5, 96") << int(ReplicateMethod::Fay) << 96 << 0.5 << 4.0 / 96.0;
        QTest::newRow("Fay 0.3, 80") << int(ReplicateMethod::Fay) << 80 << 0.3 << 1.0 / (80 * 0.49);
        // A coefficient is set here although BRR has none: it must not enter the multiplier, which
        // stays 1 / R. The same holds for JK1 below with (R - 1) / R.
        QTest::newRow("BRR, 16") << int(ReplicateMethod::Brr) << 16 << 0.7 << 1.0 / 16.0;
        QTest::newRow("JK1, 60") << int(ReplicateMethod::Jk1) << 60 << 0.5 << 59.0 / 60.0;
    }

    void methods()
    {
        QFETCH(int, method);
        QFETCH(int, replicates);
        QFETCH(double, rho);
        QFETCH(double, multiplier);
        const VarianceDesign d = designOf(ReplicateMethod(method), replicates, rho);
        QVERIFY(std::abs(varianceMultiplier(d) - multiplier) < 1e-15);
        // Replicates alternating value + 1 and value - 1: sum of squares = R.
        std::vector<std::optional<double>> reps;
        reps.reserve(size_t(replicates));
        for (int r = 0; r < replicates; ++r)
            reps.push_back(r % 2 ? 9.0 : 11.0);
        const auto s = replicateSpread(d, 10.0, reps);
        QVERIFY(s);
        // With 96 Fay replicates the error is sqrt(4 / 96 * 96) = 2, so the relative error is 0.2
        // and the interval runs from 6.08 to 13.92. The 16 BRR replicates give exactly 1.
        QVERIFY(std::abs(s->se - std::sqrt(multiplier * replicates)) < 1e-12);
        QVERIFY(std::abs(*s->rse - s->se / 10.0) < 1e-15);
        QVERIFY(std::abs(s->low - (10.0 - 1.96 * s->se)) < 1e-12 && std::abs(s->high - (10.0 + 1.96 * s->se)) < 1e-12);
        // A missing replicate estimate or a wrong count gives none.
        reps.back().reset();
        QVERIFY(!replicateSpread(d, 10.0, reps));
        // Every estimate still in the list has a value now, but there is one fewer than the design
        // has columns, so only the count can be the ground for refusing.
        reps.pop_back();
        QVERIFY(!replicateSpread(d, 10.0, reps));
    }

    void marks_data()
    {
        QTest::addColumn<double>("rse"); // negative: none
        QTest::addColumn<int>("households");
        QTest::addColumn<int>("mark");
        // Both limits belong to the better class: 0.30 is still reliable and 0.50 still only a
        // caution. Fewer than 10 households make a figure not reliable however small its relative
        // error.
        QTest::newRow("30% exactly") << 0.30 << 10 << int(Reliability::Reliable);
        QTest::newRow("just above 30%") << 0.3001 << 10 << int(Reliability::Caution);
        QTest::newRow("50% exactly") << 0.50 << 500 << int(Reliability::Caution);
        QTest::newRow("just above 50%") << 0.5001 << 500 << int(Reliability::NotReliable);
        QTest::newRow("10 households") << 0.05 << 10 << int(Reliability::Reliable);
        QTest::newRow("9 households") << 0.05 << 9 << int(Reliability::NotReliable);
        // Without a relative error the number of households alone decides.
        QTest::newRow("no error, 10 households") << -1.0 << 10 << int(Reliability::Reliable);
        QTest::newRow("no error, 9 households") << -1.0 << 9 << int(Reliability::NotReliable);
    }

    void marks()
    {
        QFETCH(double, rse);
        QFETCH(int, households);
        QFETCH(int, mark);
        // The table column cannot hold a missing value, so a negative number stands for it and is
        // turned into nullopt here.
        const Reliability r = reliability(rse < 0 ? std::nullopt : std::optional<double>(rse), households);
        QCOMPARE(int(r), mark);
        QCOMPARE(reliabilityMark(r), QString(r == Reliability::Reliable ? "" : r == Reliability::Caution ? "*" : "**"));
    }

    // The marks on a chart's bars follow the same rule, written after the
    // value; with withholding a bar that is not reliable reads "withheld" and
    // draws neither height nor error bar. Significance has a sign of its own.
    void barMarks_data()
    {
        QTest::addColumn<double>("rse");
        QTest::addColumn<int>("households");
        QTest::addColumn<QString>("label");
        // The mark follows the value after a space, and a reliable bar shows the bare number with
        // no trailing space.
        QTest::newRow("30% exactly") << 0.30 << 10 << "12.5";
        QTest::newRow("just above 30%") << 0.3001 << 10 << "12.5 *";
        QTest::newRow("50% exactly") << 0.50 << 500 << "12.5 *";
        QTest::newRow("just above 50%") << 0.5001 << 500 << "12.5 **";
        QTest::newRow("10 households") << 0.05 << 10 << "12.5";
        QTest::newRow("9 households") << 0.05 << 9 << "12.5 **";
    }

    void barMarks()
    {
        QFETCH(double, rse);
        QFETCH(int, households);
        QFETCH(QString, label);
        const VarianceDesign d = designOf(ReplicateMethod::Fay, 4, 0.5);
        const double value = 12.5, se = rse * value;
        // The spread is given as value, error, relative error, low and high end. A relative error
        // of 0.30 gives an error of 3.75 and an interval from 5.15 to 19.85. The replicate list
        // stays empty, as no difference is formed here.
        FigureError e{
            Spread{value, se, rse, value - 1.96 * se, value + 1.96 * se}, households, reliability(rse, households), {}};
        BarErrors caseBars;
        // The indices are kind of comparison, measure and item. Item 0 of the case belongs to
        // point 2 of the chart, since the points alternate between base and case.
        caseBars.bars[0][1][0] = e;
        ChartContent chart;
        chart.setPointCount(8);
        chart.setValue(1, 1, 20.0);
        // The bar must show the same figure as the estimate in e: a value that is no rounding of
        // its estimate counts as typed over and gets no interval.
        chart.setValue(1, 2, value);
        addComparisonErrors(chart, FuelComparison, 1, d, &caseBars, nullptr);
        // The base bar has no errors: no mark.
        QCOMPARE(chart.valueLabel(1, 1), QStringLiteral("20.0"));
        QCOMPARE(chart.valueLabel(1, 2), label);
        QVERIFY(chart.shownInterval(1, 2));

        // The switch is set after the errors were added, so the labels and heights must follow it
        // when they are asked for and not when the errors come in.
        chart.withhold = true;
        const bool withheld = label.endsWith(QStringLiteral("**"));
        QCOMPARE(chart.valueLabel(1, 2), withheld ? withheldText : label);
        QCOMPARE(*chart.shownValue(1, 2), withheld ? 0.0 : value);
        QCOMPARE(bool(chart.shownInterval(1, 2)), !withheld);
        // Withholding changes only what is shown; the value itself stays in the chart, so it can
        // be shown again.
        QCOMPARE(*chart.value(1, 2), value);
        QCOMPARE(chart.valueLabel(1, 1), QStringLiteral("20.0"));

        QVERIFY(!significanceSign.isEmpty());
        // The reliable mark is left out because it is empty, and every string contains the empty
        // string. The check above that the significance sign is not empty is needed for the same
        // reason.
        for (Reliability r : {Reliability::Caution, Reliability::NotReliable})
            QVERIFY(!reliabilityMark(r).contains(significanceSign) && !significanceSign.contains(reliabilityMark(r)));
    }

    // The distribution charts' bars take their marks in their series and points.
    void distributionBarMarks()
    {
        ChartContent chart;
        chart.setSeriesCount(2);
        chart.setPointCount(1);
        chart.setValue(1, 1, 3.0);
        chart.setValue(2, 1, 4.0);
        DistributionErrors d;
        // The outer index is the series and the inner one the point, both from 0, while the chart
        // counts both from 1: errors[1][0] belongs to series 2, point 1.
        d.errors.assign(2, std::vector<std::optional<FigureError>>(1));
        d.errors[0][0] = FigureError{Spread{3.0, 0.3, 0.1, 2.4, 3.6}, 40, Reliability::Reliable, {}};
        // The relative error of 0.1 would pass; the mark says not reliable because only 7
        // households stand behind the bar.
        d.errors[1][0] = FigureError{Spread{4.0, 0.4, 0.1, 3.2, 4.8}, 7, Reliability::NotReliable, {}};
        addDistributionErrors(chart, d);
        chart.withhold = true;
        QCOMPARE(chart.valueLabel(1, 1), QStringLiteral("3.0"));
        QCOMPARE(chart.valueLabel(2, 1), withheldText);
        QVERIFY(chart.shownInterval(1, 1) && !chart.shownInterval(2, 1));
    }

    // The difference's error from the replicate differences, against a direct computation.
    void differenceOfTwoSets()
    {
        const VarianceDesign d = designOf(ReplicateMethod::Fay, 4, 0.5);
        const std::vector<std::optional<double>> base{10.0, 12.0, 11.0, 9.0};
        const std::vector<std::optional<double>> other{13.0, 14.8, 14.2, 12.0};
        // The case and its replicates come first, then the base and its own. The replicates are
        // subtracted pair by pair, so both lists must be in the order of the design's columns.
        const auto diff = difference(d, 13.0, other, 10.0, base);
        QVERIFY(diff);
        // Replicate differences 3, 2.8, 3.2, 3 around 3: squares 0, 0.04, 0.04, 0.
        const double se = std::sqrt(1.0 / (4 * 0.25) * 0.08);
        QVERIFY(std::abs(diff->spread.se - se) < 1e-12);
        QVERIFY(diff->significant);
        QCOMPARE(differenceText(*diff), QStringLiteral("Case is 30.0% higher than base, significant at the 5% level"));
        // Differences -1, -2, 0.5, -1.5 around -1: se = sqrt(3.5), more than 1 / 1.96.
        const std::vector<std::optional<double>> spread{9.0, 10.0, 11.5, 7.5};
        const auto wide = difference(d, 9.0, spread, 10.0, base);
        // Here 1.96 times the error is about 3.67, more than the difference of 1, so the 10% drop
        // does not count as significant.
        QVERIFY(wide && std::abs(wide->spread.se - std::sqrt(3.5)) < 1e-12 && !wide->significant);
        QCOMPARE(differenceText(*wide),
                 QStringLiteral("Case is 10.0% lower than base, not significant at the 5% level"));
        // A set compared with itself has a difference and an error that are both exactly zero.
        // That must still give a result, and it must not be called significant.
        const auto same = difference(d, 10.0, base, 10.0, base);
        QVERIFY(same && same->spread.se == 0.0 && !same->significant);
    }

    // Figures of the grids and boxes: the program's errors against SQL over repwts.
    void figuresAgainstSql_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("grid"); // -1: summary figure given by row
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("bottom");
        // The factor turns the ratio or sum of the SQL expressions into the unit of the figure. It
        // scales the standard error in the same proportion.
        QTest::addColumn<double>("factor");
        const QString all;
        const QString small = QStringLiteral("where b.regionc = 1 and b.TypeHUQ = 1");
        QTest::newRow("site electricity total") << all << 0 << 2 << 1 << "e.BTUEL"
                                                << "" << 1e-9;
        // The same sum as in the row before with a factor 3.25 times as large, so the constant in
        // the cell's formula must reach its error as well as its value.
        QTest::newRow("primary electricity total") << all << 0 << 1 << 1 << "e.BTUEL"
                                                   << "" << 3.25e-9;
        QTest::newRow("gas per household") << all << 0 << 3 << 2 << "e.BTUNG"
                                           << "e.nweight" << 1e-3;
        // Five fields are added before dividing. The error must come from the replicates of that
        // combined sum; errors of the single fields could not simply be added up.
        QTest::newRow("heating per sq ft")
            << all << 2 << 1 << 3 << "e.BTUELSPH + e.BTUNGSPH + e.BTULPSPH + e.BTUfoSPH + e.BTUkrSPH"
            << "b.homearea" << 1.0;
        QTest::newRow("electricity dollars per occupant") << all << 1 << 2 << 4 << "x.DollarEL"
                                                          << "b.nhsldmem" << 1.0;
        QTest::newRow("cooling dollars per sq ft, small subset") << small << 3 << 2 << 3 << "x.DOLELCOL + x.DOLNGCOL"
                                                                 << "b.homearea" << 1.0;
        QTest::newRow("fuel oil total, small subset") << small << 0 << 4 << 1 << "e.BTUFO"
                                                      << "" << 1e-9;
        QTest::newRow("households") << all << -1 << int(SumHouseholds) << 0 << "e.nweight"
                                    << "" << 1e-3;
        QTest::newRow("floorspace per household, small subset")
            << small << -1 << int(SumFloorspacePerHousehold) << 0 << "b.homearea"
            << "e.nweight" << 1e-3;
    }

    void figuresAgainstSql()
    {
        QFETCH(QString, where);
        QFETCH(int, grid);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, top);
        QFETCH(QString, bottom);
        QFETCH(double, factor);
        Totals full;
        std::vector<Totals> reps;
        sumsBySql(where, full, reps);
        // A negative grid turns the row into the number of a summary figure. Those have a formula
        // in each case, while a grid cell may have none, hence the optional.
        const auto formula =
            grid < 0 ? std::optional<FigureFormula>(summaryFormula(SummaryFigure(row))) : cellFormula(grid, row, col);
        QVERIFY(formula);
        // The last argument is the number of households behind the figure, which bears on its
        // mark. This test compares only the spread.
        const FigureError e = figureError(vt::shippedDesign(), *formula, full, reps, full.surveyed);
        QVERIFY(e.spread);
        const double expected = seBySql(where, top, bottom, factor);
        // A failed SQL figure comes back as -1 and is caught here. A positive value also keeps the
        // relative tolerance of the next check from shrinking to zero.
        QVERIFY(expected > 0);
        QVERIFY2(std::abs(e.spread->se - expected) <= 1e-9 * expected,
                 qPrintable(QStringLiteral("%1 against %2").arg(e.spread->se, 0, 'g', 17).arg(expected, 0, 'g', 17)));
        QVERIFY(*e.spread->rse > 0.0 && *e.spread->rse < 1.0);
    }

    // The R script export, run by Rscript with the survey package on the shipped
    // file, prints every figure and standard error the program computes.
    void rScriptReproducesFigures_data()
    {
        QTest::addColumn<QString>("clause");
        QTest::newRow("all households") << QStringLiteral("WHERE ()");
        QTest::newRow("Northeast mobile homes")
            << QStringLiteral("WHERE ((bldchar.regionc = 1) AND (bldchar.TypeHUQ= 1))");
    }

    void rScriptReproducesFigures()
    {
        QFETCH(QString, clause);
        const QString rscript = QStandardPaths::findExecutable(QStringLiteral("Rscript"));
        // The row is skipped and not failed where R is absent, so the suite can run without it. An
        // installed R that lacks a needed package does fail, through the exit code below.
        if (rscript.isEmpty())
            QSKIP("Rscript is not installed (Debian: r-base-core r-cran-survey r-cran-rsqlite)");
        const QString file = dir.file(QStringLiteral("set.R"));
        {
            // The file object lives in its own block so that it is flushed and closed before
            // Rscript opens the script.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(rScript({QStringLiteral("Test"), clause, dir.file(surveyFile)}, vt::shippedDesign()).toUtf8());
        }
        QProcess r;
        r.start(rscript, {file});
        QVERIFY(r.waitForFinished(120000));
        QVERIFY2(r.exitCode() == 0, r.readAllStandardError().constData());
        const QStringList lines =
            QString::fromUtf8(r.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // value(0) gives an empty string if the script printed nothing, so the comparison fails
        // with a message where at(0) would go out of range.
        QCOMPARE(lines.value(0), QStringLiteral("grid\trow\tcolumn\tfigure\testimate\tse\trse_percent"));
        // One heading, 4 summary figures and 108 grid cells make 113 lines.
        QCOMPARE(lines.size(), 1 + 4 + 108);

        // The program's errors of the same clause (SQL spells bldchar as b here).
        QString where = clause.size() > 10 ? clause : QString();
        where.replace(QStringLiteral("bldchar."), QStringLiteral("b."));
        Totals full;
        std::vector<Totals> reps;
        sumsBySql(where, full, reps);
        // The callback gives the count of households per formula. The whole subset's count is used
        // for each, which affects marks but not the values and errors compared with R.
        const SetErrors errors =
            computeErrors(vt::shippedDesign(), full, reps, [&](const FigureFormula &) { return full.surveyed; });
        int compared = 0;
        for (const QString &line : lines.mid(1)) {
            const QStringList f = line.split(QLatin1Char('\t'));
            QCOMPARE(f.size(), 7);
            const int g = f[0].toInt(), row = f[1].toInt(), col = f[2].toInt();
            // In the printed lines grid 0 is the summary and 1 to 4 are the grids, so the
            // program's grid index is one lower: a line starting with 1, 2, 1 is compared with
            // cell(0, 2, 1).
            const FigureError *e = g == 0 ? &*errors.summary[size_t(row)] : errors.cell(g - 1, row, col);
            QVERIFY2(e && e->spread, qPrintable(line));
            const double value = f[4].toDouble(), se = f[5].toDouble();
            // R prints its numbers as decimal text and adds in its own order, so agreement is
            // asked for to a relative 1e-10 and not to the last bit.
            QVERIFY2(std::abs(value - e->spread->value) <= 1e-10 * std::abs(e->spread->value), qPrintable(line));
            // A calibrated count's error is zero up to rounding, of the order of the figure's last digits.
            QVERIFY2(std::abs(se - e->spread->se) <= 1e-8 * e->spread->se + 1e-12 * std::abs(value),
                     qPrintable(QStringLiteral("%1: program %2").arg(line).arg(e->spread->se, 0, 'g', 17)));
            ++compared;
        }
        // The 4 summary figures and 108 cells must each have been through the loop.
        QCOMPARE(compared, 112);
    }

    // The program's run (the columnar copy and its replicate pass) against SQL
    // over repwts, every figure; the households behind a figure are counted.
    void runMatchesSql_data()
    {
        QTest::addColumn<QString>("clause");
        QTest::newRow("all households") << QStringLiteral("WHERE ()");
        QTest::newRow("Northeast mobile homes")
            << QStringLiteral("WHERE ((bldchar.regionc = 1) AND (bldchar.TypeHUQ= 1))");
    }

    void runMatchesSql()
    {
        QFETCH(QString, clause);
        // The run opens the file itself and takes the clause in the program's spelling. If it
        // cannot compute, errors stays empty and the note tells why, so the note serves as the
        // failure message.
        const ErrorRun run = runErrors(dir.file(surveyFile), clause);
        QVERIFY2(run.errors, qPrintable(run.note));
        // "WHERE ()" has 8 characters and means no restriction. SQL does not accept the empty
        // brackets, so it becomes no clause at all; a longer clause is kept and only its table
        // name is changed to the alias.
        QString where = clause.size() > 10 ? clause : QString();
        where.replace(QStringLiteral("bldchar."), QStringLiteral("b."));
        Totals full;
        std::vector<Totals> reps;
        sumsBySql(where, full, reps);
        const SetErrors bySql =
            computeErrors(vt::shippedDesign(), full, reps, [&](const FigureFormula &) { return full.surveyed; });
        int compared = 0;
        for (int g = 0; g < gridCount; ++g)
            for (int r = 0; r < gridRows; ++r)
                for (int c = 0; c < gridCols; ++c) {
                    const FigureError *a = run.errors->cell(g, r, c);
                    const FigureError *b = bySql.cell(g, r, c);
                    // Both routes must also agree on which cells carry no error. Those cells are
                    // then skipped and do not enter the count of 108.
                    QCOMPARE(bool(a), bool(b));
                    if (!a)
                        continue;
                    QVERIFY(a->spread && b->spread);
                    QVERIFY2(std::abs(a->spread->se - b->spread->se) <= 1e-9 * b->spread->se,
                             qPrintable(QStringLiteral("%1 %2 %3").arg(g).arg(r).arg(c)));
                    QVERIFY(a->households <= full.surveyed);
                    ++compared;
                }
        QCOMPARE(compared, 108);
        // Households behind a figure: those with a value in it.
        QSqlQuery q(db());
        // In SQLite a comparison yields 1 or 0, so its sum is the number of households with a
        // nonzero fuel oil value.
        QVERIFY(q.exec(QStringLiteral("select count(*), sum(e.BTUFO <> 0)") + joined + where) && q.next());
        QCOMPARE(run.errors->summary[SumHouseholds]->households, q.value(0).toLongLong());
        // Fuel oil per household divides by all households, yet only those that have fuel oil
        // count as standing behind the figure. The mark rests on this smaller number.
        QCOMPARE(run.errors->cell(0, 4, 2)->households, q.value(1).toLongLong());
    }

    // Replicate values the run cannot use, and a file without a design: a note, no errors.
    void runWithoutErrors_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("note");
        QTest::newRow("no design") << QStringList{"drop table vardesign"}
                                   << "no standard errors: the survey file holds no variance design (table vardesign)";
        // The note names household 1, so the lowest HHID of the shipped file must be 1 for this
        // row to hold.
        QTest::newRow("null factor")
            << QStringList{"update repwts set rf7 = NULL where HHID = (select min(HHID) from repwts)"}
            << "no standard errors: repwts.rf7 holds no value for household 1";
        // SQLite keeps text that is no number as text even in a numeric column, so such a value
        // can be in the file and must be recognised by its type.
        QTest::newRow("text factor") << QStringList{"update repwts set rf9 = 'half' where HHID = 5"}
                                     << "no standard errors: repwts.rf9 holds text for household 5";
        QTest::newRow("negative factor") << QStringList{"update repwts set rf96 = -0.5 where HHID = 12"}
                                         << "no standard errors: repwts.rf96 holds -0.5 for household 12";
        // An inner join would quietly leave this household out and give errors for a smaller
        // sample. The run has to notice the gap and give none.
        QTest::newRow("household without a row") << QStringList{"delete from repwts where HHID = 3"}
                                                 << "no standard errors: repwts has no row for household 3";
    }

    void runWithoutErrors()
    {
        QFETCH(QStringList, statements);
        QFETCH(QString, note);
        const QString file = surveyWith(QStringLiteral("bad"), statements);
        QVERIFY(!file.isEmpty());
        // The unrestricted clause takes in each household, so the spoiled one is sure to be among
        // those read.
        const ErrorRun run = runErrors(file, QStringLiteral("WHERE ()"));
        QVERIFY(!run.errors);
        QCOMPARE(run.note, note);
    }

    // Stored errors come back as computed (without their replicates); a rename
    // and a delete carry them; a set without rows has none.
    void storedErrors()
    {
        const ErrorRun run = runErrors(dir.file(surveyFile), QStringLiteral("WHERE ((bldchar.regionc = 2))"));
        QVERIFY(run.errors);
        // The errors of the chart bars are worked out while the run still has its replicates; they
        // are then handed to the store next to the set's own errors.
        const BarErrors bars = barErrors(*run.design, *run.errors);
        QVERIFY(bars.bar(0, 3, 0) && bars.bar(0, 3, 0)->spread);
        QString error;
        auto local = Database::open(dir.file(localFile), Database::Mode::ReadWrite, &error);
        QVERIFY2(local, qPrintable(error));
        QVERIFY(!readSetErrors(*local, QStringLiteral("Midwest"), &error));
        // writeSetErrors works inside a transaction that the caller opens and commits. The chain
        // stops at the first failure, so commit is reached only after a successful write.
        QVERIFY2(local->begin(&error) && writeSetErrors(*local, QStringLiteral("Midwest"), *run.errors, bars, &error) &&
                     local->commit(&error),
                 qPrintable(error));
        // Set names match without regard to case: what was written as "Midwest" is renamed through
        // "midwest" and read back as "MIDWEST 2".
        QVERIFY(renameSetErrors(*local, QStringLiteral("midwest"), QStringLiteral("Midwest 2"), &error));
        const auto back = readSetErrors(*local, QStringLiteral("MIDWEST 2"), &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(back->set.method, run.errors->method);
        for (int g = 0; g < gridCount; ++g)
            for (int r = 0; r < gridRows; ++r)
                for (int c = 0; c < gridCols; ++c) {
                    const FigureError *a = run.errors->cell(g, r, c);
                    const FigureError *b = back->set.cell(g, r, c);
                    QCOMPARE(bool(a), bool(b));
                    if (a) {
                        QCOMPARE(b->spread->se, a->spread->se);
                        QCOMPARE(b->spread->rse, a->spread->rse);
                        QCOMPARE(b->households, a->households);
                        QCOMPARE(int(b->mark), int(a->mark));
                        // The replicates are not stored, so a set read back has its errors and
                        // marks but cannot take part in a new difference.
                        QVERIFY(b->replicates.empty());
                    }
                }
        QCOMPARE(back->set.summary[SumFloorspace]->spread->se, run.errors->summary[SumFloorspace]->spread->se);
        // The bar errors must come back from the store themselves. They cannot be rebuilt from the
        // stored set, as the next check shows, which is why both are written.
        QCOMPARE(back->bars.bar(0, 3, 0)->spread->se, bars.bar(0, 3, 0)->spread->se);
        // A stored bar has no replicates: its difference from a base is not computed.
        QVERIFY(barErrors(*run.design, back->set).bar(0, 3, 0) == nullptr);
        QVERIFY(deleteSetErrors(*local, QStringLiteral("Midwest 2"), &error));
        QVERIFY(!readSetErrors(*local, QStringLiteral("Midwest 2"), &error));
    }

    // A row and its errors are written together or not at all: a refused
    // write of the errors leaves no row.
    void rowWithItsErrors()
    {
        const ErrorRun run = runErrors(dir.file(surveyFile), QStringLiteral("WHERE ((bldchar.regionc = 3))"));
        QVERIFY(run.errors);
        const BarErrors bars = barErrors(*run.design, *run.errors);
        // Only the name and the first total are filled in; the test is about whether the row is
        // there, not about its figures.
        SetRow row;
        row[0] = QStringLiteral("South");
        row[firstTotalColumn] = 1.0;
        QString error;
        auto local = Database::open(dir.file(localFile), Database::Mode::ReadWrite, &error);
        QVERIFY2(local, qPrintable(error));
        // The trigger makes each insert into seterrors fail while the table of sets still accepts
        // rows. That brings about a failure halfway through the store.
        QVERIFY(local->execute(QStringLiteral("create trigger refuse before insert on seterrors "
                                              "begin select raise(abort, 'refused'); end"),
                               {}, &error));
        // No transaction is opened here, unlike in storedErrors(): storeWithErrors has to group
        // the two writes itself and undo the row when the errors are refused.
        QVERIFY(!storeWithErrors(*local, row, *run.errors, bars, &error));
        // The result is an optional, so the comparison tells a set that is absent from a question
        // that could not be answered; a nullopt would fail here.
        QCOMPARE(setExists(*local, QStringLiteral("South"), &error), std::optional<bool>(false));
        QVERIFY(local->execute(QStringLiteral("drop trigger refuse"), {}, &error));
        // The same call on the same connection must now succeed, which also shows that the refused
        // attempt left no transaction open.
        QVERIFY2(storeWithErrors(*local, row, *run.errors, bars, &error), qPrintable(error));
        QCOMPARE(setExists(*local, QStringLiteral("South"), &error), std::optional<bool>(true));
        const auto back = readSetErrors(*local, QStringLiteral("South"), &error);
        QVERIFY(back);
        QCOMPARE(back->set.summary[SumHouseholds]->spread->se, run.errors->summary[SumHouseholds]->spread->se);
    }

    // The export's lines with errors: the four SEs after the four figures, the
    // summary estimates with theirs, withheld figures; no errors keeps the layout.
    void exportLines()
    {
        SetErrors errors;
        errors.method = QStringLiteral("a method");
        // The mark is derived by the real rule from the relative error and the count: errors of 1,
        // 3.5 and 6 on a value of 10 are 10%, 35% and 60%, thus reliable, caution and not
        // reliable.
        auto error = [](double se, double value, qint64 households) {
            FigureError e;
            e.spread = Spread{value, se, se / value, value - 1.96 * se, value + 1.96 * se};
            e.households = households;
            e.mark = reliability(e.spread->rse, households);
            return e;
        };
        GridTexts grids;
        // Row 0 and column 0 hold the headings and labels. The list of headings has no entry for
        // the label column, so column c takes heading c - 1.
        for (int c = 1; c < gridCols; ++c)
            grids[2][0][size_t(c)] = gridHeadings(2).at(c - 1);
        for (int r = 1; r < gridRows; ++r) {
            grids[2][size_t(r)][0] = gridRowLabel(2, r);
            for (int c = 1; c < gridCols; ++c) {
                grids[2][size_t(r)][size_t(c)] = QStringLiteral("10.00");
                // Row 6 gets 60%, row 5 gets 35% and the rest 10%. The cell at row 4, column 4 has
                // only 9 households, so it is not reliable despite its 10%.
                errors.cells[2][size_t(r)][size_t(c)] = error(r == 6   ? 6.0
                                                              : r == 5 ? 3.5
                                                                       : 1.0,
                                                              10.0, r == 4 && c == 4 ? 9 : 50);
            }
        }
        SummaryTexts summary{QStringLiteral("96,601"),  QStringLiteral("7,111"), QStringLiteral("253,090"),
                             QStringLiteral("180,513"), QStringLiteral("1.9"),   QString()};
        // Only this summary figure gets an error, so the export must cope with summary estimates
        // that have none.
        errors.summary[SumHouseholds] = error(530.0, 96601.0, 7111);
        // Page 3 prints grids[2], and page 0, used at the end of this test, prints the summary.
        // Row r of the grid stands on line r + 2 of the page.
        const GridText plain = gridText(3, summary, grids);
        QCOMPARE(gridTextWithErrors(3, summary, grids, {}).text, plain.text);
        // The pair holds the errors and whether to withhold. With an empty pair, as in the check
        // above, the text must equal the plain export exactly.
        const QStringList lines = gridTextWithErrors(3, summary, grids, {&errors, false}).text.split(newline);
        QCOMPARE(lines.value(2),
                 grids[2][0][0] + tabchar + gridHeadings(2).join(tabchar) + tabchar +
                     QStringLiteral("SE Total Energy (TBtus)\tSE Per Household (MBtus)\tSE Per Sq.Ft. (KBtus)\t"
                                    "SE Per Occupant (MBtus)\t"));
        QCOMPARE(lines.value(3), QStringLiteral("Space Heating\t10.00\t10.00\t10.00\t10.00\t1.00\t1.00\t1.00\t1.00\t"));
        // The mark stands after the standard error and not after the figure, so the columns of
        // figures stay plain numbers.
        QCOMPARE(lines.value(6), QStringLiteral("Appliances\t10.00\t10.00\t10.00\t10.00\t1.00\t1.00\t1.00\t1.00 **\t"));
        QCOMPARE(lines.value(7),
                 QStringLiteral("Refrigerators\t10.00\t10.00\t10.00\t10.00\t3.50 *\t3.50 *\t3.50 *\t3.50 *\t"));
        const QStringList held = gridTextWithErrors(3, summary, grids, {&errors, true}).text.split(newline);
        // Only the fourth figure is replaced, the one with 9 households. Its standard error and
        // mark stay in the line.
        QCOMPARE(held.value(6),
                 QStringLiteral("Appliances\t10.00\t10.00\t10.00\twithheld\t1.00\t1.00\t1.00\t1.00 **\t"));
        QCOMPARE(held.value(8),
                 QStringLiteral(
                     "Dishwashers\twithheld\twithheld\twithheld\twithheld\t6.00 **\t6.00 **\t6.00 **\t6.00 **\t"));
        const QString first = gridTextWithErrors(0, summary, grids, {&errors, false}).text;
        // The grouping comma of "96,601" is dropped and a space put before the number; the error
        // follows after a tab with two decimals.
        QVERIFY(first.contains(QStringLiteral("Estimated Number of Households (Thousands)\t 96601\t530.00") + newline));
        // The count of surveyed households is no estimate: the line ends right after the number,
        // with no column for an error.
        QVERIFY(first.contains(QStringLiteral("Number of Households in Survey\t 7111") + newline));
    }

    // The comparison chart's description: an error bar on every bar, centred on
    // it; each case bar's note and mark from the difference to its base, whose
    // standard error is that of the replicate differences, computed here directly.
    void comparisonChartErrors()
    {
        const QString northeast = QStringLiteral("WHERE ((bldchar.regionc = 1))");
        const ErrorRun base = runErrors(dir.file(surveyFile), QStringLiteral("WHERE ()"));
        const ErrorRun other = runErrors(dir.file(surveyFile), northeast);
        QVERIFY(base.errors && other.errors);
        // Builds the grids as a user sees them, with each estimate formatted to two decimals;
        // cells without an error stay empty. The charts take their values from these texts, so
        // their bars start out rounded.
        auto shownGrids = [](const SetErrors &e) {
            GridTexts grids;
            for (int g = 0; g < gridCount; ++g)
                for (int r = 0; r < gridRows; ++r)
                    for (int c = 1; c < gridCols; ++c)
                        if (const FigureError *f = e.cell(g, r, c))
                            grids[size_t(g)][size_t(r)][size_t(c)] =
                                formatNumber(f->spread->value, Picture::GroupedTwo);
            return grids;
        };
        BaseCase baseCase;
        copyGridsToBase(baseCase, shownGrids(*base.errors));
        const BarErrors baseBars = barErrors(*base.design, *base.errors);
        const BarErrors caseBars = barErrors(*other.design, *other.errors);
        const int measure = 1; // per household
        ChartContent chart =
            comparisonChart(baseCase, shownGrids(*other.errors), FuelComparison, measure, QStringLiteral("m"));
        // Building the chart from the grids alone gives no intervals; they come with
        // addComparisonErrors.
        QVERIFY(!chart.hasIntervals());
        addComparisonErrors(chart, FuelComparison, measure, *base.design, &caseBars, &baseBars);
        for (int p = 1; p <= 8; ++p) {
            const auto bar = chart.interval(1, p);
            QVERIFY2(bar, qPrintable(QString::number(p)));
            QVERIFY(std::abs((bar->low + bar->high) / 2 - *chart.value(1, p)) < 1e-9);
            // Odd points are base bars and have no note; even points are case bars, whose note
            // tells the difference from the base bar just before.
            QCOMPARE(chart.note(p).isEmpty(), p % 2 == 1);
        }
        // Every figure the comparison charts draw, both kinds and every
        // measure: each bar stands at its estimate, not at the rounded figures
        // of the grids, and its interval contains it, centred on it.
        int rounded = 0;
        for (int kind : {FuelComparison, EndUseComparison})
            for (int m = 0; m < comparisonMeasureCount; ++m) {
                ChartContent c = comparisonChart(baseCase, shownGrids(*other.errors), kind, m, QStringLiteral("m"));
                const ChartContent drawnFromGrids = c;
                addComparisonErrors(c, kind, m, *base.design, &caseBars, &baseBars);
                // Item i has its base bar at point 2i + 1 and its case bar at 2i + 2, so the four
                // items fill points 1 to 8: item 2 is at points 5 and 6.
                for (int i = 0; i < 4; ++i)
                    for (const auto &[point, bars] :
                         {std::pair{2 * i + 1, &baseBars}, std::pair{2 * i + 2, &caseBars}}) {
                        const FigureError *e = bars->bar(kind, m, i);
                        const QString where = QStringLiteral("kind %1 measure %2 bar %3").arg(kind).arg(m).arg(point);
                        QVERIFY2(e && e->spread && c.value(1, point), qPrintable(where));
                        const double estimate = e->spread->value;
                        QCOMPARE(*c.value(1, point), estimate);
                        const auto bar = c.interval(1, point);
                        QVERIFY2(bar && bar->low <= estimate && estimate <= bar->high, qPrintable(where));
                        QVERIFY2(std::abs((bar->low + bar->high) / 2 - estimate) <=
                                     1e-12 * std::max(1.0, std::abs(estimate)),
                                 qPrintable(where));
                        // Adds 1 for each bar whose grid figure differs from its estimate. Were
                        // there none, the comparison of bars with estimates above would prove
                        // nothing.
                        rounded += *drawnFromGrids.value(1, point) != estimate;
                    }
            }
        QVERIFY(rounded > 0); // the grids' figures are rounded: the bars would stand elsewhere
        // A figure the user typed over is no rounding of its estimate: its bar
        // stays as typed, without the estimate's interval.
        ChartContent typed =
            comparisonChart(baseCase, shownGrids(*other.errors), FuelComparison, measure, QStringLiteral("m"));
        // The typed figure replaces the one at point 2 before the errors are added. Point 4, still
        // a rounding of its estimate, must get its interval as usual.
        typed.setValue(1, 2, 1000.5);
        addComparisonErrors(typed, FuelComparison, measure, *base.design, &caseBars, &baseBars);
        QCOMPARE(*typed.value(1, 2), 1000.5);
        QVERIFY(!typed.interval(1, 2) && typed.interval(1, 4));
        // Electricity per household, Northeast against all: the replicate differences by SQL.
        Totals all, ne;
        std::vector<Totals> allReps, neReps;
        sumsBySql(QString(), all, allReps);
        sumsBySql(QStringLiteral("where b.regionc = 1"), ne, neReps);
        // The ratio is formed within each sample, first the full one and then each replicate.
        // Dividing the sums once and scaling them would miss how numerator and denominator vary
        // together.
        auto perHousehold = [](const Totals &t) { return t.sum[fBTUEL] / t.sum[fNweight] * 1e-3; };
        // The Northeast is part of the base, so the two figures are not independent and their
        // errors cannot be combined as if they were. Subtracting replicate by replicate carries
        // the overlap into the error.
        vt::Replicated spread{perHousehold(ne) - perHousehold(all), {}};
        for (size_t r = 0; r < 96; ++r)
            spread.replicates.push_back(perHousehold(neReps[r]) - perHousehold(allReps[r]));
        const double diff = spread.full, se = vt::shippedSe(spread);
        const auto d = difference(*base.design, caseBars.bar(0, measure, 0)->spread->value,
                                  caseBars.bar(0, measure, 0)->replicates, baseBars.bar(0, measure, 0)->spread->value,
                                  baseBars.bar(0, measure, 0)->replicates);
        QVERIFY(d);
        QVERIFY2(std::abs(d->spread.se - se) <= 1e-9 * se,
                 qPrintable(QStringLiteral("%1 against %2").arg(d->spread.se).arg(se)));
        QCOMPARE(chart.note(2), differenceText(*d));
        // A bar is marked exactly when the difference exceeds 1.96 standard errors, in either
        // direction.
        QCOMPARE(chart.isMarked(2), std::abs(diff) > 1.96 * se);
        // Northeast electricity per household is lower than the nation's, and clearly so.
        QVERIFY(chart.note(2).startsWith(QStringLiteral("Case is ")) &&
                chart.note(2).contains(QStringLiteral("lower than base, significant")));
        // Without a base's replicates (a stored base), intervals for the case only and no notes.
        ChartContent alone =
            comparisonChart(baseCase, shownGrids(*other.errors), FuelComparison, measure, QStringLiteral("m"));
        addComparisonErrors(alone, FuelComparison, measure, *base.design, &caseBars, nullptr);
        QVERIFY(!alone.interval(1, 1) && alone.interval(1, 2) && alone.note(2).isEmpty());
    }

    // The distribution charts: each bar's error over its group's households,
    // against SQL; the region and zone chart in its series and points.
    void distributionChartErrors()
    {
        QString note;
        // The survey is read once for this clause, and both groupings below are computed from the
        // same inputs. On failure the result is empty and the note has the reason.
        const auto in = errorInputs(dir.file(surveyFile), QStringLiteral("WHERE ((bldchar.TypeHUQ= 2))"), &note);
        QVERIFY2(in, qPrintable(note));
        // Grouping by region alone gives one series with four points. The last argument picks the
        // figure: 4 is checked against mfbtu5 per NWEIGHT, and 0 further down against the sum of
        // NWEIGHT.
        const auto byRegion = distributionErrors(*in, ByRegion, 4);
        QVERIFY(byRegion && byRegion->errors.size() == 1 && byRegion->errors[0].size() == 4);
        const double se = seBySql(QStringLiteral("where b.TypeHUQ = 2 and b.regionc = 3"), QStringLiteral("b.mfbtu5"),
                                  QStringLiteral("b.NWEIGHT"), 1e-3);
        // The region codes count from 1 and the errors from 0, so region 3 is at index 2.
        QVERIFY(std::abs(byRegion->errors[0][2]->spread->se - se) <= 1e-9 * se);
        const auto byZone = distributionErrors(*in, ByRegionAndZone, 0);
        // The series are the zones and the points the regions: errors[4][3] is zone 5 in region 4,
        // the group of the SQL clause below.
        QVERIFY(byZone && byZone->errors.size() == 5);
        const double total = seBySql(QStringLiteral("where b.TypeHUQ = 2 and b.regionc = 4 and b.zone = 5"),
                                     QStringLiteral("b.NWEIGHT"), QString(), 1e-3);
        QVERIFY(std::abs(byZone->errors[4][3]->spread->se - total) <= 1e-9 * total);
        // The Northeast has no zone 5: no error there.
        QVERIFY(!byZone->errors[4][0]);
        ChartContent chart = regionZoneChart(QStringLiteral("k"), QStringLiteral("m"));
        // Only this one bar gets a value, so it is the one expected to have an interval.
        chart.setValue(5, 4, 1234.0);
        addDistributionErrors(chart, *byZone);
        QVERIFY(chart.interval(5, 4) && !chart.interval(1, 1));
        // The interval is laid around the value the chart shows, here the made-up 1234, and not
        // around the estimate: its high end is that value plus 1.96 standard errors.
        QVERIFY(std::abs(chart.interval(5, 4)->high - 1234.0 - 1.96 * total) < 1e-6);
    }

    // The worker reports the latest run only; a cancelled run is not reported.
    void workerReportsLatest()
    {
        ErrorWorker worker;
        QSignalSpy spy(&worker, &ErrorWorker::finished);
        worker.start(dir.file(surveyFile), QStringLiteral("WHERE ()"));
        // The second start comes before the first run has been reported, so it takes its place:
        // one signal is expected, not two.
        worker.start(dir.file(surveyFile), QStringLiteral("WHERE ((bldchar.regionc = 4))"));
        QVERIFY(worker.busy());
        QVERIFY(spy.wait(20000));
        // Signals still waiting in the event queue are delivered now, so a late report of the
        // first run would be counted by the next check.
        QCoreApplication::processEvents();
        QCOMPARE(spy.size(), 1);
        const auto run = spy.at(0).at(0).value<ErrorRun>();
        QVERIFY(run.errors);
        QSqlQuery q(db());
        QVERIFY(q.exec(QStringLiteral("select count(*) from bldchar where regionc = 4")) && q.next());
        // The number of households tells the runs apart: it matches region 4, so the reported run
        // is the second.
        QCOMPARE(run.errors->summary[SumHouseholds]->households, q.value(0).toLongLong());
        QVERIFY(!worker.busy());
        worker.start(dir.file(surveyFile), QStringLiteral("WHERE ()"));
        worker.cancel();
        // The worker must be done before the events are processed. Otherwise the count could be
        // taken too early and miss a report of the cancelled run.
        worker.wait();
        QCoreApplication::processEvents();
        QCOMPARE(spy.size(), 1);
    }

    // A zero denominator in the full sample leaves the figure without an error.
    void zeroDenominator_data()
    {
        QTest::addColumn<bool>("wholeSample"); // else one replicate's alone
        QTest::newRow("whole sample") << true;
        QTest::newRow("one replicate") << false;
    }
    void zeroDenominator()
    {
        QFETCH(bool, wholeSample);
        Totals full;
        if (!wholeSample) {
            full.surveyed = 500;
            // Each sum is 1000, so the ratio is defined in the full sample and in the other 95
            // replicates. In the row for the whole sample all sums stay zero.
            full.sum.fill(1000.0);
        }
        std::vector<Totals> reps(96, full);
        reps[17] = Totals{}; // a replicate with no weight behind the figure
        const FigureError e =
            figureError(vt::shippedDesign(), *cellFormula(0, 2, 2), full, reps, wholeSample ? 0 : 500);
        QVERIFY(!e.spread);
        // With 500 households and no error the reliability rule alone would say reliable. A figure
        // whose error could not be computed has to be marked not reliable all the same.
        QCOMPARE(int(e.mark), int(Reliability::NotReliable));
        // The undefined replicate keeps its place as an empty entry, so the others stay at the
        // index of their column.
        QCOMPARE(e.replicates.size(), size_t(96));
        QVERIFY(!e.replicates[17]);
    }

    // Designs the file names, good and bad: a clear note and, for a bad one, broken.
    void designs_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<bool>("broken");
        QTest::addColumn<QString>("note");
        const QString drop = QStringLiteral("delete from vardesign");
        // The values are, in order: table, column prefix, list of columns, method, Fay's
        // coefficient, number of replicates and kind. Columns are named by prefix or by list, with
        // NULL for the other.
        auto row = [](const QString &values) {
            return QStringLiteral("insert into vardesign values (%1)").arg(values);
        };
        QTest::newRow("shipped") << QStringList{} << true << false << QString();
        // A file without the table cannot be used but is not broken either: the flag is kept for a
        // design that is there and wrong.
        QTest::newRow("no design table")
            << QStringList{"drop table vardesign"} << false << false
            << "no standard errors: the survey file holds no variance design (table vardesign)";
        // The method is accepted in lower case and the names with or without a space after the
        // comma. A list may use only 3 of the table's 96 columns.
        QTest::newRow("JK1 over a list of columns")
            << QStringList{drop, row("'repwts', NULL, 'rf1, rf2,rf3', 'jk1', NULL, 3, 'factor'")} << true << false
            << QString();
        QTest::newRow("missing table")
            << QStringList{drop, row("'reps', 'rf', NULL, 'FAY', 0.5, 96, 'factor'")} << false << true
            << "no standard errors: the design names the table reps, which the survey file does not hold";
        QTest::newRow("missing column")
            << QStringList{drop, row("'repwts', NULL, 'rf1,rf200', 'BRR', NULL, 2, 'factor'")} << false << true
            << "no standard errors: the design names the column rf200 of repwts, which the table does not hold";
        QTest::newRow("more replicates than columns")
            << QStringList{drop, row("'repwts', 'rf', NULL, 'FAY', 0.5, 97, 'factor'")} << false << true
            << "no standard errors: the design names the column rf97 of repwts, which the table does not hold";
        // Unlike a list, a prefix stands for the whole run of numbered columns, so a count that
        // leaves rf96 unused is refused.
        QTest::newRow("fewer replicates than columns")
            << QStringList{drop, row("'repwts', 'rf', NULL, 'FAY', 0.5, 95, 'factor'")} << false << true
            << "no standard errors: the table repwts holds more replicate columns than the design's 95";
        QTest::newRow("list longer than the count")
            << QStringList{drop, row("'repwts', NULL, 'rf1,rf2,rf3', 'JK1', NULL, 2, 'factor'")} << false << true
            << "no standard errors: the design lists 3 columns for 2 replicates";
        QTest::newRow("unknown method")
            << QStringList{drop, row("'repwts', 'rf', NULL, 'BOOT', NULL, 96, 'factor'")} << false << true
            << "no standard errors: the design's method \"BOOT\" is none of FAY, BRR and JK1";
        // A coefficient of 1 would make (1 - rho)^2 zero and the multiplier a division by zero, so
        // the range ends below 1.
        QTest::newRow("Fay coefficient 1")
            << QStringList{drop, row("'repwts', 'rf', NULL, 'FAY', 1, 96, 'factor'")} << false << true
            << "no standard errors: Fay's coefficient (1) is not a number from 0 to below 1";
        QTest::newRow("count is text")
            << QStringList{drop, row("'repwts', 'rf', NULL, 'FAY', 0.5, 'many', 'factor'")} << false << true
            << "no standard errors: the design's number of replicates (many) is not a whole number of at least 2";
        QTest::newRow("unknown kind") << QStringList{drop, row("'repwts', 'rf', NULL, 'FAY', 0.5, 96, 'share'")}
                                      << false << true
                                      << "no standard errors: the design's kind \"share\" is neither factor nor weight";
        // The shipped row is not deleted first, so the insert makes a second one, and even two
        // sensible designs are refused.
        QTest::newRow("two rows") << QStringList{row("'repwts', 'rf', NULL, 'FAY', 0.5, 96, 'factor'")} << false << true
                                  << "no standard errors: the table vardesign holds 2 rows instead of one";
    }

    void designs()
    {
        QFETCH(QStringList, statements);
        QFETCH(bool, usable);
        QFETCH(bool, broken);
        QFETCH(QString, note);
        const QString file = surveyWith(QStringLiteral("design"), statements);
        QVERIFY(!file.isEmpty());
        QString error;
        auto survey = Database::open(file, Database::Mode::ReadOnly, &error);
        QVERIFY2(survey, qPrintable(error));
        // The reading always comes with three parts: the design if usable, the broken flag and the
        // note, which stays empty for a good design.
        const DesignReading r = readDesign(*survey);
        QCOMPARE(bool(r.design), usable);
        QCOMPARE(r.broken, broken);
        QCOMPARE(r.note, note);
        if (QByteArray(QTest::currentDataTag()) == "shipped") {
            QCOMPARE(r.design->columns.size(), 96);
            QCOMPARE(r.design->columns.last(), QStringLiteral("rf96"));
            // The coefficient 0.5 and the 96 columns read from the file give 1 / (96 * 0.25), the
            // multiplier the rest of the tests rely on.
            QCOMPARE(varianceMultiplier(*r.design), 4.0 / 96.0);
            QCOMPARE(methodText(*r.design),
                     QStringLiteral("Fay's balanced repeated replication, coefficient 0.5, 96 replicate factors"));
        } else if (usable) {
            // The JK1 row is the one other usable design in the table, and its names must come
            // back without the spaces of the list. A further usable row would need its own branch
            // here.
            QCOMPARE(r.design->columns, QStringList({"rf1", "rf2", "rf3"}));
            QCOMPARE(int(r.design->method), int(ReplicateMethod::Jk1));
        }
    }
};

// The tests run under a QCoreApplication without a display; chart contents are data here and
// nothing is painted. The moc output is included below because the class with Q_OBJECT is defined
// in this source file.
QTEST_GUILESS_MAIN(TestErrors)
#include "test_errors.moc"
