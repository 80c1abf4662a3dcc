// The engine against the statements: the one pass gives the very figures of
// the four statements and of the distribution statements for a table of
// selections, on one thread and on many; clauses it does not read are left
// to SQLite; the copy follows the survey file; replicate sums and the live
// count against SQL written here.
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "charts/chartbuild.h"
#include "crosstab/crossmeasures.h"
#include "description/description.h"
#include "estimation/figures.h"
#include "export/rscript.h"
#include "support/replicatesql.h"
#include "survey/queryresults.h"
#include "values/numbers.h"
#include "criteria/livecount_ui.h"
#include "criteria/makewhere.h"
#include "estimation/livecount.h"
#include "estimation/onepass.h"
#include "estimation/pass.h"
#include "estimation/replicates.h"
#include "estimation/selection.h"
#include "estimation/surveystore.h"
#include "support/fixture.h"
#include "survey/database.h"
#include "survey/rawfile.h"
#include "survey/statements.h"

using namespace veska;

namespace {

using Builder = QString (*)(const QString &);
// The two tables run in step: builders[s] writes the SQL whose row statementRow(statements[s],
// ...) must reproduce, so an entry moved in one must move in the other. The index also matches the
// statements of the description, where 0 is main fuel use and 2 is end-use consumption.
const Builder builders[4] = {&mfusesql, &mfcostsql, &euusesql, &eucostsql};
const Statement statements[4] = {Statement::MainFuelUse, Statement::MainFuelCost, Statement::EndUseUse,
                                 Statement::EndUseCost};

// The same double to the bit: a sum added in another order differs in its last places.
bool sameBits(double x, double y)
{
    // The bytes are copied into integers because == on doubles is looser than needed here: it
    // calls 0.0 and -0.0 equal, and a NaN unequal to itself. memcpy does this without breaking the
    // aliasing rules, as a pointer cast would.
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, &x, sizeof a);
    std::memcpy(&b, &y, sizeof b);
    return a == b;
}

Recordset run(const QString &path, const QString &sql)
{
    // Opens the file anew on each call, so a query sees what other connections have written since
    // the last one. Failures end the whole program through qFatal: the QVERIFY macros return
    // without a value and cannot be used in a function that returns a Recordset.
    QString error;
    auto db = Database::open(path, Database::Mode::ReadOnly, &error);
    if (!db)
        qFatal("%s", qPrintable(error));
    auto rs = db->snapshot(sql, &error);
    if (!rs)
        qFatal("%s: %s", qPrintable(sql), qPrintable(error));
    return *rs;
}

// Same names, same nulls, the same doubles bit for bit.
QString difference(const Recordset &expected, const Recordset &actual)
{
    // Returns an empty string when the two agree and otherwise the first mismatch in words, so
    // callers test isEmpty() or compare with QString(). The sizes are compared before any
    // indexing, here for the rows and below for the fields of each row.
    if (expected.rows.size() != actual.rows.size())
        return QStringLiteral("%1 rows instead of %2").arg(actual.rows.size()).arg(expected.rows.size());
    for (int r = 0; r < expected.rows.size(); ++r) {
        const QVariantList &e = expected.rows[r], &a = actual.rows[r];
        if (e.size() != a.size())
            return QStringLiteral("row %1: %2 fields instead of %3").arg(r).arg(a.size()).arg(e.size());
        for (int f = 0; f < e.size(); ++f) {
            // Names are compared only where the actual rows carry them. distributionRows and
            // chartRows give bare rows, which the tests put into a Recordset without names; for
            // those the position of a field is all that counts.
            if (!actual.names.isEmpty() && expected.names[f].compare(actual.names[f], Qt::CaseInsensitive) != 0)
                return QStringLiteral("field %1 named %2 instead of %3").arg(f).arg(actual.names[f], expected.names[f]);
            if (e[f].isNull() != a[f].isNull())
                return QStringLiteral("row %1 field %2: null %3 instead of %4")
                    .arg(r)
                    .arg(f)
                    .arg(a[f].isNull())
                    .arg(e[f].isNull());
            if (e[f].isNull())
                continue;
            // The message prints 17 significant digits, enough to tell any two different doubles
            // apart. With fewer, two values that differ in the last bit could print alike and the
            // failure would be unreadable.
            const double x = e[f].toDouble(), y = a[f].toDouble();
            if (!sameBits(x, y))
                return QStringLiteral("row %1 field %2: %3 instead of %4")
                    .arg(r)
                    .arg(f)
                    .arg(y, 0, 'g', 17)
                    .arg(x, 0, 'g', 17);
        }
    }
    return QString();
}

Criteria ticked(std::initializer_list<std::pair<Group, int>> boxes)
{
    // Starts from no restriction; the first box ticked in a group also clears that group's box 0.
    // Pairs naming the same group add up: {Conservation, 1}, {Conservation, 3} leaves boxes 1 and
    // 3 set and box 0 clear.
    Criteria c = Criteria::allHouses();
    for (const auto &[g, b] : boxes) {
        c.boxes[size_t(g)][0] = 0;
        c.boxes[size_t(g)][size_t(b)] = 1;
    }
    return c;
}

