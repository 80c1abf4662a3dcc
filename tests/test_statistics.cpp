// The distribution statistics of the selected households - weighted
// quantiles, shares above or below an amount and the test of independence of
// a two-way table - each with its standard error, interval and degrees of
// freedom from the replicate design, against R's survey package run on the
// same survey file and design.
#include <QtSql>
#include <QtTest>

#include <cmath>
#include <functional>

#include "estimation/probability.h"
#include "estimation/quantiles.h"
#include "estimation/sample.h"
#include "estimation/shares.h"
#include "estimation/tabletest.h"
#include "support/replicatesql.h"

using namespace veska;

namespace {

// Number of replicate factor columns, rf1 to rf96. The select list, the loop that reads it and the
// outer size of the replicate weight tables all use it.
constexpr int replicateCount = 96;

// One row of the join that initTestCase runs. The row is filled by brace initialisation, so the
// members must keep the order of the selected columns: weight, electricity, region, type.
struct Household {
    double weight = 0.0;
    double electricity = 0.0; // electricity expenditure per household ($)
    int region = 0, type = 0;
    // Multipliers on the full weight, one per replicate, not weights themselves. A weight of 2000
    // with a factor of 0.5 gives a replicate weight of 1000.
    std::vector<double> factors;
};

// The selections of the cases: the R expression and the same in C++.
struct SelectionCase {
    // Serves as the test row tag, as part of the R keys and as an element name in R's list(...),
    // so it has to be a plain R name.
    const char *name;
    // Pasted unquoted into the R program and evaluated once d is read. It must pick the same
    // households as the C++ predicate, or the figures differ although the estimators agree.
    const char *r;
    std::function<bool(const Household &)> in;
};
const std::vector<SelectionCase> &selections()
{
    static const std::vector<SelectionCase> s{
        {"all", "rep(TRUE, nrow(d))", [](const Household &) { return true; }},
        {"midwest", "d$regionc == 2", [](const Household &h) { return h.region == 2; }},
        {"south_west", "d$regionc >= 3", [](const Household &h) { return h.region >= 3; }},
    };
    return s;
}

// Relative agreement to tol (absolute near zero).
bool near(double program, double r, double tol = 1e-9)
{
    // The bound scales with R's figure: with tol 1e-9 and r 1500 the difference may be 1.5e-6. For
    // r 0 it is about 1e-309, so practically only 0 agrees. A NaN on either side makes the
    // comparison false.
    return std::fabs(program - r) <= tol * std::max(std::fabs(r), 1e-300);
}

// Seventeen significant digits tell any two different doubles apart, so a difference in the last
// places shows in the message.
QString both(double program, double r)
{
    return QStringLiteral("program %1, R %2").arg(program, 0, 'g', 17).arg(r, 0, 'g', 17);
}

} // namespace

