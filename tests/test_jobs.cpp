// Background work and its threads: the latest start of a job wins and stale
// work is told to stop and never delivered; errors come back as values; the
// number of threads follows the CPUs the process may use (its affinity and its
// control group's quota), checked from given limits and under taskset.
#include <QtTest>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <sched.h>
#include <stdexcept>

#include "estimation/job.h"
#include "estimation/parallel.h"

using namespace veska;

// Drives `JobRunner` with small pieces of work, then checks how many CPUs and threads the process
// counts for itself. Work runs on another thread with a `CancelToken`, and its value or error
// reaches a second callback, so the tests wait with macros that keep handling events. Variables
// written by the work are atomic. The CPU limits come first as plain numbers, then as control
// group files in a temporary folder, and last as a real affinity, for which the test program
// starts itself again.
class TestJobs : public QObject {
    Q_OBJECT
private slots:
    // Five quick starts while the first runs: only the last is delivered, the
    // first is told to stop, those queued between never run.
    void latestStartWins()
    {
        QObject receiver;
        JobRunner jobs(&receiver);
        std::atomic<int> ran{0}, stopped{0};
        QList<int> delivered;
        std::atomic<bool> firstBegun{false};
        for (int i = 0; i < 5; ++i) {
            jobs.start(
                [i, &ran, &stopped, &firstBegun](const CancelToken &token) {
                    // Each start sets its own bit, so the sum tells exactly which pieces of work
                    // ran.
                    ran |= 1 << i;
                    if (i == 0) {
                        firstBegun = true;
                        // The first job ends only when it is told to, so the test can finish only
                        // if a later start cancels it.
                        while (!token.cancelled())
                            QThread::msleep(1);
                        ++stopped;
                    }
                    return i;
                },
                [&delivered](JobOutcome<int> outcome) { delivered << outcome.value.value_or(-1); });
            // Without this wait the next start could replace the first job before it ran, and bit
            // 0 would be missing.
            if (i == 0)
                QTRY_VERIFY(firstBegun);
        }
        QVERIFY(jobs.busy());
        QTRY_COMPARE(delivered, QList<int>{4});
        QVERIFY(!jobs.busy());
        QCOMPARE(int(stopped), 1);
        // Bits 0 and 4 give 17; a queued job that ran after all would add 2, 4 or 8.
        QCOMPARE(int(ran), 1 | 1 << 4);
        // Events are handled for a while longer, so that a stale outcome still under way would
        // turn up in the list.
        QTest::qWait(20);
        QCOMPARE(delivered, QList<int>{4});

        // Cancelled: never delivered, not busy.
        jobs.start([](const CancelToken &) { return 7; }, [&delivered](JobOutcome<int> o) { delivered << *o.value; });
        // The work may not have begun yet or may already be done; in both cases its 7 must not
        // arrive.
        jobs.cancel();
        QVERIFY(!jobs.busy());
        // Once the work has ended, the following wait gives a wrongly sent outcome the chance to
        // be delivered.
        jobs.wait();
        QTest::qWait(20);
        QCOMPARE(delivered, QList<int>{4});
    }

