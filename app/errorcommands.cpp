// The standard errors in the main window: the View menu's actions, the status
// line, the errors shown on the grids, boxes and chart, and the R script export.
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "kit/dialogs.h"
#include "app/mainwindow.h"
#include "app/standarderrors.h"
#include "charts/chartpanel_ui.h"
#include "criteria/criteriapanel_ui.h"
#include "export/errortext.h"
#include "export/exportbook.h"
#include "export/exportfile.h"
#include "export/rscript.h"
#include "sets/seterrorstable.h"
#include "sets/setspanel_ui.h"
#include "sets/setstable.h"
#include "survey/datafiles.h"
#include "survey/resultspanel_ui.h"
#include "values/modulevalues.h"

using namespace veska;

void MainWindow::buildErrors()
{
    errors_ = new StandardErrors(this);
    // The status line takes the status bar left of the live count, clear of the
    // chart's point labels and legend.
    // A long text is cut there (its tooltip holds it whole) rather than widening the window.
    QLabel *status = errors_->statusLine();
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(status, 1);

    // View, beside the other menus, before Help.
    QMenuBar *bar = menuBar();
    auto *view = new QMenu(QStringLiteral("&View"), bar);
    view->setObjectName(QStringLiteral("view1"));
    view->menuAction()->setObjectName(QStringLiteral("view1Action"));
    view->addAction(errors_->showAction());
    view->addAction(errors_->withholdAction());
    QAction *before = nullptr;
    if (auto *help = bar->findChild<QMenu *>(QStringLiteral("help1")))
        before = help->menuAction();
    bar->insertMenu(before, view);

    // File, Export R Script..., after the chart's pictures.
    if (auto *file = bar->findChild<QMenu *>(QStringLiteral("file1"))) {
        const QList<QAction *> actions = file->actions();
        QAction *next = nullptr;
        for (int i = 0; i + 1 < actions.size(); ++i)
            if (actions.at(i)->objectName() == QLatin1String("saveChartSvg"))
                next = actions.at(i + 1);
        file->insertAction(next, errors_->rScriptAction());
    }
    connect(errors_->rScriptAction(), &QAction::triggered, this, &MainWindow::exportRScript);
    connect(errors_, &StandardErrors::changed, this, &MainWindow::applyErrors);
    connect(errors_, &StandardErrors::viewChanged, this, [this] {
        applyErrors();
        drawgraph();
    });
    // Errors that arrive from a worker are drawn onto the chart on show, as
    // errors over the same figures (not a new chart).
    const auto arrived = [this] {
        applyErrors();
        chart_->refreshErrors();
    };
    connect(errors_, &StandardErrors::arrived, this, arrived);
    connect(errors_, &StandardErrors::baseChanged, this, arrived);
    connect(errors_, &StandardErrors::caseChanged, this, arrived);
}

void MainWindow::applyErrors()
{
    results_->showErrors(errors_->errors(), errors_->view());
    const auto &design = errors_->design();
    chart_->setErrors({errors_->view().show, errors_->view().withhold, design ? &*design : nullptr, errors_->bars(),
                       errors_->baseBars(), surveyPath()});
}

QString MainWindow::errorsNoteShown() const
{
    if (!errors_->view().show)
        return QString();
    if (const SetErrors *e = errors_->errors())
        return errorsNote(*e);
    // Shown but none for the set: the copy says why rather than leaving them out silently.
    return exportErrors(true, nullptr, false, errors_->absentReason()).absent + newline;
}

void MainWindow::exportRScript()
{
    const DesignReading reading = readDesignOf(surveyPath());
    if (!reading.design) {
        messageBox(this, reading.note, QStringLiteral("Export R Script"));
        return;
    }
    const QString name = sets_->currentName();
    const QString path = saveFileBox(this, QStringLiteral("Export R Script"), {QStringLiteral("R script (*.R)")},
                                     QStringLiteral("R"), suggestedFileName(name, QStringLiteral("R")));
    if (path.isEmpty())
        return;
    const QString script = rScript({name, shownClause_, QFileInfo(surveyPath()).absoluteFilePath()}, *reading.design);
    QString error;
    if (!writeExportFile(path, script, &error))
        messageBox(this, error, QStringLiteral("Export R Script"));
}
