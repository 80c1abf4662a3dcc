// The load sequence of the main window.
#include <QDir>

#include "kit/gauge.h"
#include "app/mainwindow.h"
#include "session/session.h"
#include "charts/chartpanel_ui.h"
#include "criteria/criteriapanel_ui.h"
#include "criteria/livecount_ui.h"
#include "estimation/surveystore.h"
#include "sets/setspanel_ui.h"
#include "sets/setstable.h"
#include "values/settings.h"
#include "sets/sortkeys.h"
#include "survey/database.h"
#include "survey/datafiles.h"
#include "survey/resultspanel_ui.h"

using veska::gauge;

bool MainWindow::load(QString *error)
{
    const QString programDir = QDir::currentPath();
    // The engine's copy of the survey is read in the background meanwhile.
    veska::StoreCache::preload(veska::surveyPath());
    chart_->setLoading(true);
    criteria_->fillincome();
    gauge(QStringLiteral("start"), 10);
    gauge(QStringLiteral("Setting Up..."), 10);
    results_->gridsetup();
    gauge(QStringLiteral("Beginning Query"), 15);
    criteria_->setConservationMode(0);
    QDir::setCurrent(programDir);

    // The local database must open and hold table sets; otherwise the load fails.
    {
        QString reason;
        auto db = veska::openLocal(&reason);
        std::optional<veska::Recordset> names;
        if (db)
            names = db->snapshot(QStringLiteral("Select [setname] from sets order by [setname]"), &reason);
        if (!names) {
            gauge(QStringLiteral("end"), 100);
            chart_->setLoading(false);
            if (error)
                *error = reason;
            return false;
        }
        names->moveLast();
        names->moveFirst();
    }

    sets_->showList({});
    fillsets(QStringLiteral("[setname]"), QStringLiteral(" asc"));
    sets_->showSortTitle(0);
    chart_->fillKinds();
    gauge(QStringLiteral("Scanning Tables"), 50);
    chart_->fillunits(QStringLiteral("energy"));
    // The set on show is the base case: its intervals now, its replicates from a worker.
    session_->makeBase();
    // The stored set made the base last stays the base, while it is stored.
    const QString base = veska::openSettings()->value(veska::settingKeys::baseCase).toString();
    const bool kept = !base.isEmpty() && session_->makeStoredBase(base, criteria_->criteria());
    chart_->copybase(session_->base().grids);
    chart_->setBaseCaption(QStringLiteral("Base = ") + (kept ? base : QStringLiteral("All Houses")));
    gauge(QStringLiteral("Scanning Tables"), 70);
    chart_->preparePoints();
    gauge(QStringLiteral("Creating Graphs"), 80);
    drawgraph();
    gauge(QStringLiteral("Finishing Load"), 90);
    showMaximized();
    // The first keys typed go to the criteria, never into a figure.
    criteria_->focusCriteria();
    chart_->setLoading(false);
    liveCount_->setClause(veska::surveyPath(), criteria_->clause());
    gauge(QStringLiteral("end"), 100);
    return true;
}
