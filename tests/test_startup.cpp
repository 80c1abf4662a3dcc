// Start-up: the program's own directory, the load sequence and its gauge,
// the first display of "All Houses", and a load that cannot open its database.
#include <QtTest>
#include <QApplication>
#include <QListWidget>
#include <QTableWidget>

#include "app/gauge.h"
#include "app/startup.h"
#include "app/textbox.h"
#include "app/veskamain.h"
#include "support/fixture.h"
#include "support/modalanswer.h"
#include "survey/database.h"
#include "survey/numbers.h"

using namespace veska;

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void startsFromAnotherDirectoryAndShowsAllHouses()
    {
        QList<QPair<QString, int>> steps;
        setGaugeObserver([&](const QString &caption, int bar) { steps.append({caption, bar}); });
        QDir::setCurrent(QDir::rootPath());
        vt::Program p;
        setGaugeObserver(nullptr);
        QVERIFY(p.w);
        QCOMPARE(QDir::currentPath(), QDir(p.dir.path()).canonicalPath());
        QVERIFY(p.w->isMaximized());
        QVERIFY(!gaugeWindow());

        const QList<QPair<QString, int>> expected = {
            {"Setting Up...", 400},      {"Beginning Query", 600}, {"Scanning Tables", 2000},
            {"Scanning Tables", 2800},   {"Creating Graphs", 3200}, {"Finishing Load", 3600},
            {"Fininshing setup...", 3800}};
        QCOMPARE(steps, expected);

        auto *list = p.w->findChild<QListWidget *>(QStringLiteral("SetsList"));
        QVERIFY(list);
        QCOMPARE(list->item(0)->text(), QStringLiteral("All Houses"));
        QCOMPARE(list->currentRow(), 0);

        // The stored "All Houses" row, read independently.
        QString error;
        auto db = Database::open(p.dir.file(localFile), Database::Mode::ReadOnly, &error);
        auto rs = db->snapshot(QStringLiteral("SELECT nblds, nsurvey, occs, sqft, totel, total FROM sets "
                                              "WHERE setname = 'All Houses'"), &error);
        QVERIFY2(rs, qPrintable(error));
        auto box = [&](const char *name) { return p.w->findChild<TextBox *>(QLatin1String(name))->text(); };
        QCOMPARE(box("nblds"), formatNumber(rs->field(0).toDouble(), Picture::Whole));
        QCOMPARE(box("nblds"), QStringLiteral("96,601"));
        QCOMPARE(box("nsurvey"), QStringLiteral("7,111"));
        QCOMPARE(box("noccs"), formatNumber(rs->field(2).toDouble(), Picture::Whole));
        QCOMPARE(box("floorspace"), QStringLiteral("180,513"));
        QCOMPARE(box("floorspaceperbld"), QStringLiteral("1.9"));
        QVERIFY(!box("avgincome").isEmpty());
        auto *grid = p.w->findChild<QTableWidget *>(QStringLiteral("Grid1(0)"));
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("All Houses"));
        // Totals as plain numbers, per-unit columns derived from them.
        QCOMPARE(grid->item(2, 1)->text(), plainNumber(rs->field(4).toDouble()));
        QCOMPARE(grid->item(7, 1)->text(), plainNumber(rs->field(5).toDouble()));
        QCOMPARE(grid->item(2, 2)->text(),
                 formatNumber(rs->field(4).toDouble() * 1000 / 96601, Picture::GroupedOne));
    }

    void missingLocalDatabaseEndsTheLoad_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("missing") << "missing";
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("no table sets") << "notable";
    }
    void missingLocalDatabaseEndsTheLoad()
    {
        QFETCH(QString, damage);
        vt::ProgramDir dir;
        const QString local = dir.file(localFile);
        QFile::remove(local);
        if (damage == QLatin1String("garbage")) {
            QFile f(local);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'x'));
        } else if (damage == QLatin1String("notable")) {
            QFile::copy(dir.file(surveyFile), local);
        }
        vt::ModalAnswerer answers;
        answers.button(QMessageBox::Ok);
        veskamain *w = startup(dir.path());
        QVERIFY(!w);
        QCOMPARE(answers.seen().size(), 1);
        QVERIFY(answers.seen().at(0).text.contains(local));
        QVERIFY(!gaugeWindow());
        const auto tops = QApplication::topLevelWidgets();
        for (QWidget *t : tops)
            QVERIFY2(!t->isVisible(), qPrintable(t->objectName()));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
