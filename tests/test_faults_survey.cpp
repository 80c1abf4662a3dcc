// A survey database that is missing, damaged, not what the statements expect,
// or held by another program: "Show New Set" and every distribution chart tell
// the database's reason, show no figure of another set, store nothing wrong,
// and work again once the file is sound. (The cases test_queryruns covers for
// "Show New Set", a missing file and missing tables or fields of the later
// runs, are not repeated here.)
#include <QtTest>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "kit/gauge.h"
#include "charts/measures.h"
#include "estimation/surveystore.h"
#include "sets/surveyprint.h"
#include "sets/setstable.h"
#include "support/vt.h"
#include "values/numbers.h"
#include <sqlite3.h>
#include "test_faults_common.h"

using namespace veska;

namespace {

// The survey as built again, and no lock.
bool repair(const QString &survey, std::unique_ptr<vt::LockHolder> *lock)
{
    lock->reset();
    QFile::remove(survey);
    return QFile::copy(vt::ProgramDir::builtSurvey(), survey);
}

int valuesShown(const ChartContent &c)
{
    int n = 0;
    for (int s = 1; s <= c.seriesCount; ++s)
        for (int p = 1; p <= c.pointCount; ++p)
            n += c.value(s, p).has_value() ? 1 : 0;
    return n;
}

// The fields of bldchar a distribution statement names, by chart kind and measure.
QStringList fieldsOf(int kind, int measure)
{
    QStringList f = kind == ByRegion          ? QStringList{"regionc"}
                    : kind == ByZone          ? QStringList{"zone"}
                    : kind == ByRegionAndZone ? QStringList{"regionc", "zone"}
                                              : QStringList{"yearmade"};
    f << (measure == 0 ? QStringLiteral("nweight") : QStringLiteral("homearea"));
    return f;
}

} // namespace