// A floor-area range holding exactly k households of the survey.
QString sqftRange(const QString &path, int k)
{
    // Sorts the floor areas and looks for k neighbours in the list whose outer neighbours differ
    // from them, since a tie at either end would bring in more households. With k = 2 and areas
    // 900, 1000, 1100, 1100, 1200, the window 1000 to 1100 is passed over because another 1100
    // follows; the next one gives "between 1100 and 1100", which holds exactly two.
    const Recordset rs = run(path, QStringLiteral("SELECT sqft FROM bldchar ORDER BY sqft"));
    std::vector<double> s;
    for (const auto &row : rs.rows)
        s.push_back(row[0].toDouble());
    // Starting at 1 and stopping while i + k is still inside the list keeps both neighbours, s[i -
    // 1] and s[i + k], readable. The range therefore never includes the first or the last entry of
    // the sorted list.
    for (size_t i = 1; i + size_t(k) < s.size(); ++i)
        if (s[i - 1] < s[i] && s[i + size_t(k) - 1] < s[i + size_t(k)])
            return QStringLiteral("WHERE ((bldchar.sqft between %1 and %2))").arg(s[i]).arg(s[i + size_t(k) - 1]);
    // qFatal does not return, so no value is needed after it.
    qFatal("no range of %d households", k);
}

// Forces the number of threads of a pass for one scope. The destructor sets 0 again even when a
// failed QVERIFY returns early, so a forced count does not leak into the next test. It must be a
// named variable, as a temporary would end at once, and it does not nest: leaving an inner one
// sets 0, not the outer count.
struct ThreadCount {
    explicit ThreadCount(int n) { setPassThreads(n); }
    ~ThreadCount() { setPassThreads(0); }
};

} // namespace

// The tests share one program directory, the path of its survey and one copy of that survey read
// into memory. Those that write to a survey make a ProgramDir of their own, because store_ is
// loaded once and a change to survey_ would set the statements and the copy apart for all tests
// that follow.
class TestEstimation : public QObject {
    Q_OBJECT
    vt::ProgramDir dir_;
    QString survey_;
    std::shared_ptr<const SurveyStore> store_;

private slots:
    void initTestCase()
    {
        // Qt Test runs this before the other tests and skips them if it fails, so they may use
        // store_ without checking it.
        survey_ = dir_.file(QStringLiteral("veska95.mdb"));
        QString error;
        store_ = SurveyStore::load(survey_, &error);
        QVERIFY2(store_, qPrintable(error));
        // The copy must hold as many households as the table before any sums are compared.
        QCOMPARE(store_->count(), run(survey_, QStringLiteral("SELECT count(*) FROM bldchar")).rows[0][0].toInt());
    }

    void sameFiguresAsTheStatements_data()
    {
        // Each row is a where clause. makewhere writes most of them, so what is tested is the text
        // the program itself produces; the empty selection and the floor-area ranges are written
        // by hand to fix the number of households.
        QTest::addColumn<QString>("clause");
        QTest::addColumn<int>("households"); // -1: whatever the survey gives
        QTest::newRow("none") << makewhere(Criteria::allHouses()) << -1;
        // Every box of every group alone: each predicate form the clause has.
        for (int g = 0; g < GroupCount; ++g)
            for (int b = 1; b <= group(Group(g)).count(); ++b)
                QTest::addRow("%s box %d", group(Group(g)).control, b) << makewhere(ticked({{Group(g), b}})) << -1;
        // The income range is set through a flag and two bounds rather than through ticked(), so
        // it has a row of its own here and another below, joined with the boxes of many groups.
        Criteria income = Criteria::allHouses();
        income.incomeIgnored = false;
        income.lo = 4;
        income.hi = 17;
        QTest::newRow("income range") << makewhere(income) << -1;
        for (int mode = 0; mode < 4; ++mode) {
            Criteria c = ticked({{Conservation, 1}, {Conservation, 3}, {Conservation, 7}});
            c.mode = mode;
            QTest::addRow("conservation mode %d", mode) << makewhere(c) << -1;
        }
        // Mixes groups with one box, groups with a run of boxes such as YearBuilt 3 to 5, and one
        // with a gap, HeatingFuel 1 and 5.
        Criteria many = ticked({{HouseType, 1},
                                {HouseType, 2},
                                {YearBuilt, 3},
                                {YearBuilt, 4},
                                {YearBuilt, 5},
                                {CensusRegion, 2},
                                {CensusRegion, 3},
                                {HouseSize, 3},
                                {HouseSize, 4},
                                {HeatingFuel, 1},
                                {HeatingFuel, 5},
                                {OccupantStatus, 1},
                                {EnergyAssistance, 2},
                                {EnergyAssistance, 4},
                                {ClimateZone, 2},
                                {ClimateZone, 3},
                                {ClimateZone, 4}});
        QTest::newRow("many groups") << makewhere(many) << -1;
        // The object can be reused because makewhere has already turned its earlier state into the
        // text of the row above.
        many.incomeIgnored = false;
        many.lo = 10;
        many.hi = 24;
        QTest::newRow("many groups and income") << makewhere(many) << -1;
        // SQL's sum over no rows is null and not 0. The pass has to keep that distinction, and
        // difference() fails it if it gives a zero.
        QTest::newRow("no household") << QStringLiteral("WHERE ((bldchar.sqft < 0))") << 0;
        // The ranges are taken from the built survey but applied to the copy in dir_, so both must
        // hold the same floor areas; the size check in the test would show it if they did not. 9
        // and 10 lie on the two sides of the live count's warning.
        for (int k : {1, 9, 10})
            QTest::addRow("%d households", k) << sqftRange(vt::ProgramDir::builtSurvey(), k) << k;
    }

