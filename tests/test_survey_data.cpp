// The survey generator: the shipped 7,111-household survey reproduces the
// published figures within their tolerances, holds every field the statements
// name, is consistent within itself and comes out byte for byte the same.
#include <QtSql>
#include <QtTest>

#include <cmath>

#include "support/replicatesql.h"

namespace {

// GENSURVEY_PATH has to reach the compiler as a quoted string, because QStringLiteral works on
// literals and not on variables.
const QString generator = QStringLiteral(GENSURVEY_PATH);

// Runs the generator; returns its exit code (-1 when it could not run).
int runGenerator(const QStringList &args)
{
    QProcess p;
    p.start(generator, args);
    // waitForFinished waits up to 300,000 ms, five minutes, and is also false when the process
    // could not start. A crash ends the wait normally, so the exit status is tested as well. Both
    // cases give -1, which matches none of the exit codes the tests expect.
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

// A row of the shares table: the predicate is an SQL condition on bldchar, and percent is the part
// of the represented households, by weight, that should meet it.
struct Share {
    const char *what;
    const char *predicate;
    double percent;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot with a partner ending
// in _data runs once per row of that partner. initTestCase generates two files and opens the first
// under the connection name "survey", which most tests then query. The statistical checks are SQL
// statements kept as data rows, so a new figure or rule usually needs a new row and no new code.
// The temporary directory and the files in it go away with the object.
class TestSurveyData : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // The path of the survey that the "survey" connection reads. The second file is opened by
    // sameBytesEveryRun alone and is not queried.
    QString first;
    QString second;

    // Looks the connection up by name on each call and keeps no copy in the object.
    // QSqlDatabase::removeDatabase wants no copies left alive, so a member holding the connection
    // would get in the way of cleanupTestCase.
    QSqlDatabase db() { return QSqlDatabase::database(QStringLiteral("survey")); }

    // Returns the first column of the first row. A statement that fails or yields no row gives an
    // invalid QVariant and logs the SQL text with the error. Callers that compare with zero must
    // test isValid() first, because an invalid value converts to 0.
    QVariant scalar(const QString &sql)
    {
        QSqlQuery q(db());
        if (!q.exec(sql) || !q.next()) {
            qWarning() << sql << q.lastError().text();
            return {};
        }
        return q.value(0);
    }

    // Returns the column names of a table in their declared spelling. If asked, it also fills in
    // the declared types and the first column of the primary key. A failing statement or an
    // unknown table gives an empty list.
    QStringList columns(const QString &table, QHash<QString, QString> *types = nullptr, QString *key = nullptr)
    {
        QSqlQuery q(db());
        QStringList names;
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            return names;
        // The rows of table_info hold the column's position, name, type, not-null flag, default
        // and place in the primary key, so the indexes 1, 2 and 5 below are name, type and key
        // place.
        while (q.next()) {
            const QString name = q.value(1).toString();
            names << name;
            // Types are stored under lower-case names, since the tables spell the same field
            // differently, such as NWEIGHT and nweight. Look them up in lower case too.
            if (types)
                types->insert(name.toLower(), q.value(2).toString());
            // The key place counts from 1 and is 0 for columns outside the primary key, so 1 picks
            // its first column.
            if (key && q.value(5).toInt() == 1)
                *key = name;
        }
        return names;
    }

private slots:
    // Both files must exist before the first test runs. If a check fails here, Qt Test skips the
    // remaining test functions, so they need not test for a missing database.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        first = dir.filePath(QStringLiteral("first.mdb"));
        second = dir.filePath(QStringLiteral("second.mdb"));
        QCOMPARE(runGenerator({QStringLiteral("--out"), first}), 0);
        // The first run leaves the size out and this one names it. The byte comparison therefore
        // also proves that 7111 is the generator's default number of households.
        QCOMPARE(
            runGenerator({QStringLiteral("--out"), second, QStringLiteral("--households"), QStringLiteral("7111")}), 0);
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("survey"));
        d.setDatabaseName(first);
        // The options take effect when the connection is opened, so they are set before open().
        // Read-only access keeps the tests from changing the file that sameBytesEveryRun compares.
        d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY2(d.open(), qPrintable(d.lastError().text()));
    }

    void cleanupTestCase()
    {
        // The temporary QSqlDatabase dies at the end of this statement, so no copy is in use when
        // the connection is removed by name on the next line.
        QSqlDatabase::database(QStringLiteral("survey")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("survey"));
    }

    void sameBytesEveryRun()
    {
        QFile a(first), b(second);
        QVERIFY(a.open(QIODevice::ReadOnly));
        QVERIFY(b.open(QIODevice::ReadOnly));
        const QByteArray x = a.readAll();
        // Two empty or truncated files would also be equal, so the size is required to exceed a
        // million bytes before the contents are compared.
        QVERIFY(x.size() > 1000000);
        QVERIFY(x == b.readAll());
        // A file with the suffix .tmp beside the output would be a leftover of the run, so the
        // generator has to have removed or renamed it by the time it exits.
        QVERIFY(!QFile::exists(first + QStringLiteral(".tmp")));
    }

