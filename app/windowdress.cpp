/*
 * Dresses an already built main window with a palette, accessible names, tooltips and keyboard
 * commands. Named controls, menus and actions are looked up by objectName, so they must be built
 * and named before these functions run, and a name that is not found is passed over. The keys do
 * no work of their own: a shortcut clicks an existing button, and an event filter on the grids and
 * the sets list triggers existing menu actions or opens the existing pop-up. Whether a command
 * runs therefore depends on the enabled state of that button or action.
 */
#include "app/windowdress.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include "survey/gridlayout.h"

namespace veska {

namespace {
// Searches the whole tree below the window and gives null when no child has both this name and
// type T. The default T serves callers that need only what every QWidget has.
template<typename T = QWidget>
T *named(QMainWindow *w, const QString &name)
{
    return w->findChild<T *>(name);
}
QAction *action(QMainWindow *w, const char *name)
{
    return w->findChild<QAction *>(QString::fromLatin1(name));
}
// Makes a caption fit to be read aloud: every ampersand goes, then simplified() trims the ends and
// turns runs of white space, line breaks included, into one space. "Show &New", a line break and
// "Set" become "Show New Set"; a doubled ampersand vanishes too.
QString withoutMarks(QString text)
{
    text.remove(QLatin1Char('&'));
    return text.simplified();
}

// Ctrl+C in a grid, and the sets list's keys and context menu, handed to the window's own commands.
class KeyCommands : public QObject {
public:
    // The window is the parent and deletes this object. The list is held by a QPointer, which
    // turns null if the list is destroyed first; list may also be null from the start.
    KeyCommands(QMainWindow *w, QListWidget *list) : QObject(w), w_(w), list_(list)
    {
        setObjectName(QStringLiteral("keyCommands"));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::ContextMenu)
            return QObject::eventFilter(watched, event);
        QListWidget *list = list_;
        // Both are compared because a scrolling widget gets its keys itself, while mouse events
        // reach its viewport.
        const bool onList = list && (watched == list || watched == list->viewport());
        if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Copy counts only in a table, so Ctrl+C on the sets list passes through. F2 must come
            // without Shift, Ctrl or Alt; only the keypad flag is ignored.
            QAction *command = nullptr;
            if (key->matches(QKeySequence::Copy) && qobject_cast<QTableWidget *>(watched))
                command = action(w_, "copy2sub1(2)");
            else if (onList && key->key() == Qt::Key_F2 && !(key->modifiers() & ~Qt::KeypadModifier))
                command = action(w_, "popsub1(0)");
            else if (onList && key->matches(QKeySequence::Delete))
                command = action(w_, "popsub1(1)");
            if (command) {
                // Taken before the control's own meaning of the key (one cell copied, say).
                event->accept();
                // Qt sends ShortcutOverride ahead of the key press. Accepting it keeps a shortcut
                // on the same keys from firing, so the key press still arrives and triggers the
                // command here, once.
                if (event->type() == QEvent::KeyPress && command->isEnabled())
                    command->trigger();
                // A disabled command still uses up the key, so the control's own action does not
                // run in its place.
                return true;
            }
        }
        if (onList && event->type() == QEvent::ContextMenu) {
            auto *menu = w_->findChild<QMenu *>(QStringLiteral("popupmsg2"));
            auto *context = static_cast<QContextMenuEvent *>(event);
            // Shift with a mouse button has opened the menu already.
            if (menu && !(context->reason() == QContextMenuEvent::Mouse && context->modifiers() & Qt::ShiftModifier)) {
                // A menu asked for by keyboard opens at the middle of the current row.
                // visualItemRect gives viewport coordinates, so the mapping must go through the
                // viewport and not the list. With no current row the event's own position serves.
                QPoint at = context->globalPos();
                if (context->reason() == QContextMenuEvent::Keyboard && list->currentItem())
                    at = list->viewport()->mapToGlobal(list->visualItemRect(list->currentItem()).center());
                menu->popup(at);
            }
            // Taken even when no menu was opened, so that the event does not travel on and open
            // another.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMainWindow *w_;
    QPointer<QListWidget> list_;
};
} // namespace

// Only the active and inactive groups are changed; disabled controls keep the colours of the
// style's standard palette.
QPalette designedPalette()
{
    QPalette p = QApplication::style()->standardPalette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, Qt::white);
        p.setColor(g, QPalette::Base, Qt::white);
        p.setColor(g, QPalette::WindowText, Qt::black);
        p.setColor(g, QPalette::Text, Qt::black);
        p.setColor(g, QPalette::ButtonText, Qt::black);
        p.setColor(g, QPalette::ToolTipText, Qt::black);
        p.setColor(g, QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xDC));
    }
    return p;
}

void applyDesignedColours(QMainWindow *window)
{
    const QPalette designed = designedPalette();
    // Controls without a palette of their own inherit this one. In the loop below, resolve() lets
    // the roles set in the designed palette win and fills the others from the control's own; child
    // windows are left out.
    window->setPalette(designed);
    // A control given a palette of its own keeps it; its colours are made the designed ones.
    for (QWidget *c : window->findChildren<QWidget *>())
        if (!c->isWindow() && c->testAttribute(Qt::WA_SetPalette))
            c->setPalette(designed.resolve(c->palette()));
}

