// The File menu's outputs of the set on show: printed, written as PDF (with
// the standard errors when they are shown), and the chart as a PNG or SVG picture.
#include <QAction>
#include <QMenu>
#include <QPrinter>

#include "kit/dialogs.h"
#include "app/mainwindow.h"
#include "session/session.h"
#include "charts/chartpanel_ui.h"
#include "export/errortext.h"
#include "export/exportbook.h"
#include "export/exportfile.h"
#include "export/setpictures_ui.h"
#include "sets/setspanel_ui.h"
#include "survey/resultspanel_ui.h"

using namespace veska;

namespace {
// Makes a named action owned by the owner and puts it just above "before". Repeated calls with the
// same "before" therefore leave the items in the order of the calls.
QAction *command(QWidget *owner, QMenu *menu, const char *name, const char *caption, QAction *before)
{
    auto *a = new QAction(QString::fromLatin1(caption), owner);
    a->setObjectName(QString::fromLatin1(name));
    menu->insertAction(before, a);
    return a;
}
} // namespace

// Everything goes in above Exit: Print, Print to PDF, a separator, the two chart pictures, a
// separator, then Exit. The exit action must already be in the file menu, since Qt appends at the
// end when it does not find the action to insert before.
void MainWindow::addSetOutputCommands(QMenu *file, QAction *exit)
{
    QAction *print = command(this, file, "printSet", "&Print...", exit);
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, &MainWindow::printShownSet);
    connect(command(this, file, "printPdf", "Print to P&DF...", exit), &QAction::triggered, this,
            &MainWindow::printShownSetToPdf);
    file->insertSeparator(exit);
    connect(command(this, file, "saveChartPng", "Save Chart as P&NG...", exit), &QAction::triggered, this,
            &MainWindow::saveChartPng);
    connect(command(this, file, "saveChartSvg", "Save Chart as S&VG...", exit), &QAction::triggered, this,
            &MainWindow::saveChartSvg);
    file->insertSeparator(exit);
}

namespace {

// Shared by both picture commands. The choice of PNG or SVG reaches writeChartPicture only through
// the path, so the suffix given to the save box matters beyond the suggested name.
void savePicture(QWidget *parent, QWidget *chart, const QString &setName, const QString &filter, const QString &suffix)
{
    const QString path =
        saveFileBox(parent, QStringLiteral("Save Chart"), {filter}, suffix, suggestedFileName(setName, suffix));
    // No path means no file was chosen: nothing is written and nothing is said.
    if (path.isEmpty())
        return;
    QString error;
    if (!writeChartPicture(chart, path, &error))
        messageBox(parent, error, QStringLiteral("export"));
}

} // namespace

void MainWindow::saveChartPng()
{
    savePicture(this, chart_->chartWidget(), sets_->currentName(), QStringLiteral("PNG picture (*.png)"),
                QStringLiteral("png"));
}

void MainWindow::saveChartSvg()
{
    savePicture(this, chart_->chartWidget(), sets_->currentName(), QStringLiteral("SVG picture (*.svg)"),
                QStringLiteral("svg"));
}

// The print box comes first, so a cancelled print gathers no figures and draws no chart. After it,
// the pages go one of two ways: to a file through writeSetPdf, or to the printer through printSet.
void MainWindow::printShownSet()
{
    QPrinter printer(QPrinter::HighResolution);
    // Set before the box opens, and used again below as the title handed to writeSetPdf.
    printer.setDocName(sets_->currentName());
    if (!printBox(this, &printer))
        return;
    // The View menu's choices are read at the time of printing and go into the book with the
    // errors and the reason for their absence. printShownSetToPdf builds its book from the same
    // arguments, so a change here belongs there too if paper and PDF are to agree.
    const ErrorView view = errorView();
    const ShownSet &shown = session_->shown();
    const StandardErrors &errors = session_->errors();
    const ExportBook book =
        exportBook(sets_->currentName(), QString(), describeset(), shown.summary, shown.grids, {},
                   exportErrors(view.show, errors.errors(), view.withhold, errors.absentReason()));
    // The print box may send the pages to a file the analyst names: written
    // as an export is (refused when it may not be replaced, put in place only when whole).
    if (!printer.outputFileName().isEmpty()) {
        // The printer is passed along as well, which printShownSetToPdf has no need to do because
        // it shows no print box.
        QString error;
        if (!writeSetPdf(printer.outputFileName(), printer.docName(), book, chartImage(chart_->chartWidget()), &error,
                         &printer))
            messageBox(this, error, QStringLiteral("export"));
        // Without this return the set would also go through printSet, a second time to the same
        // printer object.
        return;
    }
    printSet(&printer, book, chartImage(chart_->chartWidget()));
}

// Takes the place of the print box with a plain save box, then writes the same book and chart
// picture as printShownSet does for a file. The set's name serves both as the title and as the
// base of the suggested file name, and a failed write is reported with the reason writeSetPdf
// gives.
void MainWindow::printShownSetToPdf()
{
    const ShownSet &shown = session_->shown();
    const QString name = sets_->currentName();
    const QString path = saveFileBox(this, QStringLiteral("Print to PDF"), {QStringLiteral("PDF (*.pdf)")},
                                     QStringLiteral("pdf"), suggestedFileName(name, QStringLiteral("pdf")));
    if (path.isEmpty())
        return;
    const ErrorView view = errorView();
    const StandardErrors &errors = session_->errors();
    QString error;
    if (!writeSetPdf(path, name,
                     exportBook(name, QString(), describeset(), shown.summary, shown.grids, {},
                                exportErrors(view.show, errors.errors(), view.withhold, errors.absentReason())),
                     chartImage(chart_->chartWidget()), &error))
        messageBox(this, error, QStringLiteral("export"));
}
