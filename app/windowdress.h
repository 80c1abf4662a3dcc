#pragma once
// What the main window adds for the desktop, found by objectName so that it
// holds however the panels build their controls: one colour rule, names and
// tooltips for assistive technology, and the keyboard's commands.
class QMainWindow;
class QPalette;

namespace veska {

// The designed look held together: white ground with dark text on every control of
// the window, whatever the desktop's theme (a dark theme would otherwise
// give light text on the designed white).
QPalette designedPalette();
void applyDesignedColours(QMainWindow *window);

// An accessible name for every control (the caption a sighted user reads beside
// it), and tooltips on the pictures and buttons.
void nameControls(QMainWindow *window);

// F5 Show New Set, Ctrl+S Store New Set, Ctrl+Q Exit, Ctrl+C in a grid
// (Copy, Current Selection), F2 and Delete on the sets list (Rename, Delete),
// and the context-menu key or a right click on the list (the sets pop-up).
void addKeyboardCommands(QMainWindow *window);

} // namespace veska
