// The survey that "All Houses" was computed from: its print kept in the local
// database, and the start-up with another survey, which recomputes "All Houses"
// once, says so once, and keeps every stored set.
#include <QDateTime>
#include <QtTest>

#include "app/startup.h"
#include "sets/allhouses.h"
#include "sets/surveyprint.h"
#include "support/vt.h"

using namespace veska;

namespace {
bool exec(const QString &file, const QStringList &statements)
{
    QString error;
    auto db = Database::open(file, Database::Mode::ReadWrite, &error);
    for (const QString &s : statements)
        if (!db || !db->execute(s, {}, &error)) {
            qWarning() << s << error;
            return false;
        }
    return true;
}

// The row as the sets table holds it once written: through a scratch copy of the seed.
QString storedText(const SetRow &row)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(localFile);
    QFile::copy(vt::ProgramDir::builtLocal(), file);
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    {
        auto db = Database::open(file, Database::Mode::ReadWrite, &error);
        if (!db || !writeSet(*db, row, &error))
            return error;
    }
    return vt::setsDump(file).value(0);
}

// The stored row of that name.
QString rowOf(const QStringList &dump, const QString &name)
{
    for (const QString &row : dump)
        if (row.section(QLatin1Char('|'), 1, 1) == name || row.startsWith(name + QLatin1Char('|')))
            return row;
    return QString();
}
} // namespace

class TestSurveyPrint : public QObject {
    Q_OBJECT
private slots:
    void shippedSeedKeepsTheSurveysPrint()
    {
        QString error;
        auto db = Database::open(vt::ProgramDir::builtLocal(), Database::Mode::ReadOnly, &error);
        QVERIFY2(db, qPrintable(error));
        const std::optional<SurveyPrint> kept = storedPrint(*db, &error);
        QVERIFY2(kept, qPrintable(error));
        const std::optional<SurveyPrint> now = surveyPrint(vt::ProgramDir::builtSurvey(), false, &error);
        QVERIFY(now);
        QCOMPARE(kept->size, now->size);
        QCOMPARE(kept->mtimeMs, now->mtimeMs);
        QCOMPARE(kept->sha256, now->sha256);
        QCOMPARE(kept->sha256.size(), 64);
    }

