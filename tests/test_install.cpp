// The installed program and its command line, run as separate processes: an
// install into a temporary prefix started with a temporary home, and the
// options that end before any window opens.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "survey/database.h"
#include "survey/datafiles.h"

namespace {
// Runs the program as a child process, from the build and from an install, and judges it by its
// exit code, its output and the files it leaves. `headless` prepares the environment, `run`
// collects the result of a process that ends by itself, and `tree` lists a folder so that two
// listings can be compared. The install test depends on its order: install, remove write
// permission, list, start and end the program, list again, then open the database it made.
const QString program = QStringLiteral(VESKA_RUNTIME_DIR "/veska95");

// A code of -1 with empty texts stands for a process that did not start or did not end in time; a
// crash also gives -1 but keeps its output.
struct Ran {
    int code = -1;
    QString out, err;
};

// An environment without a display: a window would fail to open.
QProcessEnvironment headless(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A platform such as offscreen inherited from the test run would let a window open unnoticed.
    // The XDG variables go too, because they would lead data past the temporary home.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                             "XDG_CACHE_HOME", "XDG_DATA_DIRS"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home);
    return env;
}

Ran run(const QString &exe, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(exe, args);
    Ran r;
    // This is false after a minute and also when the process never started. The second wait lets
    // the killed child end before its `QProcess` is destroyed.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // The exit code means nothing after a crash, so it is replaced by a value that none of the
    // expectations uses.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Every file under dir with its size, time and content hash.
QStringList tree(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        QFile file(f);
        file.open(QIODevice::ReadOnly);
        // A file rewritten with the same bytes still shows by its time, and changed bytes show by
        // the hash even if size and time agree. Folders have no line of their own.
        out << QDir(dir).relativeFilePath(f) + QLatin1Char(' ') + QString::number(it.fileInfo().size()) +
                   QLatin1Char(' ') + it.fileInfo().lastModified().toString(Qt::ISODateWithMs) + QLatin1Char(' ') +
                   QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
    }
    // The iterator promises no order, and the listings are compared entry by entry.
    out.sort();
    return out;
}

void setWritable(const QString &dir, bool writable)
{
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // The folder itself is added by hand because the iterator leaves it out; its own permission
    // decides whether files can be created directly in it. All paths are gathered before the first
    // permission changes.
    QStringList all{dir};
    while (it.hasNext())
        all << it.next();
    for (const QString &f : all) {
        QFile file(f);
        // Removal covers owner, group and others, while restoring gives write permission back to
        // the owner alone.
        const QFile::Permissions w = QFile::WriteOwner | QFile::WriteUser;
        file.setPermissions(writable ? file.permissions() | w
                                     : file.permissions() & ~(w | QFile::WriteGroup | QFile::WriteOther));
    }
}

// Gives the owner back the right to write, so that the temporary prefix can be removed.
struct WritableAgain {
    QString dir;
    ~WritableAgain() { setWritable(dir, true); }
};
} // namespace

