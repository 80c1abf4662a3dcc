#include "app/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <malloc.h>
#include <optional>

#include "kit/dialogs.h"
#include "app/fonts.h"
#include "kit/longaction.h"
#include "app/mainwindow.h"
#include "app/preferences.h"
#include "app/quitsignals.h"
#include "app/windowdress.h"
#include "app/windowfit.h"
#include "sets/allhouses.h"
#include "sets/surveyprint.h"
#include "survey/database.h"
#include "survey/datafiles.h"
#include "values/cancel.h"
#include "survey/surveycheck.h"
#include "values/modulevalues.h"

namespace {
StartOptions inOneDir(const QString &programDir)
{
    if (programDir.isEmpty())
        return {};
    // The bare names, opened in the program directory made current.
    return {QDir(programDir).absolutePath(), veska::surveyFile, veska::localFile};
}
} // namespace

MainWindow *startup(const StartOptions &options)
{
#ifdef M_MMAP_THRESHOLD
    // Buffers of a megabyte and more (a click's selection, group codes and
    // replicate sums over a large survey) are mapped and unmapped on their
    // own. By default the threshold climbs to the size of each such buffer
    // freed, so that the next ones stay in the heaps of the threads that
    // freed them and the resident set grows with each click.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString dir = options.programDir.isEmpty() ? veska::shippedDir(exeDir) : options.programDir;
    if (dir.isEmpty()) {
        veska::messageBox(nullptr, QStringLiteral("The program cannot start: its survey database ") +
                                       veska::surveyFile + QStringLiteral(" is neither beside it nor installed."));
        return nullptr;
    }
    veska::DataFiles files;
    files.survey = options.survey.isEmpty() ? QDir(dir).absoluteFilePath(veska::surveyFile) : options.survey;
    files.local = options.local;
    if (files.local.isEmpty()) {
        // A local database beside the program is an earlier version's: copied once, left in place.
        const bool buildTree = QDir(dir) == QDir(exeDir);
        const veska::UserLocal user = veska::prepareUserLocal(veska::userDataDir(), QDir(dir).filePath(veska::seedFile),
                                                              veska::earlierLocals(exeDir, buildTree));
        if (!user.error.isEmpty()) {
            veska::messageBox(nullptr, QStringLiteral("The program cannot start: ") + user.error);
            return nullptr;
        }
        files.local = user.path;
        if (user.from == veska::UserLocal::From::EarlierVersion) {
            QString ignored; // without a print the file is simply not checked
            veska::adoptSurvey(files.survey, files.local, &ignored);
        }
    }
    veska::setDataFiles(files);
    QDir::setCurrent(dir);
    veska::installFontSubstitutions();
    if (QGuiApplication::windowIcon().isNull())
        QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.veska95.veska95"),
                                                        QIcon(QStringLiteral(":/org.veska95.veska95.svg"))));
    // Every window keeps the designed light look, whatever the desktop's theme:
    // the dialogs, help and cross-tabulation as the main window.
    QApplication::setPalette(veska::designedPalette());
    auto *w = new MainWindow;
    veska::WindowFit *fit = veska::fitWindow(w);
    veska::applyDesignedColours(w);
    // Another survey than the one "All Houses" was computed from: recomputed
    // now, with the window up and the work's progress on it, said once it is
    // loaded. A check that fails leaves the load to report; one stopped keeps
    // the figures stored, and the next start checks again.
    veska::SurveyCheckResult check;
    // A survey that cannot be read, or whose figures would be wrong, is said
    // before anything is shown from it: no figure stored from another survey is
    // shown as its own. Its check reads the whole file, so it runs off the
    // window's thread, which keeps taking events meanwhile.
    std::optional<QString> problem;
    const bool checked = veska::runLongAction(
        [&] {
            problem = veska::surveyStartProblem(files.survey);
            if (problem)
                return;
            check = veska::checkSurvey(files.survey, files.local, [w](const QString &survey, QString *why) {
                veska::runOnWindow([w] {
                    w->showMaximized();
                    veska::showActionStep(0, QStringLiteral("Computing \"All Houses\" from the survey..."));
                });
                return veska::allHousesSet(survey, why);
            });
        },
        QStringLiteral("Checking the survey..."));
    if (veska::quitRequested())
        return w; // closed meanwhile: the program quits at once
    if (checked && problem) {
        delete w;
        veska::messageBox(nullptr, QStringLiteral("The program cannot start: ") + *problem);
        return nullptr;
    }
    QString error;
    if (!w->load(&error)) {
        delete w;
        veska::messageBox(nullptr, QStringLiteral("The program cannot start: the local database ") +
                                       QDir(dir).absoluteFilePath(files.local) + QStringLiteral(" cannot be read.") +
                                       veska::newline + veska::newline + error);
        return nullptr;
    }
    fit->start();
    // Once more for controls the load made with colours of their own.
    veska::applyDesignedColours(w);
    veska::nameControls(w);
    veska::addKeyboardCommands(w);
    veska::keepPreferences(w);
    if (!checked)
        veska::messageBox(w,
                          QStringLiteral("The check of the survey was stopped: \"All Houses\" shows the figures "
                                         "stored before, which may be another survey's. The next start checks again."));
    else if (check.outcome == veska::SurveyCheck::Recomputed)
        veska::messageBox(w, veska::surveyChangedMessage(QDir(dir).absoluteFilePath(files.survey)));
    return w;
}

MainWindow *startup(const QString &programDir)
{
    return startup(inOneDir(programDir));
}

int runProgram(const StartOptions &options)
{
    MainWindow *w = startup(options);
    if (!w)
        return 1;
    veska::quitOnSignals();
    const int rc = QCoreApplication::exec();
    // Work still under way in the background (the survey's copy, errors) stops now.
    veska::stopAllWork();
    delete w;
    return rc;
}

int runProgram(const QString &programDir)
{
    return runProgram(inOneDir(programDir));
}
