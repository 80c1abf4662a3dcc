// Standard errors: the design read from the survey file, the variance of each
// method, the reliability rule, and the errors of the grids' figures against
// an independent computation in plain SQL over the replicate table.
#include <QtSql>
#include <QtTest>

#include <cmath>

#include "estimation/design.h"
#include "estimation/figures.h"
#include "estimation/reliability.h"
#include "estimation/seterrors.h"
#include "estimation/variance.h"
#include "support/fixture.h"
#include "survey/database.h"

using namespace veska;

namespace {

// Every summed field as table.column, in the order of Field.
const char *const fieldColumns[FieldCount] = {
    "b.NWEIGHT", "b.homearea", "b.nhsldmem", "b.wtdmpy", "b.famsize", "b.mfbtu5", "b.DOLLARMF",
    "e.nweight", "e.n", "e.BTUEL", "e.BTUNG", "e.BTUFO", "e.BTUKER", "e.BTULP",
    "e.BTUELSPH", "e.BTUNGSPH", "e.BTULPSPH", "e.BTUfoSPH", "e.BTUkrSPH", "e.BTUELCOL", "e.BTUNGCOL",
    "e.BTUELwht", "e.BTUNGwht", "e.BTUfowht", "e.BTUkrwht",
    "e.BTUELapl", "e.BTUNGapl", "e.BTULPapl", "e.BTUfoapl", "e.BTUkrapl", "e.BTUELrfg", "e.BTUELdwh",
    "x.DollarEL", "x.DollarNG", "x.DollarFO", "x.DollarKR", "x.DollarLP",
    "x.DOLELSPH", "x.DOLNGSPH", "x.DOLLPSPH", "x.DOLfoSPH", "x.DOLkrSPH", "x.DOLELCOL", "x.DOLNGCOL",
    "x.DOLELwth", "x.DOLNGwth", "x.DOLfowth", "x.DOLkrwth",
    "x.DOLELapl", "x.DOLNGapl", "x.DOLLPapl", "x.DOLfoapl", "x.DOLkrapl", "x.DOLELrfg", "x.DOLELdwh"};

const QString joined = QStringLiteral(" from bldchar b join energy e on e.HHID = b.HHID join expenses x on x.HHID = b.HHID "
                                      "join repwts r on r.HHID = b.HHID ");

VarianceDesign shippedDesign()
{
    VarianceDesign d;
    d.table = QStringLiteral("repwts");
    for (int r = 1; r <= 96; ++r)
        d.columns << QStringLiteral("rf%1").arg(r);
    d.method = ReplicateMethod::Fay;
    d.rho = 0.5;
    return d;
}

// A design of n replicates of the method, for the variance arithmetic.
VarianceDesign designOf(ReplicateMethod m, int n, double rho = 0.0)
{
    VarianceDesign d;
    d.method = m;
    d.rho = rho;
    for (int r = 1; r <= n; ++r)
        d.columns << QStringLiteral("c%1").arg(r);
    return d;
}

} // namespace

class TestErrors : public QObject {
    Q_OBJECT
    vt::ProgramDir dir;

    QSqlDatabase db() { return QSqlDatabase::database(QStringLiteral("errors")); }

    // The full sums and the 96 replicate sums of every field over the clause, by SQL
    // (one statement per replicate), kept for the next rows of the same clause.
    QHash<QString, std::pair<Totals, std::vector<Totals>>> sums;
    void sumsBySql(const QString &where, Totals &full, std::vector<Totals> &reps)
    {
        if (!sums.contains(where)) {
            std::vector<Totals> all(97);
            QSqlQuery q(db());
            for (int r = 0; r <= 96; ++r) {
                QString sql = QStringLiteral("select count(*)");
                for (int f = 0; f < FieldCount; ++f)
                    sql += r ? QStringLiteral(", total(r.rf%1 * %2)").arg(r).arg(QLatin1String(fieldColumns[f]))
                             : QStringLiteral(", total(%1)").arg(QLatin1String(fieldColumns[f]));
                QVERIFY2(q.exec(sql + joined + where) && q.next(), qPrintable(q.lastError().text()));
                all[size_t(r)].surveyed = q.value(0).toInt();
                for (int f = 0; f < FieldCount; ++f)
                    all[size_t(r)].sum[size_t(f)] = q.value(1 + f).toDouble();
            }
            sums.insert(where, {all.front(), std::vector<Totals>(all.begin() + 1, all.end())});
        }
        full = sums.value(where).first;
        reps = sums.value(where).second;
    }

