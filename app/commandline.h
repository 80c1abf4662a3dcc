#pragma once
// The command line: --help, --version, --survey FILE, --local FILE, and a
// survey FILE named alone (as --survey). It is read
// before the window system is reached, so that these work without a display.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace veska {

struct CommandLine {
    bool run = true; // false: print out/err and end with exitCode
    int exitCode = 0;
    QString out, err;
    QString survey, local; // absolute paths; empty when not given
};

// An argument's bytes as a text; a file named in another encoding than the
// system's (alone or after "--option=") as a name that still opens it.
QString argumentText(const QByteArray &argument);

// arguments as main() has them, the program's name first.
CommandLine parseCommandLine(const QStringList &arguments);

QString programVersion();

} // namespace veska
