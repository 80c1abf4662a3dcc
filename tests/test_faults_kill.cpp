// A program killed in the middle of storing sets: the local database it leaves
// is whole and holds, for every row, all of one write, the old or the new.
#include <QtTest>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include "app/startup.h"
#include "sets/setstable.h"
#include "support/vt.h"
#include "survey/database.h"
#include "values/numbers.h"
#include "test_faults_common.h"

using namespace veska;

namespace {

// The round whose write a row holds, when every column comes from that one
// write (as store_loop writes them); nothing for a mixed or foreign row.
std::optional<int> roundOf(const QVariantList &row)
{
    if (row.size() != setsColumnCount)
        return std::nullopt;
    bool ok = false;
    const int k = row.at(1).toInt(&ok);
    if (!ok)
        return std::nullopt;
    for (int c : {1, 2, 3, 5})
        if (row.at(c).toDouble() != k)
            return std::nullopt;
    if (row.at(4).toString() != QStringLiteral("round %1 ").arg(k) + QString(3000, QLatin1Char('x')))
        return std::nullopt;
    for (int c = firstTotalColumn; c < firstCriteriaColumn; ++c)
        if (row.at(c).toDouble() != k + c / 100.0)
            return std::nullopt;
    for (int c = firstCriteriaColumn; c < setsColumnCount; ++c)
        if (row.at(c).toString() != numberText(k) + QLatin1Char(',') + numberText(c))
            return std::nullopt;
    return k;
}

// Name -> round of every row but "All Houses"; "All Houses" as text beside it.
struct Contents {
    QMap<QString, int> rounds;
    QStringList mixed; // rows that are not all of one write
    QString allHouses;
    QString error;
};

Contents contents(const QString &file)
{
    Contents out;
    auto db = Database::open(file, Database::Mode::ReadOnly, &out.error);
    if (!db)
        return out;
    auto rs = db->snapshot(QStringLiteral("SELECT * FROM sets"), &out.error);
    if (!rs)
        return out;
    for (const QVariantList &row : rs->rows) {
        const QString name = row.value(0).toString();
        if (name == allHousesName) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << v.toString();
            out.allHouses = cells.join(QLatin1Char('|'));
        } else if (const auto k = roundOf(row)) {
            out.rounds.insert(name, *k);
        } else {
            out.mixed << name;
        }
    }
    return out;
}

// The state after the writes a child reported as committed, and the state
// with the one write after those as well (it may have committed unreported).
struct Expected {
    QMap<QString, int> reported, withNext;
};

Expected expect(QMap<QString, int> state, const QByteArray &output, int first)
{
    // The child's writes in order: L f, E f, L f+1, E f+1, ...
    char nextKind = 'L';
    int nextRound = first;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() != 2)
            continue;
        const int k = parts.at(1).toInt();
        state.insert(parts.at(0) == "L" ? QStringLiteral("Loop") : QStringLiteral("Extra %1").arg(k), k);
        nextKind = parts.at(0) == "L" ? 'E' : 'L';
        nextRound = parts.at(0) == "L" ? k : k + 1;
    }
    Expected e;
    e.reported = state;
    state.insert(nextKind == 'L' ? QStringLiteral("Loop") : QStringLiteral("Extra %1").arg(nextRound), nextRound);
    e.withNext = state;
    return e;
}

} // namespace