    // One row per table with the fields it must hold. Upper and lower case matter here, because
    // schema() looks the names up as they are spelled.
    void schema_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("bldchar") << QStringLiteral("bldchar")
                                 << QStringList{"HHID",     "NWEIGHT",  "homearea", "nhsldmem", "wtdmpy",    "famsize",
                                                "mfbtu5",   "DOLLARMF", "moneypy",  "TypeHUQ",  "yearmade",  "sqft",
                                                "regionc",  "zone",     "windowgl", "walltype", "fuelheat",  "fuelcool",
                                                "fuelh20",  "fuelfood", "kownrent", "liheap",   "gotliheap", "equipm",
                                                "baseins",  "ducts",    "hinattic", "pipeins",  "wallins",   "waterins",
                                                "ugrundhp", "uwaterhp", "ulowe",    "maintht"};
        QTest::newRow("energy") << QStringLiteral("energy")
                                << QStringList{"HHID",     "nweight",  "n",        "BTUEL",    "BTUNG",    "BTUFO",
                                               "BTUKER",   "BTULP",    "BTUELSPH", "BTUNGSPH", "BTULPSPH", "BTUfoSPH",
                                               "BTUkrSPH", "BTUELCOL", "BTUNGCOL", "BTUELwht", "BTUNGwht", "BTUfowht",
                                               "BTUkrwht", "BTUELapl", "BTUNGapl", "BTULPapl", "BTUfoapl", "BTUkrapl",
                                               "BTUELrfg", "BTUELdwh"};
        QTest::newRow("expenses") << QStringLiteral("expenses")
                                  << QStringList{"HHID",     "DollarEL", "DollarNG", "DollarFO", "DollarKR",
                                                 "DollarLP", "DOLELSPH", "DOLNGSPH", "DOLLPSPH", "DOLfoSPH",
                                                 "DOLkrSPH", "DOLELCOL", "DOLNGCOL", "DOLELwth", "DOLNGwth",
                                                 "DOLfowth", "DOLkrwth", "DOLELapl", "DOLNGapl", "DOLLPapl",
                                                 "DOLfoapl", "DOLkrapl", "DOLELrfg", "DOLELdwh"};
        // The replicate table needs the household key and the 96 columns rf1 to rf96. Several
        // later tests build the same names in a loop, so a change in their number has to be made
        // in those loops too.
        QStringList rf{"HHID"};
        for (int r = 1; r <= 96; ++r)
            rf << QStringLiteral("rf%1").arg(r);
        QTest::newRow("repwts") << QStringLiteral("repwts") << rf;
    }

    // Checks the key, the required fields and the column types of one table. Columns beyond the
    // list are accepted as long as they are declared REAL.
    void schema()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, fields);
        QHash<QString, QString> types;
        QString key;
        const QStringList names = columns(table, &types, &key);
        QCOMPARE(key, QStringLiteral("HHID"));
        QCOMPARE(types.value(QStringLiteral("hhid")), QStringLiteral("INTEGER"));
        // QStringList::contains respects case by default, so a field written as btuel instead of
        // BTUEL fails, although SQLite itself would accept either spelling.
        for (const QString &f : fields)
            QVERIFY2(names.contains(f), qPrintable(table + QLatin1Char('.') + f));
        for (const QString &n : names)
            if (n != QLatin1String("HHID"))
                QVERIFY2(types.value(n.toLower()) == QLatin1String("REAL"), qPrintable(n));
    }

    // The criterion fields that the selection clause names without a table exist in bldchar only.
    void bareCriterionFieldsOnlyInBldchar()
    {
        // If one of these names also existed in a joined table, SQLite would reject the bare name
        // as ambiguous. The list is in lower case because the columns it is compared with are
        // lowered first; SQLite ignores case in column names.
        const QStringList bare{"equipm",  "walltype", "kownrent", "baseins",  "ducts", "hinattic", "pipeins",
                               "wallins", "waterins", "ugrundhp", "uwaterhp", "ulowe", "maintht"};
        QStringList other;
        for (const QString &t : {QStringLiteral("energy"), QStringLiteral("expenses")})
            for (const QString &c : columns(t))
                other << c.toLower();
        for (const QString &b : bare)
            QVERIFY2(!other.contains(b), qPrintable(b));
    }

    void figures_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance");

        // Turns a tolerance in percent into an absolute one. An expected 19.5 with 1 percent
        // becomes 19.5 plus or minus 0.195, and 0 percent demands the exact value. The absolute
        // value keeps the tolerance positive for negative figures.
        auto add = [](const QString &what, const QString &sql, double expected, double percent) {
            QTest::newRow(qPrintable(what)) << sql << expected << std::abs(expected) * percent / 100.0;
        };
        const QString be = QStringLiteral(" FROM bldchar INNER JOIN energy ON bldchar.HHID = energy.HHID");
        const QString bx = QStringLiteral(" FROM bldchar INNER JOIN expenses ON bldchar.HHID = expenses.HHID");

        add("surveyed households", "select count(*) from bldchar", 7111, 0);
        add("households represented", "select sum(NWEIGHT) from bldchar", 96601000, 0);
        // Zero tolerance works on a sum of doubles because the weights and areas are whole
        // numbers, which weightsInPublishedRange checks. Their products and this total of about
        // 1.8e11 stay far below 2^53, up to which doubles hold whole numbers exactly.
        add("floorspace", "select sum(homearea) from bldchar", 180513e6, 0);
        // The expected value follows from the two totals above: 96,601,000 / 7,111 is about
        // 13,584.7.
        add("mean weight", "select avg(NWEIGHT) from bldchar", 13585, 1);
        // nhsldmem already holds the members multiplied by the household's weight, so the sum is
        // divided by the weights and not multiplied by them again. The energy and dollar columns
        // are treated the same way below.
        add("mean household size", "select sum(nhsldmem) / sum(NWEIGHT) from bldchar", 2.62, 3);
        const char *regions[4] = {"Northeast", "Midwest", "South", "West"};
        const double households[4] = {19.5, 23.3, 33.4, 20.4};
        const double elec[4] = {24.1, 31.8, 45.1, 27.7};
        const double elecDollars[4] = {809, 753, 1019, 672};
        // The arrays start at 0 and the region codes at 1, so r = 0 selects regionc 1, the
        // Northeast. The four household counts add up to 96.6 million, in line with the national
        // total.
        for (int r = 0; r < 4; ++r) {
            const QString where = QStringLiteral(" WHERE bldchar.regionc = %1").arg(r + 1);
            add(QStringLiteral("households, %1").arg(regions[r]), "select sum(NWEIGHT) / 1e6 from bldchar" + where,
                households[r], 1);
            add(QStringLiteral("electricity per household, %1").arg(regions[r]),
                "select sum(energy.BTUEL) / sum(bldchar.NWEIGHT) / 1e3" + be + where, elec[r], 1);
            add(QStringLiteral("electricity dollars per household, %1").arg(regions[r]),
                "select sum(expenses.DollarEL) / sum(bldchar.NWEIGHT)" + bx + where, elecDollars[r], 1);
        }
        add("electricity per household", "select sum(BTUEL) / sum(nweight) / 1e3 from energy", 34.0, 3);
        add("electricity dollars per household", "select sum(DollarEL) / sum(NWEIGHT)" + bx, 840, 3);

        // A column of the energy table with its expected national sum in trillion BTU. The columns
        // are in thousand BTU, so dividing by 1e9 gives trillions.
        struct Cell {
            const char *field;
            double trillion;
        };
        // The cells have to agree with each other as well as with the data. For electricity 407 +
        // 455 + 380 + 1542 + 500 = 3284, the expected BTUEL, and the five fuel totals add up to
        // 9768. Changing one end use means changing its fuel total and the sums checked below.
        const Cell cells[] = {{"BTUELSPH", 407},  {"BTUNGSPH", 3645}, {"BTUfoSPH", 885}, {"BTULPSPH", 200},
                              {"BTUkrSPH", 45},   {"BTUELCOL", 455},  {"BTUNGCOL", 5},   {"BTUELwht", 380},
                              {"BTUNGwht", 1105}, {"BTUfowht", 170},  {"BTUkrwht", 10},  {"BTUELapl", 1542},
                              {"BTUNGapl", 200},  {"BTUfoapl", 15},   {"BTULPapl", 184}, {"BTUkrapl", 20},
                              {"BTUELrfg", 500},  {"BTUEL", 3284},    {"BTUNG", 4955},   {"BTUFO", 1070},
                              {"BTULP", 384},     {"BTUKER", 75}};
        for (const Cell &c : cells)
            add(QStringLiteral("consumption %1").arg(c.field),
                QStringLiteral("select sum(%1) / 1e9 from energy").arg(c.field), c.trillion, 1);
        // Dishwashers get 3 percent because the figure is small: 25 plus or minus 0.75.
        add("consumption dishwashers", "select sum(BTUELdwh) / 1e9 from energy", 25, 3);
        add("space heating",
            "select (sum(BTUELSPH) + sum(BTUNGSPH) + sum(BTULPSPH) + sum(BTUfoSPH) + sum(BTUkrSPH)) / 1e9 from energy",
            5182, 1);
        add("space cooling", "select (sum(BTUELCOL) + sum(BTUNGCOL)) / 1e9 from energy", 460, 1);
        add("water heating", "select (sum(BTUELwht) + sum(BTUNGwht) + sum(BTUfowht) + sum(BTUkrwht)) / 1e9 from energy",
            1665, 1);
        add("appliances",
            "select (sum(BTUELapl) + sum(BTUNGapl) + sum(BTULPapl) + sum(BTUfoapl) + sum(BTUkrapl)) / 1e9 from energy",
            1961, 1);
        add("total main fuels",
            "select (sum(BTUEL) + sum(BTUNG) + sum(BTUFO) + sum(BTULP) + sum(BTUKER)) / 1e9 from energy", 9768, 1);
        // Sums the end uses and must reach the same 9768 as the fuels: 5182 + 460 + 1665 + 1961 +
        // 500. BTUELdwh is left out because it is a part of BTUELapl and would be counted twice.
        add("total end uses",
            "select (sum(BTUELSPH) + sum(BTUNGSPH) + sum(BTULPSPH) + sum(BTUfoSPH) + sum(BTUkrSPH) + sum(BTUELCOL) + "
            "sum(BTUNGCOL) + sum(BTUELwht) + sum(BTUNGwht) + sum(BTUfowht) + sum(BTUkrwht) + sum(BTUELapl) + "
            "sum(BTUNGapl) + sum(BTULPapl) + sum(BTUfoapl) + sum(BTUkrapl) + sum(BTUELrfg)) / 1e9 from energy",
            9768, 1);
        // The lambda expects a relative tolerance, so two percentage points are passed as 2.0 / 53
        // * 100, about 3.77 percent of 53, which it turns back into 2. The cooling share below
        // does the same with 5.
        add("space heating share",
            "select 100.0 * sum(BTUELSPH + BTUNGSPH + BTULPSPH + BTUfoSPH + BTUkrSPH) / sum(BTUEL + BTUNG + BTUFO + "
            "BTULP + BTUKER) from energy",
            53, 2.0 / 53 * 100);
        add("space cooling share",
            "select 100.0 * sum(BTUELCOL + BTUNGCOL) / sum(BTUEL + BTUNG + BTUFO + BTULP + BTUKER) from energy", 5,
            2.0 / 5 * 100);

        // A fuel's dollar column in expenses and its BTU column in energy, with the expected
        // spending in million dollars and the price in dollars per million BTU.
        struct Money {
            const char *dollars;
            const char *btu;
            double million;
            double price;
        };
        const Money money[] = {{"DollarEL", "BTUEL", 81100, 24.7},
                               {"DollarNG", "BTUNG", 27900, 5.63},
                               {"DollarFO", "BTUFO", 6900, 6.45},
                               {"DollarLP", "BTULP", 4200, 10.9},
                               {"DollarKR", "BTUKER", 600, 8.0}};
        for (const Money &m : money) {
            add(QStringLiteral("expenditure %1").arg(m.dollars),
                QStringLiteral("select sum(%1) / 1e6 from expenses").arg(m.dollars), m.million, 1);
            // The factor 1e3 turns dollars per thousand BTU into dollars per million BTU. For
            // electricity that is 81,100e6 * 1e3 / 3.284e12, about 24.7. The price gets 3 percent,
            // since it is a quotient of two sums that may each be off by 1 percent.
            add(QStringLiteral("price %1").arg(m.btu),
                QStringLiteral("select sum(expenses.%1) * 1e3 / sum(energy.%2) from energy INNER JOIN expenses ON "
                               "energy.HHID = expenses.HHID")
                    .arg(m.dollars, m.btu),
                m.price, 3);
        }

        // Mean floor area in square feet for TypeHUQ 1 to 5, in that order. The query divides
        // weighted area by weight, so it is a mean over represented households and not over
        // surveyed ones.
        const double sqftByType[5] = {1000, 2300, 1800, 1150, 850};
        for (int t = 0; t < 5; ++t)
            add(QStringLiteral("floor area, TypeHUQ %1").arg(t + 1),
                QStringLiteral("select sum(homearea) / sum(NWEIGHT) from bldchar where TypeHUQ = %1").arg(t + 1),
                sqftByType[t], 3);

        // Selections whose numbers of surveyed households other tests rely on.
        add("surveyed, solar water heating", "select count(*) from bldchar where fuelh20 = 8", 1, 0);
        add("surveyed, cooking stove", "select count(*) from bldchar where equipm = 12", 9, 0);
        add("surveyed, other heating fuel", "select count(*) from bldchar where fuelheat = 21", 10, 0);
        add("surveyed, no heating with central warm air",
            "select count(*) from bldchar where fuelheat = 0 and equipm = 3", 0, 0);
        add("surveyed, exactly 8000 sq ft", "select count(*) from bldchar where sqft = 8000", 3, 0);
    }

    void figures()
    {
        QFETCH(QString, sql);
        QFETCH(double, expected);
        QFETCH(double, tolerance);
        // An invalid value would convert to 0 and pass where the expected count is 0, so validity
        // is checked before the conversion.
        const QVariant v = scalar(sql);
        QVERIFY(v.isValid());
        const double actual = v.toDouble();
        QVERIFY2(
            std::abs(actual - expected) <= tolerance,
            qPrintable(QStringLiteral("%1, expected %2 +- %3").arg(actual, 0, 'f', 4).arg(expected).arg(tolerance)));
    }

    void shares_data()
    {
        QTest::addColumn<QString>("predicate");
        QTest::addColumn<QString>("within");
        QTest::addColumn<double>("percent");
        // The codes of one field together describe the whole population, so their shares have to
        // be changed together. The five TypeHUQ rows, for example, are 6 + 62 + 7.5 + 9.5 + 15 =
        // 100.
        const Share shares[] = {{"mobile home", "TypeHUQ = 1", 6},
                                {"single-family detached", "TypeHUQ = 2", 62},
                                {"single-family attached", "TypeHUQ = 3", 7.5},
                                {"two to four units", "TypeHUQ = 4", 9.5},
                                {"five or more units", "TypeHUQ = 5", 15},
                                {"owner", "kownrent = 1", 64},
                                {"renter", "kownrent = 2", 36},
                                {"built 1939 or before", "yearmade = 1", 19},
                                {"built 1940s", "yearmade = 2", 9},
                                {"built 1950s", "yearmade = 3", 14},
                                {"built 1960s", "yearmade = 4", 16},
                                {"built 1970s", "yearmade = 5", 20},
                                {"built 1980-84", "yearmade = 6", 9},
                                {"built 1985-86", "yearmade = 7", 4.5},
                                {"built 1987", "yearmade = 8", 1.8},
                                {"built 1988", "yearmade = 9", 1.6},
                                {"built 1989", "yearmade = 10", 1.5},
                                {"built 1990", "yearmade = 11", 1.4},
                                {"built 1991", "yearmade = 12", 1.2},
                                {"built 1992", "yearmade = 13", 1.0},
                                {"built 1993", "yearmade = 14", 0.5},
                                {"zone 1", "zone = 1", 9},
                                {"zone 2", "zone = 2", 27},
                                {"zone 3", "zone = 3", 22},
                                {"zone 4", "zone = 4", 20},
                                {"zone 5", "zone = 5", 22},
                                {"heat gas", "fuelheat = 1", 51},
                                {"heat electricity", "fuelheat = 5", 26},
                                {"heat oil", "fuelheat = 3", 12},
                                {"heat LPG", "fuelheat = 2", 5},
                                {"heat kerosene", "fuelheat = 4", 1.5},
                                {"heat wood", "fuelheat = 7", 3.5},
                                {"heat coal", "fuelheat = 6", 0.3},
                                {"heat other", "fuelheat = 21", 0.2},
                                {"heat none", "fuelheat = 0", 0.5},
                                {"central warm air", "equipm = 3", 55},
                                {"heat pump", "equipm = 4", 10},
                                {"radiators", "equipm = 2", 14},
                                {"electric wall units", "equipm = 5", 8},
                                {"pipeless furnace", "equipm = 6", 3},
                                {"room heater", "equipm = 7", 5},
                                {"wood or coal stove", "equipm = 8", 3},
                                {"fireplace", "equipm = 9", 0.5},
                                {"portable electric", "equipm = 10", 0.5},
                                {"portable kerosene", "equipm = 11", 0.8},
                                {"cooking stove", "equipm = 12", 0.2},
                                {"no equipment", "equipm = 0", 0.5},
                                {"central air electricity", "fuelcool = 5", 42},
                                {"central air gas", "fuelcool = 1", 0.3},
                                {"no central air", "fuelcool = 0", 57.7},
                                {"water gas", "fuelh20 = 1", 53},
                                {"water electricity", "fuelh20 = 5", 37},
                                {"water oil", "fuelh20 = 3", 5},
                                {"water LPG", "fuelh20 = 2", 4},
                                {"water solar", "fuelh20 = 8", 0.1},
                                {"water other", "fuelh20 in (4, 6, 7, 21)", 0.5},
                                {"water none", "fuelh20 = 0", 0.4},
                                {"cooking electricity", "fuelfood = 5", 59},
                                {"cooking gas", "fuelfood = 1", 36},
                                {"cooking LPG", "fuelfood = 2", 4},
                                {"cooking other", "fuelfood in (3, 6, 7)", 0.5},
                                {"cooking none", "fuelfood = 0", 0.5},
                                {"single pane", "windowgl = 1", 55},
                                {"double pane", "windowgl = 2", 40},
                                {"double low-E", "windowgl = 3", 2},
                                {"triple pane", "windowgl = 4", 2.5},
                                {"triple low-E", "windowgl = 5", 0.5},
                                {"brick", "walltype = 1", 23},
                                {"wood walls", "walltype = 2", 21},
                                {"siding", "walltype = 3", 34},
                                {"stucco", "walltype = 4", 10},
                                {"composition", "walltype = 5", 4},
                                {"stone", "walltype = 6", 3},
                                {"concrete", "walltype = 7", 5},
                                {"eligible for assistance", "liheap = 1", 30},
                                {"received assistance", "gotliheap = 1", 5},
                                {"hinattic", "hinattic = 1", 85},
                                {"wallins", "wallins = 1", 70},
                                {"baseins", "baseins = 1", 35},
                                {"ducts", "ducts = 1", 20},
                                {"pipeins", "pipeins = 1", 25},
                                {"waterins", "waterins = 1", 25},
                                {"ugrundhp", "ugrundhp = 1", 0.3},
                                {"uwaterhp", "uwaterhp = 1", 0.5},
                                {"ulowe", "ulowe = 1", 3},
                                {"maintht", "maintht = 1", 45}};
        // An empty second column means that the share refers to the households of the whole
        // country.
        for (const Share &s : shares)
            QTest::newRow(s.what) << QString::fromLatin1(s.predicate) << QString() << s.percent;
        // For the rows from here on the second condition sets the base: 36 percent of the
        // Northeast's households heat with oil, against 12 percent in the nation.
        QTest::newRow("Northeast heat oil") << QStringLiteral("fuelheat = 3") << QStringLiteral("regionc = 1") << 36.0;
        QTest::newRow("Northeast heat gas") << QStringLiteral("fuelheat = 1") << QStringLiteral("regionc = 1") << 48.0;
        QTest::newRow("Northeast heat electricity")
            << QStringLiteral("fuelheat = 5") << QStringLiteral("regionc = 1") << 10.0;
        QTest::newRow("Midwest heat gas") << QStringLiteral("fuelheat = 1") << QStringLiteral("regionc = 2") << 73.0;
        QTest::newRow("Midwest heat electricity")
            << QStringLiteral("fuelheat = 5") << QStringLiteral("regionc = 2") << 12.0;
        QTest::newRow("Midwest heat oil") << QStringLiteral("fuelheat = 3") << QStringLiteral("regionc = 2") << 6.0;
        QTest::newRow("eligible among recipients")
            << QStringLiteral("liheap = 1") << QStringLiteral("gotliheap = 1") << 99.0;
    }

    // Weighted shares of households, within 2 percentage points.
    void shares()
    {
        QFETCH(QString, predicate);
        QFETCH(QString, within);
        QFETCH(double, percent);
        const QString where = within.isEmpty() ? QString() : QStringLiteral(" where ") + within;
        // The predicate goes into the CASE, so it limits the numerator alone, while the where
        // clause limits both sums. That makes the result a share of the chosen group and not of
        // the whole population.
        const double actual =
            scalar(
                QStringLiteral("select 100.0 * sum(case when %1 then NWEIGHT else 0 end) / sum(NWEIGHT) from bldchar%2")
                    .arg(predicate, where))
                .toDouble();
        QVERIFY2(std::abs(actual - percent) <= 2.0,
                 qPrintable(QStringLiteral("%1 %, expected %2 %").arg(actual).arg(percent)));
    }

    void weightsInPublishedRange()
    {
        QVERIFY(scalar(QStringLiteral("select min(NWEIGHT) from bldchar")).toDouble() >= 3800);
        QVERIFY(scalar(QStringLiteral("select max(NWEIGHT) from bldchar")).toDouble() <= 80000);
        // Whole weights and areas are what let consistency_data compare products such as sqft *
        // NWEIGHT for exact equality.
        QCOMPARE(scalar(QStringLiteral(
                            "select count(*) from bldchar where NWEIGHT <> round(NWEIGHT) or sqft <> round(sqft)"))
                     .toInt(),
                 0);
    }

    // Median income by interpolation within the range where half the households are reached.
    void medianIncome()
    {
        // The 26 limits bound the 25 income codes: code c runs from lower[c - 1] to lower[c]. Code
        // 18, for instance, is 30,000 to 32,500, and the last limit closes the top range so that
        // code 25 can be interpolated too.
        const double lower[26] = {0,     3000,  4000,  5000,  6000,  7500,  9000,   10000, 11000,
                                  12500, 14000, 15000, 17500, 20000, 22500, 25000,  27500, 30000,
                                  32500, 35000, 40000, 45000, 50000, 75000, 100000, 150000};
        QSqlQuery q(db());
        // Gives each income code its share of the total weight. The order by is essential, because
        // the loop accumulates the shares from the lowest income upwards.
        QVERIFY(q.exec(QStringLiteral("select moneypy, sum(NWEIGHT) / (select sum(NWEIGHT) from bldchar) from bldchar "
                                      "group by moneypy order by moneypy")));
        double cum = 0.0, median = -1.0;
        while (q.next()) {
            const int code = q.value(0).toInt();
            const double share = q.value(1).toDouble();
            QVERIFY(code >= 1 && code <= 25);
            // Here cum is still the share below this range, so it must be increased after this
            // test. With 0.48 reached and 0.05 in code 18, the median is 30,000 + 2,500 * 0.02 /
            // 0.05 = 31,000. The starting value -1 lets the first range that reaches one half set
            // the result, and it fails the final check if none does.
            if (median < 0 && cum + share >= 0.5)
                median = lower[code - 1] + (lower[code] - lower[code - 1]) * (0.5 - cum) / share;
            cum += share;
        }
        QVERIFY2(std::abs(median - 31000) <= 0.03 * 31000, qPrintable(QString::number(median)));
    }

    // Statements that count the households breaking a rule of the file.
    void consistency_data()
    {
        QTest::addColumn<QString>("sql");
        // Looks for missing keys in both directions between bldchar and the other three tables.
        // Later rows use inner joins, which would silently drop a household that is absent from
        // one of the tables.
        QTest::newRow("same households in all tables")
            << QStringLiteral("select (select count(*) from bldchar where HHID not in (select HHID from energy)) "
                              "+ (select count(*) from bldchar where HHID not in (select HHID from expenses)) "
                              "+ (select count(*) from bldchar where HHID not in (select HHID from repwts)) "
                              "+ (select count(*) from energy where HHID not in (select HHID from bldchar)) "
                              "+ (select count(*) from expenses where HHID not in (select HHID from bldchar)) "
                              "+ (select count(*) from repwts where HHID not in (select HHID from bldchar))");
        QTest::newRow("n is 1") << QStringLiteral("select count(*) from energy where n <> 1");
        QTest::newRow("nweight is NWEIGHT") << QStringLiteral(
            "select count(*) from bldchar b join energy e on b.HHID = e.HHID where e.nweight <> b.NWEIGHT");
        QTest::newRow("homearea is sqft x weight")
            << QStringLiteral("select count(*) from bldchar where homearea <> sqft * NWEIGHT");
        // wtdmpy weights the income code and not an amount in dollars, so a mean computed from it
        // is a mean code between 1 and 25.
        QTest::newRow("wtdmpy is moneypy x weight")
            << QStringLiteral("select count(*) from bldchar where wtdmpy <> moneypy * NWEIGHT");
        // Besides equality, the statement requires 1 to 10 members and a whole number of them.
        // With a weight of 10,000 and three members nhsldmem is 30,000; a value of 25,000 would be
        // counted as a violation.
        QTest::newRow("famsize is nhsldmem") << QStringLiteral(
            "select count(*) from bldchar where famsize <> nhsldmem or nhsldmem < NWEIGHT or nhsldmem > 10 * NWEIGHT "
            "or nhsldmem <> round(nhsldmem / NWEIGHT) * NWEIGHT");
        // The code lists differ between the fuel fields: 8 is allowed for water heating alone, and
        // cooking has neither 4 nor 21. A new code in the generator has to be added here.
        QTest::newRow("codes in range") << QStringLiteral(
            "select count(*) from bldchar where regionc not between 1 and 4 or zone not between 1 and 5 "
            "or TypeHUQ not between 1 and 5 or yearmade not between 1 and 14 or moneypy not between 1 and 25 "
            "or kownrent not in (1, 2) or windowgl not between 1 and 5 or walltype not between 1 and 7 "
            "or fuelheat not in (0, 1, 2, 3, 4, 5, 6, 7, 21) or fuelcool not in (0, 1, 5) "
            "or fuelh20 not in (0, 1, 2, 3, 4, 5, 6, 7, 8, 21) or fuelfood not in (0, 1, 2, 3, 5, 6, 7) "
            "or equipm not in (0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12) or liheap not in (0, 1) "
            "or gotliheap not in (0, 1) or baseins not in (0, 1) or ducts not in (0, 1) or hinattic not in (0, 1) "
            "or pipeins not in (0, 1) or wallins not in (0, 1) or waterins not in (0, 1) or ugrundhp not in (0, 1) "
            "or uwaterhp not in (0, 1) or ulowe not in (0, 1) or maintht not in (0, 1)");
        // SQLite comparisons yield 0 or 1, so comparing two of them with <> counts the households
        // where one condition holds without the other. The expenditure rule further down uses the
        // same form.
        QTest::newRow("no equipment exactly without heating fuel")
            << QStringLiteral("select count(*) from bldchar where (fuelheat = 0) <> (equipm = 0)");
        QTest::newRow("heat pumps and wall units electric")
            << QStringLiteral("select count(*) from bldchar where equipm in (4, 5, 10) and fuelheat <> 5");
        QTest::newRow("every household has electricity")
            << QStringLiteral("select count(*) from energy where BTUEL <= 0 or BTUELapl <= 0 or BTUELrfg <= 0");
        // The comparison has no rounding allowance, so a stored total must equal the sum of the
        // stored parts exactly. Dishwashers are not a further part: they have to fit within the
        // appliances.
        QTest::newRow("fuel totals are their end uses") << QStringLiteral(
            "select count(*) from energy where BTUEL <> BTUELSPH + BTUELCOL + BTUELwht + BTUELapl + BTUELrfg "
            "or BTUNG <> BTUNGSPH + BTUNGCOL + BTUNGwht + BTUNGapl or BTUFO <> BTUfoSPH + BTUfowht + BTUfoapl "
            "or BTULP <> BTULPSPH + BTULPapl or BTUKER <> BTUkrSPH + BTUkrwht + BTUkrapl "
            "or BTUELdwh > BTUELapl");
        QTest::newRow("fuel expenditures are their end uses") << QStringLiteral(
            "select count(*) from expenses where DollarEL <> DOLELSPH + DOLELCOL + DOLELwth + DOLELapl + DOLELrfg "
            "or DollarNG <> DOLNGSPH + DOLNGCOL + DOLNGwth + DOLNGapl or DollarFO <> DOLfoSPH + DOLfowth + DOLfoapl "
            "or DollarLP <> DOLLPSPH + DOLLPapl or DollarKR <> DOLkrSPH + DOLkrwth + DOLkrapl "
            "or DOLELdwh > DOLELapl or DollarEL <= 0");
        QTest::newRow("mfbtu5 and DOLLARMF are the five fuels") << QStringLiteral(
            "select count(*) from bldchar b join energy e on b.HHID = e.HHID join expenses x on b.HHID = x.HHID "
            "where b.mfbtu5 <> e.BTUEL + e.BTUNG + e.BTUFO + e.BTULP + e.BTUKER "
            "or b.DOLLARMF <> x.DollarEL + x.DollarNG + x.DollarFO + x.DollarLP + x.DollarKR");
        QTest::newRow("expenditure only with consumption")
            << QStringLiteral("select count(*) from energy e join expenses x on e.HHID = x.HHID "
                              "where (e.BTUNG = 0) <> (x.DollarNG = 0) or (e.BTUFO = 0) <> (x.DollarFO = 0) "
                              "or (e.BTULP = 0) <> (x.DollarLP = 0) or (e.BTUKER = 0) <> (x.DollarKR = 0)");
        // Code 1 stands for gas in the four fuel fields. A household without it in any of them
        // must have no gas consumption at all, even for a minor use.
        QTest::newRow("gas only in homes with a gas use")
            << QStringLiteral("select count(*) from bldchar b join energy e on b.HHID = e.HHID where e.BTUNG > 0 "
                              "and not (fuelheat = 1 or fuelh20 = 1 or fuelfood = 1 or fuelcool = 1)");
        QTest::newRow("fuel oil only in homes with an oil use")
            << QStringLiteral("select count(*) from bldchar b join energy e on b.HHID = e.HHID where e.BTUFO > 0 "
                              "and not (fuelheat = 3 or fuelh20 = 3 or fuelfood = 3)");
        // The rule runs in one direction: the main fuel must show heating use, but other fuels may
        // heat as well. Codes 6, 7 and 21 do not appear because energy has no heating column for
        // them. Without a heating fuel the five heating columns must add up to zero.
        QTest::newRow("main heating fuel used for heating") << QStringLiteral(
            "select count(*) from bldchar b join energy e on b.HHID = e.HHID where (fuelheat = 1 and e.BTUNGSPH <= 0) "
            "or (fuelheat = 5 and e.BTUELSPH <= 0) or (fuelheat = 3 and e.BTUfoSPH <= 0) "
            "or (fuelheat = 2 and e.BTULPSPH <= 0) or (fuelheat = 4 and e.BTUkrSPH <= 0) "
            "or (fuelheat = 0 and e.BTUELSPH + e.BTUNGSPH + e.BTUfoSPH + e.BTULPSPH + e.BTUkrSPH > 0)");
        // Builds one sum of 96 comparisons, so this statement counts the unbalanced replicates and
        // not households. If half the factors are near 1.5 and half near 0.5, their mean is near
        // 1; a deviation of more than 0.01 adds one to the count.
        QString unbalanced;
        for (int r = 1; r <= 96; ++r)
            unbalanced += QStringLiteral("%1(abs(avg(rf%2) - 1) > 0.01)").arg(r > 1 ? " + " : "").arg(r);
        QTest::newRow("replicates halve the households")
            << QStringLiteral("select ") + unbalanced + QStringLiteral(" from repwts");
    }

    void consistency()
    {
        QFETCH(QString, sql);
        const QVariant v = scalar(sql);
        // A statement that fails to run must not pass: its invalid result would convert to 0,
        // which is the very value expected on the next line.
        QVERIFY(v.isValid());
        QCOMPARE(v.toLongLong(), 0LL);
    }

    // Relationships: the first figure is greater than the second.
    void relationships_data()
    {
        QTest::addColumn<QString>("greater");
        QTest::addColumn<QString>("smaller");
        // Mean space heating per represented household over the five fuels, with %1 left open for
        // the group to compare. The templates below are built the same way and differ in the
        // measure and in fixed conditions.
        const QString heat = QStringLiteral(
            "select sum(e.BTUELSPH + e.BTUNGSPH + e.BTUfoSPH + e.BTULPSPH + e.BTUkrSPH) / sum(e.nweight) "
            "from bldchar b join energy e on b.HHID = e.HHID where %1");
        // Compares neighbouring zones, which puts all five in order: zone 1 must use the most heat
        // and zone 5 the least. The loop ends at 4 because z + 1 is the last zone.
        for (int z = 1; z < 5; ++z)
            QTest::newRow(qPrintable(QStringLiteral("heating, zone %1 over zone %2").arg(z).arg(z + 1)))
                << heat.arg(QStringLiteral("zone = %1").arg(z)) << heat.arg(QStringLiteral("zone = %1").arg(z + 1));
        QTest::newRow("heating, large over small homes")
            << heat.arg("sqft >= 2500 and fuelheat = 1") << heat.arg("sqft < 1500 and fuelheat = 1");
        // Compares heat per square foot among gas-heated detached houses in zone 2. Fixing fuel,
        // type and climate zone keeps differences in these from hiding the effect of the
        // insulation.
        const QString heatArea =
            QStringLiteral("select sum(e.BTUNGSPH) / sum(b.homearea) from bldchar b join energy e "
                           "on b.HHID = e.HHID where fuelheat = 1 and TypeHUQ = 2 and zone = 2 and %1");
        QTest::newRow("heating per sq ft, attic not insulated over insulated")
            << heatArea.arg("hinattic = 0") << heatArea.arg("hinattic = 1");
        QTest::newRow("heating per sq ft, walls not insulated over insulated")
            << heatArea.arg("wallins = 0") << heatArea.arg("wallins = 1");
        const QString cool =
            QStringLiteral("select sum(e.BTUELCOL + e.BTUNGCOL) / sum(e.nweight) from bldchar b join energy e "
                           "on b.HHID = e.HHID where %1");
        QTest::newRow("cooling, central air over none") << cool.arg("fuelcool = 5") << cool.arg("fuelcool = 0");
        QTest::newRow("cooling, zone 5 over zone 1") << cool.arg("zone = 5") << cool.arg("zone = 1");
        const QString water =
            QStringLiteral("select sum(e.BTUELwht + e.BTUNGwht) / sum(e.nweight) from bldchar b join energy e "
                           "on b.HHID = e.HHID where fuelh20 in (1, 5) and %1");
        // nhsldmem is weighted, so the number of members is compared as a multiple of the weight:
        // four or more against exactly one.
        QTest::newRow("water heating, large households over single")
            << water.arg("b.nhsldmem >= 4 * b.NWEIGHT") << water.arg("b.nhsldmem = b.NWEIGHT");
        const QString apl = QStringLiteral(
            "select sum(e.BTUELapl) / sum(e.nweight) from bldchar b join energy e on b.HHID = e.HHID where %1");
        // By the limits in medianIncome, code 23 starts at 50,000 and code 10 ends at 14,000, so
        // the middle incomes are left out of the comparison.
        QTest::newRow("appliances, high over low income") << apl.arg("moneypy >= 23") << apl.arg("moneypy <= 10");
        const QString income = QStringLiteral("select sum(wtdmpy) / sum(NWEIGHT) from bldchar where %1");
        QTest::newRow("income, owners over renters") << income.arg("kownrent = 1") << income.arg("kownrent = 2");
        QTest::newRow("income, detached over mobile homes") << income.arg("TypeHUQ = 2") << income.arg("TypeHUQ = 1");
        QTest::newRow("income, large over small homes") << income.arg("sqft >= 2500") << income.arg("sqft < 1200");
        QTest::newRow("income, not eligible over eligible") << income.arg("liheap = 0") << income.arg("liheap = 1");
        const QString size = QStringLiteral("select sum(nhsldmem) / sum(NWEIGHT) from bldchar where %1");
        QTest::newRow("household size, detached over 5+ units") << size.arg("TypeHUQ = 2") << size.arg("TypeHUQ = 5");
        // Share of households with central air from either fuel, since a fuelcool other than 0
        // counts whether it is electricity or gas.
        const QString cac = QStringLiteral(
            "select sum(case when fuelcool <> 0 then NWEIGHT else 0 end) / sum(NWEIGHT) from bldchar where %1");
        for (int r : {1, 2, 4})
            QTest::newRow(qPrintable(QStringLiteral("central air, South over region %1").arg(r)))
                << cac.arg("regionc = 3") << cac.arg(QStringLiteral("regionc = %1").arg(r));
        const QString price =
            QStringLiteral("select sum(x.DollarEL) / sum(e.BTUEL) from bldchar b join energy e on b.HHID = e.HHID "
                           "join expenses x on b.HHID = x.HHID where regionc = %1");
        for (int r : {2, 3, 4})
            QTest::newRow(qPrintable(QStringLiteral("electricity price, Northeast over region %1").arg(r)))
                << price.arg(1) << price.arg(r);
        // The second figure is the constant 0, so this row just asks for at least one house above
        // 8000. Houses of exactly 8000 are counted separately in figures_data.
        QTest::newRow("some houses of 8000 sq ft and more")
            << QStringLiteral("select count(*) from bldchar where sqft > 8000") << QStringLiteral("select 0");
    }

    void relationships()
    {
        QFETCH(QString, greater);
        QFETCH(QString, smaller);
        const QVariant a = scalar(greater);
        const QVariant b = scalar(smaller);
        // Both values must be valid, because a failed second statement would convert to 0 and let
        // nearly any first figure pass. The comparison after it is strict, so equal figures fail.
        QVERIFY(a.isValid() && b.isValid());
        QVERIFY2(a.toDouble() > b.toDouble(),
                 qPrintable(QStringLiteral("%1 <= %2").arg(a.toDouble()).arg(b.toDouble())));
    }

    // The design table names the replicates; the halves are drawn at random within
    // each stratum, so the replicate differences are not systematic: halves cut
    // from the sorted order gave site electricity 1.7% and floorspace 3.0%.
    void varianceDesign()
    {
        QSqlQuery q(db());
        // The subquery adds the number of rows as the last column. The test reads one row and
        // needs this count to prove that the table describes a single design.
        QVERIFY(q.exec(QStringLiteral("select reptable, prefix, columns, method, fay, replicates, kind, "
                                      "(select count(*) from vardesign) from vardesign")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("repwts"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("rf"));
        QVERIFY(q.value(2).isNull());
        QCOMPARE(q.value(3).toString(), QStringLiteral("FAY"));
        QCOMPARE(q.value(4).toDouble(), 0.5);
        QCOMPARE(q.value(5).toInt(), 96);
        QCOMPARE(q.value(6).toString(), QStringLiteral("factor"));
        QCOMPARE(q.value(7).toInt(), 1);
        // One energy figure and one area figure stand for the rest. The joins must include repwts
        // under the alias r, which is passed along as the last argument.
        for (const char *field : {"e.BTUEL", "b.homearea"}) {
            const auto total = vt::replicatedBySql(
                db(), QLatin1String(field), QString(),
                QStringLiteral("from bldchar b join energy e on b.HHID = e.HHID join repwts r on r.HHID = b.HHID"),
                QStringLiteral("r"));
            QVERIFY(total);
            const double rse = vt::shippedSe(*total) / total->full;
            // The relative standard error must lie between 0.2 and 1.2 percent. The upper limit
            // rejects the 1.7 and 3.0 percent named above, and the lower one rejects replicates
            // that hardly differ from the full sample.
            QVERIFY2(rse > 0.002 && rse < 0.012,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(field)).arg(rse)));
        }
    }

    // The replicate design is fully balanced: a household's factors are up
    // (1.5 before calibration) or down (0.5) by one column of a Hadamard matrix,
    // the column of its half stratum. Every half stratum is up in 48 of the 96
    // replicates, its other half exactly when it is down, and any two strata's
    // columns are orthogonal; no stratum is up in every replicate.
    void balancedReplicates()
    {
        QSqlQuery q(db());
        QString sql = QStringLiteral("select b.regionc");
        // The columns are selected one by one in numeric order, so that position 1 + r in the
        // result is replicate r + 1. The region takes position 0.
        for (int r = 1; r <= 96; ++r)
            sql += QStringLiteral(", r.rf%1").arg(r);
        QVERIFY(q.exec(sql + QStringLiteral(" from repwts r join bldchar b on b.HHID = r.HHID")));
        QSet<QByteArray> columns;
        int households = 0;
        while (q.next()) {
            // Reduces a household's 96 factors to a string of signs, which makes the pattern
            // independent of the small calibration changes and usable as a key in the set.
            QByteArray signs(96, '-');
            for (int r = 0; r < 96; ++r) {
                const double f = q.value(1 + r).toDouble();
                // Calibration moves a factor by a few percent at most.
                QVERIFY2(std::abs(f / 1.5 - 1) < 0.05 || std::abs(f / 0.5 - 1) < 0.05, qPrintable(QString::number(f)));
                // Accepted factors lie within 5 percent of 0.5 or 1.5, that is 0.475 to 0.525 or
                // 1.425 to 1.575, so 1.0 separates the two groups clearly.
                if (f > 1.0)
                    signs[r] = '+';
            }
            QCOMPARE(signs.count('+'), 48);
            columns.insert(signs);
            ++households;
        }
        QCOMPARE(households, 7111);
        // The set keeps one entry per distinct pattern. 96 patterns that come in opposite pairs
        // are 48 strata with two halves, and every household must belong to one of them.
        QCOMPARE(columns.size(), 96);
        for (const QByteArray &a : columns) {
            QByteArray other = a;
            // Swaps the signs to get the pattern of the other half of the stratum, which must also
            // occur among the households.
            for (char &c : other)
                c = c == '+' ? '-' : '+';
            QVERIFY(columns.contains(other));
            for (const QByteArray &b : columns) {
                // A pattern against itself gives 96 and against its opposite -96, so these two are
                // left out. For the others the product must be 0: they agree in 48 replicates and
                // differ in 48.
                if (b == a || b == other)
                    continue;
                int dot = 0;
                for (int r = 0; r < 96; ++r)
                    dot += a[r] == b[r] ? 1 : -1;
                QCOMPARE(dot, 0);
            }
        }
    }

    // Each replicate is calibrated to the full sample's household count of
    // every region: the national and regional counts have no sampling error,
    // while other figures keep theirs (see varianceDesign).
    void calibratedReplicates_data()
    {
        QTest::addColumn<QString>("where");
        // An empty condition leaves the whole country selected; the other rows add one region
        // each.
        QTest::newRow("nation") << QString();
        for (int r = 1; r <= 4; ++r)
            QTest::newRow(qPrintable(QStringLiteral("region %1").arg(r)))
                << QStringLiteral("where b.regionc = %1").arg(r);
    }

    void calibratedReplicates()
    {
        QFETCH(QString, where);
        const auto count = vt::replicatedBySql(
            db(), QStringLiteral("b.NWEIGHT"), QString(),
            QStringLiteral("from bldchar b join repwts r on r.HHID = b.HHID ") + where, QStringLiteral("r"));
        QVERIFY(count);
        // An empty selection would also have no sampling error, so the count must be plausible
        // first. Even the smallest region represents about 19.5 million households.
        QVERIFY(count->full > 1e6);
        // The limit leaves room for rounding in the sums and nothing more: for a region of 19.5
        // million households it is about 0.02 households.
        QVERIFY2(vt::shippedSe(*count) < 1e-9 * count->full, qPrintable(QString::number(vt::shippedSe(*count))));
    }

    // A smaller survey keeps the weights per household; its totals scale with its size.
    void otherSizeScalesTotals()
    {
        const QString file = dir.filePath(QStringLiteral("small.mdb"));
        QCOMPARE(runGenerator({QStringLiteral("--out"), file, QStringLiteral("--households"), QStringLiteral("2000")}),
                 0);
        {
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("small"));
            d.setDatabaseName(file);
            QVERIFY(d.open());
            QSqlQuery q(d);
            QVERIFY(q.exec(QStringLiteral(
                "select count(*), sum(NWEIGHT), min(NWEIGHT), max(NWEIGHT), sum(homearea) / sum(NWEIGHT), "
                "(select sum(BTUEL) from energy) / sum(NWEIGHT) from bldchar")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 2000);
            // The total is scaled by the number of households and rounded to the nearest whole
            // number: 96,601,000 * 2000 / 7111 is 27,169,455.8, which gives 27,169,456.
            QCOMPARE(q.value(1).toDouble(), std::floor(96601000.0 * 2000 / 7111 + 0.5));
            QVERIFY(q.value(2).toDouble() >= 3800 && q.value(3).toDouble() <= 80000);
            // Mean floor area does not depend on the survey's size. 180,513e6 / 96,601,000 is
            // about 1868.6 square feet, the same as in the full survey.
            QVERIFY(std::abs(q.value(4).toDouble() - 1868.6) < 1.0);
            // BTUEL is in thousand BTU, so the division gives million BTU per household. The
            // tolerance of 0.34 is 1 percent of 34.0.
            QVERIFY(std::abs(q.value(5).toDouble() / 1000 - 34.0) < 0.34);
            d.close();
        }
        // The block above ends the lives of the query and the connection object first. Qt warns
        // and leaves queries unusable if a connection is removed while still in use.
        QSqlDatabase::removeDatabase(QStringLiteral("small"));
    }

    void replacesAnExistingFile()
    {
        // Places a file that is not a database at the output path, so the generator has to replace
        // it as a whole and cannot just open it and add tables. The inner block closes the file
        // before the generator starts.
        const QString file = dir.filePath(QStringLiteral("replaced.mdb"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a database");
        }
        QCOMPARE(runGenerator({QStringLiteral("--out"), file, QStringLiteral("--households"), QStringLiteral("50")}),
                 0);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // An SQLite 3 file begins with this text followed by a zero byte, 16 bytes in all, so the
        // old content is gone if the test passes.
        QVERIFY(f.read(16).startsWith("SQLite format 3"));
        QVERIFY(!QFile::exists(file + QStringLiteral(".tmp")));
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // The path is relative and resolves in the temporary directory, which badArguments sets as
        // the working directory. The check for a leftover file looks in the same place.
        const QString out = QStringLiteral("bad.mdb");
        // Exit code 2 stands for a wrong command line. The last row has valid arguments but a
        // directory that does not exist, and expects 1.
        QTest::newRow("no arguments") << QStringList{} << 2;
        QTest::newRow("no output file") << QStringList{"--households", "100"} << 2;
        QTest::newRow("zero households") << QStringList{"--out", out, "--households", "0"} << 2;
        // Text after the digits must make the number invalid; reading it as 12 would produce a
        // small survey without a word of warning.
        QTest::newRow("households not a number") << QStringList{"--out", out, "--households", "12x"} << 2;
        QTest::newRow("unknown option") << QStringList{"--out", out, "--seed", "1"} << 2;
        QTest::newRow("directory missing") << QStringList{"--out", "missing/dir/bad.mdb", "--households", "10"} << 1;
    }

    void badArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        // Starts the process itself instead of calling runGenerator, because it needs to set the
        // working directory and to read the error output.
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(generator, args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), exitCode);
        // Rejected arguments must not leave an output file behind, and the next line asks for some
        // message on standard error along with the exit code.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("bad.mdb"))));
        QVERIFY(!p.readAllStandardError().isEmpty());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSurveyData)
#include "test_survey_data.moc"
