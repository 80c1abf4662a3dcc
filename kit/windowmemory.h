#pragma once
// A window's size, place and state kept in the settings between runs.
#include <QString>

class QWidget;

namespace veska {

// Restores the window's geometry (and a main window's state) stored under key;
// false when none is stored (the window keeps the size it has).
bool restoreWindow(QWidget *window, const QString &key);
// Stores them under key whenever the window is closed or hidden, and when the program quits.
void rememberWindow(QWidget *window, const QString &key);

} // namespace veska
