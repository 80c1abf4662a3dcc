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

#include <set>

#include "app/gauge.h"
#include "support/vt.h"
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

class TestGaugeDisplay : public QObject {
    Q_OBJECT
private slots:
    // The gauge grabbed from the screen while "Show New Set" runs is drawn
    // (trough and bar) and moves; clicks on the window meanwhile start nothing.
    void gaugeIsDrawnWhileShowNewSetRuns()
    {
        if (qEnvironmentVariableIsEmpty("VESKA_UNDER_XVFB"))
            QSKIP("xvfb-run is not installed (Debian: xvfb xauth)");
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), qPrintable(QGuiApplication::platformName()));
        vt::ProgramDir dir;
        QProcess gen;
        gen.start(QStringLiteral(GENSURVEY_PATH), {QStringLiteral("--out"), dir.file(veska::surveyFile),
                                                   QStringLiteral("--households"), QStringLiteral(HOUSEHOLDS)});
        QVERIFY(gen.waitForFinished(120000));
        QCOMPARE(gen.exitCode(), 0);
        QWidget *w = nullptr;
        {
            // A survey other than the one the local database was made from may be told at start.
            vt::ModalAnswerer start;
            start.button(QMessageBox::Ok);
            w = vt::start(dir.path());
        }
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto *show = vt::find<QPushButton>(w, QStringLiteral("showblds"));
        QVERIFY(show);

        // Pictures of the gauge taken from the screen while it is open, and
        // a click on "Show New Set" at each of the first steps.
        QList<Grab> grabs;
        int runs = 0;
        veska::setGaugeObserver([&](const QString &caption, int barTwips) {
            // A run's first step: 10 percent of the way.
            if (caption == QLatin1String("Getting Main Fuels Consumption Data") && barTwips == 400 && ++runs == 1)
                QTest::mouseClick(show, Qt::LeftButton);
        });
        QTimer shooter;
        shooter.setInterval(20);
        QObject::connect(&shooter, &QTimer::timeout, [&grabs, show] {
            QWidget *g = vt::gaugeWindow();
            if (!g || !g->isVisible())
                return;
            const QRect r = g->geometry();
            const QPixmap shot = g->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
            grabs << look(shot.toImage());
            if (grabs.size() <= 3)
                QTest::mouseClick(show, Qt::LeftButton);
        });
        shooter.start();
        vt::ModalAnswerer a;
        vt::clickShow(w);
        shooter.stop();
        QCOMPARE(a.seen().size(), 0);
        QCOMPARE(runs, 1);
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
        vt::clickShow(w);
        QCOMPARE(runs, 2);
        veska::setGaugeObserver({});
        QVERIFY(!QApplication::overrideCursor());
        delete w;
    }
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