    void sameFiguresAsTheStatements()
    {
        QFETCH(QString, clause);
        QFETCH(int, households);
        // An empty result means that the clause is not read here and is left to SQLite. None of
        // the clauses in this table may end that way, or the comparison below would have nothing
        // to compare.
        const auto sel = select(*store_, clause);
        QVERIFY2(sel, qPrintable(clause));
        if (households >= 0)
            QCOMPARE(sel->size(), households);
        // The statements once; the distribution charts with one measure per
        // case (every measure comes round over the table), all four kinds.
        Recordset expected[4];
        // The SQL results do not depend on the thread count, so they are fetched once, outside the
        // loop over threads.
        for (int s = 0; s < 4; ++s)
            expected[s] = run(survey_, builders[s](clause));
        // The hash of the row's tag picks a measure from 0 to 7, so a row of the table keeps its
        // measure from run to run. Running all eight measures for each clause would multiply the
        // statements.
        const int m = int(qHash(QString::fromLatin1(QTest::currentDataTag())) % 8);
        // Indexed by the chart kind itself, 2 to 5; entries 0 and 1 stay empty. Kind 4 has a
        // statement builder of its own, which takes no kind.
        Recordset charts[6];
        for (int kind = 2; kind <= 5; ++kind)
            charts[kind] =
                run(survey_, kind == 4 ? regionZoneStatement(m, clause) : distributionStatement(kind, m, clause));
        // Floating-point addition depends on its order, so equal bits on 1, 3 and 7 threads mean
        // that splitting the work must not change the order in which the values of a sum are
        // added. Adding up partial sums per thread would fail here.
        for (int threads : {1, 3, 7}) {
            const ThreadCount forced(threads);
            const Totals totals = sumSelected(*store_, *sel);
            for (int s = 0; s < 4; ++s) {
                const QString why = difference(expected[s], statementRow(statements[s], totals));
                QVERIFY2(why.isEmpty(),
                         qPrintable(QStringLiteral("%1 threads, statement %2: %3").arg(threads).arg(s).arg(why)));
            }
            for (int kind = 2; kind <= 5; ++kind) {
                const auto rows = distributionRows(*store_, *sel, kind, m);
                QVERIFY(rows);
                Recordset got;
                got.rows = *rows;
                const QString why = difference(charts[kind], got);
                QVERIFY2(
                    why.isEmpty(),
                    qPrintable(
                        QStringLiteral("%1 threads, chart %2 measure %3: %4").arg(threads).arg(kind).arg(m).arg(why)));
            }
        }
    }

