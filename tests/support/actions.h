#pragma once
// What a user does to the program, by objectName: clicks on boxes, buttons,
// list entries and menu items, and the store with its name box.
#include <QString>
#include <QVariantMap>
#include <QPoint>

class QCheckBox;
class QObject;
class QWidget;

namespace vt {

struct Program;

// Brings every tab page holding the control to the front with a click on its tab, as the user does
// before clicking it.
void showTabOf(QWidget *control);
// A left click in the middle of the check box's caption (so the tick rules run), on its tab.
void clickBox(QCheckBox *box);
// Clicks the check box of that objectName ("Building(2)") under root; true when it is then ticked.
bool tick(QWidget *root, const QString &box);
// Ticks the box of a group (its control array name) with that caption; true when
// it is then ticked and, unless it is the Ignore box, the Ignore box is clear.
bool tickCaption(QWidget *root, const QString &control, const QString &caption);
// A left click on the button (any QAbstractButton) of that objectName.
void click(QWidget *root, const QString &button);
// Triggers the menu action of that objectName ("sortsub1(3)", "copy1").
void trigger(QObject *root, const QString &action);
// Chooses the page of a tab control ("SSTab1", "SSTab2") with a click on its tab
// (the page is set directly when the tab bar is not on show).
void showTab(QWidget *root, const QString &tabs, int index);

// The sets list ("SetsList") of the main window.
QStringList entries(QWidget *w);
// The selected entry; empty when none is selected.
QString selected(QWidget *w);
// Where the entry of that name is shown in the list's viewport (scrolled into view); null when absent.
QPoint entryPoint(QWidget *w, const QString &name);
// A copy of "All Houses" stored under that name, with some columns changed,
// and the list filled again in its first order; true when the set is listed.
bool addListed(Program &p, const QString &name, const QVariantMap &changes = {});
// Clicks the entry as the analyst does; true when it is then selected.
bool clickEntry(QWidget *w, const QString &name);
// Opens the sets list's pop-up menu ("popupmsg2") with a Shift+click on the
// selected entry and clicks its item ("popsub1(item)"): 0 rename, 1 delete.
void popUp(QWidget *w, int item);
// A click on "Store This Set" ("store").
void clickStore(QWidget *w);
// A click on "Show New Set" ("showblds").
void clickShow(QWidget *w);

} // namespace vt