    // What the work throws comes back as the outcome's error.
    void errorsAsValues_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("a value") << 0 << QString();
        QTest::newRow("an exception") << 1 << QStringLiteral("the file went away");
        // Running out of memory is reported with a sentence for the user, whereas another
        // exception passes on its own text.
        QTest::newRow("no memory") << 2 << QStringLiteral("There is not enough memory for this work.");
    }
    void errorsAsValues()
    {
        QFETCH(int, kind);
        QFETCH(QString, error);
        QObject receiver;
        JobRunner jobs(&receiver);
        // It stays empty until the callback runs, which tells "not delivered yet" from an outcome
        // that holds an error.
        std::optional<JobOutcome<QString>> got;
        jobs.start(
            [kind](const CancelToken &) {
                if (kind == 1)
                    throw std::runtime_error("the file went away");
                if (kind == 2)
                    throw std::bad_alloc();
                return QStringLiteral("done");
            },
            [&got](JobOutcome<QString> outcome) { got = outcome; });
        QTRY_VERIFY(got.has_value());
        QCOMPARE(got->error, error);
        // An outcome holds either a value or an error text, never both and never neither.
        QCOMPARE(got->value.has_value(), error.isEmpty());
    }

    // The receiver gone: its outcome is dropped, the runner still waits for its work.
    void receiverGone()
    {
        bool called = false;
        std::atomic<bool> release{false};
        {
            auto receiver = std::make_unique<QObject>();
            JobRunner jobs(receiver.get());
            jobs.start(
                [&release](const CancelToken &) {
                    while (!release)
                        QThread::msleep(1);
                    return 1;
                },
                [&called](JobOutcome<int>) { called = true; });
            // The receiver goes while the work is still held back by `release`, so the outcome is
            // certain to find it gone. Releasing first would leave that to chance.
            receiver.reset();
            release = true;
            jobs.wait();
        }
        // Anything posted in spite of the missing receiver would be handled here and set `called`.
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }

    // A 0 for affinity or quota means no such limit. The smallest limit wins, with the quota
    // rounded up to whole CPUs: 1.5 gives 2 and 0.5 gives 1, while a quota of 8 under an affinity
    // of 4 gives 4.
    void threadsFromLimits_data()
    {
        QTest::addColumn<int>("hardware");
        QTest::addColumn<int>("affinity");
        QTest::addColumn<double>("quota");
        QTest::addColumn<int>("threads");
        QTest::newRow("the whole machine") << 16 << 0 << 0.0 << 16;
        QTest::newRow("an affinity of two") << 16 << 2 << 0.0 << 2;
        QTest::newRow("a quota of one and a half") << 16 << 8 << 1.5 << 2;
        QTest::newRow("a quota of half a CPU") << 16 << 8 << 0.5 << 1;
        QTest::newRow("a quota above the affinity") << 16 << 4 << 8.0 << 4;
        QTest::newRow("a whole quota") << 16 << 0 << 3.0 << 3;
    }
    void threadsFromLimits()
    {
        QFETCH(int, hardware);
        QFETCH(int, affinity);
        QFETCH(double, quota);
        QFETCH(int, threads);
        QCOMPARE(usableCpus({hardware, affinity, quota}), threads);
    }

    // The quota read from a control group tree: files given as "path=content".
    void quotaFromControlGroups_data()
    {
        QTest::addColumn<QString>("cgroup");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<double>("quota");
        // The file holds the quota and the period, and their ratio is the number of CPUs; "max"
        // means unbounded and is returned as 0.
        QTest::newRow("v2, none") << "0::/user.slice" << QStringList{"user.slice/cpu.max=max 100000"} << 0.0;
        // The group's own file sets no bound, so its parent's counts: 200000 / 100000 = 2.
        QTest::newRow("v2, the parent's") << "0::/a/b"
                                          << QStringList{"a/b/cpu.max=max 100000", "a/cpu.max=200000 100000"} << 2.0;
        // Limits add up along the path, and the tightest holds: 0.5 from the group itself against
        // 2 from its parent.
        QTest::newRow("v2, the smaller of two")
            << "0::/a/b" << QStringList{"a/b/cpu.max=50000 100000", "a/cpu.max=200000 100000"} << 0.5;
        QTest::newRow("v2, a container's root") << "0::/" << QStringList{"cpu.max=150000 100000"} << 1.5;
        // The path named in the group list does not exist below this root, so the file at the root
        // itself is used.
        QTest::newRow("v2, host path in a container") << "0::/docker/x" << QStringList{"cpu.max=300000 100000"} << 3.0;
        // The line that lists the cpu controller names both the folder and the path below it, and
        // the memory line is passed over. The quota and period are separate files here: 300000 /
        // 100000 = 3.
        QTest::newRow("v1, a quota")
            << "12:memory:/\n4:cpu,cpuacct:/docker/x\n0::/"
            << QStringList{"cpu,cpuacct/docker/x/cpu.cfs_quota_us=300000", "cpu,cpuacct/docker/x/cpu.cfs_period_us=100000"}
            << 3.0;
        QTest::newRow("v1, unbounded")
            << "4:cpu,cpuacct:/"
            << QStringList{"cpu,cpuacct/cpu.cfs_quota_us=-1", "cpu,cpuacct/cpu.cfs_period_us=100000"} << 0.0;
        QTest::newRow("no files") << "0::/a" << QStringList{} << 0.0;
    }
    void quotaFromControlGroups()
    {
        QFETCH(QString, cgroup);
        QFETCH(QStringList, files);
        QFETCH(double, quota);
        QTemporaryDir root;
        for (const QString &f : files) {
            // The part before the first "=" is the path, and everything after it is the content.
            const QString path = root.filePath(f.section(QLatin1Char('='), 0, 0));
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(f.section(QLatin1Char('='), 1).toUtf8() + '\n');
        }
        QCOMPARE(cgroupQuota(cgroup.toUtf8(), root.path()), quota);
    }

    // Run again under `taskset -c 0,1`: the process counts two CPUs and splits
    // large work over two threads at most.
    void followsTheAffinity()
    {
        // The variable is set only for the child started below, so it tells the two runs apart.
        // The child returns early and does not start another process.
        const QByteArray expected = qgetenv("VESKA_EXPECT_CORES");
        if (!expected.isEmpty()) {
            QCOMPARE(usableCores(), expected.toInt());
            // The work is huge and 64 lies far above the expected count, so only the number of
            // CPUs can hold the result down.
            QCOMPARE(threadsFor(1e12, 64), expected.toInt());
            return;
        }
        const QString taskset = QStandardPaths::findExecutable(QStringLiteral("taskset"));
        cpu_set_t set;
        CPU_ZERO(&set);
        // Both CPUs must be open to this process already, otherwise the child could not be
        // expected to count two.
        if (taskset.isEmpty() || sched_getaffinity(0, sizeof set, &set) != 0 || !CPU_ISSET(0, &set) ||
            !CPU_ISSET(1, &set))
            QSKIP("taskset or the CPUs 0 and 1 are not at hand");
        // Two, unless a quota allows fewer.
        CpuLimits limits = processCpuLimits();
        // Only the affinity is replaced; the measured quota still applies, so a quota of half a
        // CPU makes the child expect 1.
        limits.affinity = 2;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VESKA_EXPECT_CORES"), QString::number(usableCpus(limits)));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Naming the test method makes the child run this one test instead of the whole class.
        child.start(taskset, {QStringLiteral("-c"), QStringLiteral("0,1"), QCoreApplication::applicationFilePath(),
                              QStringLiteral("followsTheAffinity")});
        QVERIFY(child.waitForFinished(60000));
        // The child's exit code counts its failed checks, and its merged output becomes the
        // message shown here.
        QVERIFY2(child.exitCode() == 0, child.readAll().constData());
    }
};

QTEST_GUILESS_MAIN(TestJobs)
#include "test_jobs.moc"
