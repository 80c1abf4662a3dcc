// Starts the program offscreen and writes pictures of its windows, for the
// README and for looking at the layout: screenshot OUTDIR [PROGRAMDIR]
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

#include <QComboBox>

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "app/startup.h"
#include "values/settings.h"

int main(int argc, char *argv[])
{
    // Offscreen unless a display is named (xvfb-run -a screenshot OUTDIR).
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString programDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(out);
    // A message box would stop the pictures: report it and close it.
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "message: %s\n", qPrintable(box->text()));
            box->reject();
        }
    });
    boxes.start(200);
    // Settings of the run's own: the pictures show the first start, whatever the user keeps.
    QTemporaryDir settings;
    veska::setSettingsFile(settings.filePath(QStringLiteral("veska95.conf")));
    // VESKA_SHOT_DARK=1: as under a dark desktop theme.
    if (qEnvironmentVariableIntValue("VESKA_SHOT_DARK")) {
        QPalette dark(QColor(0x30, 0x30, 0x30));
        dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(r, QColor(0xEE, 0xEE, 0xEE));
        QApplication::setPalette(dark);
    }
    const void *made = startup(programDir);
    QWidget *w = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top == made)
            w = top;
    if (!w)
        return 1;
    w->showNormal();
    QApplication::processEvents();
    // The live count and the base case's standard errors come from threads of
    // their own: the picture waits for them, up to 2 s each.
    const auto waitFor = [](const QLabel *label, bool empty) {
        for (int i = 0; label && i < 100 && label->text().isEmpty() != empty; ++i) {
            QThread::msleep(20);
            QApplication::processEvents();
        }
    };
    waitFor(w->findChild<QLabel *>(QStringLiteral("liveCount")), false);
    waitFor(w->findChild<QLabel *>(QStringLiteral("errorsStatus")), true);
    // The README's picture shows the standard errors.
    if (auto *errors = w->findChild<QAction *>(QStringLiteral("showErrors")))
        errors->setChecked(true);
    QApplication::processEvents();
    w->grab().save(QDir(out).filePath(QStringLiteral("mainwindow.png")));
    auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("SSTab1"));
    for (int t = 0; t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t);
        QApplication::processEvents();
        tabs->grab().save(QDir(out).filePath(QStringLiteral("criteria-tab%1.png").arg(t)));
    }
    // Each chart kind, as the main window draws it.
    auto *kinds = w->findChild<QComboBox *>(QStringLiteral("Combo1"));
    for (int k = 0; k < kinds->count(); ++k) {
        kinds->setCurrentIndex(k);
        QApplication::processEvents();
        w->findChild<QWidget *>(QStringLiteral("Graph1"))
            ->grab()
            .save(QDir(out).filePath(QStringLiteral("chart%1.png").arg(k)));
    }
    // The map picture's click, the "?" and Export Set Data, as the user does them.
    auto *map = w->findChild<QLabel *>(QStringLiteral("Image1"));
    const QPointF centre(map->width() / 2.0, map->height() / 2.0);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, map->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(map, &release);
    w->findChild<QPushButton *>(QStringLiteral("Command3"))->click();
    w->findChild<QAction *>(QStringLiteral("copy1"))->trigger();
    QApplication::processEvents();
    auto save = [&](const char *window, const char *name) {
        if (auto *win = w->findChild<QWidget *>(QString::fromLatin1(window)))
            win->grab().save(QDir(out).filePath(QString::fromLatin1(name)));
    };
    save("zonemap", "zonemap.png");
    save("boolhelp", "boolhelp.png");
    save("setupexport", "setupexport.png");
    w->findChild<QAction *>(QStringLiteral("helpsub1(1)"))->trigger();
    QApplication::processEvents();
    save("About", "about.png");
    w->findChild<QAction *>(QStringLiteral("crosstab1"))->trigger();
    QApplication::processEvents();
    // The README's picture: each cell with its standard error, interval and households.
    auto *details = w->findChild<QWidget *>(QStringLiteral("crosstab"))
                        ->findChild<QAbstractButton *>(QStringLiteral("crossDetails"));
    if (details)
        details->click();
    QApplication::processEvents();
    save("crosstab", "crosstab.png");
    if (details)
        details->click();
    // A wider table: the size of house by the construction date, as shares of each row.
    if (auto *table = w->findChild<QWidget *>(QStringLiteral("crosstab"))) {
        table->findChild<QComboBox *>(QStringLiteral("rowGroup"))->setCurrentIndex(5);
        table->findChild<QComboBox *>(QStringLiteral("colGroup"))->setCurrentIndex(2);
        table->findChild<QComboBox *>(QStringLiteral("crossPercent"))->setCurrentIndex(1);
        QApplication::processEvents();
        save("crosstab", "crosstab-wide.png");
    }
    delete w;
    return 0;
}
