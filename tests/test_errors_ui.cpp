// The standard errors in the window: after "Show New Set" each value cell and
// summary box holds its error, found by objectName as outside tools find it;
// "showErrors" draws error bars on the chart and leaves the texts alone; a
// stored set shows its errors again when recalled; a survey without a design
// says why there are none.
#include <QtTest>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <cmath>

#include "app/mainwindow.h"
#include "criteria/criteriapanel_ui.h"
#include "session/standarderrors.h"
#include "charts/chartpanel_ui.h"
#include "charts/measures.h"
#include "estimation/reliability.h"
#include "sets/seterrorstable.h"
#include "support/vt.h"
#include "survey/resultspanel_ui.h"
#include "survey/textbox_ui.h"

namespace {

// The window's errors arrive from a worker: waits for them.
void waitForErrors(QWidget *w)
{
    veska::ErrorWorker::holdRuns(false);
    auto *errors = static_cast<MainWindow *>(w)->standardErrors();
    errors->wait();
    QTRY_VERIFY(!errors->computing());
    QVERIFY(vt::find<QLabel>(w, QStringLiteral("errorsStatus"))->text() !=
            QStringLiteral("Computing standard errors..."));
}

// Mobile homes on show: Building(1) ticked and "Show New Set" clicked.
bool showMobileHomes(QWidget *w)
{
    if (!vt::tick(w, QStringLiteral("Building(1)")))
        return false;
    vt::clickShow(w);
    return true;
}

// Store New Set of the figures on show under a name, stored.
bool storedAs(QWidget *w, const QString &name)
{
    return static_cast<MainWindow *>(w)->storeShown(name) == veska::StoreResult::Stored;
}

// The column of site electricity, grid 1 row 2.
QString siteElectricity()
{
    return veska::setsColumns().at(veska::firstTotalColumn + 1);
}

} // namespace

class TestErrorsUi : public QObject {
    Q_OBJECT

private slots:
    // A test that failed while holding the error runs lets them go.
    void cleanup() { veska::ErrorWorker::holdRuns(false); }
    void cellsBoxesAndChart()
    {
        vt::Program p;
        QWidget *w = p.w;
        QVERIFY(showMobileHomes(w));
        waitForErrors(w);
        QTableWidget *grid = vt::grid(w, 0);
        // Site electricity of mobile homes: an error and its fraction.
        const QTableWidgetItem *item = grid->item(2, 1);
        QVERIFY(item->data(Qt::UserRole + 1).toDouble() > 0);
        const double rse = item->data(Qt::UserRole + 2).toDouble();
        QVERIFY(rse > 0 && rse < 0.3);
        QVERIFY(!grid->item(2, 1)->toolTip().isEmpty());
        // Grid 1 has no row 1: nothing there.
        QVERIFY(!vt::grid(w, 1)->item(1, 1)->data(Qt::UserRole + 1).isValid());
        QObject *households = vt::find<QWidget>(w, QStringLiteral("nblds"));
        QVERIFY(households->property("standardError").toDouble() > 0);
        QVERIFY(households->property("relativeStandardError").toDouble() > 0);
        QVERIFY(!vt::find<QWidget>(w, QStringLiteral("nsurvey"))->property("standardError").isValid());
        QVERIFY(!vt::find<QWidget>(w, QStringLiteral("avgincome"))->property("relativeStandardError").isValid());

        // Showing the errors changes no text; the chart draws an interval on every bar.
        const QStringList shown = vt::shownTexts(w);
        {
            vt::ModalAnswerer answers;
            answers.text(QStringLiteral("Mobile homes"));
            vt::trigger(w, QStringLiteral("setbasemnu")); // the base: mobile homes themselves
            QCOMPARE(answers.pending(), 0);
        }
        QCOMPARE(vt::chart(w).hasIntervals(), false);
        vt::trigger(w, QStringLiteral("showErrors"));
        QVERIFY(vt::find<QAction>(w, QStringLiteral("showErrors"))->isChecked());
        QCOMPARE(vt::shownTexts(w), shown);
        const veska::ChartContent &chart = vt::chart(w);
        for (int point = 1; point <= chart.pointCount; ++point)
            if (chart.value(1, point))
                QVERIFY2(chart.interval(1, point), qPrintable(QString::number(point)));
        QCOMPARE(chart.note(2), QStringLiteral("Case is the same as base, not significant at the 5% level"));
        // With the errors shown each copied grid line carries them after the
        // figures, and the copy ends with the method; off, the layout is as before.
        auto copiedLine = [&] {
            vt::trigger(w, QStringLiteral("copy2sub1(1)"));
            const QString text = QGuiApplication::clipboard()->text();
            for (const QString &l : text.split(QStringLiteral("\n\r")))
                if (l.startsWith(QStringLiteral("Site Electricity\t")))
                    return std::make_pair(l.split(QLatin1Char('\t')), text);
            return std::make_pair(QStringList(), text);
        };
        const auto with = copiedLine();
        QCOMPARE(with.first.size(), 10);
        QCOMPARE(with.first.value(1), vt::cell(w, 0, 2, 1));
        QVERIFY(with.second.contains(
            QStringLiteral("Standard errors: Fay's balanced repeated replication, coefficient 0.5")));
        vt::trigger(w, QStringLiteral("showErrors"));
        QVERIFY(!vt::chart(w).hasIntervals());
        const auto without = copiedLine();
        QCOMPARE(without.first.size(), 6);
        QVERIFY(!without.second.contains(QStringLiteral("Standard errors")));
    }

