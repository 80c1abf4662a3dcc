// The access layer against the shipped survey and a scratch local database.
#include <QtTest>

#include "sets/setstable.h"
#include "support/vt.h"
#include "survey/database.h"
#include "survey/statements.h"

using namespace veska;

// Checks the access layer through real files: the survey opened read only, a local database that
// takes writes, and broken paths in a temporary folder. The tests share only the program folder
// held by dir, and each opens its own connection, so none depends on another having run first.
// Only the test of set names writes to that folder, and it does so in the local file, so the
// survey figures the others read stay as they were.
class TestDatabase : public QObject {
    Q_OBJECT
    vt::ProgramDir dir;

    // Gives a null pointer when the survey does not open. The reason is logged here because the
    // error text does not outlive the call.
    std::unique_ptr<Database> survey()
    {
        QString error;
        auto db = Database::open(dir.file(surveyFile), Database::Mode::ReadOnly, &error);
        if (!db)
            qWarning() << error;
        return db;
    }

private slots:
    // An SQL sum without GROUP BY yields one row even when the clause matches no house, and its
    // sums are then null. Code that reads totals must therefore test the fields for null, not the
    // record count for 0.
    void aggregateOverNoRowsHasOneNullRow()
    {
        auto db = survey();
        QVERIFY(db);
        QString error;
        auto rs = db->snapshot(mfusesql(QStringLiteral("WHERE ((bldchar.regionc = 99))")), &error);
        QVERIFY2(rs, qPrintable(error));
        QCOMPARE(rs->recordCount(), 1);
        QVERIFY(rs->field(QStringLiteral("nsurvey")).isNull());
        QVERIFY(rs->field(QStringLiteral("totel")).isNull());
    }

    void divisionIsReal()
    {
        auto db = survey();
        QString error;
        auto rs = db->snapshot(QStringLiteral("Select (Sum(bldchar.wtdmpy) / Sum(bldchar.NWEIGHT) ) AS avgmpy, "
                                              "Sum(bldchar.TypeHUQ) / Count(*) AS ratio FROM bldchar"),
                               &error);
        QVERIFY2(rs, qPrintable(error));
        const double avg = rs->field(QStringLiteral("avgmpy")).toDouble();
        // The bounds are loose on purpose-free figures: they only show that the value is a
        // plausible average, while the comparison with its floor shows that the fraction survived.
        QVERIFY(avg > 1 && avg < 25);
        QVERIFY(avg != std::floor(avg));
        // Position 1 is the second column, ratio. With whole-number division 7 / 2 would give 3,
        // which equals its own floor and would fail here.
        const double ratio = rs->field(1).toDouble();
        QVERIFY(ratio != std::floor(ratio));
    }

    void fieldsByNameWithoutCaseAndByPosition()
    {
        auto db = survey();
        QString error;
        // A clause with empty brackets, as criteria without restriction give, must still produce a
        // statement that runs.
        auto rs = db->snapshot(mfusesql(QStringLiteral("WHERE ()")), &error);
        QVERIFY2(rs, qPrintable(error));
        QCOMPARE(rs->indexOf(QStringLiteral("totng")), 5);
        QCOMPARE(rs->field(QStringLiteral("totng")), rs->field(5));
        QCOMPARE(rs->fieldName(5), QStringLiteral("TotNG"));
        // An unknown name and a position past the last column both read as null instead of
        // failing, so a misspelled name looks just like an empty value.
        QVERIFY(rs->field(QStringLiteral("nosuchfield")).isNull());
        QVERIFY(rs->field(99).isNull());
    }

    void surveyIsReadOnly()
    {
        auto db = survey();
        QString error;
        QVERIFY(!db->execute(QStringLiteral("DELETE FROM bldchar"), {}, &error));
        QVERIFY(!error.isEmpty());
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("opens");
        // The null string stands for no file at all. An empty but non-null string would create an
        // empty file.
        QTest::newRow("missing file") << QString() << false;
        QTest::newRow("not a database") << "this is not a database file, just text" << true;
    }
    void openFailures()
    {
        QFETCH(QString, content);
        QFETCH(bool, opens);
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("x.mdb"));
        if (!content.isNull()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The 38 characters repeated 200 times give a file of 7600 bytes.
            f.write(content.toUtf8().repeated(200));
        }
        QString error;
        auto db = Database::open(path, Database::Mode::ReadWrite, &error);
        QCOMPARE(bool(db), opens);
        if (db) {
            // A damaged file opens lazily; its first statement fails with the reason.
            QVERIFY(!db->snapshot(QStringLiteral("Select [setname] from sets"), &error));
        }
        // Holds for both rows: the reason comes from open for the missing file and from the first
        // statement for the damaged one.
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path) || !content.isNull()); // never creates a missing file
    }

    void namesAreParametersAndCompareWithoutCase()
    {
        QString error;
        auto db = Database::open(dir.file(localFile), Database::Mode::ReadWrite, &error);
        QVERIFY2(db, qPrintable(error));
        SetRow row;
        // Pasted into a statement, the quotes and the semicolon would change its meaning. The name
        // has to come back unchanged, which shows that it travelled as a value.
        const QString name = QStringLiteral("He said \"hi\"; DROP TABLE sets; --");
        row[0] = name;
        row[1] = 12.5;
        QVERIFY2(writeSet(*db, row, &error), qPrintable(error));
        // The upper-case spelling must find the row, so it is the comparison that ignores case,
        // not the stored text.
        auto rs =
            db->snapshot(QStringLiteral("SELECT setname, nblds FROM sets WHERE setname = ?"), {name.toUpper()}, &error);
        QVERIFY2(rs, qPrintable(error));
        QCOMPARE(rs->recordCount(), 1);
        QCOMPARE(rs->field(0).toString(), name);
        QCOMPARE(rs->field(1).toDouble(), 12.5);
        // A rewrite by another spelling keeps one row and takes the new spelling.
        row[0] = name.toLower();
        row[1] = QVariant();
        QVERIFY2(writeSet(*db, row, &error), qPrintable(error));
        rs = db->snapshot(QStringLiteral("SELECT setname, nblds FROM sets WHERE setname = ?"), {name}, &error);
        QCOMPARE(rs->recordCount(), 1);
        QCOMPARE(rs->field(0).toString(), name.toLower());
        // A blank value empties the column: no figure of the earlier set stays.
        QVERIFY(rs->field(1).isNull());
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
