#pragma once
#include <QString>

#include "values/modulevalues.h"

class MainWindow;

// Makes the program's directory current, shows the main window after its load
// and returns it; null when the load failed (the user has been told why).
MainWindow *startup(const QString &programDir = QString());

// The body of main() once the application exists: starts the program, runs
// it until it ends and gives its exit status, 1 when the load failed.
int runProgram(const QString &programDir = QString());
