#include <QApplication>
#include <cstdio>

#include "app/commandline.h"
#include "app/startup.h"
#include "survey/datafiles.h"

int main(int argc, char *argv[])
{
    // The command line is read before the window system is reached: --help
    // and a wrong option need no display.
    // A folder or file named in another encoding than the system's is still the one opened.
    veska::useHomeFoldersAsGiven();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << veska::argumentText(argv[i]);
    const veska::CommandLine line = veska::parseCommandLine(arguments);
    if (!line.run) {
        std::fputs(line.out.toLocal8Bit().constData(), stdout);
        std::fputs(line.err.toLocal8Bit().constData(), stderr);
        return line.exitCode;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veska95"));
    QApplication::setApplicationVersion(veska::programVersion());
    QGuiApplication::setDesktopFileName(QStringLiteral("org.veska95.veska95"));
    StartOptions options;
    options.survey = line.survey;
    options.local = line.local;
    return runProgram(options);
}