    // The standard error of sum(top) * factor / sum(bottom) computed directly in SQL.
    double seBySql(const QString &where, const QString &top, const QString &bottom, double factor)
    {
        QString sql = QStringLiteral("select total(%1) / %2").arg(top, bottom.isEmpty() ? QStringLiteral("1") : QStringLiteral("total(%1)").arg(bottom));
        for (int r = 1; r <= 96; ++r)
            sql += QStringLiteral(", total(r.rf%1 * (%2)) / %3")
                       .arg(r)
                       .arg(top, bottom.isEmpty() ? QStringLiteral("1") : QStringLiteral("total(r.rf%1 * %2)").arg(r).arg(bottom));
        QSqlQuery q(db());
        if (!q.exec(sql + joined + where) || !q.next())
            return -1;
        const double full = q.value(0).toDouble() * factor;
        double squares = 0.0;
        for (int r = 1; r <= 96; ++r)
            squares += std::pow(q.value(r).toDouble() * factor - full, 2);
        return std::sqrt(4.0 / 96.0 * squares);
    }

    // A copy of the survey whose vardesign is replaced by the statements.
    QString surveyWith(const QString &name, const QStringList &statements)
    {
        const QString file = dir.file(name + QStringLiteral(".mdb"));
        QFile::remove(file);
        if (!QFile::copy(vt::ProgramDir::builtSurvey(), file))
            return QString();
        QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        {
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            d.setDatabaseName(file);
            if (!d.open())
                return QString();
            QSqlQuery q(d);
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
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("errors"));
        d.setDatabaseName(dir.file(surveyFile));
        d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY(d.open());
    }

    void cleanupTestCase()
    {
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
        QTest::newRow("Fay 0.5, 96") << int(ReplicateMethod::Fay) << 96 << 0.5 << 4.0 / 96.0;
        QTest::newRow("Fay 0.3, 80") << int(ReplicateMethod::Fay) << 80 << 0.3 << 1.0 / (80 * 0.49);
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
        for (int r = 0; r < replicates; ++r)
            reps.push_back(r % 2 ? 9.0 : 11.0);
        const auto s = replicateSpread(d, 10.0, reps);
        QVERIFY(s);
        QVERIFY(std::abs(s->se - std::sqrt(multiplier * replicates)) < 1e-12);
        QVERIFY(std::abs(*s->rse - s->se / 10.0) < 1e-15);
        QVERIFY(std::abs(s->low - (10.0 - 1.96 * s->se)) < 1e-12 && std::abs(s->high - (10.0 + 1.96 * s->se)) < 1e-12);
        // A missing replicate estimate or a wrong count gives none.
        reps.back().reset();
        QVERIFY(!replicateSpread(d, 10.0, reps));
        reps.pop_back();
        QVERIFY(!replicateSpread(d, 10.0, reps));
    }

    void marks_data()
    {
        QTest::addColumn<double>("rse"); // negative: none
        QTest::addColumn<int>("households");
        QTest::addColumn<int>("mark");
        QTest::newRow("30% exactly") << 0.30 << 10 << int(Reliability::Reliable);
        QTest::newRow("just above 30%") << 0.3001 << 10 << int(Reliability::Caution);
        QTest::newRow("50% exactly") << 0.50 << 500 << int(Reliability::Caution);
        QTest::newRow("just above 50%") << 0.5001 << 500 << int(Reliability::NotReliable);
        QTest::newRow("10 households") << 0.05 << 10 << int(Reliability::Reliable);
        QTest::newRow("9 households") << 0.05 << 9 << int(Reliability::NotReliable);
        QTest::newRow("no error, 10 households") << -1.0 << 10 << int(Reliability::Reliable);
        QTest::newRow("no error, 9 households") << -1.0 << 9 << int(Reliability::NotReliable);
    }

