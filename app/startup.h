#pragma once
#include <QString>

class MainWindow;

// Where the program finds its files; each empty entry is found as installed:
// the shipped folder from the executable's place, the shipped survey in it,
// the local database in the user's data folder (made there on first start).
struct StartOptions {
    QString programDir;
    QString survey;
    QString local;
};

// Makes the shipped folder current, shows the main window after its load and
// returns it; null when the load failed (the user has been told why).
MainWindow *startup(const StartOptions &options);
// A program directory holding both databases and the help, as a build tree of
// earlier versions had them; empty: startup(StartOptions()).
MainWindow *startup(const QString &programDir = QString());

// The body of main() once the application exists: starts the program, runs
// it until it ends and gives its exit status, 1 when the load failed.
int runProgram(const StartOptions &options);
int runProgram(const QString &programDir = QString());