    void startUp_data()
    {
        QTest::addColumn<QString>("survey"); // what is done to the survey before the start
        QTest::addColumn<bool>("recomputed");
        QTest::newRow("the same survey") << "" << false;
        QTest::newRow("a copy of it, another time") << "touch" << false;
        QTest::newRow("another survey") << "half" << true;
        QTest::newRow("another survey, no print kept") << "half, no print" << false;
        QTest::newRow("another survey through a symbolic link") << "half, linked" << true;
    }
    void startUp()
    {
        QFETCH(QString, survey);
        QFETCH(bool, recomputed);
        vt::ProgramDir dir;
        const QString surveyPath = dir.file(surveyFile), local = dir.file(localFile);
        // A stored set of the analyst's beside "All Houses".
        QVERIFY(exec(local, {"CREATE TEMP TABLE t AS SELECT * FROM sets", "UPDATE t SET setname = 'Mine', nblds = 1",
                             "INSERT INTO sets SELECT * FROM t"}));
        if (survey == QLatin1String("touch")) {
            QFile f(surveyPath);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
        } else if (survey.startsWith(QLatin1String("half"))) {
            // Half the households, from every table that holds them.
            QVERIFY(
                exec(surveyPath, {"DELETE FROM bldchar WHERE HHID % 2 = 0", "DELETE FROM energy WHERE HHID % 2 = 0",
                                  "DELETE FROM expenses WHERE HHID % 2 = 0", "DELETE FROM repwts WHERE HHID % 2 = 0"}));
        }
        QTemporaryDir elsewhere;
        if (survey.endsWith(QLatin1String("linked"))) {
            // The survey moved to a folder of its own, the program's name a link to it.
            const QString moved = elsewhere.filePath(surveyFile);
            QVERIFY(QFile::rename(surveyPath, moved) && QFile::link(moved, surveyPath));
        }
        if (survey.endsWith(QLatin1String("no print")))
            QVERIFY(exec(local, {"DROP TABLE surveyprint"}));
        const QStringList before = vt::setsDump(local);

        {
            vt::ModalAnswerer a;
            if (recomputed)
                a.button(QMessageBox::Ok);
            std::unique_ptr<QWidget> w(vt::windowAt(startup(dir.path())));
            QVERIFY(w);
            QCOMPARE(a.unexpected(), 0);
            QCOMPARE(a.seen().size(), recomputed ? 1 : 0);
            const QStringList after = vt::setsDump(local);
            QCOMPARE(after.size(), 2);
            QCOMPARE(rowOf(after, "Mine"), rowOf(before, "Mine"));
            if (!recomputed) {
                QCOMPARE(after, before);
                QCOMPARE(vt::text(w.get(), QStringLiteral("nblds")), QStringLiteral("96,601"));
                return;
            }
            QCOMPARE(a.seen().at(0).text, surveyChangedMessage(surveyPath));
            QString error;
            const std::optional<SetRow> expected = allHousesRow(surveyPath, &error);
            QVERIFY2(expected, qPrintable(error));
            QCOMPARE(rowOf(after, allHousesName), storedText(*expected));
            QVERIFY(rowOf(after, allHousesName) != rowOf(before, allHousesName));
            // The window shows the new figures.
            QVERIFY(vt::text(w.get(), QStringLiteral("nblds")) != QStringLiteral("96,601"));
            auto db = Database::open(local, Database::Mode::ReadOnly, &error);
            // Its errors are the new survey's, stored with it.
            const std::optional<AllHousesSet> fresh = allHousesSet(surveyPath, &error);
            QVERIFY(fresh && !fresh->errors.empty());
            const std::optional<StoredErrors> errors = readSetErrors(*db, allHousesName, &error);
            QVERIFY2(errors, qPrintable(error));
            QCOMPARE(errors->set.summary[SumHouseholds]->spread->se, fresh->errors.summary[SumHouseholds]->spread->se);
            const std::optional<SurveyPrint> kept = storedPrint(*db, &error);
            QVERIFY(kept);
            QCOMPARE(kept->sha256, surveyPrint(surveyPath, false, &error)->sha256);
        }
        // Said once: the next start finds the survey it was computed from.
        vt::ModalAnswerer again;
        std::unique_ptr<QWidget> w(vt::windowAt(startup(dir.path())));
        QVERIFY(w);
        QCOMPARE(again.seen().size(), 0);
    }

    // A file taken over from an earlier version keeps the print of the survey beside it, once.
    void adoptsTheSurveyOnce()
    {
        vt::ProgramDir dir;
        const QString local = dir.file(localFile);
        QVERIFY(exec(local, {"DROP TABLE surveyprint"}));
        QString error;
        QVERIFY2(adoptSurvey(dir.file(surveyFile), local, &error), qPrintable(error));
        QCOMPARE(checkSurvey(dir.file(surveyFile), local, allHousesSet).outcome, SurveyCheck::Same);
        QVERIFY(exec(dir.file(surveyFile),
                     {"DELETE FROM bldchar WHERE HHID % 3 = 0", "DELETE FROM energy WHERE HHID % 3 = 0",
                      "DELETE FROM expenses WHERE HHID % 3 = 0", "DELETE FROM repwts WHERE HHID % 3 = 0"}));
        QVERIFY(adoptSurvey(dir.file(surveyFile), local, &error)); // a kept print stays
        QCOMPARE(checkSurvey(dir.file(surveyFile), local, allHousesSet).outcome, SurveyCheck::Recomputed);
        // A recompute that fails changes nothing and says why.
        QVERIFY(exec(dir.file(surveyFile), {"DELETE FROM bldchar WHERE HHID % 5 = 0", "DROP TABLE energy"}));
        const QStringList before = vt::setsDump(local);
        const SurveyCheckResult failed = checkSurvey(dir.file(surveyFile), local, allHousesSet);
        QCOMPARE(failed.outcome, SurveyCheck::Failed);
        QVERIFY(!failed.error.isEmpty());
        QCOMPARE(vt::setsDump(local), before);
    }
};

QTEST_MAIN(TestSurveyPrint)
#include "test_surveyprint.moc"