    // A figure changed in a copy of the description shows in every output:
    // heating gains an end use (water heating's electricity), fuel oil takes
    // kerosene in, primary electricity another factor. The statements, the
    // pass, the grid's cells and formulas, the cross-tabulation's measures and
    // the R script all follow, and pass and statements still agree bit for bit.
    void changedFigureEverywhere()
    {
        // JSON objects and arrays in Qt are values: toObject() and toArray() hand out copies. Each
        // edit below is therefore written back level by level, from the columns to the statement,
        // to the list and to the root; a step left out would lose the change without an error.
        QJsonObject root = QJsonDocument::fromJson(shippedDescriptionText()).object();
        QJsonArray statementList = root[QStringLiteral("statements")].toArray();
        QJsonObject euuse = statementList[2].toObject();
        QJsonArray columns = euuse[QStringLiteral("columns")].toArray();
        QString heating = columns[0].toString();
        // The new term goes inside the outer bracket, so the alias heatinge still names the whole
        // sum. replace() does nothing when the pattern is not found; the check on st.text(clause)
        // further down catches that.
        heating.replace(QStringLiteral(")) as heatinge"), QStringLiteral(")+ sum(energy.BTUELwht)) as heatinge"));
        columns[0] = heating;
        euuse[QStringLiteral("columns")] = columns;
        statementList[2] = euuse;
        QJsonObject mfuse = statementList[0].toObject();
        QJsonArray fuelColumns = mfuse[QStringLiteral("columns")].toArray();
        // Makes sure that column 6 is still fuel oil before it is overwritten. If the shipped
        // columns were reordered, the test would stop here and not change another fuel.
        QCOMPARE(fuelColumns[6].toString(), QStringLiteral("sum(energy.BTUFO) as TotFO"));
        fuelColumns[6] = QStringLiteral("sum(energy.BTUFO)+sum(energy.BTUKER) as TotFO");
        mfuse[QStringLiteral("columns")] = fuelColumns;
        statementList[0] = mfuse;
        root[QStringLiteral("statements")] = statementList;
        // The JSON counts rows from 0 while the grid texts and cellFormula count them from 1, so
        // rows0[0] is checked below as row 1 of grid 0.
        QJsonArray gridList = root[QStringLiteral("grids")].toArray();
        QJsonObject grid0 = gridList[0].toObject();
        QJsonArray rows0 = grid0[QStringLiteral("rows")].toArray();
        QJsonObject primary = rows0[0].toObject();
        primary[QStringLiteral("factor")] = 3.0;
        rows0[0] = primary;
        grid0[QStringLiteral("rows")] = rows0;
        gridList[0] = grid0;
        root[QStringLiteral("grids")] = gridList;
        const DescriptionReading reading = readDescription(QJsonDocument(root).toJson());
        QVERIFY2(reading.description, qPrintable(reading.error));
        // A reference into reading, which therefore has to stay in scope as long as changed is
        // used.
        const SurveyDescription &changed = *reading.description;

        const QString clause = makewhere(ticked({{CensusRegion, 3}}));
        const StatementDescription &st = changed.statements[2];
        QVERIFY(st.text(clause).contains(QStringLiteral("sum(energy.BTUkrSPH)+ sum(energy.BTUELwht)) as heatinge")));
        QVERIFY(st.text(clause).endsWith(clause));
        const Recordset sql = run(survey_, st.text(clause));
        const Totals totals = sumSelected(*store_, *select(*store_, clause));
        const auto pass = statementRow(st, totals);
        QVERIFY(pass);
        QCOMPARE(difference(sql, *pass), QString());
        // The changed statements and the pass agree on every kind of selection.
        for (const QString &other : {makewhere(Criteria::allHouses()), QStringLiteral("WHERE ((bldchar.sqft < 0))"),
                                     sqftRange(survey_, 1), makewhere(ticked({{EnergyAssistance, 3}}))}) {
            // The selections range from all households over a single one to none at all, so the
            // changed sums are also compared where SQL gives null. The clauses must be ones that
            // select() reads, as its result is dereferenced unchecked.
            const Totals t = sumSelected(*store_, *select(*store_, other));
            for (const StatementDescription &each : changed.statements)
                QVERIFY2(difference(run(survey_, each.text(other)), *statementRow(each, t)).isEmpty(),
                         qPrintable(each.name + QLatin1Char(' ') + other));
        }
        // Guards the comparisons that follow: if the selection had no electricity for water
        // heating, the old and the new heating figure would be equal and the rest would prove
        // nothing.
        const Recordset before = run(survey_, euusesql(clause));
        const double heat = sql.field(0).toDouble(), heatBefore = before.field(0).toDouble();
        QVERIFY(heat > heatBefore);

        // Grid 2 row 1 and its total, grid 0 rows 1 and 4: cells and formulas.
        const Recordset fuels = run(survey_, changed.statements[0].text(clause));
        QCOMPARE(difference(fuels, *statementRow(changed.statements[0], totals)), QString());
        // Field 7 of the shipped statement is the kerosene total, so the new field 6 must equal
        // the old fields 6 and 7 together. Kerosene's own column is left as it was and now counts
        // beside the enlarged fuel oil.
        QCOMPARE(fuels.field(6).toDouble(), run(survey_, mfusesql(clause)).field(6).toDouble() +
                                                run(survey_, mfusesql(clause)).field(7).toDouble());
        SummaryTexts summary;
        // fillSummary comes first because it returns the divisors that fillGrid needs. They are
        // taken from the main fuels row and serve both grids.
        const Divisors d = fillSummary(fuels, summary);
        GridTexts texts;
        fillGrid(changed, 0, fuels, d, texts);
        fillGrid(changed, 2, sql, d, texts);
        QCOMPARE(texts[2][1][1], formatNumber(heat / 1e9, Picture::GroupedTwo));
        QCOMPARE(texts[0][1][1], formatNumber(fuels.field(4).toDouble() / 1e9 * 3.0, Picture::GroupedTwo));
        QCOMPARE(texts[0][4][1], formatNumber(fuels.field(6).toDouble() / 1e9, Picture::GroupedTwo));
        QCOMPARE(cellFormula(changed, 0, 4, 2)->numerator, (std::vector<Field>{fBTUFO, fBTUKER}));

        // The cross-tabulation's fuel oil measures add kerosene too.
        const auto measures = crossMeasures(changed);
        // Without an argument crossMeasures uses the shipped description, so the expected lists
        // are built from the shipped ones plus the one changed field. Measures other than the two
        // kinds handled in the loop must come out unchanged.
        QCOMPARE(measures.size(), crossMeasures().size());
        for (size_t i = 0; i < measures.size(); ++i) {
            const bool fuelOil = measures[i].caption.startsWith(QStringLiteral("Fuel Oil Consumption"));
            QStringList expected = crossMeasures()[i].fields;
            if (fuelOil)
                expected << QStringLiteral("BTUKER");
            // A field that reaches a total by two ways is kept twice and not merged, since the
            // total has to add it twice. The position matters too, because the lists are compared
            // in order.
            if (measures[i].caption.startsWith(QStringLiteral("Total Main Fuels Consumption")))
                expected.insert(3, QStringLiteral("BTUKER")); // fuel oil's kerosene, then kerosene's own
            QCOMPARE(measures[i].fields, expected);
        }
        const auto heatCell = cellFormula(changed, 2, 1, 1);
        const auto totalCell = cellFormula(changed, 2, 7, 1);
        QVERIFY(heatCell && totalCell);
        // Counts how often the electricity of water heating stands in a numerator. The changed
        // formulas give 1 for the heating cell and 2 for the total; the shipped ones, asked for
        // without a description, give 0 and 1.
        auto times = [](const FigureFormula &f) { return std::count(f.numerator.begin(), f.numerator.end(), fBTUELwht); };
        QCOMPARE(times(*heatCell), 1);
        QCOMPARE(times(*totalCell), 2); // heating's and water heating's
        QCOMPARE(times(*cellFormula(2, 1, 1)), 0);
        QCOMPARE(times(*cellFormula(2, 7, 1)), 1);
        QCOMPARE(cellFormula(changed, 0, 1, 1)->factor, 1.0 / 1e9 * 3.0);
        // Compared within a relative 1e-12 and not to the bit: evaluate() works from the formula's
        // fields and factor, while heat was summed by SQL and is divided here, so the last places
        // may round differently.
        QVERIFY(qAbs(*evaluate(*heatCell, totals) - heat / 1e9) <= 1e-12 * heat / 1e9);

        // The R script sums the added field into heating's variable.
        const RScriptSet set{QStringLiteral("Test"), clause, survey_};
        // The script is written from the same set and design with and without the changed
        // description. The added term has to appear in the one and be absent from the other, which
        // ties it to the description alone.
        const QString script = rScript(set, vt::shippedDesign(), changed);
        QVERIFY(script != rScript(set, vt::shippedDesign()));
        QVERIFY(script.contains(QStringLiteral("d$f_BTUkrSPH + d$f_BTUELwht")));
        QVERIFY(!rScript(set, vt::shippedDesign()).contains(QStringLiteral("d$f_BTUkrSPH + d$f_BTUELwht")));
    }

