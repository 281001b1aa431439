/*
 * Turns argv into either an exit code or a start with the requested options handed on. The parser
 * is run by hand on decoded arguments, so no application object is needed, except a short-lived
 * core object for the help text. Bad input ends with 1 and a message on stderr, help and version
 * end with 0 on stdout. Otherwise the renderer, log and tester requests go to the static setters
 * of RendererStart, StderrLog and HidLink, and an empty result lets the start continue.
 */
#include "app/CommandLine.h"

#include "AmpliqVersion.h"
#include "app/RendererStart.h"
#include "core/StderrLog.h"
#include "device/HidLink.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

// Options QGuiApplication and the QML engine read themselves: accepted here,
// and not shown in the help.
void addQtOptions(QCommandLineParser& parser)
{
    // An option must be in the list that fits it. With "-platform offscreen", the parser takes
    // "offscreen" as the value; were platform a flag, the word would be left over as a positional
    // argument and refused.
    const char* const withValue[]
        = { "platform", "platformpluginpath", "platformtheme", "plugin",   "qwindowgeometry", "qwindowicon", "qwindowtitle",
            "style",    "stylesheet",         "display",       "geometry", "qmljsdebugger",   "session" };
    const char* const flags[] = { "reverse", "widgetcount", "nograb", "dograb", "sync" };
    for (const char* name : withValue) {
        // The non-empty value name is what makes the parser expect a value.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

void print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

// The order of the checks decides between combined options: an unknown option beats --help, --help
// beats --version, and both beat a bad --renderer or --device value, which is then not looked at.
std::optional<int> handleCommandLine(int argc, char** argv)
{
    // Also covers an argc of 0, so constFirst() below always has an element.
    if (argc <= 1)
        return std::nullopt;
    // The program name stays in the list, because parse() skips the first entry.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString program = QFileInfo(arguments.constFirst()).fileName();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Desktop companion for the USB power and charge tester: live readings, charts, "
                       "multimeter and firmware maintenance."));
    // Qt's own options are single-dash words ("-platform offscreen").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption device(
        QStringLiteral("device"),
        QStringLiteral("The tester to open, by identity, port or path as \"ampliq-logger --list\" shows them "
                       "(default: the first found)."),
        QStringLiteral("ID|PATH"));
    parser.addOption(device);
    const QCommandLineOption logStderr(
        QStringLiteral("log-stderr"),
        QStringLiteral("Copy the system and link logs (written while diagnostic logging is on) to standard error. "
                       "Under systemd, whose journal stamps every line, this happens without the option and without "
                       "the logs' own time stamps."));
    parser.addOption(logStderr);
    const QCommandLineOption rendererOption(
        QStringLiteral("renderer"),
        QStringLiteral("What draws the window: \"opengl\", \"software\" (Qt Quick's software renderer, which "
                       "repaints only what changed), or \"auto\": software where OpenGL is a software rasteriser "
                       "such as llvmpipe, OpenGL otherwise (default: the setting graphics/renderer, else auto). "
                       "QT_QUICK_BACKEND in the environment wins over both."),
        QStringLiteral("auto|opengl|software"));
    parser.addOption(rendererOption);
    addQtOptions(parser);

    // parse() reports failure to the caller, while process() would need an application object and
    // end the process itself.
    if (!parser.parse(arguments)) {
        print(stderr, QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, parser.errorText()));
        return 1;
    }
    if (!parser.positionalArguments().isEmpty()) {
        // Both texts go into one arg() call, so a "%1" typed by the user is printed as it is and
        // not replaced.
        print(stderr, QStringLiteral("%1: unexpected argument '%2'\nTry '%1 --help' for more information.\n")
                          .arg(program, parser.positionalArguments().constFirst()));
        return 1;
    }
    // "--help-all" comes with the help option; Qt's own options are hidden
    // here, so it prints the same text.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // The help text names the program from the application object's
        // arguments; a core object needs no display.
        int count = 1;
        // The core object keeps a reference to count, which therefore has to be declared first and
        // outlive it. A count of 1 shows it the program name alone.
        QCoreApplication core(count, argv);
        print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("%1 %2\n").arg(program, QStringLiteral(AMPLIQ_VERSION)));
        return 0;
    }
    if (parser.isSet(rendererOption)) {
        // A misspelt name stops the program here, whereas renderer::decide() treats an unreadable
        // stored setting as auto.
        const std::optional<renderer::Request> request = renderer::parseRequest(parser.value(rendererOption));
        if (!request) {
            print(stderr, QStringLiteral("%1: --renderer needs one of: auto, opengl, software.\n"
                                         "Try '%1 --help' for more information.\n")
                              .arg(program));
            return 1;
        }
        RendererStart::setRequested(request);
    }
    if (parser.isSet(logStderr))
        StderrLog::setRequested(true);
    if (parser.isSet(device)) {
        const QString selector = parser.value(device).trimmed();
        // A blank value such as "--device=" names no tester, and "all" does not name a single one.
        if (selector.isEmpty() || selector == QLatin1String("all")) {
            print(stderr, QStringLiteral("%1: --device needs one tester's identity, port or path\n"
                                         "Try '%1 --help' for more information.\n")
                              .arg(program));
            return 1;
        }
        HidLink::setRequestedTester(selector);
    }
    // Nothing is different from 0 here: 0 would end the program as a success.
    return std::nullopt;
}