// Names are given in three passes, and the order matters: the table first, then the grids, then
// captions for controls whose name is still empty. An earlier name is therefore not overwritten by
// a caption.
void nameControls(QMainWindow *w)
{
    // A null entry leaves that property alone. The store button, for one, gets only its tooltip
    // here and takes its accessible name from its caption in the last pass.
    const struct {
        const char *name, *accessible, *tip;
    } named_[] = {
        {"nblds", "Estimated number of households (thousands)", nullptr},
        {"nsurvey", "Number of households surveyed", nullptr},
        {"noccs", "Estimated number of occupants (thousands)", nullptr},
        {"floorspace", "Estimated total floorspace (million square feet)", nullptr},
        {"floorspaceperbld", "Floorspace per household (thousand square feet)", nullptr},
        {"avgincome", "Average household income", nullptr},
        {"SetsList", "Stored sets", "Click a set to recall it; F2 renames it, Delete deletes it"},
        {"Combo1", "Chart kind", nullptr},
        {"Combo3", "Chart measure", nullptr},
        {"Graph1", "Chart", "Double-click to zoom"},
        {"SSTab2", "Result grids", nullptr},
        {"SSTab1", "Criteria", nullptr},
        {"trash", "Few households surveyed", "Fewer households were surveyed than the figures need: they are weak"},
        {"Image1", "Census region and climate zone map", "Opens the map to tick regions and climate zones"},
        {"Command3", "Conservation modes explained", "Explains the four conservation modes"},
        {"conbool", "Conservation mode", nullptr},
        {"mpy(0)", "Income from", nullptr},
        {"mpy(1)", "Income to", nullptr},
        {"showblds", nullptr, "Runs the criteria and shows the set (F5)"},
        {"store", nullptr, "Stores the set on show under a name of yours (Ctrl+S)"},
        {"Command1", nullptr, "Shows the selection clause of the criteria"},
    };
    for (const auto &n : named_) {
        QWidget *c = named(w, QString::fromLatin1(n.name));
        if (!c)
            continue;
        if (n.accessible)
            c->setAccessibleName(QString::fromLatin1(n.accessible));
        if (n.tip)
            c->setToolTip(QString::fromLatin1(n.tip));
    }
    // gridTabCaptions() must hold a caption for each grid number below gridCount, in the same
    // order as the grids.
    for (int g = 0; g < gridCount; ++g)
        if (QWidget *grid = named(w, QStringLiteral("Grid1(%1)").arg(g)))
            grid->setAccessibleName(gridTabCaptions().at(g));
    // Everything else by its caption; a control with none by its neighbour's words or its role.
    for (QWidget *c : w->findChildren<QWidget *>()) {
        if (!c->accessibleName().isEmpty())
            continue;
        // The first kind that fits and has text decides. A tab widget is called after its first
        // tab: "&Region" gives "Region and the other tabs".
        if (auto *b = qobject_cast<QAbstractButton *>(c); b && !b->text().isEmpty())
            c->setAccessibleName(withoutMarks(b->text()));
        else if (auto *l = qobject_cast<QLabel *>(c); l && !l->text().isEmpty())
            c->setAccessibleName(withoutMarks(l->text()));
        else if (auto *t = qobject_cast<QTabWidget *>(c); t && t->count() > 0)
            c->setAccessibleName(withoutMarks(t->tabText(0)) + QStringLiteral(" and the other tabs"));
    }
}

void addKeyboardCommands(QMainWindow *w)
{
    // The slot keeps the button pointer itself, not a copy of the text, so callers must pass
    // string literals, which outlive it. The button is looked up at each key press.
    auto click = [w](const char *button, const QKeySequence &keys, const char *name) {
        auto *shortcut = new QShortcut(keys, w);
        shortcut->setObjectName(QString::fromLatin1(name));
        QObject::connect(shortcut, &QShortcut::activated, w, [w, button] {
            auto *b = named<QAbstractButton>(w, QString::fromLatin1(button));
            // The key does no more than the mouse could: a hidden or disabled button ignores it.
            if (b && b->isEnabled() && b->isVisible())
                b->click();
        });
    };
    click("showblds", QKeySequence(Qt::Key_F5), "showNewSetKey");
    click("store", QKeySequence::Save, "storeKey");
    if (QAction *exit = action(w, "file1sub1(0)"))
        exit->setShortcut(QKeySequence::Quit);
    // This covers the window at large; in a grid the KeyCommands filter takes the same keys first.
    if (QAction *selection = action(w, "copy2sub1(2)"))
        selection->setShortcut(QKeySequence::Copy);

    auto *setsList = named<QListWidget>(w, QStringLiteral("SetsList"));
    auto *keys = new KeyCommands(w, setsList);
    for (int g = 0; g < gridCount; ++g)
        if (QWidget *grid = named(w, QStringLiteral("Grid1(%1)").arg(g)))
            grid->installEventFilter(keys);
    if (setsList) {
        setsList->installEventFilter(keys);
        setsList->viewport()->installEventFilter(keys);
        // Under this policy the request arrives as a context menu event, which the filter handles.
        setsList->setContextMenuPolicy(Qt::DefaultContextMenu);
    }
}

} // namespace veska