    // Forms the program does not write, read as SQL reads them, or left to SQL.
    void clauses_data()
    {
        QTest::addColumn<QString>("clause");
        QTest::addColumn<bool>("taken");
        // AND binds tighter than OR, so this means region 1, or region 2 with kownrent 2. Read
        // from left to right it would wrongly drop the households of region 1 whose kownrent is
        // not 2.
        QTest::newRow("precedence") << "WHERE (bldchar.regionc = 1 OR bldchar.regionc = 2 AND kownrent = 2)" << true;
        QTest::newRow("not") << "WHERE (NOT (bldchar.regionc = 1) AND NOT bldchar.zone = 2)" << true;
        QTest::newRow("not between") << "WHERE (bldchar.sqft NOT BETWEEN 1000 AND 2000)" << true;
        // With the number on the left the comparison turns round: 2 < TypeHUQ means TypeHUQ > 2,
        // and 1500 >= sqft means sqft <= 1500.
        QTest::newRow("number first") << "WHERE (2 < bldchar.TypeHUQ AND 1500 >= sqft)" << true;
        QTest::newRow("other operators") << "WHERE (bldchar.sqft > 2500 AND walltype != 3 AND zone <= 3)" << true;
        QTest::newRow("brackets and case") << "where ([regionc] = 4 and BLDCHAR.\"zone\" == 5)" << true;
        QTest::newRow("negative") << "WHERE (bldchar.fuelheat > -1)" << true;
        QTest::newRow("tag alone") << "bldchar.TypeHUQ= 2" << true;
        QTest::newRow("short tag alone") << "ducts=  1 " << true;
        QTest::newRow("liheap tag") << "bldchar.liheap <> 1" << true;
        QTest::newRow("weighted column") << "WHERE (bldchar.homearea > 30000000)" << true;
        // From here on the clauses must be refused. Refusing is the right answer even to valid SQL
        // such as this one, because the caller then runs the statement; a wrong guess would give
        // wrong figures.
        QTest::newRow("is null") << "WHERE (bldchar.regionc IS NULL)" << false;
        QTest::newRow("fraction") << "WHERE (bldchar.regionc = 1.5)" << false;
        QTest::newRow("unknown column") << "WHERE (bldchar.nosuch = 1)" << false;
        QTest::newRow("other table") << "WHERE (energy.BTUEL > 0)" << false;
        QTest::newRow("ambiguous") << "WHERE (nweight > 0)" << false;
        QTest::newRow("function") << "WHERE (abs(bldchar.zone) = 1)" << false;
        QTest::newRow("text") << "WHERE (bldchar.zone = '1')" << false;
        QTest::newRow("unbalanced") << "WHERE ((bldchar.zone = 1)" << false;
        QTest::newRow("two columns") << "WHERE (bldchar.zone = bldchar.regionc)" << false;
    }

    void clauses()
    {
        QFETCH(QString, clause);
        QFETCH(bool, taken);
        const auto sel = select(*store_, clause);
        // A refused clause ends the test here. Some of them, such as the one with unbalanced
        // brackets, are not valid SQL, and run() would end the program on them.
        QCOMPARE(bool(sel), taken);
        if (!sel)
            return;
        // A tag alone is a bare condition that select() takes as it stands, while SQL needs the
        // keyword in front. The comparison ignores case because one row of the table writes
        // "where" in small letters.
        const QString where =
            clause.startsWith(QLatin1String("WHERE"), Qt::CaseInsensitive) ? clause : QStringLiteral("WHERE ") + clause;
        // The ORDER BY is needed because the households are compared one by one: the selection
        // lists row numbers of the copy, and the keys found through them must come in ascending
        // order.
        const Recordset ids =
            run(survey_, QStringLiteral("SELECT HHID FROM bldchar ") + where + QStringLiteral(" ORDER BY HHID"));
        QCOMPARE(sel->size(), ids.recordCount());
        for (int i = 0; i < ids.recordCount(); ++i)
            QCOMPARE(store_->keys()[sel->rows[size_t(i)]], ids.rows[i][0].toLongLong());
    }

    void liveCountAgainstCount()
    {
        for (const QString &clause :
             {makewhere(Criteria::allHouses()), makewhere(ticked({{CensusRegion, 2}, {OccupantStatus, 2}})),
              sqftRange(vt::ProgramDir::builtSurvey(), 9)}) {
            // Both ways of counting have to agree on the surveyed households and on the number
            // they stand for, including a selection of nine, where the warning applies.
            const auto mine = liveCount(*store_, clause);
            QString error;
            const auto sql = liveCountSql(survey_, clause, &error);
            QVERIFY(mine && sql);
            QCOMPARE(mine->surveyed, sql->surveyed);
            QCOMPARE(mine->households, sql->households);
        }
        // The texts pin the rounding and the limit: 4.2e6 reads "4.2 million", 1.1e5 reads "110
        // thousand", and the warning comes with 9 surveyed households but not with 10.
        QCOMPARE(liveCountText({312, 4.2e6}), QStringLiteral("312 surveyed households, about 4.2 million households"));
        QVERIFY(liveCountText({9, 1.1e5})
                    .startsWith("9 surveyed households, about 110 thousand households. There are only 9 buildings in "
                                "the survey that meet your criteria."));
        QVERIFY(!liveCountText({10, 1.1e5}).contains(QLatin1String("only")));
    }