    void marks()
    {
        QFETCH(double, rse);
        QFETCH(int, households);
        QFETCH(int, mark);
        const Reliability r = reliability(rse < 0 ? std::nullopt : std::optional<double>(rse), households);
        QCOMPARE(int(r), mark);
        QCOMPARE(reliabilityMark(r), QString(r == Reliability::Reliable ? "" : r == Reliability::Caution ? "*" : "**"));
    }

    // The difference's error from the replicate differences, against a direct computation.
    void differenceOfTwoSets()
    {
        const VarianceDesign d = designOf(ReplicateMethod::Fay, 4, 0.5);
        const std::vector<std::optional<double>> base{10.0, 12.0, 11.0, 9.0};
        const std::vector<std::optional<double>> other{13.0, 14.8, 14.2, 12.0};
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
        QVERIFY(wide && std::abs(wide->spread.se - std::sqrt(3.5)) < 1e-12 && !wide->significant);
        QCOMPARE(differenceText(*wide), QStringLiteral("Case is 10.0% lower than base, not significant at the 5% level"));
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
        QTest::addColumn<double>("factor");
        const QString all;
        const QString small = QStringLiteral("where b.regionc = 1 and b.TypeHUQ = 1");
        QTest::newRow("site electricity total") << all << 0 << 2 << 1 << "e.BTUEL" << "" << 1e-9;
        QTest::newRow("primary electricity total") << all << 0 << 1 << 1 << "e.BTUEL" << "" << 3.25e-9;
        QTest::newRow("gas per household") << all << 0 << 3 << 2 << "e.BTUNG" << "e.nweight" << 1e-3;
        QTest::newRow("heating per sq ft")
            << all << 2 << 1 << 3 << "e.BTUELSPH + e.BTUNGSPH + e.BTULPSPH + e.BTUfoSPH + e.BTUkrSPH" << "b.homearea" << 1.0;
        QTest::newRow("electricity dollars per occupant") << all << 1 << 2 << 4 << "x.DollarEL" << "b.nhsldmem" << 1.0;
        QTest::newRow("cooling dollars per sq ft, small subset")
            << small << 3 << 2 << 3 << "x.DOLELCOL + x.DOLNGCOL" << "b.homearea" << 1.0;
        QTest::newRow("fuel oil total, small subset") << small << 0 << 4 << 1 << "e.BTUFO" << "" << 1e-9;
        QTest::newRow("households") << all << -1 << int(SumHouseholds) << 0 << "e.nweight" << "" << 1e-3;
        QTest::newRow("floorspace per household, small subset")
            << small << -1 << int(SumFloorspacePerHousehold) << 0 << "b.homearea" << "e.nweight" << 1e-3;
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
        const auto formula = grid < 0 ? std::optional<FigureFormula>(summaryFormula(SummaryFigure(row))) : cellFormula(grid, row, col);
        QVERIFY(formula);
        const FigureError e = figureError(shippedDesign(), *formula, full, reps, full.surveyed);
        QVERIFY(e.spread);
        const double expected = seBySql(where, top, bottom, factor);
        QVERIFY(expected > 0);
        QVERIFY2(std::abs(e.spread->se - expected) <= 1e-9 * expected,
                 qPrintable(QStringLiteral("%1 against %2").arg(e.spread->se, 0, 'g', 17).arg(expected, 0, 'g', 17)));
        QVERIFY(*e.spread->rse > 0.0 && *e.spread->rse < 1.0);
    }

    // A zero denominator in the full sample leaves the figure without an error.
    void zeroDenominator()
    {
        Totals full;
        const std::vector<Totals> reps(96);
        const FigureError e = figureError(shippedDesign(), *cellFormula(0, 2, 2), full, reps, 0);
        QVERIFY(!e.spread);
        QCOMPARE(int(e.mark), int(Reliability::NotReliable));
    }

