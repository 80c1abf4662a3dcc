#pragma once
#include <QString>

class veskamain;

namespace veska {
inline const QString newline = QStringLiteral("\n\r");   // line feed, then carriage return
inline const QString tabchar = QStringLiteral("\t");
constexpr float primaryfactor = 3.25f;                   // site to primary electricity
} // namespace veska

// Makes the program's directory current, shows the main window after its load
// and returns it; null when the load failed (the user has been told why).
veskamain *startup(const QString &programDir = QString());

// The body of main() once the application exists: starts the program, runs
// it until it ends and gives its exit status, 1 when the load failed.
int runProgram(const QString &programDir = QString());
