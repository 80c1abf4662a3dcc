// Long work stopped by the user, and one run reading one state of the survey:
// every long action of the window stops by Cancel, Escape, a close or Ctrl+Q
// and leaves the window and the stored sets as they were (a close and Ctrl+Q
// then quit); a statement that would never end stops; a survey replaced
// during a run gives a set wholly of one file; a click before the survey's
// copy is held gives the figures of a click after.
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <cstdio>
#include <thread>

#include "kit/longaction.h"
#include "app/mainwindow.h"
#include "estimation/surveystore.h"
#include "support/actions.h"
#include "support/find.h"
#include "support/fixture.h"
#include "support/localdb.h"
#include "support/modalanswer.h"
#include "survey/database.h"
#include "survey/resultspanel_ui.h"
#include "survey/shownewset.h"
#include "values/cancel.h"

using namespace veska;

namespace {

// Every text of a run's summary and grids.
QStringList texts(const ShowResult &r)
{
    QStringList out{r.summary.nblds,      r.summary.nsurvey,          r.summary.noccs,
                    r.summary.floorspace, r.summary.floorspaceperbld, r.summary.avgincome};
    for (const auto &grid : r.grids)
        for (const auto &row : grid)
            for (const QString &cell : row)
                out << cell;
    return out;
}

QStringList shownTexts(QWidget *w)
{
    const ResultsPanel *results = qobject_cast<MainWindow *>(w)->resultsPanel();
    ShowResult r;
    r.summary = results->summaryTexts();
    r.grids = results->gridTexts();
    return texts(r);
}

// A copy of the survey whose electricity figures are twice the shipped ones.
bool makeOtherSurvey(const QString &from, const QString &to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    auto db = Database::open(to, Database::Mode::ReadWrite, &error);
    return db && db->execute(QStringLiteral("UPDATE energy SET BTUEL = BTUEL * 2"), {}, &error);
}

// Holds every long action until it is asked to stop.
void holdActionsUntilStopped()
{
    setLongActionHook([] {
        while (!cancelRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
}

} // namespace

class TestLongActions : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        setLongActionHook({});
        setBetweenStatementsHook({});
        StoreCache::holdLoads(false);
        qunsetenv("VESKA95_STATEMENTS");
        forgetQuit();
    }

    // Each long action, each way of stopping it: the action ends, the
    // figures on show and the local database are as they were, and a close or
    // Ctrl+Q quits the program.
    void actionsStop_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("way");
        for (const char *action : {"show new set", "store", "recall", "cross-tabulation", "distribution chart"})
            for (const char *way : {"cancel button", "escape", "close", "ctrl+q"})
                QTest::addRow("%s, %s", action, way) << action << way;
    }
    void actionsStop()
    {
        QFETCH(QString, action);
        QFETCH(QString, way);
        // The chart reads the statement only while no copy is held.
        qputenv("VESKA95_STATEMENTS", "1");
        vt::Program p;
        QVERIFY(p.w);
        QVERIFY(vt::addListed(p, QStringLiteral("Other"), {{QStringLiteral("nblds"), 1234.0}}));
        const QStringList before = shownTexts(p.w);
        const QString local = p.dir.file(localFile);
        const QByteArray stored = vt::readBytes(local);

        holdActionsUntilStopped();
        // The user's stop, given once the action runs (and its Cancel is on show).
        bool given = false;
        QTimer user;
        user.setInterval(5);
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (given || !longActionRunning())
                return;
            // The program's window (the cross-tabulation's shows the Cancel).
            QWidget *window = p.w;
            if (way == QLatin1String("cancel button")) {
                auto *button = vt::tryFind<QPushButton>(nullptr, QStringLiteral("cancelButton"));
                if (!button || !button->isVisible())
                    return;
                QTest::mouseClick(button, Qt::LeftButton);
            } else if (way == QLatin1String("escape")) {
                QTest::keyClick(window, Qt::Key_Escape);
            } else if (way == QLatin1String("close")) {
                window->windowHandle()->close(); // as the window system closes it
            } else {
                QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
            }
            given = true;
        });
        user.start();
        vt::ModalAnswerer a;
        if (action == QLatin1String("store"))
            a.text(QStringLiteral("Stopped"));
        if (action == QLatin1String("show new set"))
            vt::clickShow(p.w);
        else if (action == QLatin1String("store"))
            vt::clickStore(p.w);
        else if (action == QLatin1String("recall"))
            vt::clickEntry(p.w, QStringLiteral("Other"));
        else if (action == QLatin1String("cross-tabulation"))
            vt::trigger(p.w, QStringLiteral("crosstab1"));
        else
            vt::find<QComboBox>(p.w, QStringLiteral("Combo1"))->setCurrentIndex(2);
        user.stop();
        QVERIFY(given);
        QVERIFY(!longActionRunning());
        QCOMPARE(a.unexpected(), 0);
        QCOMPARE(a.seen().size(), action == QLatin1String("store") ? 1 : 0); // the name asked, no failure told
        QCOMPARE(shownTexts(p.w), before);
        QCOMPARE(vt::readBytes(local), stored);
        if (action == QLatin1String("cross-tabulation")) {
            auto *cross = vt::tryFind<QWidget>(p.w, QStringLiteral("crosstab"));
            QVERIFY(cross);
            QVERIFY(!vt::find<QPushButton>(cross, QStringLiteral("crossCopy"))->isEnabled());
        }
        const bool quits = way == QLatin1String("close") || way == QLatin1String("ctrl+q");
        QCOMPARE(quitRequested(), quits);
        if (quits) {
            // The program's loop ends of itself (the guard only keeps a fault from hanging the test).
            bool guarded = false;
            QTimer::singleShot(30000, [&] {
                guarded = true;
                QCoreApplication::exit(1);
            });
            QCOMPARE(QCoreApplication::exec(), 0);
            QVERIFY(!guarded);
        }
    }

    // A statement that would run for ever stops when its work is asked to;
    // outside a scope (the window's thread) nothing stops it.
    void endlessStatementStops()
    {
        vt::ProgramDir dir;
        const QString path = dir.file(surveyFile);
        const CancelToken token;
        std::atomic<bool> stopped{false};
        std::thread work([&] {
            const CancelScope scope(token);
            QString error;
            auto db = Database::open(path, Database::Mode::ReadOnly, &error);
            try {
                db->snapshot(QStringLiteral("WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) "
                                            "SELECT count(*) FROM r"),
                             &error);
            } catch (const Cancelled &) {
                stopped = true;
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        token.cancel();
        work.join();
        QVERIFY(stopped);
    }

    // The survey replaced between two of a run's statements, on the copy and
    // on the statements: the set is wholly the new file's, and says it was
    // computed again.
    void replacedSurveyGivesOneFile_data()
    {
        QTest::addColumn<bool>("statements");
        QTest::addColumn<int>("afterRun");
        for (int run : {0, 2})
            for (bool statements : {false, true})
                QTest::addRow("%s, after statement %d", statements ? "statements" : "copy", run + 1)
                    << statements << run;
    }
    void replacedSurveyGivesOneFile()
    {
        QFETCH(bool, statements);
        QFETCH(int, afterRun);
        if (statements)
            qputenv("VESKA95_STATEMENTS", "1");
        vt::ProgramDir dir;
        const QString path = dir.file(surveyFile);
        const QString other = dir.file(QStringLiteral("other.mdb"));
        QVERIFY(makeOtherSurvey(path, other));
        const QStringList oldFigures = texts(runShowNewSet(path, QStringLiteral("WHERE ()"), {}));
        const QStringList newFigures = texts(runShowNewSet(other, QStringLiteral("WHERE ()"), {}));
        QVERIFY(oldFigures != newFigures);
        if (!statements)
            QVERIFY(StoreCache::get(path));
        const QString replacement = dir.file(QStringLiteral("replacement.mdb"));
        QVERIFY(QFile::copy(other, replacement));
        bool swapped = false;
        setBetweenStatementsHook([&](int run) {
            if (run == afterRun && !swapped)
                swapped =
                    std::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(path).constData()) == 0;
        });
        const ShowResult r = runShowNewSet(path, QStringLiteral("WHERE ()"), {});
        QVERIFY(swapped);
        QCOMPARE(texts(r), newFigures);
        QVERIFY(r.repeated);
        QCOMPARE(r.surveyState, stateKey(fingerprintOf(path)));
    }

    // A click while the copy is read (before any of it is, so the statements
    // answer) gives the figures a click gives once the copy is held.
    void clickBeforeTheCopyGivesTheSameFigures()
    {
        vt::ProgramDir dir;
        const QString path = dir.file(surveyFile);
        const QString clause = QStringLiteral("WHERE ()");
        StoreCache::clear();
        StoreCache::holdLoads(true);
        StoreCache::preload(path);
        QTRY_VERIFY(StoreCache::loading(path).has_value());
        const ShowResult before = runShowNewSet(path, clause, {});
        QVERIFY(!StoreCache::peek(path));
        StoreCache::holdLoads(false);
        QVERIFY(StoreCache::get(path));
        const ShowResult after = runShowNewSet(path, clause, {});
        QCOMPARE(before.outcome, ShowResult::Outcome::Shown);
        QCOMPARE(texts(before), texts(after));
        QCOMPARE(before.surveyState, after.surveyState);
    }

    // Waiting for the copy is chosen when its rest at the rate read so far
    // ends before the statements would.
    void waitsForTheCopyWhenSooner_data()
    {
        QTest::addColumn<qint64>("read");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("threads");
        QTest::addColumn<bool>("sooner");
        QTest::newRow("nothing read yet") << qint64(0) << qint64(3000000) << 1.0 << 14 << false;
        QTest::newRow("all read") << qint64(3000000) << qint64(3000000) << 1.0 << 14 << true;
        QTest::newRow("many threads, half read") << qint64(1500000) << qint64(3000000) << 1.0 << 14 << true;
        QTest::newRow("one thread, a tenth read") << qint64(300000) << qint64(3000000) << 1.0 << 1 << false;
        QTest::newRow("one thread, nearly read") << qint64(2900000) << qint64(3000000) << 1.0 << 1 << true;
    }
    void waitsForTheCopyWhenSooner()
    {
        QFETCH(qint64, read);
        QFETCH(qint64, total);
        QFETCH(double, seconds);
        QFETCH(int, threads);
        QFETCH(bool, sooner);
        QCOMPARE(copySooner({read, total, seconds, threads}), sooner);
    }
};

QTEST_MAIN(TestLongActions)
#include "test_longactions.moc"
