// The progress gauge on a real display: "Show New Set" over a survey large
// enough to take a while, under an X server (the test starts itself again
// under xvfb-run), grabbed from the screen while the action runs. Offscreen
// windows always paint, so only a real display shows whether the gauge is drawn.
#include <QtTest>
#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <memory>
#include <set>

#include "kit/gauge.h"
#include "charts/measures.h"
#include "estimation/surveystore.h"
#include "support/vt.h"
#include "test_faults_common.h"
#include "survey/database.h"

namespace {

struct Grab {
    int red = 0;    // pixels of the bar
    int trough = 0; // pixels of the trough around it
};

// Counts the bar's red and the trough's yellow in a picture of the gauge.
Grab look(const QImage &image)
{
    Grab g;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                ++g.red;
            else if (c.red() > 200 && c.green() > 200 && c.blue() > 90 && c.blue() < 170)
                ++g.trough;
        }
    return g;
}

} // namespace

// Counts the users' runs of "Show New Set" as the gauge tells them (a run's
// first step is 10 percent of the way).
class RunCounter {
public:
    RunCounter()
    {
        veska::setGaugeObserver([this](const QString &caption, int barTwips) {
            if (caption == QLatin1String("Getting Main Fuels Consumption Data") && barTwips == 400)
                ++runs;
        });
    }
    ~RunCounter() { veska::setGaugeObserver({}); }
    int runs = 0;
};

