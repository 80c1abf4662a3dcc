// Starts the program offscreen and writes pictures of its windows, for the
// README and for looking at the layout: screenshot OUTDIR [PROGRAMDIR]
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

#include <QComboBox>

#include "app/mainwindow.h"
#include "app/startup.h"
#include "criteria/criteriapanel_ui.h"

int main(int argc, char *argv[])
{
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
    MainWindow *w = startup(programDir);
    if (!w)
        return 1;
    w->showNormal();
    w->resize(800, 600);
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
        w->findChild<QWidget *>(QStringLiteral("Graph1"))->grab().save(QDir(out).filePath(QStringLiteral("chart%1.png").arg(k)));
    }
    w->criteriaPanel()->showZoneMap();
    w->criteriaPanel()->showConservationAssistant();
    w->exportSetData();
    QApplication::processEvents();
    auto save = [&](const char *window, const char *name) {
        if (auto *win = w->findChild<QWidget *>(QString::fromLatin1(window)))
            win->grab().save(QDir(out).filePath(QString::fromLatin1(name)));
    };
    save("zonemap", "zonemap.png");
    save("boolhelp", "boolhelp.png");
    save("setupexport", "setupexport.png");
    w->showAbout();
    QApplication::processEvents();
    save("About", "about.png");
    delete w;
    return 0;
}
