// Where the analyst's local database lives: made once in the user's data
// folder from the seed or from an earlier version's file, never replaced; the
// survey and local database given on the command line; the About box naming the file.
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "app/commandline.h"
#include "app/startup.h"
#include "sets/setstable.h"
#include "support/vt.h"
#include "survey/database.h"
#include "survey/datafiles.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace veska;

namespace {
// An unreadable or missing file gives the same empty array as an empty file, so comparing the
// result with a non-empty text also proves that the file exists.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Replaces whatever the file held, since WriteOnly truncates, and fails on a short write as well
// as on a failed open. The file closes as f goes out of scope, so the caller's next read finds all
// the bytes.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A data folder of its own for the test, restored afterwards.
struct UserHome {
    // The order of the members matters: saved takes the old value before the constructor body
    // overwrites the variable, and the destructor puts it back before dir is deleted.
    QTemporaryDir dir;
    QByteArray saved = qgetenv("XDG_DATA_HOME");
    UserHome() { qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path())); }
    ~UserHome() { qputenv("XDG_DATA_HOME", saved); }
    // Worked out from the environment on each call, so it names the test's folder only while this
    // object lives.
    QString local() const { return QDir(userDataDir()).filePath(localFile); }
};
} // namespace

// Each test builds its own temporary folders and passes them in as paths or through the
// environment, so the real user's data folder is left alone. A test that changes HOME or
// XDG_DATA_HOME must put them back, because all tests share one process.
class TestUserData : public QObject {
    Q_OBJECT
private slots:
    void prepare_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<QByteArray>("expected");
        // The enum value travels as an int, matching the casts in prepare().
        QTest::addColumn<int>("from");
        QTest::newRow("first start: the seed") << false << false << QByteArray("seed") << int(UserLocal::From::Seed);
        QTest::newRow("an earlier version's file")
            << false << true << QByteArray("earlier") << int(UserLocal::From::EarlierVersion);
        // Both files exist in this row, which settles the precedence: the user's file wins over
        // the earlier one.
        QTest::newRow("the user's file is kept")
            << true << true << QByteArray("mine") << int(UserLocal::From::Existing);
    }
    void prepare()
    {
        QFETCH(bool, existing);
        QFETCH(bool, earlier);
        QFETCH(QByteArray, expected);
        QFETCH(int, from);
        QTemporaryDir shipped, old, home;
        const QString seed = shipped.filePath(seedFile), beside = old.filePath(localFile);
        // Two levels that do not exist yet, so without an existing file prepareUserLocal() has to
        // create the parent folder too.
        const QString userDir = home.filePath(QStringLiteral("data/veska95"));
        QVERIFY(writeFile(seed, "seed"));
        // QFile::copy carries permissions over, so a copy of this read-only seed would be
        // read-only as well; the WriteOwner check below guards against that.
        QVERIFY(QFile(seed).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        if (earlier)
            QVERIFY(writeFile(beside, "earlier"));
        if (existing) {
            QVERIFY(QDir().mkpath(userDir));
            QVERIFY(writeFile(QDir(userDir).filePath(localFile), "mine"));
        }
        // The first candidate does not exist and must be passed over for the second.
        const UserLocal r =
            prepareUserLocal(userDir, seed, earlier ? QStringList{old.filePath("none"), beside} : QStringList());
        QCOMPARE(r.error, QString());
        QCOMPARE(r.path, QDir(userDir).filePath(localFile));
        QCOMPARE(int(r.from), from);
        QCOMPARE(bytesOf(r.path), expected);
        QVERIFY(QFileInfo(r.path).permissions() & QFile::WriteOwner);
        // Exactly one file, so no partial or helper file is left beside the database.
        QCOMPARE(QDir(userDir).entryList(QDir::Files), QStringList{localFile});
        // The sources stay as they were.
        QCOMPARE(bytesOf(seed), QByteArray("seed"));
        if (earlier)
            QCOMPARE(bytesOf(beside), QByteArray("earlier"));

        // A second start takes nothing over again.
        QVERIFY(writeFile(r.path, "changed"));
        // The text "changed" differs from all three sources, so any repeated copy would show in
        // the bytes.
        const UserLocal again =
            prepareUserLocal(userDir, seed, earlier ? QStringList{old.filePath("none"), beside} : QStringList());
        QCOMPARE(int(again.from), int(UserLocal::From::Existing));
        QCOMPARE(bytesOf(again.path), QByteArray("changed"));
    }

    void prepareFailsWhereNothingCanBeWritten()
    {
        QTemporaryDir shipped, home;
        QVERIFY(writeFile(shipped.filePath(seedFile), "seed"));
        // A plain file in the way stops the folder from being made whatever the user's rights, so
        // this also fails for root, where removed permissions would not.
        const QString blocker = home.filePath(QStringLiteral("file"));
        QVERIFY(writeFile(blocker, "x")); // a file where the folder would go
        const UserLocal r =
            prepareUserLocal(QDir(blocker).filePath(QStringLiteral("veska95")), shipped.filePath(seedFile), {});
        QVERIFY(r.error.contains(blocker));
        // Here the folder can be made and only the seed is missing, so the error has to come from
        // the copy step.
        const UserLocal noSeed = prepareUserLocal(home.filePath(QStringLiteral("d")), shipped.filePath("none"), {});
        QVERIFY(noSeed.error.contains(QStringLiteral("cannot be copied")));
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("d/veskaloc.mdb"))));
    }

    // HOME unset: no folder beside the root folder, a message naming HOME.
    void homeUnset()
    {
        const QByteArray home = qgetenv("HOME"), data = qgetenv("XDG_DATA_HOME");
        qunsetenv("HOME");
        qunsetenv("XDG_DATA_HOME");
        const QString dir = userDataDir();
        // Put back before the first check: a failing QCOMPARE returns at once and would leave the
        // later tests without HOME.
        qputenv("HOME", home);
        qputenv("XDG_DATA_HOME", data);
        QCOMPARE(dir, QString());
        QTemporaryDir shipped;
        QVERIFY(writeFile(shipped.filePath(seedFile), "seed"));
        // The seed exists, so the message can only come from the empty folder name.
        QCOMPARE(prepareUserLocal(dir, shipped.filePath(seedFile), {}).error,
                 QStringLiteral("HOME is not set, so the user's data folder that holds the local database cannot be "
                                "found. Set HOME, or name the local database with --local FILE."));
    }

    // Folders and files named in Latin-1, not the system's UTF-8: a survey
    // given on the command line opens, and a HOME so named gets the local
    // database inside it, no stray folder beside it.
    void namesInAnotherEncoding()
    {
        QTemporaryDir top;
        const QByteArray base = QFile::encodeName(top.path());
        // A lone \xe9 or \xf6 byte is not valid UTF-8, so these names are kept as raw bytes and
        // handed to the POSIX calls; a QString passed through encodeName could not produce them.
        const QByteArray survey = base + "/caf\xe9.mdb", home = base + "/h\xf6me";
        QVERIFY(QFile::copy(vt::ProgramDir::builtSurvey(), top.filePath(QStringLiteral("s.mdb"))));
        QVERIFY(::rename(QFile::encodeName(top.filePath(QStringLiteral("s.mdb"))).constData(), survey.constData()) ==
                0);
        QVERIFY(::mkdir(home.constData(), 0700) == 0);

        // The three ways to name a survey: the option with a separate value, the option joined by
        // an equals sign, and a bare argument.
        for (const QStringList &args : {QStringList{"veska95", "--survey", argumentText(survey)},
                                        QStringList{"veska95", argumentText("--survey=" + survey)},
                                        QStringList{"veska95", argumentText(survey)}}) {
            const CommandLine line = parseCommandLine(args);
            QVERIFY2(line.run, qPrintable(line.err));
            QString error;
            auto db = Database::open(line.survey, Database::Mode::ReadOnly, &error);
            QVERIFY2(db, qPrintable(error));
            auto rs = db->snapshot(QStringLiteral("SELECT count(*) FROM bldchar"), &error);
            QVERIFY2(rs, qPrintable(error));
            // The exact row count shows that the copied survey itself was opened and read.
            QCOMPARE(rs->rows.value(0).value(0).toInt(), 7111);
        }

        const QByteArray savedHome = qgetenv("HOME"), savedData = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", home);
        // With this unset the data folder has to be derived from HOME, the case under test.
        qunsetenv("XDG_DATA_HOME");
        // Called once HOME has its Latin-1 value and before userDataDir() is asked for the folder.
        useHomeFoldersAsGiven();
        QTemporaryDir shipped;
        QVERIFY(writeFile(shipped.filePath(seedFile), "seed"));
        const UserLocal r = prepareUserLocal(userDataDir(), shipped.filePath(seedFile), {});
        qputenv("HOME", savedHome);
        qputenv("XDG_DATA_HOME", savedData);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(bytesOf(r.path), QByteArray("seed"));
        // Asked by raw bytes, so a folder made under a converted spelling of the name would not
        // pass.
        struct stat st { };
        QVERIFY(::stat((home + "/.local/share").constData(), &st) == 0 && S_ISDIR(st.st_mode));
        // The two Latin-1 names and nothing else (a Qt listing leaves such names out).
        const std::filesystem::path topPath(base.toStdString());
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(topPath))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives no fixed order.
        std::sort(names.begin(), names.end());
        QCOMPARE(names, (std::vector<std::string>{"caf\xe9.mdb", "h\xf6me"}));
        // Removed by raw name while top still exists, so that QTemporaryDir finds only an empty
        // folder to delete.
        std::filesystem::remove_all(topPath / "h\xf6me");
        std::filesystem::remove(topPath / "caf\xe9.mdb");
    }

    // Beside the program, and in a build tree the build folder of before the presets.
    void earlierPlaces()
    {
        QCOMPARE(earlierLocals("/b/build/release/bin", false), QStringList{"/b/build/release/bin/veskaloc.mdb"});
        // The build tree adds a second place, two levels up and then bin: /b/build/release/bin
        // leads to /b/build/bin. The program's own folder stays first.
        QCOMPARE(earlierLocals("/b/build/release/bin", true),
                 (QStringList{"/b/build/release/bin/veskaloc.mdb", "/b/build/bin/veskaloc.mdb"}));
    }

    // Started as installed: the shipped folder stays as it is, the sets go to the user's file.
    void startsWithTheUsersFile()
    {
        // Must come before startup(), which then finds the user's folder inside the temporary one.
        UserHome home;
        vt::ProgramDir shipped(true, false);
        QVERIFY(QFile::copy(vt::ProgramDir::builtLocal(), shipped.file(seedFile)));
        // Read before the start, to be compared after the sets have been written.
        const QByteArray seedBytes = bytesOf(shipped.file(seedFile));
        StartOptions options;
        options.programDir = shipped.path();
        std::unique_ptr<QWidget> w(vt::windowAt(startup(options)));
        QVERIFY(w);
        QVERIFY(!w->windowIcon().isNull());
        QCOMPARE(localPath(), home.local());
        QVERIFY(QFileInfo::exists(home.local()));
        vt::ModalAnswerer a;
        vt::clickShow(w.get());
        QCOMPARE(a.unexpected(), 0);
        QCOMPARE(vt::setsDump(home.local()).size(), 2); // All Houses and Untitled
        QCOMPARE(bytesOf(shipped.file(seedFile)), seedBytes);
        QVERIFY(!QFileInfo::exists(shipped.file(localFile)));

        // Help, About names the file.
        vt::trigger(w.get(), QStringLiteral("helpsub1(1)"));
        bool named = false;
        // The path is looked for in the labels' tooltips, not in their visible text; one match is
        // enough.
        for (const QLabel *l : vt::window(QStringLiteral("About"))->findChildren<QLabel *>())
            named = named || l->toolTip() == home.local();
        QVERIFY(named);
    }

    // --survey and --local: the given files are read and written, nothing else.
    void givenFiles()
    {
        // No file is expected here; the redirected folder lets the test see whether one was made
        // after all.
        UserHome home;
        vt::ProgramDir shipped(false, false), elsewhere;
        StartOptions options;
        options.programDir = shipped.path();
        options.survey = elsewhere.file(surveyFile);
        options.local = elsewhere.file(localFile);
        std::unique_ptr<QWidget> w(vt::windowAt(startup(options)));
        QVERIFY(w);
        vt::ModalAnswerer a;
        vt::clickShow(w.get());
        QCOMPARE(a.unexpected(), 0);
        QCOMPARE(vt::setsDump(options.local).size(), 2);
        QVERIFY(!QFileInfo::exists(home.local()));
        // The program's folder started without files, so anything found now would have been
        // written by the run.
        QVERIFY(QDir(shipped.path()).entryList(QDir::Files).isEmpty());
    }
};

// Supplies the application object that the window tests need and runs the private slots in the
// order they are declared.
QTEST_MAIN(TestUserData)
#include "test_userdata.moc"