class TestGaugeDisplay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("VESKA_UNDER_XVFB"))
            QSKIP("xvfb-run is not installed (Debian: xvfb xauth)");
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), qPrintable(QGuiApplication::platformName()));
        QProcess gen;
        gen.start(QStringLiteral(GENSURVEY_PATH), {QStringLiteral("--out"), dir_.file(veska::surveyFile),
                                                   QStringLiteral("--households"), QStringLiteral(HOUSEHOLDS)});
        QVERIFY(gen.waitForFinished(120000));
        QCOMPARE(gen.exitCode(), 0);
    }
    void init()
    {
        if (!vt::names(dir_).contains(QStringLiteral("Other")))
            QVERIFY(vt::addSet(dir_, QStringLiteral("Other")));
        // A survey other than the one the local database was made from may be told at start.
        vt::ModalAnswerer start;
        start.button(QMessageBox::Ok);
        w_.reset(vt::start(dir_.path()));
        QVERIFY(w_);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        show_ = vt::find<QPushButton>(w_.get(), QStringLiteral("showblds"));
        QVERIFY(show_);
    }
    void cleanup() { w_.reset(); }

    // The gauge grabbed from the screen while "Show New Set" runs is drawn
    // (trough and bar) and moves; clicks on the window meanwhile start nothing.
    void gaugeIsDrawnWhileShowNewSetRuns()
    {
        // Pictures of the gauge taken from the screen while it is open, and
        // a click on "Show New Set" at the first of them.
        QList<Grab> grabs;
        RunCounter counter;
        QTimer shooter;
        shooter.setInterval(20);
        QObject::connect(&shooter, &QTimer::timeout, [&grabs, this] {
            QWidget *g = vt::gaugeWindow();
            if (!g || !g->isVisible())
                return;
            const QRect r = g->geometry();
            const QPixmap shot = g->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
            grabs << look(shot.toImage());
            if (grabs.size() <= 3)
                QTest::mouseClick(show_, Qt::LeftButton);
        });
        shooter.start();
        vt::ModalAnswerer a;
        vt::clickShow(w_.get());
        shooter.stop();
        QCOMPARE(a.seen().size(), 0);
        QCOMPARE(counter.runs, 1);
        QVERIFY2(grabs.size() >= 3, qPrintable(QString::number(grabs.size())));
        // Drawn: trough and bar in the pictures; moving: the bar has several widths.
        std::set<int> widths;
        int drawn = 0;
        for (const Grab &g : grabs) {
            if (g.red > 0 && g.trough > 0)
                ++drawn;
            widths.insert(g.red);
        }
        QVERIFY2(drawn >= 2, qPrintable(QStringLiteral("%1 of %2 pictures drawn").arg(drawn).arg(grabs.size())));
        QVERIFY2(widths.size() >= 2, qPrintable(QString::number(widths.size())));
        // The window takes clicks again once the run has ended.
        vt::clickShow(w_.get());
        QCOMPARE(counter.runs, 2);
        QVERIFY(!QApplication::overrideCursor());
    }

    // The other actions that read the whole survey: the window's thread keeps
    // turning (painting) while they work, and a click meanwhile starts nothing.
    void otherLongActionsKeepTheWindowPainted_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("boxes"); // the boxes it shows, in order
        QTest::newRow("distribution chart") << "chart" << QStringList();
        QTest::newRow("cross-tabulation") << "crosstab" << QStringList();
        // Another program holds the local database: each read waits for it, then fails.
        QTest::newRow("recall, local database held") << "recall" << QStringList{QStringLiteral("message")};
        QTest::newRow("store, local database held")
            << "store" << QStringList{QStringLiteral("input"), QStringLiteral("message")};
    }
    void otherLongActionsKeepTheWindowPainted()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, boxes);
        // The cross-tabulation reads the survey's copy first: none is held yet.
        veska::StoreCache::clear();
        std::unique_ptr<vt::LockHolder> lock;
        if (action == QLatin1String("recall") || action == QLatin1String("store")) {
            lock = std::make_unique<vt::LockHolder>(dir_.file(veska::localFile));
            QVERIFY(lock->locked());
        }
        RunCounter counter;
        // Turns of the window's thread while the action works (the hourglass
        // on, no box asking), and a click on "Show New Set" at the first.
        int turns = 0;
        QTimer turning;
        turning.setInterval(10);
        QObject::connect(&turning, &QTimer::timeout, [&turns, this] {
            if (!QApplication::overrideCursor() || QApplication::activeModalWidget())
                return;
            if (++turns == 1)
                QTest::mouseClick(show_, Qt::LeftButton);
        });
        turning.start();
        vt::ModalAnswerer a;
        a.text(QStringLiteral("Held")).button(QMessageBox::Ok).button(QMessageBox::Ok);
        if (action == QLatin1String("chart"))
            vt::find<QComboBox>(w_.get(), QStringLiteral("Combo1"))->setCurrentIndex(veska::ByRegion);
        else if (action == QLatin1String("crosstab"))
            vt::trigger(w_.get(), QStringLiteral("crosstab1"));
        else if (action == QLatin1String("recall"))
            QVERIFY(vt::clickEntry(w_.get(), QStringLiteral("Other")));
        else
            vt::clickStore(w_.get());
        turning.stop();
        QStringList seen;
        for (const vt::SeenBox &box : a.seen())
            seen << box.kind;
        QCOMPARE(seen, boxes);
        if (!boxes.isEmpty())
            QVERIFY2(a.seen().last().text.contains(QStringLiteral("database is locked")),
                     qPrintable(a.seen().last().text));
        QVERIFY2(turns >= 2, qPrintable(QString::number(turns)));
        QCOMPARE(counter.runs, 0);
        QVERIFY(!QApplication::overrideCursor());
        if (action == QLatin1String("chart")) {
            QVERIFY(vt::chart(w_.get()).title.startsWith(QStringLiteral("Distribution of Houses")));
            QVERIFY(vt::chart(w_.get()).value(1, 1).has_value());
        } else if (action == QLatin1String("crosstab")) {
            auto *grid = vt::find<QTableWidget>(w_.get(), QStringLiteral("crossGrid"));
            QVERIFY(grid && grid->rowCount() > 1);
        }
    }

private:
    vt::ProgramDir dir_;
    std::unique_ptr<QWidget> w_;
    QPushButton *show_ = nullptr;
};

int main(int argc, char *argv[])
{
    // Started by the test runner: run again under an X server of its own, with
    // the statements answering (a run as long as the survey's size makes it).
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (qEnvironmentVariableIsEmpty("VESKA_UNDER_XVFB") && !xvfb.isEmpty()) {
        QCoreApplication app(argc, argv);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VESKA_UNDER_XVFB"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("VESKA95_STATEMENTS"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList args{QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                         QCoreApplication::applicationFilePath()};
        args << app.arguments().mid(1);
        child.start(xvfb, args);
        if (!child.waitForFinished(600000))
            return 2;
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 3;
    }
    QApplication app(argc, argv);
    TestGaugeDisplay t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_gauge_display.moc"