    // Designs the file names, good and bad: a clear note and, for a bad one, broken.
    void designs_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<bool>("broken");
        QTest::addColumn<QString>("note");
        const QString drop = QStringLiteral("delete from vardesign");
        auto row = [](const QString &values) { return QStringLiteral("insert into vardesign values (%1)").arg(values); };
        QTest::newRow("shipped") << QStringList{} << true << false << QString();
        QTest::newRow("no design table") << QStringList{"drop table vardesign"} << false << false
                                         << "no standard errors: the survey file holds no variance design (table vardesign)";
        QTest::newRow("JK1 over a list of columns")
            << QStringList{drop, row("'repwts', NULL, 'rf1, rf2,rf3', 'jk1', NULL, 3, 'factor'")} << true << false << QString();
        QTest::newRow("missing table") << QStringList{drop, row("'reps', 'rf', NULL, 'FAY', 0.5, 96, 'factor'")} << false << true
                                       << "no standard errors: the design names the table reps, which the survey file does not hold";
        QTest::newRow("missing column") << QStringList{drop, row("'repwts', NULL, 'rf1,rf200', 'BRR', NULL, 2, 'factor'")} << false
                                        << true << "no standard errors: the design names the column rf200 of repwts, which the table does not hold";
        QTest::newRow("more replicates than columns") << QStringList{drop, row("'repwts', 'rf', NULL, 'FAY', 0.5, 97, 'factor'")}
                                                      << false << true
                                                      << "no standard errors: the design names the column rf97 of repwts, which the table does not hold";
        QTest::newRow("fewer replicates than columns") << QStringList{drop, row("'repwts', 'rf', NULL, 'FAY', 0.5, 95, 'factor'")}
                                                       << false << true
                                                       << "no standard errors: the table repwts holds more replicate columns than the design's 95";
        QTest::newRow("list longer than the count") << QStringList{drop, row("'repwts', NULL, 'rf1,rf2,rf3', 'JK1', NULL, 2, 'factor'")}
                                                    << false << true << "no standard errors: the design lists 3 columns for 2 replicates";
        QTest::newRow("unknown method") << QStringList{drop, row("'repwts', 'rf', NULL, 'BOOT', NULL, 96, 'factor'")} << false << true
                                        << "no standard errors: the design's method \"BOOT\" is none of FAY, BRR and JK1";
        QTest::newRow("Fay coefficient 1") << QStringList{drop, row("'repwts', 'rf', NULL, 'FAY', 1, 96, 'factor'")} << false << true
                                           << "no standard errors: Fay's coefficient (1) is not a number from 0 to below 1";
        QTest::newRow("count is text") << QStringList{drop, row("'repwts', 'rf', NULL, 'FAY', 0.5, 'many', 'factor'")} << false << true
                                       << "no standard errors: the design's number of replicates (many) is not a whole number of at least 2";
        QTest::newRow("unknown kind") << QStringList{drop, row("'repwts', 'rf', NULL, 'FAY', 0.5, 96, 'share'")} << false << true
                                      << "no standard errors: the design's kind \"share\" is neither factor nor weight";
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
        const DesignReading r = readDesign(*survey);
        QCOMPARE(bool(r.design), usable);
        QCOMPARE(r.broken, broken);
        QCOMPARE(r.note, note);
        if (QByteArray(QTest::currentDataTag()) == "shipped") {
            QCOMPARE(r.design->columns.size(), 96);
            QCOMPARE(r.design->columns.last(), QStringLiteral("rf96"));
            QCOMPARE(varianceMultiplier(*r.design), 4.0 / 96.0);
            QCOMPARE(methodText(*r.design),
                     QStringLiteral("Fay's balanced repeated replication, coefficient 0.5, 96 replicate factors"));
        } else if (usable) {
            QCOMPARE(r.design->columns, QStringList({"rf1", "rf2", "rf3"}));
            QCOMPARE(int(r.design->method), int(ReplicateMethod::Jk1));
        }
    }
};

QTEST_GUILESS_MAIN(TestErrors)
#include "test_errors.moc"
