// Starts the program offscreen and writes pictures of its windows, for the
// README and for looking at the layout: screenshot OUTDIR [PROGRAMDIR]
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

#include "app/about.h"
#include "charts/graph_ui.h"
#include "app/startup.h"
#include "criteria/boolhelp_ui.h"
#include "criteria/zonemap_ui.h"
#include "crosstab/crosstab_ui.h"
#include "export/exportdialog_ui.h"
#include <QComboBox>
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
    // Each chart kind, as the main window draws it.
    for (int k = 0; k < w->Combo1->count(); ++k) {
        w->Combo1->setCurrentIndex(k);
        QApplication::processEvents();
        w->Graph1->grab().save(QDir(out).filePath(QStringLiteral("chart%1.png").arg(k)));
    }
    w->Image1_Click();
    w->Command3_Click();
    w->copy1_Click();
    QApplication::processEvents();
    auto save = [&](QWidget *win, const char *name) {
        if (win)
            win->grab().save(QDir(out).filePath(QString::fromLatin1(name)));
    };
    save(w->zonemapWindow.data(), "zonemap.png");
    save(w->boolhelpWindow.data(), "boolhelp.png");
    save(w->exportWindow.data(), "setupexport.png");
    w->helpsub1_Click(1);
    QApplication::processEvents();
    save(w->aboutWindow.data(), "about.png");
    {
        CrossTabWindow table;
        table.setSurvey(QStringLiteral("veska95.mdb"));
        table.setSet(w->makewhere(), QStringLiteral("All Houses"), w->describeset());
        table.show();
        QApplication::processEvents();
        save(&table, "crosstab.png");
    }
    delete w;
    return 0;
}