class TestInstall : public QObject {
    Q_OBJECT
private slots:
    // Code 2 goes with a command line that is wrong in itself, code 1 with a well-formed one whose
    // file cannot be used. An empty `out` or `err` means that the stream must stay empty.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out"); // a text stdout holds
        QTest::addColumn<QString>("err"); // a text stderr holds
        const QString missing = QDir::temp().filePath(QStringLiteral("no-such-veska-file.mdb"));
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--survey <FILE>"
                              << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "--local <FILE>"
                            << "";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "VESKA95 1.0\n"
                                 << "";
        QTest::newRow("bad option") << QStringList{"--bogus"} << 2 << ""
                                    << "Unknown option 'bogus'";
        QTest::newRow("missing plain file") << QStringList{missing} << 1 << ""
                                            << "no such file: " + missing;
        // The first file is missing too, yet the code is 2: the surplus argument is reported ahead
        // of the missing file.
        QTest::newRow("two plain files") << QStringList{missing, "extra"} << 2 << ""
                                         << "unexpected argument 'extra'";
        // `--survey` takes the first path as its value, so "extra" is the only plain argument, and
        // it is still refused because the survey is already named.
        QTest::newRow("plain file and --survey") << QStringList{"--survey", missing, "extra"} << 2 << ""
                                                 << "unexpected argument 'extra'";
        QTest::newRow("option without its file") << QStringList{"--survey"} << 2 << ""
                                                 << "Missing value after '--survey'";
        QTest::newRow("missing survey") << QStringList{"--survey", missing} << 1 << ""
                                        << "--survey: no such file: " + missing;
        QTest::newRow("missing local") << QStringList{"--local", missing} << 1 << ""
                                       << "--local: no such file: " + missing;
        QTest::newRow("folder as survey") << QStringList{"--survey", QDir::tempPath()} << 1 << ""
                                          << "--survey: not a file: ";
    }
    // Each ends at once, without a display, and says why on stderr.
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir home;
        const Ran r = run(program, args, headless(home.path()));
        QCOMPARE(r.code, code);
        // Every string contains the empty string, so an empty expectation needs an exact
        // comparison to check anything.
        if (out.isEmpty())
            QCOMPARE(r.out, QString());
        else
            QVERIFY2(r.out.contains(out), qPrintable(r.out));
        if (err.isEmpty())
            QCOMPARE(r.err, QString());
        else
            QVERIFY2(r.err.startsWith(QStringLiteral("veska95: ")) && r.err.contains(err), qPrintable(r.err));
        QVERIFY(QDir(home.path()).isEmpty());
    }

    // An install into a read-only prefix, started with a new home: the
    // per-user database is made from the seed, the prefix stays as installed.
    void installedProgramStarts()
    {
        QTemporaryDir prefix, home;
        const Ran installed = run(QStringLiteral(CMAKE_COMMAND),
                                  {"--install", QStringLiteral(VESKA_BUILD_DIR), "--prefix", prefix.path()},
                                  QProcessEnvironment::systemEnvironment());
        QVERIFY2(installed.code == 0, qPrintable(installed.err));
        const QDir p(prefix.path());
        for (const char *f : {"bin/veska95", "share/veska95/veska95.mdb", "share/veska95/veskaloc.seed.mdb",
                              "share/veska95/help/index.html", "share/veska95/zonemap.svg",
                              "share/applications/org.veska95.veska95.desktop",
                              "share/icons/hicolor/scalable/apps/org.veska95.veska95.svg",
                              "share/metainfo/org.veska95.veska95.metainfo.xml"})
            QVERIFY2(QFileInfo(p.filePath(QString::fromLatin1(f))).isFile(), f);
        // The data folder is found relative to the program's folder: from `bin` it is the
        // neighbouring `share/veska95`.
        QCOMPARE(veska::shippedDir(p.filePath("bin")), p.filePath("share/veska95"));
        // A privileged user can write in spite of these permissions, so the comparison of the two
        // listings is still needed.
        setWritable(prefix.path(), false);
        // It is declared after `prefix` and therefore destroyed before it, also when a failed
        // check returns early.
        const WritableAgain again{prefix.path()};
        const QStringList before = tree(prefix.path());

        QProcess app;
        QProcessEnvironment env = headless(home.path());
        // This run has to open its window, so it gets back a platform that needs no display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        app.setProcessEnvironment(env);
        app.start(p.filePath("bin/veska95"), {});
        QVERIFY(app.waitForStarted());
        const QString user = QDir(home.path()).filePath(".local/share/veska95/veskaloc.mdb");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(user), 30000);
        // Here a wait that times out is the success: the program must not have ended within
        // another 1.5 seconds.
        QVERIFY(!app.waitForFinished(1500)); // still running: the window is up
        app.terminate();
        // The program has to be gone before the second listing, which then includes its last
        // writes, and before the database is opened here.
        app.waitForFinished();

        QCOMPARE(tree(prefix.path()), before);
        QString error;
        auto db = veska::Database::open(user, veska::Database::Mode::ReadWrite, &error);
        QVERIFY2(db, qPrintable(error));
        auto rs = db->snapshot(QStringLiteral("SELECT setname FROM sets"), &error);
        QVERIFY2(rs && rs->recordCount() == 1, qPrintable(error));
        QCOMPARE(rs->field(0).toString(), QStringLiteral("All Houses"));
        // The installed seed has lost its write permission, so a copy that took over the seed's
        // permissions would fail here.
        QVERIFY(QFileInfo(user).isWritable());
    }

    // The desktop entry and the metainfo pass the platform's own checks.
    void desktopFilesValid_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("desktop entry") << "desktop-file-validate"
                                       << QStringList{VESKA_SOURCE_DIR "/data/org.veska95.veska95.desktop"};
        QTest::newRow("metainfo") << "appstreamcli"
                                  << QStringList{"validate", "--no-net", "--pedantic",
                                                 VESKA_SOURCE_DIR "/data/org.veska95.veska95.metainfo.xml"};
    }
    void desktopFilesValid()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, args);
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP("the validator is not installed");
        const Ran r = run(tool, args, QProcessEnvironment::systemEnvironment());
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
        // A hint fails the test even when the tool itself ends with 0.
        QVERIFY2(!r.out.contains(QStringLiteral("hint")) && !r.err.contains(QStringLiteral("hint")),
                 qPrintable(r.out + r.err));
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
