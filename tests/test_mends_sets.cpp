// The sets table against hostile and unlucky files and a second program:
// column names of the file never become statement text, damaged criteria
// values of any size cost little, a name stored by another program between
// the look-up and the write is asked about, names differing only in the case
// of letters beyond A to Z are one set, and a window showing no figures
// neither stores nor exports them.
#include <QtTest>
#include <QClipboard>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/resource.h>

#include "criteria/tabmarks.h"
#include "sets/encoding.h"
#include "sets/setstable.h"
#include "sets/sortkeys.h"
#include "test_faults_common.h"

using namespace veska;

namespace {

// Peak resident memory of this process so far, in MB.
double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// A sets table whose columns are the program's, one of them named otherwise.
bool makeTable(const QString &file, int position, const QString &name)
{
    QStringList defs;
    for (int i = 0; i < setsColumnCount; ++i) {
        QString c = i == position ? name : setsColumns().at(i);
        c.replace(QLatin1Char('"'), QLatin1String("\"\""));
        defs << QLatin1Char('"') + c + QLatin1String("\" ") + (i == 0 ? "TEXT UNIQUE COLLATE NOCASE" : "");
    }
    return vt::execOn(file, QStringLiteral("DROP TABLE sets")) &&
           vt::execOn(file, QStringLiteral("CREATE TABLE sets (%1)").arg(defs.join(QLatin1Char(',')))) &&
           vt::execOn(file,
                      QStringLiteral("INSERT INTO sets (rowid, setname) VALUES (1, 'All Houses'), (2, 'Other')")) &&
           vt::execOn(file, QStringLiteral("UPDATE sets SET \"%1\" = 5").arg(setsColumns().at(1)));
}

SetRow rowNamed(const QString &name)
{
    SetRow row;
    row[0] = name;
    for (int i = 1; i < firstCriteriaColumn; ++i)
        row[size_t(i)] = i == 4 ? QVariant(QStringLiteral("$25,000 - $27,499")) : QVariant(double(i));
    for (int i = firstCriteriaColumn; i < setsColumnCount; ++i)
        row[size_t(i)] = QStringLiteral("0");
    return row;
}

} // namespace

