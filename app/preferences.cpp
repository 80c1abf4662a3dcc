/*
 * Restores the main window's placement and View switches from the stored settings, stores the
 * switches as they change, and builds the Preferences box on request. The menu actions hold the
 * state of the switches: a check box in the box sets its action, and the action's toggled signal
 * writes the setting. The actions and the View menu are found by object name, so they must exist
 * before keepPreferences runs; a missing one is passed over silently. Extra rows wait in a shared
 * list that is read whenever a box is built.
 */
#include "app/preferences.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "kit/windowmemory.h"
#include "values/settings.h"

namespace veska {

namespace {
// The View menu's switches and the keys they are kept under.
struct Switch {
    // The object name of the action, which must match the one given where the menu is built.
    const char *action;
    // A reference, not a copy, so the key must live as long as the table.
    const QString &key;
};
// An entry here is enough to have a switch restored, stored and shown in the box.
const Switch switches[] = {
    {"showErrors", settingKeys::showStandardErrors},
    {"withholdUnreliable", settingKeys::withholdUnreliable},
};

// A static inside the function is made on first use, so a row can be added even while other files'
// globals are still being set up.
std::vector<PreferenceRow> &extraRows()
{
    static std::vector<PreferenceRow> rows;
    return rows;
}
} // namespace

// Rows appear in the order they were added, and a box already built does not gain new ones.
void addPreferenceRow(const PreferenceRow &row)
{
    extraRows().push_back(row);
}

// Call it once per window: a second call would add another Preferences item and connect the
// switches again.
void keepPreferences(QMainWindow *window)
{
    // The first start keeps the maximised window the load showed.
    restoreWindow(window, settingKeys::mainWindow);
    rememberWindow(window, settingKeys::mainWindow);
    for (const Switch &s : switches) {
        QAction *a = window->findChild<QAction *>(QString::fromLatin1(s.action));
        if (!a)
            continue;
        // With nothing stored, the action keeps the state it was built with.
        const auto settings = openSettings();
        if (settings->contains(s.key))
            a->setChecked(settings->value(s.key).toBool());
        // Connected after the restore, so the value just read is not written back. The key is
        // copied because the handler outlives this loop.
        const QString key = s.key;
        QObject::connect(a, &QAction::toggled, window, [key](bool on) { openSettings()->setValue(key, on); });
    }
    if (auto *view = window->findChild<QMenu *>(QStringLiteral("view1"))) {
        view->addSeparator();
        auto *open = view->addAction(QStringLiteral("&Preferences..."));
        open->setObjectName(QStringLiteral("preferences1"));
        QObject::connect(open, &QAction::triggered, window, [window] {
            // The box is a child of the window, so without the delete each opening would leave one
            // behind until the window goes.
            QDialog *box = preferencesBox(window);
            box->exec();
            delete box;
        });
    }
}

QDialog *preferencesBox(QMainWindow *window)
{
    auto *box = new QDialog(window);
    box->setObjectName(QStringLiteral("preferencesBox"));
    box->setWindowTitle(QStringLiteral("Preferences"));
    auto *form = new QFormLayout;
    // The switches act at once, as their menu items do.
    for (const Switch &s : switches) {
        QAction *a = window->findChild<QAction *>(QString::fromLatin1(s.action));
        if (!a)
            continue;
        auto *check = new QCheckBox(a->text(), box);
        check->setObjectName(QStringLiteral("pref_") + QString::fromLatin1(s.action));
        check->setChecked(a->isChecked());
        // Ticking showErrors here ticks the menu action, whose toggled signal then stores true.
        // The state was copied before connecting, so building the box triggers nothing.
        QObject::connect(check, &QCheckBox::toggled, a, &QAction::setChecked);
        form->addRow(check);
    }
    // The editor is called afresh for each box and must not be empty, as calling an empty
    // std::function throws.
    for (const PreferenceRow &row : extraRows())
        form->addRow(row.caption, row.editor(box));
    auto *remembered =
        new QLabel(QStringLiteral("Also remembered: the size and place of each window, and the folder and file type "
                                  "each save box used last."),
                   box);
    remembered->setWordWrap(true);
    auto *forget = new QPushButton(QStringLiteral("&Forget Window Sizes and Folders"), box);
    forget->setObjectName(QStringLiteral("pref_forget"));
    // Removing a group drops all the keys under it; the switches are kept under other keys and
    // stay.
    QObject::connect(forget, &QPushButton::clicked, box, [] {
        const auto settings = openSettings();
        for (const QString &group : {settingKeys::mainWindow, settingKeys::crossTabWindow, settingKeys::saveBoxes})
            settings->remove(group);
    });
    auto *file = new QLabel(QStringLiteral("Kept in ") + settingsFile(), box);
    file->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    file->setWordWrap(true);
    // Qt gives Close the reject role, so rejected is the signal that ends the box. There is
    // nothing to undo, as changes have already been applied.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, box);
    QObject::connect(buttons, &QDialogButtonBox::rejected, box, &QDialog::reject);
    auto *layout = new QVBoxLayout(box);
    layout->addLayout(form);
    layout->addWidget(remembered);
    layout->addWidget(forget, 0, Qt::AlignLeft);
    layout->addWidget(file);
    layout->addWidget(buttons);
    return box;
}

} // namespace veska
