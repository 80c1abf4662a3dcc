// Starts the program offscreen and writes pictures of its windows, for the
// README and for looking at the layout: screenshot OUTDIR [PROGRAMDIR]
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

#include "app/startup.h"
#include "app/veskamain.h"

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
    veskamain *w = startup(programDir);
    if (!w)
        return 1;
    w->showNormal();
    w->resize(800, 600);
    QApplication::processEvents();
    w->grab().save(QDir(out).filePath(QStringLiteral("mainwindow.png")));
    for (int t = 0; t < w->SSTab1->count(); ++t) {
        w->SSTab1->setCurrentIndex(t);
        QApplication::processEvents();
        w->SSTab1->grab().save(QDir(out).filePath(QStringLiteral("criteria-tab%1.png").arg(t)));
    }
    delete w;
    return 0;
}
