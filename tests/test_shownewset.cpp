// "Show New Set" below the windows: the steps it reports, the question on a
// small sample, and what it gives back when the survey fails, whole or in part.
#include <QtTest>
#include <QTemporaryDir>

#include "survey/database.h"
#include "survey/shownewset.h"

using namespace veska;

namespace {

const QString solar = QStringLiteral("WHERE ((bldchar.fuelh20 = 8))"); // 1 surveyed household
const QString nobody = QStringLiteral("WHERE ((bldchar.fuelheat = 0) AND (equipm = 3))");

// The survey as built, in a folder of the test's own.
struct SurveyCopy {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("veska95.mdb"));
    SurveyCopy() { QFile::copy(QStringLiteral(VESKA_RUNTIME_DIR "/veska95.mdb"), path); }
    bool damage(const QString &statement)
    {
        if (statement == QLatin1String("remove"))
            return QFile::remove(path);
        QString error;
        auto db = Database::open(path, Database::Mode::ReadWrite, &error);
        return db && db->execute(statement, {}, &error);
    }
};

} // namespace

class TestShowNewSet : public QObject {
    Q_OBJECT
private slots:
    void runs_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("clause");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QList<int>>("failing"); // later runs without figures
        QTest::addColumn<QList<int>>("steps");   // percentages reported, in order
        const QList<int> whole{10, 15, 20, 25, 30, 35, 40, 50, 55, 60, 70, 75, 80, 85, 95};
        QTest::newRow("whole survey") << QString() << QStringLiteral("WHERE ()") << int(ShowResult::Outcome::Shown)
                                      << QList<int>{} << whole;
        QTest::newRow("no household") << QString() << nobody << int(ShowResult::Outcome::NoHouseholds) << QList<int>{}
                                      << QList<int>{10, 15};
        QTest::newRow("expenditures missing")
            << QStringLiteral("DROP TABLE expenses") << QStringLiteral("WHERE ()") << int(ShowResult::Outcome::Shown)
            << QList<int>{1, 3} << QList<int>{10, 15, 20, 25, 30, 35, 55, 60, 70, 75, 80, 85};
        QTest::newRow("survey missing") << QStringLiteral("remove") << QStringLiteral("WHERE ()")
                                        << int(ShowResult::Outcome::Failed) << QList<int>{} << QList<int>{10, 15};
    }
    void runs()
    {
        QFETCH(QString, damage);
        QFETCH(QString, clause);
        QFETCH(int, outcome);
        QFETCH(QList<int>, failing);
        QFETCH(QList<int>, steps);
        SurveyCopy survey;
        if (!damage.isEmpty())
            QVERIFY(survey.damage(damage));
        QList<int> seen;
        const ShowResult r = runShowNewSet(survey.path, clause, [&](int percent, const QString &) { seen << percent; });
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(seen, steps);
        QCOMPARE(r.error.isEmpty(), outcome != int(ShowResult::Outcome::Failed));
        if (outcome != int(ShowResult::Outcome::Shown))
            return;
        QCOMPARE(r.summary.nsurvey, QStringLiteral("7,111"));
        for (int g = 0; g < gridCount; ++g) {
            const bool failed = failing.contains(g);
            QCOMPARE(r.gridErrors[size_t(g)].isEmpty(), !failed);
            // A run without figures leaves its value cells empty, the others are filled.
            for (int row = firstValueRow(g); row < gridRows; ++row)
                QCOMPARE(r.grids[size_t(g)][size_t(row)][1].isEmpty(), failed);
        }
    }

    // Fewer than ten households: the callback decides, and is asked once.
    void fewHouseholds()
    {
        SurveyCopy survey;
        for (bool goOn : {false, true}) {
            QList<double> asked;
            const ShowResult r = runShowNewSet(survey.path, solar, {}, [&](double n) {
                asked << n;
                return goOn;
            });
            QCOMPARE(asked, QList<double>{1.0});
            QCOMPARE(int(r.outcome), int(goOn ? ShowResult::Outcome::Shown : ShowResult::Outcome::Declined));
            QVERIFY(r.tooFew);
            QCOMPARE(r.surveyed, 1.0);
        }
    }
};

QTEST_MAIN(TestShowNewSet)
#include "test_shownewset.moc"
