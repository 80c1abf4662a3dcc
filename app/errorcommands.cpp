// The standard errors in the main window: the View menu's actions, the status
// line, the errors shown on the grids, boxes and chart, and the R script export.
#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "kit/dialogs.h"
#include "kit/longaction.h"
#include "app/mainwindow.h"
#include "crosstab/crosstab_ui.h"
#include "session/session.h"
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
    showErrors_ = new QAction(QStringLiteral("Show &Standard Errors"), this);
    showErrors_->setObjectName(QStringLiteral("showErrors"));
    showErrors_->setCheckable(true);
    showErrors_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+E")));
    showErrors_->setShortcutContext(Qt::ApplicationShortcut);
    addAction(showErrors_);
    withholdErrors_ = new QAction(QStringLiteral("&Withhold Unreliable Figures"), this);
    withholdErrors_->setObjectName(QStringLiteral("withholdUnreliable"));
    withholdErrors_->setCheckable(true);
    rScript_ = new QAction(QStringLiteral("Export &R Script..."), this);
    rScript_->setObjectName(QStringLiteral("exportRScript"));
    errorsStatus_ = new QLabel(this);
    errorsStatus_->setObjectName(QStringLiteral("errorsStatus"));
    errorsStatus_->setTextFormat(Qt::PlainText);
    // Named apart from its text, which is empty while nothing needs saying.
    errorsStatus_->setAccessibleName(QStringLiteral("Standard errors status"));

    // The status line takes the status bar left of the live count, clear of the
    // chart's point labels and legend.
    // A long text is cut there (its tooltip holds it whole) rather than widening the window.
    QLabel *status = errorsStatus_;
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(status, 1);

    // View, beside the other menus, before Help.
    QMenuBar *bar = menuBar();
    auto *view = new QMenu(QStringLiteral("&View"), bar);
    view->setObjectName(QStringLiteral("view1"));
    view->menuAction()->setObjectName(QStringLiteral("view1Action"));
    view->addAction(showErrors_);
    view->addAction(withholdErrors_);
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
        file->insertAction(next, rScript_);
    }
    StandardErrors *errors = &session_->errors();
    connect(rScript_, &QAction::triggered, this, &MainWindow::exportRScript);
    connect(errors, &StandardErrors::changed, this, &MainWindow::applyErrors);
    connect(errors, &StandardErrors::statusChanged, errorsStatus_, [this](const QString &text) {
        errorsStatus_->setText(text);
        errorsStatus_->setToolTip(text);
    });
    const auto viewChanged = [this] {
        applyErrors();
        drawgraph();
    };
    connect(showErrors_, &QAction::toggled, this, viewChanged);
    connect(withholdErrors_, &QAction::toggled, this, viewChanged);
    connect(withholdErrors_, &QAction::toggled, this, [this](bool on) {
        if (crossTab_)
            crossTab_->setWithhold(on);
    });
    // Errors that arrive from a worker are drawn onto the chart on show, as
    // errors over the same figures (not a new chart).
    const auto arrived = [this] {
        applyErrors();
        chart_->refreshErrors();
    };
    connect(errors, &StandardErrors::arrived, this, arrived);
    connect(errors, &StandardErrors::baseChanged, this, arrived);
    connect(errors, &StandardErrors::caseChanged, this, arrived);
}

ErrorView MainWindow::errorView() const
{
    return {showErrors_->isChecked(), withholdErrors_->isChecked()};
}

void MainWindow::applyErrors()
{
    const StandardErrors &errors = session_->errors();
    const ErrorView view = errorView();
    results_->showErrors(errors.errors(), view);
    const auto &design = errors.design();
    chart_->setErrors(
        {view.show, view.withhold, design ? &*design : nullptr, errors.bars(), errors.baseBars(), surveyPath()});
}

QString MainWindow::errorsNoteShown() const
{
    if (!errorView().show)
        return QString();
    const StandardErrors &errors = session_->errors();
    if (const SetErrors *e = errors.errors())
        return errorsNote(*e);
    // Shown but none for the set: the copy says why rather than leaving them out silently.
    return exportErrors(true, nullptr, false, errors.absentReason()).absent + newline;
}

void MainWindow::exportRScript()
{
    DesignReading reading;
    runLongAction([&] { reading = readDesignOf(surveyPath()); });
    if (!reading.design) {
        messageBox(this, reading.note, QStringLiteral("Export R Script"));
        return;
    }
    const ShownSet &shown = session_->shown();
    const QString name = sets_->currentName();
    const QString path = saveFileBox(this, QStringLiteral("Export R Script"), {QStringLiteral("R script (*.R)")},
                                     QStringLiteral("R"), suggestedFileName(name, QStringLiteral("R")));
    if (path.isEmpty())
        return;
    const QString script = rScript({name, shown.clause, QFileInfo(shown.survey).absoluteFilePath()}, *reading.design);
    QString error;
    if (!writeExportFile(path, script, &error))
        messageBox(this, error, QStringLiteral("Export R Script"));
}