// initTestCase loads the households and runs R once for all cases; the later tests build their
// samples from households and look up R's figures in fromR. Without Rscript the tests that need R
// skip, while quantileRule and distributions still run on fixed numbers.
class TestStatistics : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Initialised from dir, so dir has to stay declared before it. Both the queries here and the R
    // program read this copy.
    QString survey = dir.filePath(QStringLiteral("veska95.mdb"));
    std::vector<Household> households;
    QHash<QString, double> fromR; // "statistic|selection|..." -> value, as R printed it
    // Empty when Rscript was found, otherwise the reason given for skipping the tests that need R.
    QString rMissing;

    // An unknown selection name matches no case and gives a sample without households.
    ReplicatedSample sampleOf(const QString &selection) const
    {
        ReplicatedSample s;
        // The outer index is the replicate and the inner one the household, so all 96 vectors must
        // exist before the first household is added.
        s.replicateWeights.resize(replicateCount);
        for (const SelectionCase &c : selections())
            if (selection == QLatin1String(c.name))
                for (const Household &h : households)
                    if (c.in(h)) {
                        s.values.push_back(h.electricity);
                        s.weights.push_back(h.weight);
                        // Position i of each replicate vector must belong to the same household as
                        // values[i], which holds because all are appended in the same pass. The
                        // factor is multiplied by the weight here; R does that itself because
                        // combined.weights is FALSE.
                        for (int r = 0; r < replicateCount; ++r)
                            s.replicateWeights[size_t(r)].push_back(h.factors[size_t(r)] * h.weight);
                    }
        return s;
    }

    // A key R did not print gives NaN and a warning that names it, so a misspelt key fails in
    // near() instead of passing as 0.
    double r(const QString &key)
    {
        if (!fromR.contains(key))
            qWarning() << "R gave no" << key;
        return fromR.value(key, std::nan(""));
    }

    // R's figures of every case, in one run: the design as the R script export builds it.
    QString rProgram() const
    {
        // Table, factor columns and rho come from the same design the estimators are called with.
        // The columns must be named rf and digits, since svrepdesign picks them by that pattern.
        // The R program builds the design on all households and subsets it afterwards, so each
        // selection is treated as a domain of the full design.
        const veska::VarianceDesign design = vt::shippedDesign();
        QStringList s;
        s << QStringLiteral("suppressMessages({library(survey); library(RSQLite)})")
          << QStringLiteral("con <- dbConnect(SQLite(), \"%1\", flags = SQLITE_RO)").arg(survey)
          << QStringLiteral("d <- dbGetQuery(con, paste(\"SELECT b.HHID, b.NWEIGHT, b.regionc, b.TypeHUQ, "
                            "x.DollarEL / b.NWEIGHT AS el,\", paste0(\"r.\", c(%1), collapse = \", \"), "
                            "\"FROM bldchar b JOIN expenses x ON x.HHID = b.HHID JOIN %2 r ON r.HHID = b.HHID "
                            "ORDER BY b.HHID\"))")
                 .arg(QStringLiteral("\"") + design.columns.join(QStringLiteral("\", \"")) + QStringLiteral("\""),
                      design.table)
          << QStringLiteral("dbDisconnect(con)")
          << QStringLiteral("design <- svrepdesign(data = d, weights = ~NWEIGHT, repweights = \"^rf[0-9]+$\", "
                            "type = \"Fay\", rho = %1, combined.weights = FALSE, mse = TRUE)")
                 .arg(design.rho)
          << QStringLiteral("out <- function(key, v) cat(sprintf(\"%s\\t%.17g\\n\", key, as.numeric(v)), sep = \"\")")
          << QStringLiteral("cases <- list(%1)").arg([] {
                 // Builds the arguments of R's list: all = rep(TRUE, nrow(d)), midwest = d$regionc
                 // == 2 and so on. The R loop runs over these names and puts them into its keys.
                 QStringList c;
                 for (const SelectionCase &sc : selections())
                     c << QStringLiteral("%1 = %2").arg(QLatin1String(sc.name), QLatin1String(sc.r));
                 return c.join(QStringLiteral(", "));
             }())
          << QStringLiteral("for (name in names(cases)) {") << QStringLiteral("  s <- subset(design, cases[[name]])")
          << QStringLiteral("  out(paste0(\"degf|\", name), degf(s))")
          << QStringLiteral("  for (p in c(0.25, 0.5, 0.9)) {")
          << QStringLiteral("    q <- svyquantile(~el, s, p, interval.type = \"quantile\")$el")
          << QStringLiteral("    k <- paste0(\"q|\", name, \"|\", p, \"|\")")
          << QStringLiteral("    out(paste0(k, \"value\"), q[1, 1]); out(paste0(k, \"low\"), q[1, 2])")
          << QStringLiteral("    out(paste0(k, \"high\"), q[1, 3]); out(paste0(k, \"se\"), q[1, 4])")
          << QStringLiteral("  }")
          << QStringLiteral("  for (side in c(\"above\", \"below\")) for (amount in c(500, 1500)) {")
          << QStringLiteral("    s <- update(s, y = if (side == \"above\") el > amount else el < amount)")
          << QStringLiteral("    ci <- svyciprop(~y, s, method = \"logit\")")
          << QStringLiteral("    n <- svytotal(~as.numeric(y), s)")
          << QStringLiteral("    k <- paste0(\"share|\", name, \"|\", side, \"|\", amount, \"|\")")
          << QStringLiteral("    out(paste0(k, \"share\"), coef(svymean(~as.numeric(y), s)))")
          << QStringLiteral(
                 "    out(paste0(k, \"cishare\"), coef(ci)); out(paste0(k, \"se\"), sqrt(attr(ci, \"var\")))")
          << QStringLiteral(
                 "    out(paste0(k, \"cilow\"), attr(ci, \"ci\")[1]); out(paste0(k, \"cihigh\"), attr(ci, \"ci\")[2])")
          // svyciprop's own fit stops at glm's default convergence (about 1e-8 in
          // the interval); the same fit run to convergence gives the interval exactly.
          << QStringLiteral("    m <- svyglm(y ~ 1, s, family = quasibinomial, control = glm.control(epsilon = 1e-15, "
                            "maxit = 100))")
          << QStringLiteral("    w <- plogis(confint(m, 1, method = \"Wald\", ddf = degf(s)))")
          << QStringLiteral("    out(paste0(k, \"low\"), w[1]); out(paste0(k, \"high\"), w[2])")
          << QStringLiteral("    out(paste0(k, \"count\"), coef(n)); out(paste0(k, \"countse\"), SE(n))")
          << QStringLiteral("  }") << QStringLiteral("  if (length(unique(s$variables$regionc)) > 1) {")
          << QStringLiteral("    x <- svychisq(~regionc + TypeHUQ, s, statistic = \"F\")")
          << QStringLiteral("    k <- paste0(\"chisq|\", name, \"|\")")
          << QStringLiteral("    out(paste0(k, \"statistic\"), x$statistic); out(paste0(k, \"ndf\"), x$parameter[1])")
          << QStringLiteral("    out(paste0(k, \"ddf\"), x$parameter[2]); out(paste0(k, \"p\"), x$p.value)")
          << QStringLiteral("  }") << QStringLiteral("}");
        return s.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }

private slots:
    void initTestCase()
    {
        // A failed check ends initTestCase, and Qt Test then runs none of the test functions, so
        // they do not start on an empty household list.
        QVERIFY(QFile::copy(QStringLiteral(VESKA_RUNTIME_DIR "/veska95.mdb"), survey));
        {
            // db and q live in an inner block so that they are gone before removeDatabase is
            // called; Qt warns about a connection removed while still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("statistics"));
            db.setDatabaseName(survey);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            QVERIFY(db.open());
            // DollarEL is divided by the weight to give dollars per household, as in R's query.
            // Columns 0 to 3 are fixed here and the factors follow, so rf1 is value(4) and rf96 is
            // value(99).
            QString sql = QStringLiteral("select b.NWEIGHT, x.DollarEL / b.NWEIGHT, b.regionc, b.TypeHUQ");
            for (int r = 1; r <= replicateCount; ++r)
                sql += QStringLiteral(", r.rf%1").arg(r);
            QSqlQuery q(db);
            QVERIFY(q.exec(sql + QStringLiteral(" from bldchar b join expenses x on x.HHID = b.HHID "
                                                "join repwts r on r.HHID = b.HHID order by b.HHID")));
            while (q.next()) {
                Household h{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toInt(), q.value(3).toInt(), {}};
                for (int r = 0; r < replicateCount; ++r)
                    h.factors.push_back(q.value(4 + r).toDouble());
                households.push_back(std::move(h));
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("statistics"));
        // Guards the join: households without a row in expenses or repwts would drop out, and a
        // repeated HHID would add rows.
        QCOMPARE(households.size(), size_t(7111));

        const QString rscript = QStandardPaths::findExecutable(QStringLiteral("Rscript"));
        // A missing R is no failure: initTestCase returns normally, so the tests that do not need
        // R still run.
        if (rscript.isEmpty()) {
            rMissing = QStringLiteral("Rscript is not installed (Debian: r-base-core r-cran-survey r-cran-rsqlite)");
            return;
        }
        const QString file = dir.filePath(QStringLiteral("statistics.R"));
        {
            // The block closes the file, which writes out what is buffered, before R is started on
            // it.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(rProgram().toUtf8());
        }
        QProcess run;
        run.start(rscript, {file});
        // Allows five minutes for all cases together. The result is also false when the process
        // could not be started.
        QVERIFY(run.waitForFinished(300000));
        QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());
        for (const QString &line : QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QStringList f = line.split(QLatin1Char('\t'));
            // Keeps the lines of key, tab and value. The empty piece after the last newline and
            // other output without exactly one tab are passed over.
            if (f.size() == 2)
                fromR.insert(f[0], f[1].toDouble());
        }
    }

    // The quantile rule on small samples: the smallest value whose cumulative
    // share reaches p, a share of exactly p included, weights of 0 left out.
    void quantileRule_data()
    {
        QTest::addColumn<std::vector<double>>("values");
        QTest::addColumn<std::vector<double>>("weights");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("expected");
        // Sorted, the values 1 to 4 carry 0.25 each. The share is exactly 0.5 at 2, so the answer
        // is 2 and not the midpoint 2.5.
        QTest::newRow("share reaches p exactly")
            << std::vector<double>{4, 1, 3, 2} << std::vector<double>{1, 1, 1, 1} << 0.5 << 2.0;
        QTest::newRow("just past it") << std::vector<double>{4, 1, 3, 2} << std::vector<double>{1, 1, 1, 1} << 0.51
                                      << 3.0;
        // The cumulative shares are 0.1, 0.2 and 1.0, so 0.25 is first reached at 3. Counting the
        // values equally would give 1, with a share of 1/3.
        QTest::newRow("weights, not counts")
            << std::vector<double>{1, 2, 3} << std::vector<double>{1, 1, 8} << 0.25 << 3.0;
        QTest::newRow("weight 0 left out")
            << std::vector<double>{0, 5, 6} << std::vector<double>{0, 1, 1} << 0.5 << 5.0;
        // The three 7s together reach 0.75, short of 0.9, so the answer moves on to 9.
        QTest::newRow("ties") << std::vector<double>{7, 7, 7, 9} << std::vector<double>{1, 1, 1, 1} << 0.9 << 9.0;
        QTest::newRow("largest share first") << std::vector<double>{1, 2} << std::vector<double>{9, 1} << 0.5 << 1.0;
    }

    void quantileRule()
    {
        QFETCH(std::vector<double>, values);
        QFETCH(std::vector<double>, weights);
        QFETCH(double, p);
        QFETCH(double, expected);
        QCOMPARE(weightedQuantile(values, weights, p), std::optional<double>(expected));
        // With a total weight of 0 no share can be formed, so there is no quantile.
        QVERIFY(!weightedQuantile(values, std::vector<double>(values.size(), 0.0), p));
        // p = 1 is refused, although the largest value would reach that share.
        QVERIFY(!weightedQuantile(values, weights, 1.0));
    }

    // The t quantile and the F tail against R's qt and pf.
    void distributions()
    {
        QVERIFY(near(studentQuantile(0.975, 49), 2.0095752371292397, 1e-13));
        QVERIFY(near(studentQuantile(0.025, 13), -2.1603686564627922, 1e-13));
        QVERIFY(near(fUpperTail(2.5, 3.7, 180.2), 0.048634150310401518, 1e-11));
        // A tail this small cannot be had as 1 minus the lower probability, which rounds to 0 in a
        // double. The tolerance is relative, so a result of 0 would fail.
        QVERIFY(near(fUpperTail(25.0, 7.7, 378.0), 4.8361165652581589e-30, 1e-9));
    }

    // The design's degrees of freedom over the households, the domain's fewer.
    void degreesOfFreedom_data()
    {
        QTest::addColumn<QString>("selection");
        for (const SelectionCase &c : selections())
            QTest::newRow(c.name) << QString::fromLatin1(c.name);
    }

    void degreesOfFreedom()
    {
        if (!rMissing.isEmpty())
            QSKIP(qPrintable(rMissing));
        QFETCH(QString, selection);
        QCOMPARE(designDegreesOfFreedom(sampleOf(selection).replicateWeights),
                 int(r(QStringLiteral("degf|") + selection)));
    }

    // Quantiles of electricity expenditure: the estimate, its standard error
    // over the replicate quantiles and the interval, as svyquantile gives them.
    void quantiles_data()
    {
        QTest::addColumn<QString>("selection");
        for (const char *s : {"all", "midwest"})
            QTest::newRow(s) << QString::fromLatin1(s);
    }

    void quantiles()
    {
        if (!rMissing.isEmpty())
            QSKIP(qPrintable(rMissing));
        QFETCH(QString, selection);
        // Out of order: each estimate comes back in the place of its p.
        const std::vector<double> ps{0.9, 0.25, 0.5};
        const auto q = estimateQuantiles(vt::shippedDesign(), sampleOf(selection), ps);
        QVERIFY(q && q->size() == ps.size());
        for (size_t i = 0; i < ps.size(); ++i) {
            const QuantileEstimate &e = (*q)[i];
            QCOMPARE(e.p, ps[i]);
            // The number is formatted as R's paste0 writes it, 0.25 or 0.5 without trailing zeros;
            // otherwise the key would not be found.
            const QString k = QStringLiteral("q|%1|%2|").arg(selection).arg(e.p);
            // QCOMPARE lets doubles differ by about 1e-12 relative, tighter than the 1e-9 that
            // near() allows the standard error and the interval.
            QCOMPARE(e.value, r(k + QStringLiteral("value")));
            QVERIFY2(e.se > 0.0 && near(e.se, r(k + QStringLiteral("se"))), qPrintable(k + both(e.se, r(k + "se"))));
            QVERIFY2(near(e.low, r(k + QStringLiteral("low"))), qPrintable(k + both(e.low, r(k + "low"))));
            QVERIFY2(near(e.high, r(k + QStringLiteral("high"))), qPrintable(k + both(e.high, r(k + "high"))));
            QCOMPARE(e.df, int(r(QStringLiteral("degf|") + selection)));
        }
        // The lower end of the range is refused like the upper one, and so is a sample without
        // households.
        QVERIFY(!estimateQuantiles(vt::shippedDesign(), sampleOf(selection), {0.0}));
        QVERIFY(!estimateQuantiles(vt::shippedDesign(), ReplicatedSample{}, ps));
    }

    // Shares above and below an amount, the number of households with it, and
    // the logit interval, as svyciprop and svytotal give them.
    void shares_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("side");
        QTest::addColumn<double>("amount");
        for (const char *s : {"all", "midwest"})
            for (const char *side : {"above", "below"})
                for (double amount : {500.0, 1500.0})
                    QTest::addRow("%s %s %g", s, side, amount)
                        << QString::fromLatin1(s) << QString::fromLatin1(side) << amount;
    }

    void shares()
    {
        if (!rMissing.isEmpty())
            QSKIP(qPrintable(rMissing));
        QFETCH(QString, selection);
        QFETCH(QString, side);
        QFETCH(double, amount);
        // R's indicator is el > amount or el < amount, so a household at exactly the amount counts
        // on neither side.
        const auto e = estimateShare(vt::shippedDesign(), sampleOf(selection),
                                     side == QLatin1String("above") ? ShareSide::Above : ShareSide::Below, amount);
        QVERIFY(e);
        const QString k = QStringLiteral("share|%1|%2|%3|").arg(selection, side).arg(amount);
        // The same estimate is checked against more than one R figure. The share must meet
        // svymean's to 1e-12 and svyciprop's to 1e-9; the interval must meet the fully converged
        // fit to 1e-9 and svyciprop's own to 1e-6.
        const struct {
            const char *name;
            double program;
            double tol;
        } figures[] = {{"share", e->share, 1e-12}, {"cishare", e->share, 1e-9}, {"se", e->se, 1e-9},
                       {"low", e->low, 1e-9},      {"high", e->high, 1e-9},     {"cilow", e->low, 1e-6},
                       {"cihigh", e->high, 1e-6},  {"count", e->count, 1e-12},  {"countse", e->countSe, 1e-9}};
        for (const auto &f : figures) {
            const double expected = r(k + QLatin1String(f.name));
            QVERIFY2(near(f.program, expected, f.tol),
                     qPrintable(k + f.name + QStringLiteral(": ") + both(f.program, expected)));
        }
        // An interval formed on the logit scale and transformed back stays strictly between 0 and
        // 1, which a plain estimate plus or minus a margin need not do.
        QVERIFY(e->low > 0.0 && e->low < e->share && e->share < e->high && e->high < 1.0);
    }

    // The Rao-Scott corrected F test of region by house type, as svychisq gives it.
    void independence_data()
    {
        QTest::addColumn<QString>("selection");
        // midwest is left out because it holds a single region; the R program skips svychisq there
        // too, so no figures would exist.
        for (const char *s : {"all", "south_west"})
            QTest::newRow(s) << QString::fromLatin1(s);
    }

    void independence()
    {
        if (!rMissing.isEmpty())
            QSKIP(qPrintable(rMissing));
        QFETCH(QString, selection);
        // Filled like sampleOf, but with two category codes per household in place of an amount.
        // Rows, columns, weights and each replicate vector must stay aligned by household.
        TableSample t;
        t.replicateWeights.resize(replicateCount);
        for (const SelectionCase &c : selections())
            if (selection == QLatin1String(c.name))
                for (const Household &h : households)
                    if (c.in(h)) {
                        t.rows.push_back(h.region);
                        t.columns.push_back(h.type);
                        t.weights.push_back(h.weight);
                        for (int r = 0; r < replicateCount; ++r)
                            t.replicateWeights[size_t(r)].push_back(h.factors[size_t(r)] * h.weight);
                    }
        const auto test = independenceTest(vt::shippedDesign(), t);
        QVERIFY(test);
        const QString k = QStringLiteral("chisq|%1|").arg(selection);
        const struct {
            const char *name;
            double program;
        } figures[] = {{"statistic", test->statistic},
                       {"ndf", test->numeratorDf},
                       {"ddf", test->denominatorDf},
                       {"p", test->pValue}};
        for (const auto &f : figures) {
            const double expected = r(k + QLatin1String(f.name));
            QVERIFY2(near(f.program, expected),
                     qPrintable(k + f.name + QStringLiteral(": ") + both(f.program, expected)));
        }
        // One category one way: no test.
        std::fill(t.rows.begin(), t.rows.end(), 1);
        QVERIFY(!independenceTest(vt::shippedDesign(), t));
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestStatistics)
#include "test_statistics.moc"
