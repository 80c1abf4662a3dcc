// The session without a window: show, store, recall, rename, delete and the
// base case as scripts of commands over a survey and a local database of the
// test's own, the standard errors that arrive after the rows are stored, and a
// survey changed underneath the session.
#include <QtTest>
#include <QTemporaryDir>

#include "criteria/makewhere.h"
#include "estimation/errorworker.h"
#include "session/session.h"
#include "sets/seterrorstable.h"
#include "survey/database.h"
#include "survey/datafiles.h"
#include "values/numbers.h"

using namespace veska;

namespace {

// The survey as built and the seed local database, in a folder of the test's own.
struct Files {
    QTemporaryDir dir;
    Files()
    {
        const DataFiles files{dir.filePath(QStringLiteral("veska95.mdb")), dir.filePath(QStringLiteral("local.mdb"))};
        QFile::copy(QStringLiteral(VESKA_RUNTIME_DIR "/veska95.mdb"), files.survey);
        QFile::copy(QStringLiteral(VESKA_RUNTIME_DIR "/veskaloc.seed.mdb"), files.local);
        QFile(files.local).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        setDataFiles(files);
    }
};

Criteria selection(const QString &name)
{
    Criteria c = Criteria::allHouses();
    if (name == QLatin1String("mobile")) { // Building(1)
        c.boxes[HouseType][0] = 0;
        c.boxes[HouseType][1] = 1;
    } else if (name == QLatin1String("south")) { // theRegion(3)
        c.boxes[CensusRegion][0] = 0;
        c.boxes[CensusRegion][3] = 1;
    }
    return c;
}

std::optional<Recordset> storedRow(const QString &name)
{
    QString error;
    auto db = openLocal(&error);
    if (!db)
        return std::nullopt;
    auto row = readSet(*db, name, &error);
    if (row)
        row->moveFirst();
    return row;
}

QString resultName(StoreResult r)
{
    return r == StoreResult::Stored   ? QStringLiteral("Stored")
           : r == StoreResult::Exists ? QStringLiteral("Exists")
                                      : QStringLiteral("Failed");
}

QString resultName(ChangeResult r)
{
    switch (r) {
    case ChangeResult::Done:
        return QStringLiteral("Done");
    case ChangeResult::Missing:
        return QStringLiteral("Missing");
    case ChangeResult::Clash:
        return QStringLiteral("Clash");
    case ChangeResult::Failed:
        break;
    }
    return QStringLiteral("Failed");
}

void waitForErrors(Session &session)
{
    ErrorWorker::holdRuns(false);
    session.errors().wait();
    QTRY_VERIFY(!session.errors().computing());
}

} // namespace