class TestMendsSets : public QObject {
    Q_OBJECT
private slots:
    // A table whose column names differ from the program's: the store says
    // which column, and no row changes, however the name was crafted. Names
    // in other letter case are the same columns to the database.
    void columnNamesOfTheFile_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("setName");
        QTest::addColumn<QString>("refusal"); // empty: stored
        QTest::newRow("bracket") << 6 << "tot]pel"
                                 << "New"
                                 << "table sets has column 7 named \"tot]pel\" instead of \"totpel\"";
        QTest::newRow("statement in a name") << 49 << "liheap] = ? WHERE ? OR 1 --"
                                             << "Other"
                                             << "table sets has column 50 named \"liheap] = ? WHERE ? OR 1 --\" "
                                                "instead of \"liheap\"";
        QTest::newRow("another figure's name") << 8 << "gas"
                                               << "Other"
                                               << "table sets has column 9 named \"gas\" instead of \"totng\"";
        QTest::newRow("other letter case") << 7 << "TOTEL"
                                           << "Other"
                                           << "";
    }
    void columnNamesOfTheFile()
    {
        QFETCH(int, position);
        QFETCH(QString, name);
        QFETCH(QString, setName);
        QFETCH(QString, refusal);
        vt::ProgramDir dir;
        const QString file = dir.file(localFile);
        QVERIFY(makeTable(file, position, name));
        const QStringList before = vt::dump(dir);
        QString error;
        auto db = vt::local(dir);
        QVERIFY(db);
        const bool stored = writeSet(*db, rowNamed(setName), &error);
        db.reset();
        if (refusal.isEmpty()) {
            QVERIFY2(stored, qPrintable(error));
            QCOMPARE(vt::value(dir, setName, setsColumns().at(7)).toDouble(), 7.0);
            QCOMPARE(vt::value(dir, allHousesName, setsColumns().at(1)).toDouble(), 5.0);
        } else {
            QVERIFY(!stored);
            QCOMPARE(error, refusal);
            QCOMPARE(vt::dump(dir), before);
        }
    }

    // A damaged criteria value of any size: a few lines of errors, and
    // memory for the value itself only.
    void hugeDamagedValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("20 MB of bad pieces") << QString(" 99,").repeated(5'000'000);
        QTest::newRow("just under the limit") << QString(" 99,").repeated(criteriaValueLimit / 4 - 1) + " 2";
        QTest::newRow("20 MB of garbage") << QString(20'000'000, QLatin1Char('z'));
    }
    void hugeDamagedValue()
    {
        QFETCH(QString, value);
        const double before = peakMb();
        Criteria c = Criteria::allHouses();
        QStringList errors;
        QVERIFY(decodeCriterion(c, value, QStringLiteral("theyr"), &errors));
        QVERIFY(!errors.isEmpty());
        QVERIFY2(errors.size() <= criteriaErrorLimit + 1, qPrintable(QString::number(errors.size())));
        QVERIFY(errors.join(QLatin1Char('\n')).size() < 2000);
        for (const QString &e : errors)
            QVERIFY(e.contains(QLatin1String("theyr")));
        QVERIFY2(peakMb() - before < 200, qPrintable(QString::number(peakMb() - before)));
    }

    // A stored value of 20 MB is read up to the limit only.
    void hugeStoredValueIsReadCut()
    {
        vt::ProgramDir dir;
        QVERIFY(
            vt::addSet(dir, QStringLiteral("Huge"), {{QStringLiteral("theyr"), QString(" 99,").repeated(5'000'000)}}));
        QString error;
        auto db = vt::local(dir);
        QVERIFY(db);
        auto rs = readSet(*db, QStringLiteral("Huge"), &error);
        QVERIFY2(rs, qPrintable(error));
        rs->moveFirst();
        QCOMPARE(rs->field(QStringLiteral("theyr")).toString().size(), criteriaValueLimit + 1);
        QCOMPARE(rs->field(QStringLiteral("nblds")), vt::value(dir, allHousesName, QStringLiteral("nblds")));
    }

    // A damaged criteria value that leaves a group with nothing ticked, its
    // Ignore box included: after the recall the group is ignored, and the
    // tab markers agree with the clause.
    void damagedGroupIsIgnored_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << "Building"
                               << "";
        QTest::newRow("box beyond the group") << "Wall"
                                              << " 99";
        QTest::newRow("only a comma") << "zone"
                                      << ",";
        QTest::newRow("conservation mode only, out of range") << "conserve"
                                                              << " 9";
        QTest::newRow("conservation letters") << "conserve"
                                              << "ab";
        QTest::newRow("longer than the limit") << "heating" << QString(criteriaValueLimit + 1, QLatin1Char('7'));
    }
    void damagedGroupIsIgnored()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        vt::Program p;
        QVERIFY(p.w);
        QVERIFY(vt::addListed(p, QStringLiteral("Damaged"), {{column, value}}));
        vt::ModalAnswerer a;
        a.button(QMessageBox::Ok);
        QVERIFY(vt::clickEntry(p.w, QStringLiteral("Damaged")));
        const Criteria c = vt::criteria(p.w);
        for (int g = 0; g < GroupCount; ++g)
            QVERIFY2(c.ignored(Group(g)) || c.anyTicked(Group(g)), group(Group(g)).setsColumn);
        QCOMPARE(vt::clause(p.w), QStringLiteral("WHERE ()"));
        auto *tabs = vt::find<QTabWidget>(p.w, QStringLiteral("SSTab1"));
        for (int t = 0; t < tabs->count(); ++t)
            QVERIFY2(!tabs->tabText(t).contains(QLatin1Char('*')), qPrintable(tabs->tabText(t)));
    }

    // "Été chaud" and "été chaud" name one set: the store rewrites it, the
    // look-up finds it, a rename onto it clashes.
    void namesDifferingInCaseBeyondAToZ()
    {
        vt::ProgramDir dir;
        QVERIFY(vt::addSet(dir, QStringLiteral("Été chaud")));
        QVERIFY(vt::addSet(dir, QStringLiteral("Straße")));
        QString error, clash;
        auto db = vt::local(dir);
        QVERIFY(db);
        QCOMPARE(setExists(*db, QStringLiteral("ÉTÉ CHAUD"), &error), std::optional<bool>(true));
        QVERIFY(writeSet(*db, rowNamed(QStringLiteral("été chaud")), &error));
        QCOMPARE(renameSet(*db, QStringLiteral("Straße"), QStringLiteral("ÉTÉ Chaud"), &clash, &error),
                 ChangeResult::Clash);
        QCOMPARE(clash, QStringLiteral("été chaud"));
        db.reset();
        const QStringList names = vt::names(dir);
        QCOMPARE(names.filter(QStringLiteral("chaud"), Qt::CaseInsensitive), QStringList{QStringLiteral("été chaud")});
        QVERIFY(names.contains(QStringLiteral("Straße")));
    }

    // The alphabetical order of the sets list follows the user's collation
    // (and the C locale's English one), not the codes' order.
    void namesSortedWithTheUsersCollation_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << "C";
        QTest::newRow("German") << "de_DE";
    }
    void namesSortedWithTheUsersCollation()
    {
        QFETCH(QString, locale);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        vt::ProgramDir dir;
        for (const char *name : {"Zebra", "Ärger", "apple", "Banana", "Öl"})
            QVERIFY(vt::addSet(dir, QString::fromUtf8(name)));
        QString error;
        auto db = vt::local(dir);
        const auto names = readSetNames(*db, QString::fromLatin1(alphabeticalExpression), QString(), &error);
        QLocale::setDefault(before);
        QVERIFY2(names, qPrintable(error));
        QCOMPARE(*names, QStringList({allHousesName, "apple", QString::fromUtf8("Ärger"), "Banana",
                                      QString::fromUtf8("Öl"), "Zebra"}));
    }

    // Another program adds the name after the dialog's look-up and before its
    // write: the replace question comes, and No leaves the other's set alone.
    void storeRaceWithASecondProgram()
    {
        vt::Program p;
        QVERIFY(p.w);
        QProcess other;
        other.start(QStringLiteral(STORE_LOOP),
                    {QStringLiteral("add"), p.dir.file(localFile), QStringLiteral("Race"), QStringLiteral("700")});
        QVERIFY(other.waitForStarted(10000));
        QByteArray said;
        while (!said.contains("held") && other.waitForReadyRead(10000))
            said += other.readAllStandardOutput();
        QVERIFY2(said.contains("held"), other.readAllStandardError().constData());
        vt::ModalAnswerer a;
        a.text(QStringLiteral("race")).button(QMessageBox::No).cancel();
        vt::clickStore(p.w);
        QVERIFY(other.state() == QProcess::NotRunning || other.waitForFinished(10000));
        QCOMPARE(other.exitCode(), 0);
        QCOMPARE(a.unexpected(), 0);
        QCOMPARE(a.seen().size(), 3);
        QCOMPARE(a.seen().at(1).text,
                 QStringLiteral("race data set already exists.  Do you want to replace it with the current set?"));
        QCOMPARE(vt::value(p.dir, QStringLiteral("Race"), QStringLiteral("nblds")).toDouble(), 1.0);
        QCOMPARE(vt::names(p.dir).filter(QStringLiteral("race"), Qt::CaseInsensitive),
                 QStringList{QStringLiteral("Race")});
    }

    // The focus starts on the criteria: the first keys typed change no figure.
    // A summary box takes no typing but lets its figure be selected and copied;
    // a box changed all the same (by another program) is refused by the store,
    // and the boxes show the set's figures again.
    void figuresTypedOverAreNeverStored()
    {
        vt::Program p;
        QVERIFY(p.w);
        QVERIFY(QTest::qWaitForWindowActive(p.w));
        const QString households = vt::text(p.w, "nblds");
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY2(qobject_cast<QCheckBox *>(focus) &&
                     vt::find<QTabWidget>(p.w, QStringLiteral("SSTab1"))->isAncestorOf(focus),
                 focus->metaObject()->className());
        QTest::keyClicks(focus, QStringLiteral("123"));
        QCOMPARE(vt::text(p.w, "nblds"), households);

        auto *box = vt::find<QTextEdit>(p.w, QStringLiteral("nblds"));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, QStringLiteral("12"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(vt::text(p.w, "nblds"), households);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), households);
        box->setPlainText(households + QStringLiteral("9"));
        const QStringList rows = vt::dump(p.dir);
        const QString told = vt::oneMessage([&] { vt::clickStore(p.w); });
        QVERIFY2(told.startsWith(QStringLiteral("A summary box was changed by hand")), qPrintable(told));
        QCOMPARE(vt::text(p.w, "nblds"), households);
        QCOMPARE(vt::dump(p.dir), rows);
    }

    // A set that could not be read shows no figures: Store New Set and the
    // export refuse it with a message instead of writing empty figures under a name.
    void noFiguresNeitherStoredNorExported()
    {
        vt::Program p;
        QVERIFY(p.w);
        QVERIFY(vt::addListed(p, QStringLiteral("Other")));
        {
            vt::LockHolder lock(p.dir.file(localFile));
            QVERIFY(lock.locked());
            const QString told = vt::oneMessage([&] { QVERIFY(vt::clickEntry(p.w, QStringLiteral("Other"))); });
            QVERIFY2(told.contains(QStringLiteral("database is locked")), qPrintable(told));
        }
        QCOMPARE(vt::text(p.w, "nblds"), QString());
        const QStringList rows = vt::dump(p.dir);
        const QString told = vt::oneMessage([&] { vt::clickStore(p.w); });
        QVERIFY2(told.startsWith(QStringLiteral("No figures are on show")), qPrintable(told));
        QCOMPARE(vt::dump(p.dir), rows);
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("empty.xls"));
        vt::find<QAction>(p.w, QStringLiteral("copy1"))->trigger();
        QWidget *dlg = vt::window(QStringLiteral("setupexport"));
        QVERIFY(dlg);
        vt::ModalAnswerer a;
        a.button(QMessageBox::Ok).file(path).button(QMessageBox::Ok);
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("export")), Qt::LeftButton);
        QVERIFY(a.seen().size() >= 1);
        QVERIFY2(a.seen().at(0).text.startsWith(QStringLiteral("No figures are on show")),
                 qPrintable(a.seen().at(0).text));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestMendsSets)
#include "test_mends_sets.moc"
