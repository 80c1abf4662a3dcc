// Stored sets damaged in the file: criteria values that are null, empty, not
// numbers, out of range or thousands of characters long, criteria stored as
// numbers, and number columns holding text or numbers no box can show.
// Recalling them tells what is wrong ("setpbas") or leaves cells empty, and
// leaves criteria that the tick rules, the clause, "Show New Set", the
// export and the charts all still work with. (test_recall_ui covers single
// damaged values of the house-type and year-built groups and "abc" in one
// number column; test_encoding the decoding itself.)
#include <QtTest>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>

#include "kit/gauge.h"
#include "charts/chartbuild.h"
#include "charts/measures.h"
#include "criteria/tickrules.h"
#include "sets/encoding.h"
#include "support/vt.h"
#include "values/numbers.h"
#include "survey/statements.h"
#include "test_faults_common.h"

using namespace veska;

namespace {

QVariant blob()
{
    return QByteArray("\x00\xff\x01 1, 2", 8);
}

// Every statement the criteria on the window give, run on the survey: "" when
// SQLite takes them all, else the first that it refuses, with its reason.
QString statementsRefused(QWidget *w, const QString &survey)
{
    QString error;
    auto db = Database::open(survey, Database::Mode::ReadOnly, &error);
    if (!db)
        return error;
    const QString clause = vt::clause(w);
    QStringList statements = {mfusesql(clause), mfcostsql(clause), euusesql(clause), eucostsql(clause),
                              regionZoneStatement(0, clause)};
    for (int kind : {ByRegion, ByZone, ByVintage})
        statements << distributionStatement(kind, 0, clause);
    for (const QString &s : statements)
        if (!db->snapshot(s, &error))
            return s + QStringLiteral(": ") + error;
    return QString();
}

// Box states, lists and mode as the controls hold them; anything outside their
// own ranges would show here.
QString controlsInRange(QWidget *w)
{
    for (int g = 0; g < GroupCount; ++g) {
        const auto boxes = vt::findArray<QCheckBox>(w, QString::fromLatin1(group(Group(g)).control));
        if (int(boxes.size()) != group(Group(g)).count() + 1)
            return QStringLiteral("group %1 has %2 boxes").arg(g).arg(boxes.size());
    }
    for (QListWidget *list : vt::findArray<QListWidget>(w, QStringLiteral("mpy")))
        if (list->count() != incomeRanges().size() || list->currentRow() < -1 || list->currentRow() >= list->count() ||
            list->selectedItems().size() > 1)
            return list->objectName() + QStringLiteral(" at ") + QString::number(list->currentRow());
    if (vt::find<QComboBox>(w, QStringLiteral("conbool"))->currentIndex() < 0 ||
        vt::find<QComboBox>(w, QStringLiteral("conbool"))->currentIndex() >= conservationModes().size())
        return QStringLiteral("conbool at %1").arg(vt::find<QComboBox>(w, QStringLiteral("conbool"))->currentIndex());
    return QString();
}

// Shown texts are empty or numbers that read back.
QString shownTextsReadable(QWidget *w)
{
    const SummaryTexts s = vt::summary(w);
    for (const QString &t : {s.nblds, s.nsurvey, s.noccs, s.floorspace, s.floorspaceperbld})
        if (!t.isEmpty() && !readNumber(t))
            return QStringLiteral("box shows '%1'").arg(t.left(60));
    for (int g = 0; g < gridCount; ++g)
        for (int r = 1; r < gridRows; ++r)
            for (int c = 1; c < gridCols; ++c) {
                const QString t = vt::cell(w, g, r, c);
                const auto v = readNumber(t);
                if (!t.isEmpty() && (!v || !std::isfinite(*v)))
                    return QStringLiteral("grid %1 (%2,%3) shows '%4'").arg(g).arg(r).arg(c).arg(t.left(60));
            }
    return QString();
}

} // namespace

