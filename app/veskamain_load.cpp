// The load sequence of the main window.
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMenu>

#include "app/gauge.h"
#include "app/veskamain.h"
#include "charts/graph_ui.h"
#include "sets/setstable.h"
#include "survey/database.h"

using veska::gauge;

bool veskamain::load(QString *error)
{
    // The working directory is noted before the set-up calls and put back after them, so the
    // database is opened from the directory the load began in, whatever those calls did to it.
    const QString programDir = QDir::currentPath();
    // Stays true for the whole load; both ways out, the failure branch and the end, must clear it.
    loading = true;
    fillincome();
    gauge(QStringLiteral("start"), 10);
    gauge(QStringLiteral("Setting Up..."), 10);
    gridsetup();
    gauge(QStringLiteral("Beginning Query"), 15);
    conbool->setCurrentIndex(0);
    QDir::setCurrent(programDir);

    // The local database must open and hold table sets; otherwise the load fails.
    {
        QString reason;
        auto db = veska::openLocal(&reason);
        std::optional<veska::Recordset> names;
        if (db)
            names = db->snapshot(QStringLiteral("Select [setname] from sets order by [setname]"), &reason);
        // names is empty both when the database did not open and when the query failed, so one
        // test covers the two; reason was handed to both calls.
        if (!names) {
            gauge(QStringLiteral("end"), 100);
            loading = false;
            if (error)
                *error = reason;
            return false;
        }
        names->moveLast();
        names->moveFirst();
    }

    SetsList->clear();
    fillsets(QStringLiteral("[setname]"), QStringLiteral(" asc"));
    sort1->setTitle(QStringLiteral("&Sort by (Alphabetical)"));
    Combo1->clear();
    Combo1->addItems({QStringLiteral("Fuel Comparison"), QStringLiteral("End-Use Comparison"), QStringLiteral("By Region"),
                      QStringLiteral("By Zone"), QStringLiteral("By Region and Zone"), QStringLiteral("By Vintage")});
    Combo1->setCurrentIndex(0);
    gauge(QStringLiteral("Scanning Tables"), 50);
    fillunits(QStringLiteral("energy"));
    copybase();
    basecase.setCaption(QStringLiteral("Base = All Houses"));
    gauge(QStringLiteral("Scanning Tables"), 70);
    Graph1->setPointCount(8);
    // Points count from 1: the odd ones (1, 3, 5, 7) get colour 1 and the even ones colour 9.
    for (int p = 1; p <= 8; ++p)
        Graph1->setPointColour(p, p % 2 == 1 ? 1 : 9);
    gauge(QStringLiteral("Creating Graphs"), 80);
    // Drawn here because the selectors, the base case and the point colours are now set.
    drawgraph();
    gauge(QStringLiteral("Finishing Load"), 90);
    showMaximized();
    loading = false;
    gauge(QStringLiteral("end"), 100);
    return true;
}