    // A changed survey gives a new copy with the new figures; a file that
    // cannot be copied exactly is refused, so the statements run.
    // Every summed value with all 53 bits of its mantissa in use, where any
    // other order of the additions shows in the last bits: the dense
    // selection and a sparse one on one thread and split over the lines.
    void fullMantissas()
    {
        vt::ProgramDir own;
        const QString path = own.file(QStringLiteral("veska95.mdb"));
        {
            QString error;
            auto db = Database::open(path, Database::Mode::ReadWrite, &error);
            QVERIFY2(db, qPrintable(error));
            // Numbers with few significant bits often add up exactly in any order, which would
            // hide a wrong one. The odd factor and offsets fill the low bits, and the HHID term
            // makes them differ between households.
            for (const FieldDef &f : fieldDefs())
                QVERIFY2(db->execute(QStringLiteral("UPDATE %1 SET %2 = %2 * 1.0000001234567891 + 0.1234567890123457 "
                                                    "+ HHID * 0.0000012345678901")
                                         .arg(QLatin1String(f.table), QLatin1String(f.column)),
                                     {}, &error),
                         qPrintable(error));
        }
        // This test loads its own copy after the update; store_ still holds the figures of the
        // shared survey, which is not touched.
        QString error;
        const auto store = SurveyStore::load(path, &error);
        QVERIFY2(store, qPrintable(error));
        for (const QString &clause : {makewhere(Criteria::allHouses()), makewhere(ticked({{CensusRegion, 2}}))}) {
            const auto sel = select(*store, clause);
            QVERIFY(sel);
            for (int threads : {1, 2, 7}) {
                const ThreadCount forced(threads);
                const Totals totals = sumSelected(*store, *sel);
                for (int s = 0; s < 4; ++s) {
                    const QString why = difference(run(path, builders[s](clause)), statementRow(statements[s], totals));
                    QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("%1, %2 threads, statement %3: %4")
                                                           .arg(clause)
                                                           .arg(threads)
                                                           .arg(s)
                                                           .arg(why)));
                }
            }
        }
    }

    void copyFollowsTheSurvey()
    {
        vt::ProgramDir own;
        const QString path = own.file(QStringLiteral("veska95.mdb"));
        // The first get() reads the survey and keeps the copy; the second must hand out the same
        // object and not read the file again.
        const auto first = StoreCache::get(path);
        QVERIFY(first);
        QCOMPARE(StoreCache::get(path), first);
        {
            QString error;
            auto db = Database::open(path, Database::Mode::ReadWrite, &error);
            // Changes one household by a known amount. Row 0 of the copy is the one with the
            // lowest HHID, which is why value(fBTUEL, 0) must be exactly 1000 higher below.
            QVERIFY(db->execute(
                QStringLiteral("UPDATE energy SET BTUEL = BTUEL + 1000 WHERE HHID = (SELECT min(HHID) FROM energy)"),
                {}, &error));
        }
        // peek() does not load anything: it returns a copy only while that copy still matches the
        // file, so after the update it gives null until get() reads the survey again. The old copy
        // stays alive through first, which allows the two to be compared.
        QVERIFY(StoreCache::peek(path) == nullptr);
        const auto second = StoreCache::get(path);
        QVERIFY(second && second != first);
        QCOMPARE(second->value(fBTUEL, 0), first->value(fBTUEL, 0) + 1000);
        const auto all = selectAll(*second);
        QVERIFY(
            difference(run(path, mfusesql(QString())), statementRow(Statement::MainFuelUse, sumSelected(*second, all)))
                .isEmpty());

        QString error;
        {
            auto db = Database::open(path, Database::Mode::ReadWrite, &error);
            // A null in a summed column makes the whole survey unfit for the copy. get() then
            // returns null and names the column in the error, instead of counting the null as 0.
            QVERIFY(db->execute(
                QStringLiteral("UPDATE expenses SET DollarEL = NULL WHERE HHID = (SELECT max(HHID) FROM expenses)"), {},
                &error));
        }
        QVERIFY(!StoreCache::get(path, &error));
        QVERIFY2(error.contains(QLatin1String("DollarEL")), qPrintable(error));
        QVERIFY(!SurveyStore::load(own.file(QStringLiteral("nosuch.mdb")), &error));
        StoreCache::clear();
    }

    // A survey reached through a symbolic or a hard link: one fingerprint, the
    // target's, that stays put over a thousand reads while connections to the
    // file come and go; the copy read once and kept.
    void linkedSurvey_data()
    {
        QTest::addColumn<bool>("symbolic");
        QTest::newRow("symbolic link") << true;
        QTest::newRow("hard link") << false;
    }
    void linkedSurvey()
    {
        QFETCH(bool, symbolic);
        // The survey lies in one directory and the link in another, as when a user's folder points
        // to a shared file. A hard link needs both directories on the same file system.
        vt::ProgramDir target, user(false, false);
        const QString file = target.file(QStringLiteral("veska95.mdb"));
        const QString link = user.file(QStringLiteral("link.mdb"));
        // QFile::link makes a symbolic link. The hard link takes the system call, written ::link
        // because the local variable link hides the function's name.
        QVERIFY(symbolic ? QFile::link(file, link) : ::link(QFile::encodeName(file), QFile::encodeName(link)) == 0);
        const Fingerprint first = fingerprintOf(link);
        QVERIFY(first == fingerprintOf(file));
        QVERIFY(first.changeCounter != 0);
        QCOMPARE(readFileBytes(link, 0, 16), readFileBytes(file, 0, 16));
        const auto store = StoreCache::get(link);
        QVERIFY(store);
        QString error;
        for (int i = 0; i < 1000; ++i) {
            // Opens a connection ten times in the thousand rounds, by turns through the file (i =
            // 0, 200, ...) and the link (i = 100, 300, ...). Reading through either path must
            // change neither the fingerprint nor the kept copy.
            if (i % 100 == 0) {
                auto db = Database::open(i % 200 ? link : file, Database::Mode::ReadOnly, &error);
                QVERIFY(db && db->snapshot(QStringLiteral("SELECT count(*) FROM bldchar"), &error));
            }
            QVERIFY2(fingerprintOf(link) == first, qPrintable(QString::number(i)));
            QCOMPARE(StoreCache::peek(link), store);
        }
        StoreCache::clear();
    }

    // What the windows call: nothing before the copy is there, the
    // statements' rows after, nothing when the statements are asked for by name.
    void windowsCalls()
    {
        vt::ProgramDir own;
        const QString path = own.file(QStringLiteral("veska95.mdb"));
        const QString clause = makewhere(ticked({{ClimateZone, 2}}));
        // The path is new to the cache, so there is no copy yet and the call returns nothing
        // instead of waiting for one. The window can then run the statements.
        QVERIFY(!showNewSetRows(path, clause));
        // preload() reads the survey in the background, so the test has to poll peek() before it
        // asks for rows.
        StoreCache::preload(path);
        QTRY_VERIFY(StoreCache::peek(path));
        const auto rows = showNewSetRows(path, clause);
        QVERIFY(rows);
        for (int s = 0; s < 4; ++s)
            QVERIFY(difference(run(path, builders[s](clause)), (*rows)[size_t(s)]).isEmpty());
        const auto chart = chartRows(path, clause, 4, 1);
        QVERIFY(chart);
        Recordset got;
        got.rows = *chart;
        QVERIFY(difference(run(path, regionZoneStatement(1, clause)), got).isEmpty());
        QVERIFY(!showNewSetRows(path, QStringLiteral("WHERE (bldchar.zone IS NULL)")));
        // The variable turns the pass off for the whole process, even with a copy at hand. It is
        // removed again straight after the check, since later tests run in the same process.
        qputenv("VESKA95_STATEMENTS", "1");
        QVERIFY(!showNewSetRows(path, clause));
        qunsetenv("VESKA95_STATEMENTS");
        StoreCache::clear();
    }

    // The status line: the count of the clause as SQL counts it, the last of
    // quick clicks shown, the warning below 10.
    void liveCountLabel()
    {
        LiveCountLabel label;
        QCOMPARE(label.objectName(), QStringLiteral("liveCount"));
        const QString few = sqftRange(vt::ProgramDir::builtSurvey(), 9);
        QString error;
        for (const QString &clause : {few, makewhere(Criteria::allHouses())}) {
            // A new spy for each clause, so its count starts at 0. The two setClause calls follow
            // each other without the event loop running between them; the first is out of date
            // before its answer can be shown, and only the second may be counted.
            QSignalSpy counted(&label, &LiveCountLabel::counted);
            label.setClause(survey_, makewhere(ticked({{CensusRegion, 1}})));
            label.setClause(survey_, clause);
            QVERIFY(counted.wait(5000));
            QCOMPARE(label.text(), liveCountText(*liveCountSql(survey_, clause, &error)));
            // Gives a late answer to the first clause time to arrive. Without this pause the count
            // of 1 would be checked too early to notice it.
            QTest::qWait(50);
            QCOMPARE(counted.count(), 1);
        }
        label.setClause(survey_, few);
        QTRY_VERIFY(
            label.text().contains(QLatin1String("This is an insufficient number to ensure statistical validity")));
    }

    // Qt's global pool, which painting shares, all taken: the copy is still
    // read and the live count still answers, on threads of their own.
    void workOffTheGlobalPool()
    {
        vt::ProgramDir own;
        const QString path = own.file(QStringLiteral("veska95.mdb"));
        QThreadPool *global = QThreadPool::globalInstance();
        std::atomic<bool> release{false};
        // Fills every thread of the pool with a job that sleeps until release is set. Work that
        // went to this pool would then stay queued, and the label would get no answer.
        for (int i = 0; i < global->maxThreadCount(); ++i)
            global->start([&release] {
                while (!release)
                    QThread::msleep(1);
            });
        QString error;
        const QString clause = makewhere(ticked({{CensusRegion, 2}}));
        {
            LiveCountLabel label;
            QSignalSpy counted(&label, &LiveCountLabel::counted);
            label.setClause(path, clause);
            // The answer is kept and checked after release is set and the jobs are done. They hold
            // release by reference, so they must have ended before it goes out of scope.
            const bool answered = counted.wait(20000);
            StoreCache::preload(path);
            QTRY_VERIFY_WITH_TIMEOUT(StoreCache::peek(path) || release, 20000);
            const bool copied = StoreCache::peek(path) != nullptr;
            release = true;
            global->waitForDone();
            QVERIFY(answered && copied);
            QCOMPARE(label.text(), liveCountText(*liveCountSql(path, clause, &error)));
        }
        StoreCache::clear();
    }

    // Replicate sums against SQL over the replicate table, factors (the
    // shipped design, grouped in units) and weights (one row per household).
    void replicateSums()
    {
        QString error;
        const auto factors = loadReplicates(*store_, shippedReplicates(), &error);
        QVERIFY2(factors, qPrintable(error));
        QCOMPARE(factors->replicates(), 96);
        // A unit is a distinct row of factors: a half stratum within one region.
        {
            // Counts the distinct rows of factors in SQL over the columns rf1 to rf96. Households
            // with the same row share a unit, so the number of units must equal that count.
            QStringList cols;
            for (int r = 1; r <= 96; ++r)
                cols << QStringLiteral("rf%1").arg(r);
            auto db = Database::open(survey_, Database::Mode::ReadOnly, &error);
            QVERIFY2(db, qPrintable(error));
            const auto distinct = db->snapshot(
                QStringLiteral("select count(*) from (select distinct %1 from repwts)").arg(cols.join(u',')), &error);
            QVERIFY2(distinct, qPrintable(error));
            QCOMPARE(factors->units(), distinct->rows.front().value(0).toInt());
        }
        const QString clause = makewhere(ticked({{CensusRegion, 3}, {HouseType, 1}}));
        const auto sel = select(*store_, clause);
        std::vector<Totals> one, many;
        {
            const ThreadCount forced(1);
            one = replicateTotals(*store_, *factors, *sel);
        }
        {
            const ThreadCount forced(6);
            many = replicateTotals(*store_, *factors, *sel);
        }
        QCOMPARE(int(one.size()), 96);
        // Takes the first replicate, one from the middle and the last. Replicates count from 0
        // here and from 1 in the table, so r = 41 is column rf42.
        for (int r : {0, 41, 95}) {
            QVERIFY(std::equal(one[size_t(r)].sum.begin(), one[size_t(r)].sum.end(), many[size_t(r)].sum.begin(),
                               sameBits));
            // arg() replaces all three %1 at once. The clause is appended afterwards, so its own
            // text does not pass through arg().
            const Recordset rs =
                run(survey_, QStringLiteral("SELECT sum(energy.BTUEL * repwts.rf%1), sum(expenses.DOLELSPH * "
                                            "repwts.rf%1), sum(bldchar.NWEIGHT * repwts.rf%1) "
                                            "FROM bldchar INNER JOIN energy ON bldchar.HHID = energy.HHID INNER JOIN "
                                            "expenses ON bldchar.HHID = expenses.HHID "
                                            "INNER JOIN repwts ON bldchar.HHID = repwts.HHID ")
                                     .arg(r + 1) +
                                 clause);
            // The SQL multiplies every household by its factor before adding, while the replicate
            // sums work on units. The order of operations differs, so the results are held to a
            // relative 1e-12; equal bits are asked for only between the thread counts.
            QVERIFY(qAbs(one[size_t(r)].sum[fBTUEL] / rs.rows[0][0].toDouble() - 1) < 1e-12);
            QVERIFY(qAbs(one[size_t(r)].sum[fDOLELSPH] / rs.rows[0][1].toDouble() - 1) < 1e-12);
            QVERIFY(qAbs(one[size_t(r)].sum[fNWEIGHT] / rs.rows[0][2].toDouble() - 1) < 1e-12);
        }

        // Replicate weights, distinct for each household.
        vt::ProgramDir own;
        const QString path = own.file(QStringLiteral("veska95.mdb"));
        {
            auto db = Database::open(path, Database::Mode::ReadWrite, &error);
            QVERIFY(db->execute(QStringLiteral("CREATE TABLE rw AS SELECT b.HHID AS id, b.NWEIGHT + b.HHID AS w1, "
                                               "b.NWEIGHT * 0.5 + b.HHID * 3 AS w2 FROM bldchar b"),
                                {}, &error));
        }
        const auto store = SurveyStore::load(path, &error);
        // The last value, true, says that the columns hold weights and not factors. They differ
        // from household to household, so no units are formed and units() is 0.
        ReplicateSource source{
            QStringLiteral("rw"), QStringLiteral("id"), {QStringLiteral("w1"), QStringLiteral("w2")}, true};
        const auto weights = loadReplicates(*store, source, &error);
        QVERIFY2(weights, qPrintable(error));
        QCOMPARE(weights->units(), 0);
        const auto all = selectAll(*store);
        const auto reps = replicateTotals(*store, *weights, all);
        // The stored figures already carry the household's weight, so a replicate weight has to be
        // divided by NWEIGHT to become a factor. With NWEIGHT 1000 and HHID 5, w1 is 1005 and its
        // factor 1.005; w2 is 515 and its factor 0.515.
        const Recordset rs =
            run(path, QStringLiteral("SELECT sum(e.BTUNG * rw.w1 / b.NWEIGHT), sum(e.BTUNG * rw.w2 / b.NWEIGHT) "
                                     "FROM bldchar b JOIN energy e ON e.HHID = b.HHID JOIN rw ON rw.id = b.HHID"));
        QVERIFY(qAbs(reps[0].sum[fBTUNG] / rs.rows[0][0].toDouble() - 1) < 1e-12);
        QVERIFY(qAbs(reps[1].sum[fBTUNG] / rs.rows[0][1].toDouble() - 1) < 1e-12);

        // Bad designs: a missing column, a value that is no factor.
        source.columns << QStringLiteral("w3");
        QVERIFY(!loadReplicates(*store, source, &error));
        {
            auto db = Database::open(path, Database::Mode::ReadWrite, &error);
            // A negative factor is refused and the error names its column. Only the replicates are
            // read again here: store was loaded before the update and remains usable, as bldchar
            // and the figures have not changed.
            QVERIFY(db->execute(
                QStringLiteral("UPDATE repwts SET rf7 = -1 WHERE HHID = (SELECT min(HHID) FROM repwts)"), {}, &error));
        }
        QVERIFY(!loadReplicates(*store, shippedReplicates(), &error));
        QVERIFY2(error.contains(QLatin1String("rf7")), qPrintable(error));
    }
};

// This form of main sets up the application object that the LiveCountLabel tests need, as a widget
// cannot be made without one. The moc file is included below it because the Q_OBJECT class is
// declared in a source file and not in a header.
QTEST_MAIN(TestEstimation)
#include "test_estimation.moc"