    // A summary box marks its figure as a grid cell does; withheld, it reads
    // "withheld" while its text, which Store New Set stores, stays the figure.
    void boxWithheldStoresItsFigure()
    {
        QWidget area;
        veska::ResultsPanel panel(&area);
        panel.buildGrids();
        panel.gridsetup();
        veska::SummaryTexts texts;
        texts.nblds = QStringLiteral("1,234");
        texts.noccs = QStringLiteral("2,345");
        panel.showSummary(texts);
        veska::SetErrors errors;
        errors.method = QStringLiteral("m");
        errors.summary[veska::SumHouseholds] =
            veska::FigureError{veska::Spread{1234, 700, 0.57, 0, 2600}, 50, veska::Reliability::NotReliable, {}};
        errors.summary[veska::SumOccupants] =
            veska::FigureError{veska::Spread{2345, 800, 0.34, 700, 4000}, 50, veska::Reliability::Caution, {}};
        auto *households = area.findChild<TextBox *>(QStringLiteral("nblds"));
        auto *occupants = area.findChild<TextBox *>(QStringLiteral("noccs"));
        QVERIFY(households && occupants);

        panel.showErrors(&errors, {false, false});
        QCOMPARE(households->shownText(), QStringLiteral("1,234"));
        QCOMPARE(households->mark(), veska::Reliability::NotReliable);
        QCOMPARE(occupants->mark(), veska::Reliability::Caution);

        panel.showErrors(&errors, {false, true});
        QCOMPARE(households->shownText(), QStringLiteral("withheld"));
        QCOMPARE(occupants->shownText(), QStringLiteral("2,345"));
        QCOMPARE(panel.summaryTexts().nblds, QStringLiteral("1,234"));
        const veska::SetRow row = veska::rowFromScreen(QStringLiteral("held"), panel.summaryTexts(), panel.gridTexts(),
                                                       QStringList(16, QString()));
        QCOMPARE(row[1].toDouble(), 1234.0);

        panel.showErrors(&errors, {true, false});
        QCOMPARE(households->shownText(), QStringLiteral("1,234"));
        panel.showErrors(nullptr, {false, true});
        QCOMPARE(households->shownText(), QStringLiteral("1,234"));
        QVERIFY(!households->mark());
    }