class TestFaultsKill : public QObject {
    Q_OBJECT
private slots:
    void halfDoneWriteOfAnotherProcessWhileRunning();
    void killedWhileStoringLeavesWholeRows()
    {
        vt::ProgramDir dir;
        const QString file = dir.file(localFile);
        const QString allHouses = contents(file).allHouses;
        QVERIFY(!allHouses.isEmpty());

        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("kill delays from seed %u", seed);
        QRandomGenerator random(seed);
        QMap<QString, int> state;
        int killedMidway = 0, brokenWrites = 0;
        for (int round = 1; round <= 12; ++round) {
            const int first = round * 1000;
            QProcess child;
            child.start(QStringLiteral(STORE_LOOP), {QStringLiteral("write"), file, QString::number(first)});
            QVERIFY(child.waitForStarted(10000));
            // Some children die before their first write, most somewhere in the loop.
            if (round % 4 != 1)
                child.waitForReadyRead(10000);
            QThread::msleep(random.bounded(0, 250));
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit); // killed, not ended by an error
            const QByteArray output = child.readAllStandardOutput();
            // A journal left behind: the child died inside a write.
            if (QFileInfo(file + QStringLiteral("-journal")).size() > 0)
                ++brokenWrites;

            const QString whole = vt::integrity(file);
            QVERIFY2(whole == QLatin1String("ok"), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(whole)));
            const Contents now = contents(file);
            QVERIFY2(now.error.isEmpty(), qPrintable(now.error));
            QVERIFY2(now.mixed.isEmpty(), qPrintable(now.mixed.join(QLatin1Char(','))));
            QCOMPARE(now.allHouses, allHouses);
            const Expected e = expect(state, output, first);
            QVERIFY2(now.rounds == e.reported || now.rounds == e.withNext,
                     qPrintable(QStringLiteral("round %1: %2 rows, %3 reported")
                                    .arg(round)
                                    .arg(now.rounds.size())
                                    .arg(e.reported.size())));
            if (now.rounds != e.reported)
                ++killedMidway;
            state = now.rounds;
        }
        qInfo("of 12 children, %d died inside a write and %d after a write committed but before they said so",
              brokenWrites, killedMidway);

        // One more child killed, and the program started straight on what it
        // left: the load rolls the broken write back and lists every set.
        QProcess child;
        child.start(QStringLiteral(STORE_LOOP), {QStringLiteral("write"), file, QStringLiteral("99000")});
        QVERIFY(child.waitForStarted(10000));
        QVERIFY(child.waitForReadyRead(10000));
        QThread::msleep(random.bounded(0, 100));
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        const Expected e = expect(state, child.readAllStandardOutput(), 99000);
        vt::ModalAnswerer a;
        std::unique_ptr<QWidget> w(vt::start(dir.path()));
        QVERIFY(w);
        QCOMPARE(a.seen().size(), 0);
        const Contents now = contents(file);
        QVERIFY(now.rounds == e.reported || now.rounds == e.withNext);
        QStringList names = now.rounds.keys();
        std::sort(names.begin(), names.end(),
                  [](const QString &x, const QString &y) { return x.compare(y, Qt::CaseInsensitive) < 0; });
        QCOMPARE(vt::entries(w.get()), QStringList{allHousesName} + names);
        QCOMPARE(vt::integrity(file), QStringLiteral("ok"));
        // It stores there as before (the "All Houses" figures on show).
        a.text(QStringLiteral("After"));
        vt::clickStore(w.get());
        QCOMPARE(a.seen().size(), 1);
        QCOMPARE(a.pending(), 0);
        QCOMPARE(vt::selected(w.get()), QStringLiteral("After"));
        QCOMPARE(vt::value(dir, QStringLiteral("After"), QStringLiteral("nblds")),
                 vt::value(dir, allHousesName, QStringLiteral("nblds")));
        QCOMPARE(vt::integrity(file), QStringLiteral("ok"));
    }
};

// Another process dies inside a write while the program runs: the next recall
// rolls that write back and shows the set, instead of failing until a restart.
void TestFaultsKill::halfDoneWriteOfAnotherProcessWhileRunning()
{
    vt::Program p;
    QVERIFY(p.w);
    const QString file = p.dir.file(localFile);
    const QString journal = file + QStringLiteral("-journal");
    bool halfDone = false;
    for (int attempt = 0; attempt < 40 && !halfDone; ++attempt) {
        QProcess child;
        child.start(QStringLiteral(STORE_LOOP), {QStringLiteral("write"), file, QString::number(1000 * (attempt + 1))});
        QVERIFY(child.waitForStarted(10000));
        child.waitForReadyRead(10000);
        QThread::msleep(QRandomGenerator::global()->bounded(0, 30));
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        halfDone = QFileInfo(journal).size() > 0;
    }
    if (!halfDone)
        QSKIP("no child died inside a write");
    vt::ModalAnswerer a;
    vt::trigger(p.w, QStringLiteral("sortsub1(0)"));
    QCOMPARE(a.seen().size(), 0);
    QVERIFY(vt::clickEntry(p.w, allHousesName));
    QCOMPARE(a.seen().size(), 0);
    QCOMPARE(vt::text(p.w, "nblds"), QStringLiteral("96,601"));
    QCOMPARE(vt::integrity(file), QStringLiteral("ok"));
}

QTEST_MAIN(TestFaultsKill)
#include "test_faults_kill.moc"
