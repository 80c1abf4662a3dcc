// Damaged surveys: values that would make figures wrong, tables that are not
// tables, a design table that would take the memory, and files that cannot be
// read. Each goes through the start of the program, "Show New Set", the
// standard errors and the cross-tabulation: each says what is wrong, with
// counts, and none shows a figure from the damaged file.
#include <QtTest>

#include "app/startup.h"
#include "crosstab/crossrun.h"
#include "estimation/errorrun.h"
#include "estimation/surveystore.h"
#include "survey/shownewset.h"
#include "survey/surveycheck.h"
#include "support/vt.h"
#include "test_faults_common.h"

using namespace veska;

namespace {

// Rebuilt without its key, with the households of every tenth HHID twice.
QStringList twice(const QString &table)
{
    return {QStringLiteral("CREATE TABLE t2 AS SELECT * FROM %1").arg(table),
            QStringLiteral("INSERT INTO t2 SELECT * FROM %1 WHERE HHID % 10 = 0").arg(table),
            QStringLiteral("DROP TABLE %1").arg(table), QStringLiteral("ALTER TABLE t2 RENAME TO %1").arg(table)};
}

enum class Refused {
    Survey,     // nothing is shown from it
    Unreadable, // cannot be read: the program does not start, the statements fail
    Errors      // figures are shown, standard errors are not
};

} // namespace

Q_DECLARE_METATYPE(Refused)