    void storedSetKeepsItsErrors()
    {
        vt::Program p;
        QWidget *w = p.w;
        QVERIFY(vt::tick(w, QStringLiteral("Building(2)")));
        vt::clickShow(w);
        waitForErrors(w);
        const double se = vt::grid(w, 2)->item(1, 2)->data(Qt::UserRole + 1).toDouble();
        QVERIFY(se > 0);
        QVERIFY(storedAs(w, QStringLiteral("Detached")));
        QVERIFY(vt::clickEntry(w, QStringLiteral("All Houses")));
        QVERIFY(vt::grid(w, 2)->item(1, 2)->data(Qt::UserRole + 1).toDouble() != se);
        QVERIFY(vt::clickEntry(w, QStringLiteral("Detached")));
        QCOMPARE(vt::grid(w, 2)->item(1, 2)->data(Qt::UserRole + 1).toDouble(), se);
        // The sets table keeps its fifty columns; the errors have a table of their own.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("local"));
        db.setDatabaseName(p.dir.file(QStringLiteral("veskaloc.mdb")));
        QVERIFY(db.open());
        {
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("select count(*) from pragma_table_info('sets')")) && q.next());
            QCOMPARE(q.value(0).toInt(), 50);
            QVERIFY(q.exec(QStringLiteral("select count(*) from seterrors where setname = 'Detached'")) && q.next());
            QCOMPARE(q.value(0).toInt(), 1 + 108 + 4 + 40);
        }
        db.close();
        QSqlDatabase::removeDatabase(QStringLiteral("local"));
    }

    // The errors of a run come after its rows are stored: "Untitled" at once,
    // and a name the analyst gives the set before they arrive. Each such row
    // gets them with its own figure; the set on show keeps computing through
    // the store, and a set recalled meanwhile keeps its own errors on show.
    void rowsStoredBeforeTheErrorsGetThem_data()
    {
        QTest::addColumn<bool>("recallAnother");
        QTest::addColumn<bool>("arriveInStore"); // the errors come while the named row is written
        QTest::newRow("run on show") << false << false;
        QTest::newRow("All Houses recalled meanwhile") << true << false;
        QTest::newRow("errors arriving during the store") << false << true;
    }
    void rowsStoredBeforeTheErrorsGetThem()
    {
        QFETCH(bool, recallAnother);
        QFETCH(bool, arriveInStore);
        vt::Program p;
        QWidget *w = p.w;
        QVERIFY(vt::clickEntry(w, QStringLiteral("All Houses")));
        const double allHouses = vt::grid(w, 0)->item(2, 1)->data(Qt::UserRole + 1).toDouble();
        veska::ErrorWorker::holdRuns(true); // until waitForErrors
        QVERIFY(showMobileHomes(w));
        auto *status = vt::find<QLabel>(w, QStringLiteral("errorsStatus"));
        QCOMPARE(status->text(), QStringLiteral("Computing standard errors..."));
        if (arriveInStore) { // computed, their result not yet taken in
            veska::ErrorWorker::holdRuns(false);
            static_cast<MainWindow *>(w)->standardErrors()->wait();
        }
        QVERIFY(storedAs(w, QStringLiteral("Mobile")));
        QCOMPARE(status->text(), arriveInStore ? QString() : QStringLiteral("Computing standard errors..."));
        if (recallAnother)
            QVERIFY(vt::clickEntry(w, QStringLiteral("All Houses")));
        waitForErrors(w);
        const double shown = vt::grid(w, 0)->item(2, 1)->data(Qt::UserRole + 1).toDouble();
        QVERIFY(shown > 0);
        QCOMPARE(shown == allHouses, recallAnother);
        auto db = vt::local(p.dir);
        for (const QString &name : {veska::untitledName, QStringLiteral("Mobile")}) {
            QString error;
            const auto stored = veska::readSetErrors(*db, name, &error);
            QVERIFY2(stored, qPrintable(name + QLatin1Char(' ') + error));
            const double figure = vt::value(p.dir, name, siteElectricity()).toDouble();
            const double withError = stored->set.cell(0, 2, 1)->spread->value;
            QVERIFY2(std::abs(figure - withError) <= 0.01 * std::abs(withError),
                     qPrintable(QStringLiteral("%1: %2 beside %3").arg(name).arg(figure).arg(withError)));
        }
        QVERIFY(vt::clickEntry(w, QStringLiteral("Mobile")));
        QVERIFY(vt::grid(w, 0)->item(2, 1)->data(Qt::UserRole + 1).toDouble() > 0);
    }

    // A row another program replaced, deleted or renamed before the errors
    // arrived is left as that program left it, without this run's errors; the
    // other row stored from the run still gets them.
    void rowsChangedMeanwhileAreLeftAlone_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("changed"); // the name the changed row has afterwards
        QTest::addColumn<QString>("other");
        const QString figure = QStringLiteral("update sets set [%1] = -1 where setname = '%2'");
        const QString mobile = QStringLiteral("Mobile");
        QTest::newRow("Untitled replaced")
            << figure.arg(siteElectricity(), veska::untitledName) << veska::untitledName << mobile;
        QTest::newRow("named replaced") << figure.arg(siteElectricity(), mobile) << mobile << veska::untitledName;
        QTest::newRow("named deleted") << QStringLiteral("delete from sets where setname = 'Mobile'") << mobile
                                       << veska::untitledName;
        QTest::newRow("named renamed") << QStringLiteral(
                                              "update sets set setname = 'Trailers' where setname = 'Mobile'")
                                       << QStringLiteral("Trailers") << veska::untitledName;
        QTest::newRow("letter case changed")
            << QStringLiteral("update sets set setname = 'MOBILE' where setname = 'Mobile'") << QStringLiteral("MOBILE")
            << veska::untitledName;
    }
    void rowsChangedMeanwhileAreLeftAlone()
    {
        QFETCH(QString, statement);
        QFETCH(QString, changed);
        QFETCH(QString, other);
        vt::Program p;
        QWidget *w = p.w;
        veska::ErrorWorker::holdRuns(true); // until waitForErrors
        QVERIFY(showMobileHomes(w));
        QVERIFY(storedAs(w, QStringLiteral("Mobile")));
        QCOMPARE(vt::find<QLabel>(w, QStringLiteral("errorsStatus"))->text(),
                 QStringLiteral("Computing standard errors..."));
        const QStringList before = vt::dump(p.dir);
        QVERIFY(vt::sql(p.dir, statement));
        const QStringList left = vt::dump(p.dir);
        QVERIFY(left != before);
        waitForErrors(w);
        QCOMPARE(vt::dump(p.dir), left);
        auto db = vt::local(p.dir);
        QString error;
        QVERIFY2(veska::readSetErrors(*db, other, &error), qPrintable(error));
        // The errors' table compares names without regard to case: "MOBILE" finds "Mobile"'s too.
        QVERIFY2(!veska::readSetErrors(*db, changed, &error), qPrintable(changed));
        if (changed != veska::untitledName)
            QVERIFY(!veska::readSetErrors(*db, QStringLiteral("Mobile"), &error));
    }

    // A run replaced by a new one before its errors arrived stores them
    // nowhere: the rows stored from it never stand with the new run's errors.
    // (Errors that arrive while the new run's figures are computed are still
    // the old run's, and go with its rows.)
    void cancelledRunStoresNoErrors()
    {
        vt::Program p;
        QWidget *w = p.w;
        QVERIFY(showMobileHomes(w));
        QVERIFY(storedAs(w, QStringLiteral("Mobile")));
        QVERIFY(vt::tick(w, QStringLiteral("Building(2)")));
        vt::clickShow(w);
        waitForErrors(w);
        auto db = vt::local(p.dir);
        for (const QString &name : {veska::untitledName, QStringLiteral("Mobile")}) {
            QString error;
            const auto stored = veska::readSetErrors(*db, name, &error);
            QVERIFY(stored || name != veska::untitledName);
            if (stored) {
                const double figure = vt::value(p.dir, name, siteElectricity()).toDouble();
                QVERIFY(std::abs(figure - stored->set.cell(0, 2, 1)->spread->value) <= 0.01 * std::abs(figure));
            }
        }
    }

    // The seed's "All Houses" keeps its errors from the first recall on: those
    // the window computes for a run with every group ignored.
    void allHousesKeepsItsErrors()
    {
        vt::Program p;
        QWidget *w = p.w;
        QVERIFY(vt::clickEntry(w, QStringLiteral("All Houses")));
        QCOMPARE(vt::find<QLabel>(w, QStringLiteral("errorsStatus"))->text(), QString());
        const double se = vt::grid(w, 2)->item(1, 2)->data(Qt::UserRole + 1).toDouble();
        QVERIFY(se > 0);
        vt::clickShow(w);
        waitForErrors(w);
        QCOMPARE(vt::grid(w, 2)->item(1, 2)->data(Qt::UserRole + 1).toDouble(), se);
    }

    // A recalled set made the base keeps no replicate estimates: the chart
    // draws its bars and stored intervals at once, and the replicates behind
    // the differences follow from a worker, off the window's thread.
    void recalledBaseComputedAside()
    {
        vt::Program p;
        QWidget *w = p.w;
        QVERIFY(showMobileHomes(w));
        waitForErrors(w);
        QVERIFY(storedAs(w, QStringLiteral("Mobile")));
        QVERIFY(vt::clickEntry(w, QStringLiteral("All Houses")));
        veska::ErrorWorker::holdRuns(true); // until the workers are waited for
        QVERIFY(vt::clickEntry(w, QStringLiteral("Mobile")));
        vt::trigger(w, QStringLiteral("showErrors"));
        {
            // A stored set is the base by its own name: nothing asked.
            vt::ModalAnswerer answers;
            vt::trigger(w, QStringLiteral("setbasemnu"));
            QCOMPARE(answers.seen().size(), 0);
        }
        auto *status = vt::find<QLabel>(w, QStringLiteral("errorsStatus"));
        QVERIFY(status->text().startsWith(QStringLiteral("Computing the base case's standard errors...")));
        QVERIFY(vt::chart(w).value(1, 1) && vt::chart(w).interval(1, 1));
        veska::ErrorWorker::holdRuns(false);
        static_cast<MainWindow *>(w)->standardErrors()->wait();
        QTRY_COMPARE(status->text(), QString());
        // A run of the same set is compared with the base's replicates.
        vt::clickShow(w);
        waitForErrors(w);
        QCOMPARE(vt::chart(w).note(2), QStringLiteral("Case is the same as base, not significant at the 5% level"));
    }

    // A recalled set on show against the base: its stored intervals are drawn
    // at once, and its replicate estimates, computed again from its clause,
    // bring each bar's difference from the base when they arrive, drawn over
    // the same chart. The errors on show stay as stored.
    void recalledCaseComparedWithBase()
    {
        vt::Program p;
        QWidget *w = p.w;
        QVERIFY(showMobileHomes(w));
        waitForErrors(w);
        // Stored and so recalled, the run keeps its differences: the same clause's replicates.
        QVERIFY(storedAs(w, QStringLiteral("Mobile")));
        QVERIFY(vt::chart(w).note(2).contains(QStringLiteral("lower than base, significant")));
        QVERIFY(vt::clickEntry(w, QStringLiteral("All Houses")));
        waitForErrors(w);
        veska::ErrorWorker::holdRuns(true); // until waitForErrors
        QVERIFY(vt::clickEntry(w, QStringLiteral("Mobile")));
        vt::trigger(w, QStringLiteral("showErrors"));
        QVERIFY(vt::chart(w).interval(1, 2));
        QCOMPARE(vt::chart(w).note(2), QString());
        auto *status = vt::find<QLabel>(w, QStringLiteral("errorsStatus"));
        QCOMPARE(status->text(), QStringLiteral("Computing the differences from the base case..."));
        const QTableWidgetItem *item = vt::grid(w, 0)->item(2, 1);
        const double se = item->data(Qt::UserRole + 1).toDouble();
        QSignalSpy builds(vt::find<QWidget>(w, QStringLiteral("Graph1")), SIGNAL(redrawn()));
        QSignalSpy errorsDrawn(vt::find<QWidget>(w, QStringLiteral("Graph1")), SIGNAL(errorsRedrawn()));
        waitForErrors(w);
        QTRY_COMPARE(status->text(), QString());
        QCOMPARE(builds.count(), 0);
        QVERIFY(errorsDrawn.count() > 0);
        // Detached houses against every house: each pair differs, in words.
        const QRegularExpression words(
            QStringLiteral("^Case is [0-9.]+% (higher|lower) than base, (not )?significant at the 5% level$"));
        const veska::ChartContent &chart = vt::chart(w);
        for (int pair = 1; pair <= 4; ++pair)
            if (chart.value(1, 2 * pair))
                QVERIFY2(words.match(chart.note(2 * pair)).hasMatch(), qPrintable(chart.note(2 * pair)));
        QVERIFY(chart.note(2).contains(QStringLiteral("lower than base, significant")));
        QCOMPARE(vt::grid(w, 0)->item(2, 1)->data(Qt::UserRole + 1).toDouble(), se);
    }

    // The distribution charts' intervals come from a worker: the chart is
    // drawn at once without them and they are drawn over it when they arrive;
    // a chart whose errors were computed for the selection has them at once.
    void distributionErrorsComputedAside()
    {
        vt::Program p;
        QWidget *w = p.w;
        vt::trigger(w, QStringLiteral("showErrors"));
        waitForErrors(w);
        veska::ChartPanel *panel = static_cast<MainWindow *>(w)->chartPanel();
        auto *kinds = vt::find<QComboBox>(w, QStringLiteral("Combo1"));
        QSignalSpy builds(vt::find<QWidget>(w, QStringLiteral("Graph1")), SIGNAL(redrawn()));
        QSignalSpy errorsDrawn(vt::find<QWidget>(w, QStringLiteral("Graph1")), SIGNAL(errorsRedrawn()));
        auto everyBar = [&] {
            const veska::ChartContent &chart = vt::chart(w);
            int bars = 0;
            for (int point = 1; point <= chart.pointCount; ++point)
                if (chart.value(1, point)) {
                    ++bars;
                    if (!chart.interval(1, point))
                        return false;
                }
            return bars == chart.pointCount;
        };
        veska::ErrorWorker::holdRuns(true);
        kinds->setCurrentIndex(veska::ByRegion);
        QCOMPARE(builds.count(), 1);
        QVERIFY(vt::chart(w).value(1, 1) && !vt::chart(w).hasIntervals());
        veska::ErrorWorker::holdRuns(false);
        panel->waitForDistributionErrors();
        QTRY_VERIFY(!panel->distributionErrorsBusy());
        QCOMPARE(builds.count(), 1);
        QCOMPARE(errorsDrawn.count(), 1);
        QVERIFY(everyBar());
        kinds->setCurrentIndex(veska::ByZone);
        kinds->setCurrentIndex(veska::ByRegion);
        QVERIFY(everyBar());
    }

    // The base case the program starts with has its intervals and its
    // replicates, as one set with "Set Base Case" does; the chart of a run
    // takes its errors when they arrive.
    void startUpBase()
    {
        vt::Program p;
        vt::trigger(p.w, QStringLiteral("showErrors"));
        QVERIFY(vt::chart(p.w).interval(1, 1));
        static_cast<MainWindow *>(p.w)->standardErrors()->wait();
        vt::clickShow(p.w);
        waitForErrors(p.w);
        // The chart takes the run's errors as they arrive.
        QVERIFY(vt::chart(p.w).interval(1, 2));
        QCOMPARE(vt::chart(p.w).note(2), QStringLiteral("Case is the same as base, not significant at the 5% level"));
    }

    // The R script stands for the set on show: the clause of its run, not
    // the boxes ticked since.
    void rScriptOfTheSetOnShow()
    {
        vt::Program p;
        auto *main = static_cast<MainWindow *>(p.w);
        QVERIFY(showMobileHomes(p.w));
        const QString shown = main->criteriaPanel()->clause();
        QVERIFY(vt::tick(p.w, QStringLiteral("Building(2)")));
        QVERIFY(main->criteriaPanel()->clause() != shown);
        const QString path = p.dir.file(QStringLiteral("set.R"));
        {
            vt::ModalAnswerer a;
            a.file(path);
            vt::trigger(p.w, QStringLiteral("exportRScript"));
            QCOMPARE(a.unexpected(), 0);
        }
        const QString script = QString::fromUtf8(vt::readBytes(path));
        const auto clauseLine = [](const QString &clause) { return QStringLiteral("clause <- \"%1\"").arg(clause); };
        QVERIFY2(script.contains(clauseLine(shown)), qPrintable(script.left(2000)));
        QVERIFY(!script.contains(clauseLine(main->criteriaPanel()->clause())));
    }

    void surveyWithoutDesign()
    {
        vt::Program p;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("survey"));
            db.setDatabaseName(p.dir.file(QStringLiteral("veska95.mdb")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("drop table vardesign")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("survey"));
        vt::clickShow(p.w);
        waitForErrors(p.w);
        QCOMPARE(vt::find<QLabel>(p.w, QStringLiteral("errorsStatus"))->text(),
                 QStringLiteral("no standard errors: the survey file holds no variance design (table vardesign)"));
        QVERIFY(!vt::grid(p.w, 0)->item(2, 1)->data(Qt::UserRole + 1).isValid());
        QVERIFY(!vt::cell(p.w, 0, 2, 1).isEmpty());
        // With them shown, a copy ends with the reason instead of leaving them out silently.
        vt::trigger(p.w, QStringLiteral("showErrors"));
        vt::trigger(p.w, QStringLiteral("copy2sub1(1)"));
        QVERIFY(QGuiApplication::clipboard()->text().endsWith(
            QStringLiteral("no standard errors: the survey file holds no variance design (table vardesign)\n\r")));
    }
};

QTEST_MAIN(TestErrorsUi)
#include "test_errors_ui.moc"
