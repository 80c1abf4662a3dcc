#pragma once
// What the program remembers between runs for the main window (values/settings.h):
// its geometry and state, the View menu's switches, and View, Preferences...,
// the box that lists what can be set.
#include <QString>
#include <functional>

class QDialog;
class QMainWindow;
class QWidget;

namespace veska {

// Restores the window's geometry (it opens maximised when none is stored) and
// the View menu's switches, stores them as they change, and adds
// View, Preferences... (objectName "preferences1").
void keepPreferences(QMainWindow *window);

// A row of the preferences box: its caption and the control that edits the
// setting (made on the box, reading and writing the settings itself). Later
// settings (the confidence level, the recent surveys) add theirs here.
struct PreferenceRow {
    QString caption;
    std::function<QWidget *(QWidget *box)> editor;
};
void addPreferenceRow(const PreferenceRow &row);

// The preferences box (objectName "preferencesBox"), not yet shown.
QDialog *preferencesBox(QMainWindow *window);

} // namespace veska