class TestFaultsDamaged : public QObject {
    Q_OBJECT
private slots:
    void damagedSurveys_data()
    {
        QTest::addColumn<QStringList>("damage"); // statements, or one of the file faults
        QTest::addColumn<Refused>("refused");
        QTest::addColumn<QString>("words");
        QTest::newRow("blob in BTUEL") << QStringList{"UPDATE energy SET BTUEL = x'00ff' WHERE HHID % 97 = 0"}
                                       << Refused::Survey
                                       << "energy.BTUEL holds text or bytes instead of a number for 73 households";
        QTest::newRow("text in DollarNG")
            << QStringList{"UPDATE expenses SET DollarNG = 'n/a' WHERE HHID % 3 = 0"} << Refused::Survey
            << "expenses.DollarNG holds text or bytes instead of a number for 2370";
        QTest::newRow("NULL nweight") << QStringList{"UPDATE energy SET nweight = NULL WHERE HHID % 10 = 0"}
                                      << Refused::Survey << "energy.nweight holds no value for 711 households";
        QTest::newRow("infinite weight") << QStringList{"UPDATE bldchar SET NWEIGHT = 9e999 WHERE HHID = 5"}
                                         << Refused::Survey
                                         << "bldchar.NWEIGHT holds an infinite number for 1 household";
        QTest::newRow("duplicate households") << twice(QStringLiteral("bldchar")) << Refused::Survey
                                              << "bldchar holds households more than once (711 rows repeat an HHID)";
        QTest::newRow("households missing from energy")
            << QStringList{"DELETE FROM energy WHERE HHID % 50 = 0"} << Refused::Survey
            << "bldchar holds 142 households that energy does not";
        QTest::newRow("view as table")
            << QStringList{"ALTER TABLE bldchar RENAME TO b0",
                           "CREATE VIEW bldchar AS WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) "
                           "SELECT b0.* FROM b0, r"}
            << Refused::Survey << "bldchar is a view, not a table";
        QTest::newRow("virtual table") << QStringList{"ALTER TABLE expenses RENAME TO x0",
                                                      "CREATE VIRTUAL TABLE expenses USING fts4(HHID, DollarEL)"}
                                       << Refused::Survey << "expenses is a virtual table, not a table";
        QTest::newRow("duplicate replicate rows") << twice(QStringLiteral("repwts")) << Refused::Errors
                                                  << "repwts holds households more than once (711 rows repeat an HHID)";
        QTest::newRow("huge vardesign") << QStringList{"INSERT INTO vardesign SELECT v.* FROM vardesign v, "
                                                       "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                                       "FROM n WHERE i < 200000) SELECT i FROM n)"}
                                        << Refused::Errors
                                        << "the table vardesign holds more than 1000 rows instead of one";
        QTest::newRow("huge columns value")
            << QStringList{"UPDATE vardesign SET prefix = NULL, columns = replace(hex(zeroblob(5000000)), '00', ',')"}
            << Refused::Errors << "the design's list of columns is longer than 65536 characters";
        QTest::newRow("truncated file") << QStringList{"cut"} << Refused::Unreadable << "malformed";
        QTest::newRow("non-database") << QStringList{"garbage"} << Refused::Unreadable << "file is not a database";
        QTest::newRow("empty") << QStringList{"empty"} << Refused::Unreadable << "no such table: bldchar";
        QTest::newRow("column missing") << QStringList{"ALTER TABLE energy DROP COLUMN BTUEL"} << Refused::Unreadable
                                        << "table energy has no column BTUEL";
    }

    void damagedSurveys()
    {
        QFETCH(QStringList, damage);
        QFETCH(Refused, refused);
        QFETCH(QString, words);
        vt::ProgramDir dir;
        const QString survey = dir.file(surveyFile);
        std::unique_ptr<vt::LockHolder> lock;
        for (const QString &d : damage)
            QVERIFY2(d.contains(QLatin1Char(' ')) ? vt::execOn(survey, d) : vt::damageFile(survey, d, &lock),
                     qPrintable(d));
        QStringList stored = vt::dump(dir);

        // The start: a survey that cannot be used is said at once, before
        // any window shows the stored "All Houses". One whose errors alone
        // cannot be had is another survey than before: its "All Houses" is
        // recomputed, as said.
        {
            vt::ModalAnswerer a;
            a.button(QMessageBox::Ok);
            std::unique_ptr<QWidget> w(vt::windowAt(startup(dir.path())));
            QCOMPARE(a.unexpected(), 0);
            QCOMPARE(bool(w), refused == Refused::Errors);
            QCOMPARE(a.seen().size(), 1);
            const QString text = a.seen().first().text;
            if (refused != Refused::Errors) {
                QVERIFY2(text.startsWith(QStringLiteral("The program cannot start: The survey database ")),
                         qPrintable(text));
                QVERIFY2(text.contains(words, Qt::CaseInsensitive), qPrintable(text));
                QCOMPARE(vt::dump(dir), stored);
            } else {
                QVERIFY2(text.contains(QStringLiteral("recomputed")), qPrintable(text));
                QCOMPARE(vt::text(w.get(), QStringLiteral("nblds")), QStringLiteral("96,601"));
                stored = vt::dump(dir);
            }
        }

        // "Show New Set": no figure from the file, the problem in words.
        const ShowResult shown = runShowNewSet(survey, QStringLiteral("WHERE ()"), {});
        if (refused == Refused::Errors) {
            QCOMPARE(int(shown.outcome), int(ShowResult::Outcome::Shown));
            QCOMPARE(shown.summary.nblds, QStringLiteral("96,601"));
        } else {
            QCOMPARE(int(shown.outcome), int(ShowResult::Outcome::Failed));
            if (refused == Refused::Survey)
                QVERIFY2(shown.error.contains(words), qPrintable(shown.error));
            QVERIFY(shown.summary.nblds.isEmpty());
        }

        // The standard errors: none, and the note says why.
        const ErrorRun run = runErrors(survey, QStringLiteral("WHERE ()"));
        QVERIFY(!run.errors);
        QVERIFY(run.note.startsWith(QStringLiteral("no standard errors: ")));
        if (refused != Refused::Unreadable)
            QVERIFY2(run.note.contains(words), qPrintable(run.note));

        // The cross-tabulation: no table from a survey that cannot be used,
        // a table without standard errors from one whose errors would be wrong.
        const CrossOutcome cross = runCrossTab({4, 0, 3, CrossPercent::None, QStringLiteral("WHERE ()")}, survey);
        if (refused == Refused::Errors) {
            QVERIFY2(cross.table, qPrintable(cross.problem));
            QVERIFY(!cross.table->withErrors);
            QVERIFY2(cross.table->notes.join(QLatin1Char(' ')).contains(words),
                     qPrintable(cross.table->notes.join(QLatin1Char(' '))));
        } else {
            QVERIFY(!cross.table);
            QVERIFY(!cross.problem.isEmpty());
            if (refused == Refused::Survey)
                QVERIFY2(cross.problem.contains(words), qPrintable(cross.problem));
        }
        QCOMPARE(vt::dump(dir), stored);
    }

    // The copy in memory cannot be had (its allocation fails): the statements
    // give the same figures, and the status bar says why there are no
    // standard errors.
    void outOfMemory()
    {
        vt::ProgramDir dir;
        const QString survey = dir.file(surveyFile);
        StoreCache::clear();
        SurveyStore::setMemoryLimit(1 << 20);
        QString error;
        QVERIFY(!SurveyStore::load(survey, &error));
        QVERIFY2(error.startsWith(QStringLiteral("there is not enough memory for the copy of the survey")),
                 qPrintable(error));
        const ShowResult shown = runShowNewSet(survey, QStringLiteral("WHERE ((bldchar.regionc = 3))"), {});
        QCOMPARE(int(shown.outcome), int(ShowResult::Outcome::Shown));
        SurveyStore::setMemoryLimit(0);
        QVERIFY2(StoreCache::get(survey, &error), qPrintable(error));
        const ShowResult copied = runShowNewSet(survey, QStringLiteral("WHERE ((bldchar.regionc = 3))"), {});
        QCOMPARE(shown.summary.nblds, copied.summary.nblds);
        QCOMPARE(shown.grids, copied.grids);
        StoreCache::clear();

        SurveyStore::setMemoryLimit(1 << 20);
        {
            vt::ModalAnswerer a;
            std::unique_ptr<QWidget> w(vt::windowAt(startup(dir.path())));
            QVERIFY(w);
            vt::clickShow(w.get());
            QTRY_VERIFY_WITH_TIMEOUT(vt::find<QLabel>(w.get(), QStringLiteral("errorsStatus"))
                                         ->text()
                                         .contains(QStringLiteral("not enough memory")),
                                     20000);
            QCOMPARE(vt::text(w.get(), QStringLiteral("nblds")), QStringLiteral("96,601"));
            QCOMPARE(a.seen().size(), 0);
        }
        SurveyStore::setMemoryLimit(0);
        StoreCache::clear();
    }
};

QTEST_MAIN(TestFaultsDamaged)
#include "test_faults_damaged.moc"
