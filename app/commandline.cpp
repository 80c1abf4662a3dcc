/*
 * Turns the argument list into a CommandLine value and neither prints nor exits itself; the caller
 * acts on run, exitCode, out and err. Parsing comes first, then the check for surplus arguments,
 * then help and version, and last the check of the named files. The exit code is 2 for a malformed
 * command line, 1 for a file that cannot be used and 0 for help or version.
 */
#include "app/commandline.h"

#include "survey/datafiles.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

#ifndef VESKA_VERSION
// Applies when the build sets no version. A replacement must also be a quoted literal, since
// QStringLiteral takes nothing else.
#define VESKA_VERSION "1.0"
#endif

namespace veska {

QString programVersion()
{
    return QStringLiteral(VESKA_VERSION);
}

namespace {
// Options the Qt application itself takes (-platform offscreen, -style ...):
// accepted here and left to it.
void addToolkitOptions(QCommandLineParser &parser)
{
    // These consume the argument after them. Were "platform" listed as a flag, the "offscreen" of
    // "-platform offscreen" would be left over as a plain argument and taken for a survey file.
    const char *const valued[] = {
        "platform",    "platformpluginpath", "platformtheme", "plugin",     "display", "geometry", "qwindowgeometry",
        "qwindowicon", "qwindowtitle",       "style",         "stylesheet", "session", "title",    "icon",
        "name"};
    const char *const flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "visual"};
    for (const char *name : valued) {
        QCommandLineOption o(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
    for (const char *name : flags) {
        QCommandLineOption o(QString::fromLatin1(name));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
}

// Makes a result that ends the program; help and version fill in out afterwards.
CommandLine stop(int code, const QString &err)
{
    CommandLine c;
    c.run = false;
    c.exitCode = code;
    c.err = err;
    return c;
}
} // namespace

QString argumentText(const QByteArray &argument)
{
    // The split is at the first '=': in "--survey=x" it stands at index 8, so "--survey=" is
    // decoded as ordinary local text and "x" as a path. Later '=' signs stay in the path. Without
    // both the leading "--" and an '=', the whole argument is treated as a path.
    const qsizetype equals = argument.indexOf('=');
    if (argument.startsWith("--") && equals > 0)
        return QString::fromLocal8Bit(argument.left(equals + 1)) + pathFromBytes(argument.mid(equals + 1));
    return pathFromBytes(argument);
}

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Explores the microdata of a household energy survey: criteria, estimates, stored sets, charts."));
    // Makes "-platform" one long option; by default the parser would read it as a run of
    // one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows these options and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the program's version and ends."));
    const QCommandLineOption survey(QStringLiteral("survey"),
                                    QStringLiteral("Reads the survey database FILE instead of the shipped one."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption local(QStringLiteral("local"),
                                   QStringLiteral("Keeps the stored sets in the local database FILE instead of the "
                                                  "one in the user's data folder."),
                                   QStringLiteral("FILE"));
    parser.addOptions({help, version, survey, local});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Reads the survey database FILE, as --survey does."),
                                 QStringLiteral("[FILE]"));
    addToolkitOptions(parser);

    const QString name = arguments.isEmpty() ? QStringLiteral("veska95") : QFileInfo(arguments.first()).fileName();
    const QString usage = QStringLiteral("Try '") + name + QStringLiteral(" --help'.\n");
    // parse() reports failure to the caller, whereas process() would print and end the program on
    // its own.
    if (!parser.parse(arguments))
        return stop(2, name + QStringLiteral(": ") + parser.errorText() + QLatin1Char('\n') + usage);
    // One survey file may be named alone, as a file manager's "Open with" does.
    const QStringList plain = parser.positionalArguments();
    // Refuses two plain files, and also one plain file together with --survey, since both name the
    // survey. This precedes the help test, so "--help a b" is an error too.
    if (plain.size() > 1 || (plain.size() == 1 && parser.isSet(survey)))
        return stop(2,
                    name + QStringLiteral(": unexpected argument '") + plain.last() + QStringLiteral("'.\n") + usage);
    if (parser.isSet(help)) {
        CommandLine c = stop(0, QString());
        // Without an application object the parser cannot know the program's name.
        c.out = parser.helpText().replace(QStringLiteral("<executable_name>"), name);
        if (!c.out.endsWith(QLatin1Char('\n')))
            c.out += QLatin1Char('\n');
        return c;
    }
    if (parser.isSet(version)) {
        CommandLine c = stop(0, QString());
        c.out = QStringLiteral("VESKA95 ") + programVersion() + QLatin1Char('\n');
        return c;
    }

    CommandLine c;
    // Pairs each option with the field it fills. The loop recognises the survey option by its
    // address, so the table must point at the very objects declared above.
    const std::pair<const QCommandLineOption *, QString *> files[] = {{&survey, &c.survey}, {&local, &c.local}};
    for (const auto &[option, into] : files) {
        // True just on the survey's turn when a file was named alone; the check above has ruled
        // out --survey being set as well.
        const bool named = option == &survey && !plain.isEmpty();
        if (!parser.isSet(*option) && !named)
            continue;
        const QString given = named ? plain.constFirst() : parser.value(*option);
        const QFileInfo info(given);
        // A folder fails here as well as a missing path, and exists() picks the wording. The
        // --local file must therefore exist already. The path is stored as absolute so that a
        // later change of directory does not affect it.
        if (!info.isFile())
            return stop(1, name + QStringLiteral(": ") +
                               (named ? QString()
                                      : QStringLiteral("--") + option->names().constFirst() + QStringLiteral(": ")) +
                               (info.exists() ? QStringLiteral("not a file: ") : QStringLiteral("no such file: ")) +
                               given + QLatin1Char('\n'));
        *into = info.absoluteFilePath();
    }
    return c;
}

} // namespace veska