class TestFaultsSurvey : public QObject {
    Q_OBJECT
private slots:
    // "Show New Set" over a failing survey: each failing run says why with the
    // database's words; a failing first run changes nothing shown or stored,
    // a later one leaves its grid without figures, on the screen and in the row.
    void showNewSet_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("earlier"); // a run of other figures stored "Untitled" before
        QTest::addColumn<bool>("regionTicked");
        QTest::addColumn<QList<int>>("failing"); // runs 0 to 3 that fail
        for (const vt::FileFault &f : vt::fileFaults(QStringLiteral("bldchar")))
            QTest::newRow(qPrintable(f.row)) << f.fault << f.reason << true << false << QList<int>{0};
        QTest::newRow("missing, no earlier set") << "missing"
                                                 << "unable to open" << false << false << QList<int>{0};
        QTest::newRow("no table energy") << "DROP TABLE energy"
                                         << "no such table: energy" << true << false << QList<int>{0};
        QTest::newRow("no table expenses") << "DROP TABLE expenses"
                                           << "no such table: expenses" << false << false << QList<int>{1, 3};
        QTest::newRow("no table expenses, earlier set")
            << "DROP TABLE expenses"
            << "no such table: expenses" << true << false << QList<int>{1, 3};
        QTest::newRow("criterion field missing") << "ALTER TABLE bldchar DROP COLUMN regionc"
                                                 << "regionc" << true << true << QList<int>{0};
        QTest::newRow("field of the first statement missing") << "ALTER TABLE bldchar DROP COLUMN wtdmpy"
                                                              << "wtdmpy" << false << false << QList<int>{0};
        QTest::newRow("field of the main-fuel expenditures missing") << "ALTER TABLE expenses DROP COLUMN DollarEL"
                                                                     << "DollarEL" << true << false << QList<int>{1};
        QTest::newRow("field of the end-use consumption missing") << "ALTER TABLE energy DROP COLUMN BTUELdwh"
                                                                  << "BTUELdwh" << true << false << QList<int>{2};
        QTest::newRow("field of the end-use expenditures missing") << "ALTER TABLE expenses DROP COLUMN DOLELwth"
                                                                   << "DOLELwth" << false << false << QList<int>{3};
    }
    void showNewSet()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        QFETCH(bool, earlier);
        QFETCH(bool, regionTicked);
        QFETCH(QList<int>, failing);
        vt::Program p;
        QVERIFY(p.w);
        const QString survey = p.dir.file(surveyFile);
        // An earlier "Untitled" of other figures, then the ticks of the new set.
        if (earlier) {
            QVERIFY(vt::tick(p.w, vt::groupBox(p.w, HouseSize, 3)->objectName()));
            vt::ModalAnswerer none;
            vt::clickShow(p.w);
            QCOMPARE(none.seen().size(), 0);
            QVERIFY(!vt::value(p.dir, untitledName, QStringLiteral("nblds")).isNull());
            QVERIFY(vt::tick(p.w, vt::groupBox(p.w, HouseSize, 0)->objectName()));
        }
        if (regionTicked)
            QVERIFY(vt::tick(p.w, vt::groupBox(p.w, CensusRegion, 2)->objectName()));
        std::unique_ptr<vt::LockHolder> lock;
        QVERIFY(vt::damageFile(survey, fault, &lock));
        const QStringList before = vt::screenState(p.w);
        const QStringList stored = vt::dump(p.dir);
        const QByteArray surveyBytes = vt::readBytes(survey);
        const QVariantList earlierRow = [&] {
            QVariantList row;
            for (const QString &c : setsColumns())
                row << vt::value(p.dir, untitledName, c);
            return row;
        }();

        vt::ModalAnswerer a;
        for (int i = 0; i < failing.size(); ++i)
            a.button(QMessageBox::Ok);
        QTest::mouseClick(vt::find<QPushButton>(p.w, QStringLiteral("showblds")), Qt::LeftButton);

        QCOMPARE(a.unexpected(), 0);
        QCOMPARE(a.seen().size(), failing.size());
        for (const vt::SeenBox &box : a.seen()) {
            QCOMPARE(box.title, QStringLiteral("VESKA95"));
            QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            QVERIFY2(box.text.contains(reason, Qt::CaseInsensitive), qPrintable(box.text));
            QVERIFY(!box.text.startsWith(QLatin1String("Sorry")) && box.text != QLatin1String("no hits"));
        }
        QVERIFY(!vt::gaugeWindow());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(p.w->isEnabled() && vt::find<QPushButton>(p.w, QStringLiteral("showblds"))->isEnabled());
        if (failing.contains(0)) {
            // Nothing shown, nothing stored.
            QCOMPARE(vt::screenState(p.w), before);
            QCOMPARE(vt::dump(p.dir), stored);
        } else {
            // "Untitled" now holds this run only: the failed grid is empty on
            // the screen and in the row, the others hold the new figures.
            QCOMPARE(vt::selected(p.w), untitledName);
            if (!regionTicked)
                QCOMPARE(vt::value(p.dir, untitledName, QStringLiteral("nsurvey")).toDouble(), 7111.0);
            for (int g = 0; g < gridCount; ++g)
                for (int r = firstValueRow(g); r < gridRows; ++r) {
                    const QVariant now =
                        vt::value(p.dir, untitledName, setsColumns().at(firstTotalColumn + 7 * g + r - 1));
                    QCOMPARE(now.isNull(), failing.contains(g));
                    for (int c = 1; c < gridCols; ++c)
                        QCOMPARE(vt::cell(p.w, g, r, c).isEmpty(), failing.contains(g));
                    if (earlier && !failing.contains(g) && g != 0)
                        QVERIFY(now != earlierRow.at(firstTotalColumn + 7 * g + r - 1));
                }
        }
        QCOMPARE(vt::readBytes(survey), surveyBytes); // the survey is only read

        // The sound file again: the same click shows and stores the new set.
        QVERIFY(repair(survey, &lock));
        vt::ModalAnswerer again;
        QTest::mouseClick(vt::find<QPushButton>(p.w, QStringLiteral("showblds")), Qt::LeftButton);
        QCOMPARE(again.seen().size(), 0);
        QCOMPARE(vt::selected(p.w), untitledName);
        for (int g = 0; g < gridCount; ++g) {
            QVERIFY(!vt::cell(p.w, g, 7, 1).isEmpty());
            QVERIFY(!vt::value(p.dir, untitledName, setsColumns().at(firstTotalColumn + 7 * g + 6)).isNull());
        }
    }

    // Every distribution chart, with each of its first two measures, over a
    // failing survey: one message with the database's words per build, a chart
    // without values, and the window's figures and the stored sets untouched.
    void distributionCharts_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("field");  // the one field missing; empty when the whole file fails
        QTest::addColumn<QString>("reason"); // part of the database's own words
        for (const vt::FileFault &f : vt::fileFaults(QStringLiteral("bldchar")))
            QTest::newRow(qPrintable(f.row)) << f.fault << QString() << f.reason;
        QTest::newRow("no field regionc") << "ALTER TABLE bldchar DROP COLUMN regionc"
                                          << "regionc"
                                          << "regionc";
        QTest::newRow("no field zone") << "ALTER TABLE bldchar DROP COLUMN zone"
                                       << "zone"
                                       << "zone";
        QTest::newRow("no field yearmade") << "ALTER TABLE bldchar DROP COLUMN yearmade"
                                           << "yearmade"
                                           << "yearmade";
        QTest::newRow("no field nweight") << "ALTER TABLE bldchar DROP COLUMN nweight"
                                          << "nweight"
                                          << "nweight";
    }
    void distributionCharts()
    {
        QFETCH(QString, fault);
        QFETCH(QString, field);
        QFETCH(QString, reason);
        vt::Program p;
        QVERIFY(p.w);
        const QString survey = p.dir.file(surveyFile);
        std::unique_ptr<vt::LockHolder> lock;
        QVERIFY(vt::damageFile(survey, fault, &lock));
        const QStringList before = vt::screenState(p.w);
        const QStringList stored = vt::dump(p.dir);
        QComboBox *kinds = vt::find<QComboBox>(p.w, QStringLiteral("Combo1"));
        QComboBox *measures = vt::find<QComboBox>(p.w, QStringLiteral("Combo3"));

        for (int kind : {ByRegion, ByZone, ByRegionAndZone, ByVintage}) {
            for (int measure : {0, 1}) {
                const bool fails = field.isEmpty() || fieldsOf(kind, measure).contains(field, Qt::CaseInsensitive);
                const QString build = QStringLiteral("%1, measure %2").arg(kinds->itemText(kind)).arg(measure);
                vt::ModalAnswerer a;
                if (fails)
                    a.button(QMessageBox::Ok);
                if (measure == 0)
                    kinds->setCurrentIndex(kind);
                else
                    measures->setCurrentIndex(measure);
                QCOMPARE(a.unexpected(), 0);
                QVERIFY2(a.seen().size() == (fails ? 1 : 0), qPrintable(build));
                const ChartContent &chart = vt::chart(p.w);
                QVERIFY2(chart.title.startsWith(QStringLiteral("Distribution of Houses ") + kinds->itemText(kind)),
                         qPrintable(chart.title));
                if (fails) {
                    QCOMPARE(a.seen().at(0).title, QStringLiteral("VESKA95"));
                    QVERIFY2(a.seen().at(0).text.contains(reason, Qt::CaseInsensitive),
                             qPrintable(a.seen().at(0).text));
                    // Nothing of the chart drawn before stays.
                    QVERIFY2(valuesShown(chart) == 0, qPrintable(build));
                    if (kind != ByRegionAndZone)
                        QCOMPARE(chart.labels.join(QString()), QString());
                } else {
                    QVERIFY2(valuesShown(chart) > 0, qPrintable(build));
                }
                QVERIFY(!QApplication::overrideCursor());
            }
        }
        QCOMPARE(vt::screenState(p.w), before);
        QCOMPARE(vt::dump(p.dir), stored);

        // The comparison charts do not read the survey and still work.
        {
            vt::ModalAnswerer a;
            kinds->setCurrentIndex(0);
            QCOMPARE(a.seen().size(), 0);
            QCOMPARE(valuesShown(vt::chart(p.w)), 8);
        }
        // The sound file again: the distributions have their values.
        QVERIFY(repair(survey, &lock));
        vt::ModalAnswerer a;
        for (int kind : {ByRegion, ByZone, ByRegionAndZone, ByVintage}) {
            kinds->setCurrentIndex(kind);
            QVERIFY(valuesShown(vt::chart(p.w)) >= 4);
        }
        QCOMPARE(a.seen().size(), 0);
    }

    // Survey fields holding what no household can have: codes without a box,
    // empty codes, text among the codes, and sums too large for a number (text
    // among the summed values refuses the survey: test_faults_damaged). Nothing fails, no
    // box or cell shows a text that is not a number, and a chart point whose
    // code has no box keeps no label.
    void damagedValues()
    {
        vt::Program p;
        QVERIFY(p.w);
        const QString survey = p.dir.file(surveyFile);
        for (const char *s : {"UPDATE bldchar SET regionc = 7 WHERE HHID % 11 = 0",
                              "UPDATE bldchar SET regionc = NULL WHERE HHID % 11 = 1",
                              "UPDATE bldchar SET zone = 'warm' WHERE HHID % 13 = 0",
                              "UPDATE bldchar SET yearmade = 2.5 WHERE HHID % 17 = 0",
                              "UPDATE energy SET BTUEL = 1e308 WHERE HHID % 5 = 0"})
            QVERIFY(vt::execOn(survey, QString::fromLatin1(s)));
        const QStringList stored = vt::dump(p.dir);

        vt::ModalAnswerer a;
        QTest::mouseClick(vt::find<QPushButton>(p.w, QStringLiteral("showblds")), Qt::LeftButton);
        QCOMPARE(a.seen().size(), 0);
        QCOMPARE(vt::selected(p.w), untitledName);
        for (int g = 0; g < gridCount; ++g)
            for (int r = 1; r < gridRows; ++r)
                for (int c = 1; c < gridCols; ++c) {
                    const QString t = vt::cell(p.w, g, r, c);
                    QVERIFY2(t.isEmpty() || readNumber(t),
                             qPrintable(QStringLiteral("%1,%2,%3: %4").arg(g).arg(r).arg(c).arg(t)));
                }
        // Site electricity summed past the largest number: no figure at all.
        QCOMPARE(vt::cell(p.w, 0, 2, 1), QString());
        QVERIFY(vt::value(p.dir, untitledName, QStringLiteral("totel")).isNull());
        QVERIFY(!vt::cell(p.w, 0, 3, 1).isEmpty());

        for (int kind : {ByRegion, ByZone, ByRegionAndZone, ByVintage}) {
            vt::find<QComboBox>(p.w, QStringLiteral("Combo1"))->setCurrentIndex(kind);
            const ChartContent &c = vt::chart(p.w);
            for (int s = 1; s <= c.seriesCount; ++s)
                for (int pt = 1; pt <= c.pointCount; ++pt)
                    QVERIFY(!c.value(s, pt) || std::isfinite(*c.value(s, pt)));
            // Groups in code order: the empty code first, without a label,
            // then 1 to 3; 4 and 7 find no point left.
            if (kind == ByRegion)
                QCOMPARE(c.labels, (QStringList{QString(), "Northeast", "Midwest", "South"}));
        }
        QCOMPARE(a.seen().size(), 0);
        QCOMPARE(a.unexpected(), 0);
        QVERIFY(!QApplication::overrideCursor());
    }

    // What reads the survey's bytes while this program holds a read lock on
    // it (the fingerprint of the in-memory copy, the survey's print) leaves
    // that lock in place: another program still cannot take the file.
    void readingBytesKeepsLocks_data()
    {
        QTest::addColumn<int>("reader");
        QTest::newRow("fingerprint") << 0;
        QTest::newRow("survey print") << 1;
    }
    void readingBytesKeepsLocks()
    {
        QFETCH(int, reader);
        vt::ProgramDir dir;
        const QString survey = dir.file(surveyFile);
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(survey).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "BEGIN; SELECT count(*) FROM bldchar", nullptr, nullptr, nullptr), SQLITE_OK);
        if (reader == 0)
            QVERIFY(fingerprintOf(survey).changeCounter != 0);
        else
            QVERIFY(surveyPrint(survey, false, nullptr));
        {
            vt::LockHolder other(survey);
            QVERIFY(!other.locked());
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        vt::LockHolder other(survey);
        QVERIFY(other.locked());
    }
};

QTEST_MAIN(TestFaultsSurvey)
#include "test_faults_survey.moc"