class TestSession : public QObject {
    Q_OBJECT
private slots:
    // Each step: "command arguments = what it gives". show <selection> gives
    // the set stored as Untitled; store <name> [keep] the store's result;
    // recall <name> the selection restored, or "gone"; rename and delete the
    // change's result; base the base case, which is then the set on show.
    void commands_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("show, store, recall")
            << QStringList{"show mobile = Untitled", "store Mobile = Stored",   "show south = Untitled",
                           "recall Mobile = mobile", "recall Untitled = south", "recall All Houses = all"};
        QTest::newRow("a name stored again") << QStringList{
            "show mobile = Untitled", "store Mobile = Stored", "show south = Untitled", "store MOBILE keep = Exists",
            "recall Mobile = mobile", "show south = Untitled", "store Mobile = Stored", "recall Mobile = south"};
        QTest::newRow("rename and delete")
            << QStringList{"show mobile = Untitled",      "store Mobile = Stored",         "store South = Stored",
                           "rename Mobile South = Clash", "rename Mobile Trailers = Done", "recall Mobile = gone",
                           "recall Trailers = mobile",    "delete Trailers = Done",        "delete Trailers = Missing",
                           "recall Trailers = gone"};
        QTest::newRow("base case") << QStringList{"show mobile = Untitled", "base = mobile", "show south = Untitled",
                                                  "recall All Houses = all", "base = all"};
    }
    void commands()
    {
        QFETCH(QStringList, steps);
        const Files files;
        Session session;
        int changes = 0;
        connect(&session, &Session::shownChanged, this, [&] { ++changes; });
        QVERIFY(session.list(QStringLiteral("[setname]"), QString()).read);
        for (const QString &step : steps) {
            const QStringList parts = step.split(QStringLiteral(" = "));
            QStringList words = parts.at(0).split(QLatin1Char(' '));
            const QString command = words.takeFirst();
            const QString expected = parts.at(1);
            const int before = changes;
            if (command == QLatin1String("show")) {
                const Session::ShowOutcome out = session.show(selection(words.at(0)));
                QCOMPARE(int(out.outcome), int(ShowResult::Outcome::Shown));
                QCOMPARE(resultName(out.untitled.result), QStringLiteral("Stored"));
                QCOMPARE(session.shown().name, expected);
                QCOMPARE(session.shown().clause, makewhere(selection(words.at(0))));
                QVERIFY(session.entries().contains(untitledName));
                QCOMPARE(changes, before + 1);
            } else if (command == QLatin1String("store")) {
                const bool keep = words.size() > 1 && words.last() == QLatin1String("keep");
                const StoreReport out = session.store(words.at(0), session.shown().criteria, !keep);
                QCOMPARE(resultName(out.result), expected);
                if (out.result == StoreResult::Stored)
                    QVERIFY(session.entries().contains(words.at(0)));
                QCOMPARE(changes, before);
            } else if (command == QLatin1String("recall")) {
                const QString name = words.join(QLatin1Char(' '));
                const Session::RecallOutcome out = session.recall(name, Criteria::allHouses());
                QCOMPARE(out.gone, expected == QLatin1String("gone"));
                QVERIFY(!out.failed);
                QCOMPARE(changes, before + (out.gone ? 0 : 1));
                if (!out.gone) {
                    QCOMPARE(session.shown().name, name);
                    QCOMPARE(session.shown().caption(), name);
                    QCOMPARE(session.shown().clause, makewhere(selection(expected)));
                }
            } else if (command == QLatin1String("rename")) {
                QCOMPARE(resultName(session.rename(words.at(0), words.at(1)).result), expected);
            } else if (command == QLatin1String("delete")) {
                QCOMPARE(resultName(session.remove(words.at(0)).result), expected);
            } else if (command == QLatin1String("base")) {
                session.makeBase();
                QCOMPARE(session.base().clause, makewhere(selection(expected)));
                QCOMPARE(session.base().grids, session.shown().grids);
            }
            // The set on show is always what its row holds (the row read back
            // and shown once): the households and a total as stored.
            const ShownSet &shown = session.shown();
            const bool shows = command == QLatin1String("show") || command == QLatin1String("store") ||
                               (command == QLatin1String("recall") && expected != QLatin1String("gone"));
            if (shows && !shown.name.isEmpty()) {
                const auto row = storedRow(shown.name);
                QVERIFY2(row && !row->eof(), qPrintable(step));
                if (shown.name != untitledName || command == QLatin1String("show"))
                    QCOMPARE(readNumber(shown.summary.nblds), std::optional<double>(row->field(1).toDouble()));
                QCOMPARE(readNumber(shown.grids[0][2][1]),
                         std::optional<double>(row->field(firstTotalColumn + 1).toDouble()));
            }
        }
        waitForErrors(session);
    }

    // The errors of a run arrive after its rows are stored: each row stored
    // from the run gets them, unless a newer run replaced it first, whose own
    // errors then go with its own Untitled row only.
    void errorsArriveLate_data()
    {
        QTest::addColumn<bool>("arrivedFirst"); // the errors came before the named store
        QTest::addColumn<bool>("replaced");     // a new run started before they came
        QTest::newRow("before the store") << true << false;
        QTest::newRow("after the store") << false << false;
        QTest::newRow("run replaced") << false << true;
    }
    void errorsArriveLate()
    {
        QFETCH(bool, arrivedFirst);
        QFETCH(bool, replaced);
        const Files files;
        Session session;
        ErrorWorker::holdRuns(true);
        session.show(selection(QStringLiteral("mobile")));
        QVERIFY(session.errors().awaitingErrors());
        if (arrivedFirst)
            waitForErrors(session);
        QCOMPARE(resultName(session.store(QStringLiteral("Late"), session.shown().criteria).result),
                 QStringLiteral("Stored"));
        if (replaced) {
            ErrorWorker::holdRuns(true);
            session.show(selection(QStringLiteral("south")));
        }
        waitForErrors(session);
        QString error;
        auto db = openLocal(&error);
        QVERIFY(db);
        const auto late = readSetErrors(*db, QStringLiteral("Late"), &error);
        QCOMPARE(bool(late), !replaced);
        const auto untitled = readSetErrors(*db, untitledName, &error);
        QVERIFY(untitled);
        // Each row stands with the errors of its own figures.
        const auto row = storedRow(untitledName);
        QVERIFY(row && !row->eof());
        const double figure = row->field(firstTotalColumn + 1).toDouble();
        QVERIFY(std::abs(untitled->set.cell(0, 2, 1)->spread->value - figure) <= 0.01 * std::abs(figure));
        QVERIFY(session.errors().errors());
    }

    // A survey changed underneath the session is read again: the next show
    // gives the new figures.
    void surveyChangedUnderneath()
    {
        const Files files;
        Session session;
        session.show(Criteria::allHouses());
        const auto before = readNumber(session.shown().summary.nblds);
        QVERIFY(before && *before > 0);
        {
            QString error;
            auto db = Database::open(surveyPath(), Database::Mode::ReadWrite, &error);
            QVERIFY2(db && db->execute(QStringLiteral("UPDATE energy SET nweight = nweight * 2"), {}, &error),
                     qPrintable(error));
        }
        session.show(Criteria::allHouses());
        const auto after = readNumber(session.shown().summary.nblds);
        QVERIFY(after);
        QVERIFY2(std::abs(*after - 2 * *before) <= 1, qPrintable(session.shown().summary.nblds));
        waitForErrors(session);
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "test_session.moc"
