// The menu bar of the main window and the commands that belong to no subsystem.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "app/veskamain.h"
#include "export/setpictures_ui.h"
#include "sets/sortkeys.h"

namespace {
// Makes a menu owned by the bar and names two objects: the menu itself and the action that stands
// for it on the bar. For "file1" these are "file1" and "file1Action", so a lookup by object name
// can reach either one.
QMenu *namedMenu(QMenuBar *bar, const QString &name, const QString &title)
{
    QMenu *m = bar->addMenu(title);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name + QStringLiteral("Action"));
    return m;
}

// Only makes the action, as a child of the owner. It shows nowhere until the caller adds it to a
// menu or to the bar, and adding it does not change who owns it.
QAction *namedAction(QWidget *owner, const QString &name, const QString &caption)
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(name);
    return a;
}
} // namespace

// The order of the calls is the order on the bar. Each numbered item carries its index three
// times, in the member array, in the object name and in the handler's argument, so reordering the
// captions changes which command an index runs.
void veskamain::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));

    file1 = namedMenu(bar, QStringLiteral("file1"), QStringLiteral("&File"));
    file1sub1[0] = namedAction(this, QStringLiteral("file1sub1(0)"), QStringLiteral("E&xit"));
    file1->addAction(file1sub1[0]);
    connect(file1sub1[0], &QAction::triggered, this, [this] { file1sub1_Click(0); });
    veska::addSetOutputCommands(this);

    copy2 = namedMenu(bar, QStringLiteral("copy2"), QStringLiteral("&Copy"));
    const char *copyCaptions[3] = {"&All Data", "&Current Grid", "Current &Selection"};
    for (int i = 0; i < 3; ++i) {
        // For i = 1 this is "copy2sub1(1)", captioned "&Current Grid", which calls
        // copy2sub1_Click(1). The handler captures i by value because the loop variable is gone by
        // the time the item is chosen.
        copy2sub1[size_t(i)] = namedAction(this, QStringLiteral("copy2sub1(%1)").arg(i), QString::fromLatin1(copyCaptions[i]));
        copy2->addAction(copy2sub1[size_t(i)]);
        connect(copy2sub1[size_t(i)], &QAction::triggered, this, [this, i] { copy2sub1_Click(i); });
    }

    // Put straight on the bar with no menu under it, so one click runs the command.
    copy1 = namedAction(this, QStringLiteral("copy1"), QStringLiteral("Export Set &Data"));
    bar->addAction(copy1);
    connect(copy1, &QAction::triggered, this, &veskamain::copy1_Click);

    zoom1 = namedAction(this, QStringLiteral("zoom1"), QStringLiteral("&Zoom Graphic"));
    bar->addAction(zoom1);
    connect(zoom1, &QAction::triggered, this, &veskamain::zoom1_click);

    sort1 = namedMenu(bar, QStringLiteral("sort1"), QStringLiteral("&Sort by (Alphabetical)"));
    // The order of sortKeys() fixes the order of the items, and i is also what sortsets receives.
    // The first key starts ticked, matching "(Alphabetical)" in the title. The items share no
    // action group, so Qt does not untick the others when one is chosen. Ticking here sorts
    // nothing, as setChecked does not emit triggered.
    for (int i = 0; i < veska::sortKeyCount; ++i) {
        QAction *a = namedAction(this, QStringLiteral("sortsub1(%1)").arg(i), QString::fromLatin1(veska::sortKeys()[size_t(i)].menuCaption));
        a->setCheckable(true);
        a->setChecked(i == 0);
        sortsub1[size_t(i)] = a;
        sort1->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { sortsets(i); });
    }

    setbasemnu = namedAction(this, QStringLiteral("setbasemnu"), QStringLiteral("Set &Base Case"));
    bar->addAction(setbasemnu);
    connect(setbasemnu, &QAction::triggered, this, &veskamain::setbasemnu_Click);

    help1 = namedMenu(bar, QStringLiteral("help1"), QStringLiteral("&Help"));
    const char *helpCaptions[2] = {"Contents", "About Electronic VESKA..."};
    for (int i = 0; i < 2; ++i) {
        helpsub1[size_t(i)] = namedAction(this, QStringLiteral("helpsub1(%1)").arg(i), QString::fromLatin1(helpCaptions[i]));
        help1->addAction(helpsub1[size_t(i)]);
        connect(helpsub1[size_t(i)], &QAction::triggered, this, [this, i] { helpsub1_Click(i); });
    }

    // Owned by the window but not added to the bar, so it stays out of sight until it is popped
    // up.
    popupmsg2 = new QMenu(this);
    popupmsg2->setObjectName(QStringLiteral("popupmsg2"));
    const char *popCaptions[2] = {"Rename", "Delete"};
    for (int i = 0; i < 2; ++i) {
        popsub1[size_t(i)] = namedAction(this, QStringLiteral("popsub1(%1)").arg(i), QString::fromLatin1(popCaptions[i]));
        popupmsg2->addAction(popsub1[size_t(i)]);
        connect(popsub1[size_t(i)], &QAction::triggered, this, [this, i] { popsub1_Click(i); });
    }
}

void veskamain::file1sub1_Click(int index)
{
    // Exit: ends at once; stored sets are already in the local database.
    if (index == 0)
        QApplication::exit(0);
}