class TestFaultsRecall : public QObject {
    Q_OBJECT
private slots:
    // One damaged criteria column: told or silently empty, and afterwards the
    // group obeys the tick rules, and every statement is one SQLite accepts.
    void damagedCriteria_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("boxes"); // "setpbas" boxes expected
        auto row = [](const char *name, const char *column, const QVariant &value, int boxes) {
            QTest::newRow(name) << QString::fromLatin1(column) << value << boxes;
        };
        row("null", "Wall", QVariant(), 0);
        row("empty", "Wall", QString::fromLatin1(""), 0);
        row("blanks", "Wall", QStringLiteral("   "), 1);
        row("letters", "windows", QStringLiteral("single pane"), 1);
        row("one letter", "windows", QStringLiteral("x"), 1);
        row("box out of range", "Wall", QStringLiteral(" 99"), 1);
        row("negative box", "Wall", QStringLiteral("-5"), 1);
        row("comma only", "Wall", QStringLiteral(","), 1);
        row("ignore and boxes", "Wall", QStringLiteral(" 0, 2"), 0);
        row("thousands of valid pieces", "heating", QString(" 1, 2,").repeated(2000) + QStringLiteral(" 3"), 0);
        row("thousands of characters", "heating", QString(5000, QLatin1Char('9')), 1);
        row("thousands of bad pieces", "heating", QString(" 77,").repeated(3000) + QStringLiteral(" 2"), 1);
        row("stored as a number", "zone", 3, 0);
        row("stored as a fraction", "zone", 2.5, 1);
        row("stored as bytes", "zone", blob(), 1);
        row("last LIHEAP box and one beyond", "liheap", QStringLiteral(" 4, 5"), 1);
        row("income high end out of range", "income", QStringLiteral(" 3, 200"), 1);
        row("income low end negative", "income", QStringLiteral("-5, 2"), 1);
        row("income not numbers", "income", QStringLiteral("abc,def"), 1);
        row("income inverted", "income", QStringLiteral(" 20, 2"), 0);
        row("income empty", "income", QString::fromLatin1(""), 0);
        row("income thousands of characters", "income", QString(" 1,").repeated(2000), 1);
        row("conservation mode out of range", "conserve", QStringLiteral(" 9, 1"), 1);
        row("conservation boxes out of range", "conserve", QStringLiteral(" 1, 11,-3, 2"), 1);
        row("conservation two letters", "conserve", QStringLiteral("ab"), 1);
        row("conservation null", "conserve", QVariant(), 0);
    }
    void damagedCriteria()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(int, boxes);
        vt::Program p;
        QVERIFY(p.w);
        QVERIFY(vt::addListed(p, QStringLiteral("Damaged"), {{column, value}}));
        vt::ModalAnswerer a;
        for (int i = 0; i < boxes; ++i)
            a.button(QMessageBox::Ok);
        QVERIFY(vt::clickEntry(p.w, QStringLiteral("Damaged")));
        QCOMPARE(a.unexpected(), 0);
        QCOMPARE(a.seen().size(), boxes);
        for (const vt::SeenBox &box : a.seen()) {
            QCOMPARE(box.title, QStringLiteral("setpbas"));
            QVERIFY2(box.text.contains(column), qPrintable(box.text.left(200)));
            // Long damaged values are cut short and many errors summed up.
            QVERIFY2(box.text.size() < 1000, qPrintable(QString::number(box.text.size())));
        }
        QCOMPARE(vt::corner(p.w), QStringLiteral("Damaged"));
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(controlsInRange(p.w), QString());
        const QString survey = p.dir.file(surveyFile);
        QCOMPARE(statementsRefused(p.w, survey), QString());

        // The analyst's clicks follow the tick rules from the restored state.
        if (column == QLatin1String("income")) {
            vt::find<QTabWidget>(p.w, QStringLiteral("SSTab1"))->setCurrentIndex(incomeTab());
            vt::find<QListWidget>(p.w, QStringLiteral("mpy"), 0)
                ->scrollToItem(vt::find<QListWidget>(p.w, QStringLiteral("mpy"), 0)->item(1));
            QTest::mouseClick(vt::find<QListWidget>(p.w, QStringLiteral("mpy"), 0)->viewport(), Qt::LeftButton, {},
                              vt::find<QListWidget>(p.w, QStringLiteral("mpy"), 0)
                                  ->visualItemRect(vt::find<QListWidget>(p.w, QStringLiteral("mpy"), 0)->item(1))
                                  .center());
            QVERIFY(!vt::find<QCheckBox>(p.w, QStringLiteral("income"))->isChecked());
            QCOMPARE(vt::find<QListWidget>(p.w, QStringLiteral("mpy"), 0)->currentRow(), 1);
        } else {
            const Group g = criterionColumn(column).group;
            for (int k : {1, 2, 1, 0}) {
                std::vector<int> expected = vt::criteria(p.w).boxes[size_t(g)];
                expected[size_t(k)] = expected[size_t(k)] ? 0 : 1;
                tickRule(expected, k);
                vt::clickBox(vt::groupBox(p.w, g, k));
                QCOMPARE(vt::criteria(p.w).boxes[size_t(g)], expected);
                QCOMPARE(statementsRefused(p.w, survey), QString());
            }
            QCOMPARE(vt::criteria(p.w).boxes[size_t(g)][0], 1);
        }
        QCOMPARE(statementsRefused(p.w, survey), QString());
        // "Show New Set" runs on these criteria like on any other.
        vt::ModalAnswerer run;
        run.button(QMessageBox::Yes); // should the selection be small
        QTest::mouseClick(vt::find<QPushButton>(p.w, QStringLiteral("showblds")), Qt::LeftButton);
        QCOMPARE(run.unexpected(), 0);
        for (const vt::SeenBox &box : run.seen())
            QVERIFY2(box.title == QLatin1String("Insufficient Buildings") ||
                         box.text == QLatin1String("Sorry, there are no buildings that meet your criteria."),
                     qPrintable(box.text));
        QVERIFY(!vt::gaugeWindow());
    }

    // Number columns holding text, bytes or numbers too large for the boxes:
    // the cells stay empty or show numbers, never a crash; the recall's
    // criteria are sound, and "Show New Set", the charts and the export work.
    void numberColumnsHoldingText_data()
    {
        QTest::addColumn<QVariantMap>("changes");
        QTest::addColumn<QStringList>("empty"); // boxes or cells "g,r" shown empty
        QTest::newRow("text in every summary column")
            << QVariantMap{{"nblds", "many"}, {"nsurvey", "7,111"}, {"occs", ""}, {"sqft", "12abc"}}
            << QStringList{"nblds", "nsurvey", "noccs", "floorspace", "floorspaceperbld"};
        QTest::newRow("text in totals") << QVariantMap{{"totel", "1,234.5"},
                                                       {"total", "n/a"},
                                                       {"heatx", " "},
                                                       {"totendx", "0x10"}}
                                        << QStringList{"0,2", "0,7", "3,1", "3,7"};
        QTest::newRow("bytes") << QVariantMap{{"nblds", blob()}, {"dish", blob()}} << QStringList{"nblds", "2,6"};
        QTest::newRow("infinite") << QVariantMap{{"sqft", "1e999"}, {"totng", "-1e999"}}
                                  << QStringList{"floorspace", "floorspaceperbld", "0,3"};
        QTest::newRow("huge and tiny") << QVariantMap{{"nblds", 1e300},
                                                      {"occs", 1e-300},
                                                      {"totfo", -1e300},
                                                      {"cool", 4.9e-324}}
                                       << QStringList{"noccs"};
        QTest::newRow("zero households") << QVariantMap{{"nblds", 0.0}, {"occs", -0.0}, {"sqft", 0.0}}
                                         << QStringList{"nblds", "noccs", "floorspace", "floorspaceperbld"};
        QTest::newRow("income label thousands of characters")
            << QVariantMap{{"avgmpy", QString(20000, QLatin1Char('$'))}} << QStringList{};
    }
    void numberColumnsHoldingText()
    {
        QFETCH(QVariantMap, changes);
        QFETCH(QStringList, empty);
        vt::Program p;
        QVERIFY(p.w);
        QVERIFY(vt::addListed(p, QStringLiteral("Odd"), changes));
        auto a = std::make_unique<vt::ModalAnswerer>();
        QVERIFY(vt::clickEntry(p.w, QStringLiteral("Odd")));
        QCOMPARE(a->seen().size(), 0);
        QCOMPARE(vt::corner(p.w), QStringLiteral("Odd"));
        QCOMPARE(shownTextsReadable(p.w), QString());
        for (const QString &e : empty) {
            if (e.contains(QLatin1Char(','))) {
                const int g = e.section(',', 0, 0).toInt(), r = e.section(',', 1).toInt();
                QVERIFY2(vt::cell(p.w, g, r, 1).isEmpty(), qPrintable(e + ": " + vt::cell(p.w, g, r, 1)));
            } else {
                QVERIFY2(vt::text(p.w, qPrintable(e)).isEmpty(), qPrintable(e + ": " + vt::text(p.w, qPrintable(e))));
            }
        }
        // The criteria of the row are sound: every group ignored.
        QCOMPARE(statementsRefused(p.w, p.dir.file(surveyFile)), QString());
        QCOMPARE(vt::clause(p.w), QStringLiteral("WHERE ()"));
        if (changes.contains(QStringLiteral("avgmpy")))
            QCOMPARE(vt::text(p.w, "avgincome"), changes.value(QStringLiteral("avgmpy")).toString());

        // The comparison charts read the cells; the distributions the survey.
        for (int kind = 0; kind < vt::find<QComboBox>(p.w, QStringLiteral("Combo1"))->count(); ++kind) {
            vt::find<QComboBox>(p.w, QStringLiteral("Combo1"))->setCurrentIndex(kind);
            const ChartContent &c = vt::chart(p.w);
            for (int s = 1; s <= c.seriesCount; ++s)
                for (int pt = 1; pt <= c.pointCount; ++pt)
                    QVERIFY(!c.value(s, pt) || !std::isnan(*c.value(s, pt)));
        }
        vt::find<QComboBox>(p.w, QStringLiteral("Combo1"))->setCurrentIndex(0);
        QCOMPARE(a->seen().size(), 0);
        a.reset();

        // The export of everything on show: boxes without a number are told
        // ("getgrids"), the rest is written.
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("odd.xls"));
        vt::find<QAction>(p.w, QStringLiteral("copy1"))->trigger();
        QWidget *dlg = vt::window(QStringLiteral("setupexport"));
        QVERIFY(dlg);
        dlg->findChild<QListWidget *>(QStringLiteral("List2"))->selectAll();
        // One box for each line of the household data whose box shows no number.
        const SummaryTexts shown = vt::summary(p.w);
        int mismatches = 0;
        for (const QString &t : {shown.nblds, shown.nsurvey, shown.floorspace, shown.floorspaceperbld, shown.noccs,
                                 shown.floorspaceperbld})
            mismatches += readNumber(t) ? 0 : 1;
        vt::ModalAnswerer e;
        for (int i = 0; i < mismatches; ++i)
            e.button(QMessageBox::Ok);
        e.file(path).button(QMessageBox::Ok);
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("export")), Qt::LeftButton);
        QCOMPARE(e.unexpected(), 0);
        const QByteArray written = vt::readBytes(path);
        QVERIFY(written.contains("Main Fuels: Consumption"));
        QVERIFY(written.contains("End-Use: Expenditures"));
        QVERIFY(written.contains("\tOdd") || written.contains("Odd\t"));
        QCOMPARE(e.seen().size(), mismatches + 2);
        QCOMPARE(e.seen().last().text, QStringLiteral("Odd data set exported to ") + path);
        for (const vt::SeenBox &box : e.seen().mid(0, mismatches)) {
            QCOMPARE(box.title, QStringLiteral("getgrids"));
            QCOMPARE(box.text, QStringLiteral("Type mismatch"));
        }

        // "Show New Set" replaces all of it with the survey's figures.
        vt::ModalAnswerer run;
        QTest::mouseClick(vt::find<QPushButton>(p.w, QStringLiteral("showblds")), Qt::LeftButton);
        QCOMPARE(run.seen().size(), 0);
        QCOMPARE(vt::text(p.w, "nblds"), QStringLiteral("96,601"));
        QCOMPARE(shownTextsReadable(p.w), QString());
        for (int g = 0; g < gridCount; ++g)
            QVERIFY(!vt::cell(p.w, g, 7, 1).isEmpty());
    }

    // Every column of one row damaged at once: sixteen "setpbas" boxes at
    // most, and the window still answers.
    void everythingDamagedAtOnce()
    {
        vt::Program p;
        QVERIFY(p.w);
        QVariantMap changes;
        for (int c = 1; c < setsColumnCount; ++c)
            changes.insert(setsColumns().at(c), c % 3 == 0   ? QVariant(blob())
                                                : c % 3 == 1 ? QVariant(QString(" 999,").repeated(100))
                                                             : QVariant(QStringLiteral("-x")));
        QVERIFY(vt::addListed(p, QStringLiteral("Wreck"), changes));
        vt::ModalAnswerer a;
        for (int i = 0; i < 16; ++i)
            a.button(QMessageBox::Ok);
        QVERIFY(vt::clickEntry(p.w, QStringLiteral("Wreck")));
        QCOMPARE(a.unexpected(), 0);
        QCOMPARE(a.seen().size(), 16);
        QCOMPARE(shownTextsReadable(p.w), QString());
        QCOMPARE(controlsInRange(p.w), QString());
        QCOMPARE(statementsRefused(p.w, p.dir.file(surveyFile)), QString());
        for (const char *b : {"nblds", "nsurvey", "noccs", "floorspace", "floorspaceperbld"})
            QCOMPARE(vt::text(p.w, b), QString());
        // Back to a sound set: all of it shown again.
        vt::ModalAnswerer none;
        QVERIFY(vt::clickEntry(p.w, allHousesName));
        QCOMPARE(none.seen().size(), 0);
        QCOMPARE(vt::text(p.w, "nblds"), QStringLiteral("96,601"));
        QCOMPARE(vt::clause(p.w), QStringLiteral("WHERE ()"));
    }
};

QTEST_MAIN(TestFaultsRecall)
#include "test_faults_recall.moc"
