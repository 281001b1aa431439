/*
 * Turns the logger's command line into one Parsed value: either a text and an exit code to finish
 * with, or filled Options that name the mode to run. parse() looks for help, version, list, report
 * and export in that order and returns at the first one set; what remains is checked as a
 * recording or as a session search in one file. Refusals go through fail(), so nothing is printed
 * here and the process is not ended here. reportInEnglish() takes the finished Options and settles
 * the report's language, reading the program's settings file when the command line named none.
 */
#include "recording/LoggerOptions.h"

#include "core/GenSettings.h"
#include "core/SettingsKeys.h"
#include "recording/MetricsServer.h"
#include "recording/SigrokExport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cmath>

namespace logger {

namespace {

// Shown as the description in the --help text. It is converted with fromLatin1, so keep it to
// plain ASCII. The exit codes at the end are what scripts rely on; change them together with the
// codes the program returns.
const char* const kDescription = "Records the measurements of a USB power and charge tester (HID 0483:5750)\n"
                                 "into a session file: one row per measurement packet, with the gaps marked\n"
                                 "where the instrument went away. Optionally finds charge sessions and\n"
                                 "writes their summaries beside the file.\n"
                                 "\n"
                                 "The logger only reads: it sends nothing to the instrument, so it can run\n"
                                 "beside the Ampliq program on the same tester (on Linux every open hidraw\n"
                                 "handle receives every input report).\n"
                                 "\n"
                                 "Several testers: --list shows every attached one with its identity (its\n"
                                 "serial number, else its USB port); --device picks one by identity, port\n"
                                 "or path, and --device all records each into its own file, all on one\n"
                                 "clock. A tester plugged back in, into any port, continues its own file.\n"
                                 "\n"
                                 "Export: --export-sr OUT.sr [--rate HZ] SESSION.csv converts a recorded\n"
                                 "session into a sigrok session file for PulseView and sigrok-cli.\n"
                                 "--sessions SESSION.csv prints the charge sessions of a recorded session.\n"
                                 "\n"
                                 "Report: --report OUT.pdf SESSION.csv writes a one-page report of the\n"
                                 "recording (the chart of voltage, current and power, the summary, the\n"
                                 "tester and the time span) as OUT.pdf and the same page as OUT.png beside\n"
                                 "it; --charge-session N reports only the recording's charge session N.\n"
                                 "--lang zh|en picks its language (default: the program's, else zh).\n"
                                 "\n"
                                 "Exit codes: 0 done, 1 bad arguments, 2 no instrument within the wait time,\n"
                                 "3 file error, 4 the metrics address cannot be served.";

// Reads the whole text as a number in C notation: "0.5" passes, "0,5" and "5s" do not. allowZero
// separates --wait, where 0 has a meaning, from --duration, where it has none. On failure *value
// is left as it was.
bool positiveNumber(const QString& text, double* value, bool allowZero)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0 || (!allowZero && v == 0))
        return false;
    *value = v;
    return true;
}

// What went wrong and where the help is: two lines, not the whole help,
// so that the message stays in sight.
Parsed fail(const QString& message, const QString& program)
{
    // A fresh Parsed, not the one parse() was filling: options accepted before the error are
    // dropped and cannot reach the caller half set.
    Parsed p;
    p.exitNow = true;
    p.exitCode = ExitBadArguments;
    p.err = message + QStringLiteral("\nTry '%1 --help' for more information.\n").arg(program);
    return p;
}

} // namespace

// The order of the checks is the precedence of the modes: with --list and --report together, the
// list wins and the report's arguments are not even looked at. A new mode must go where its early
// return does not hide a check that others need.
Parsed parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption output({ QStringLiteral("o"), QStringLiteral("output") },
                                    QStringLiteral("Session file to write; - streams to standard output. Default: "
                                                   "Documents/Ampliq/Sessions/session_yyyyMMdd_HHmmss.csv"),
                                    QStringLiteral("FILE|-"));
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("csv (default) or jsonl."),
                                    QStringLiteral("csv|jsonl"), QStringLiteral("csv"));
    const QCommandLineOption duration(
        QStringLiteral("duration"),
        QStringLiteral("Stop after this many seconds of recording (default: until SIGINT or SIGTERM)."),
        QStringLiteral("SECONDS"));
    // The default is text and takes the same path through positiveNumber() as a typed value, so it
    // has to be valid input itself.
    const QCommandLineOption wait(
        QStringLiteral("wait"),
        QStringLiteral("How long to wait for the instrument before giving up (default 10; 0 waits for ever)."),
        QStringLiteral("SECONDS"), QStringLiteral("10"));
    const QCommandLineOption sessions(QStringLiteral("sessions"),
                                      QStringLiteral("Find charge sessions and write their summaries beside the file."));
    const QCommandLineOption startAbove(
        QStringLiteral("start-above"),
        QStringLiteral("A session starts when the current stays at or above this for 2 s (default 0.05)."), QStringLiteral("A"),
        QStringLiteral("0.05"));
    const QCommandLineOption stopBelow(
        QStringLiteral("stop-below"), QStringLiteral("A session ends when the current stays below this for 10 s (default 0.02)."),
        QStringLiteral("A"), QStringLiteral("0.02"));
    const QCommandLineOption gapLimit(QStringLiteral("gap-limit"),
                                      QStringLiteral("A session also ends at a gap longer than this (default 60)."),
                                      QStringLiteral("S"), QStringLiteral("60"));
    const QCommandLineOption quiet({ QStringLiteral("q"), QStringLiteral("quiet") }, QStringLiteral("Print nothing but errors."));
    const QCommandLineOption exportSr(QStringLiteral("export-sr"),
                                      QStringLiteral("Convert SESSION.csv into a sigrok session file and exit."),
                                      QStringLiteral("OUT.sr"));
    // The default value comes from the export's own constant, but the 10 in the help text is
    // written out; change both together.
    const QCommandLineOption rate(QStringLiteral("rate"),
                                  QStringLiteral("Sample rate of the export, a whole number of hertz (default 10)."),
                                  QStringLiteral("HZ"), QString::number(sigrokexport::kDefaultRateHz));
    const QCommandLineOption list(QStringLiteral("list"),
                                  QStringLiteral("List the attached testers (identity, path, product) and exit."));
    const QCommandLineOption device(
        QStringLiteral("device"),
        QStringLiteral("The tester to record, by identity, port or path as --list shows them, or all: one file each "
                       "(--output then names their folder). Default: the first found."),
        QStringLiteral("ID|PATH|all"));
    const QCommandLineOption metrics(
        QStringLiteral("metrics"),
        QStringLiteral("Serve live values for Prometheus on http://ADDRESS:PORT/metrics (a bare PORT: loopback only)."),
        QStringLiteral("ADDRESS:PORT"));
    const QCommandLineOption report(
        QStringLiteral("report"),
        QStringLiteral("Write a report of SESSION.csv as OUT.pdf and OUT.png (the same name with .png) and exit."),
        QStringLiteral("OUT.pdf"));
    const QCommandLineOption chargeSession(
        QStringLiteral("charge-session"),
        QStringLiteral("With --report: only charge session N of the recording (as --sessions numbers them)."),
        QStringLiteral("N"));
    const QCommandLineOption lang(QStringLiteral("lang"),
                                  QStringLiteral("Language of the report: zh or en (default: the program's, else zh)."),
                                  QStringLiteral("zh|en"));
    // An option missing from this list is unknown to the parser, and using it on the command line
    // makes parse() below fail.
    parser.addOptions({ output, format, duration, wait, sessions, startAbove, stopBelow, gapLimit, quiet, exportSr, rate, list,
                        device, metrics, report, chargeSession, lang });
    // This only feeds the help text. The parser accepts any number of positional arguments, so
    // each mode counts them itself.
    parser.addPositionalArgument(QStringLiteral("SESSION.csv"),
                                 QStringLiteral("With --export-sr, --sessions or --report: the recording."),
                                 QStringLiteral("[SESSION.csv]"));

    const QString usage = parser.helpText();
    // Only the file name goes into error messages: "/usr/bin/ampliq-logger" becomes
    // "ampliq-logger". The fixed name serves an empty argument list, where first() must not be
    // called.
    const QString program = arguments.isEmpty() ? QStringLiteral("ampliq-logger") : QFileInfo(arguments.first()).fileName();
    // parse() reports an unknown option or a missing value by returning false, where process()
    // would print and exit by itself. It runs before the help test, so --help beside an unknown
    // option gives the error.
    if (!parser.parse(arguments))
        return fail(parser.errorText(), program);

    Parsed p;
    // Tested before any value is checked, so "--format xml --help" still shows the help.
    if (parser.isSet(help)) {
        p.exitNow = true;
        p.out = usage;
        return p;
    }
    // Name and version are the application's global properties and must be set before parse() is
    // called, or the line lacks them.
    if (parser.isSet(version)) {
        p.exitNow = true;
        p.out
            = QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return p;
    }

    // A reference into p: whatever is stored through o travels with each "return p" below.
    Options& o = p.options;
    o.quiet = parser.isSet(quiet);
    if (parser.isSet(list)) {
        o.mode = Options::Mode::List;
        return p;
    }
    if (parser.isSet(report)) {
        o.mode = Options::Mode::Report;
        o.reportPath = parser.value(report);
        // "--report=" counts as set but has an empty value, which the parser itself does not
        // refuse.
        if (o.reportPath.isEmpty())
            return fail(QStringLiteral("--report needs the name of the PDF to write."), program);
        const QStringList rest = parser.positionalArguments();
        if (rest.size() != 1)
            return fail(QStringLiteral("--report needs exactly one session file to report on."), program);
        o.exportSource = rest.first();
        if (parser.isSet(chargeSession)) {
            bool ok = false;
            // toInt gives 0 with ok false for text such as "two", while "0" converts well and is
            // caught by the lower bound: charge sessions are numbered from 1.
            o.reportSession = parser.value(chargeSession).toInt(&ok);
            if (!ok || o.reportSession < 1)
                return fail(QStringLiteral("--charge-session must be a charge session's number, 1 or more."), program);
        }
        if (parser.isSet(lang)) {
            // The comparison is exact, so "EN" is refused. Without --lang the field keeps its
            // initial value.
            const QString l = parser.value(lang);
            if (l == QLatin1String("zh"))
                o.language = Options::Language::Chinese;
            else if (l == QLatin1String("en"))
                o.language = Options::Language::English;
            else
                return fail(QStringLiteral("--lang must be zh or en, not %1.").arg(l), program);
        }
        return p;
    }
    // Reached only without --report, where these two would otherwise be ignored without a word.
    if (parser.isSet(chargeSession) || parser.isSet(lang))
        return fail(QStringLiteral("--charge-session and --lang belong to --report."), program);
    if (parser.isSet(exportSr)) {
        o.mode = Options::Mode::ExportSigrok;
        o.exportPath = parser.value(exportSr);
        const QStringList rest = parser.positionalArguments();
        if (rest.size() != 1)
            return fail(QStringLiteral("--export-sr needs exactly one session file to convert."), program);
        o.exportSource = rest.first();
        bool ok = false;
        // toInt refuses "1.5" and "10k" as a whole instead of cutting them short. Without --rate
        // the default text is converted here too.
        o.rateHz = parser.value(rate).toInt(&ok);
        // The format stores whole hertz only (and would read "mHz" as MHz).
        if (!ok || o.rateHz < 1 || o.rateHz > sigrokexport::kMaxRateHz)
            return fail(QStringLiteral("--rate must be a whole number of hertz from 1 to %1.").arg(sigrokexport::kMaxRateHz),
                        program);
        return p;
    }
    // One recording after --sessions: its charge sessions, nothing recorded.
    const QStringList rest = parser.positionalArguments();
    // No argument passes, and so does "--sessions a.csv". "a.csv" alone is refused, as is
    // "--sessions a.csv b.csv", where the message names a.csv.
    if (!rest.isEmpty() && !(parser.isSet(sessions) && rest.size() == 1))
        return fail(QStringLiteral("Unexpected argument: %1").arg(rest.first()), program);
    // Asks isSet, not value: the value is never empty because the option has a default.
    if (parser.isSet(rate))
        return fail(QStringLiteral("--rate belongs to --export-sr."), program);

    // The option has no default value, so after the check below an empty output means that
    // --output was not given.
    o.output = parser.value(output);
    if (parser.isSet(output) && o.output.isEmpty())
        return fail(QStringLiteral("--output needs a file name or -."), program);
    const QString f = parser.value(format);
    if (f == QLatin1String("csv"))
        o.format = rowformat::Format::Csv;
    else if (f == QLatin1String("jsonl"))
        o.format = rowformat::Format::JsonLines;
    else
        return fail(QStringLiteral("--format must be csv or jsonl, not %1.").arg(f), program);
    // Checked only when set: without a default the value would be empty and fail as a number.
    // Unset, durationS keeps its initial value.
    if (parser.isSet(duration) && !positiveNumber(parser.value(duration), &o.durationS, false))
        return fail(QStringLiteral("--duration must be a positive number of seconds."), program);
    if (!positiveNumber(parser.value(wait), &o.waitS, true))
        return fail(QStringLiteral("--wait must be a number of seconds."), program);

    o.sessions = parser.isSet(sessions);
    // The three thresholds have defaults, so only isSet tells whether the user typed one.
    const bool sessionOption = parser.isSet(startAbove) || parser.isSet(stopBelow) || parser.isSet(gapLimit);
    if (sessionOption && !o.sessions)
        return fail(QStringLiteral("--start-above, --stop-below and --gap-limit need --sessions."), program);
    double gapS = 0;
    // Runs without --sessions as well, where the defaults pass. The two currents must be above
    // zero; the gap limit may be zero.
    if (!positiveNumber(parser.value(startAbove), &o.thresholds.startAboveA, false)
        || !positiveNumber(parser.value(stopBelow), &o.thresholds.stopBelowA, false)
        || !positiveNumber(parser.value(gapLimit), &gapS, true))
        return fail(QStringLiteral("--start-above, --stop-below and --gap-limit must be positive numbers."), program);
    // With stop above start, a current between the two would meet both the start and the stop
    // condition. Equal values are allowed. The defaults take part: "--start-above 0.01" alone is
    // refused, because stop-below is still 0.02.
    if (o.thresholds.stopBelowA > o.thresholds.startAboveA)
        return fail(QStringLiteral("--stop-below must not be above --start-above."), program);
    // Seconds become whole milliseconds, rounded to the nearest: 1.5 gives 1500, and 0.0004 gives
    // 0.
    o.thresholds.gapLimitMs = static_cast<qint64>(std::llround(gapS * 1000.0));
    // Stands after the thresholds, which the search in a file needs too, and before --device and
    // --metrics, which are not looked at in this mode.
    if (!rest.isEmpty()) {
        o.mode = Options::Mode::SessionsOfFile;
        o.exportSource = rest.first();
        return p;
    }

    // Trimmed first, so that an identity of blanks only is refused like an empty one.
    o.device = parser.value(device).trimmed();
    if (parser.isSet(device) && o.device.isEmpty())
        return fail(QStringLiteral("--device needs an identity, a path or all (see --list)."), program);
    // Depends on both device and output, so it must follow their assignments.
    if (o.allDevices() && o.output == QLatin1String("-"))
        return fail(QStringLiteral("--device all writes one file per tester: --output must name a folder, not -."), program);
    if (parser.isSet(metrics)) {
        o.metrics = parser.value(metrics);
        // Parsed only to refuse a bad address before recording starts. Address and port are
        // dropped; Options carries the text, which has to be parsed again for serving.
        QHostAddress address;
        quint16 port = 0;
        if (!MetricsServer::parseAddress(o.metrics, &address, &port))
            return fail(QStringLiteral("--metrics needs ADDRESS:PORT or PORT, not %1.").arg(o.metrics), program);
    }
    // The recording path never assigns o.mode, so it relies on the mode that Options starts with.
    return p;
}

// True for English, false for Chinese. An explicit --lang decides without touching the disk;
// otherwise the stored setting does, and with no settings file the answer is Chinese. An empty
// documentsFolder means the user's Documents folder.
bool reportInEnglish(const Options& options, const QString& documentsFolder)
{
    if (options.language != Options::Language::Stored)
        return options.language == Options::Language::English;
    const QString docs
        = documentsFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : documentsFolder;
    const QString path = docs + QStringLiteral("/Ampliq/") + GenSettings::settingsFileName();
    // With docs empty the path would start at the file system's root, "/Ampliq/...", so it is
    // refused even if such a file exists.
    if (docs.isEmpty() || !QFileInfo::exists(path))
        return false;
    // Read only: the logger never writes the program's settings.
    const QSettings settings(path, QSettings::IniFormat);
    // The store files a key without a group under its default group.
    const QString group = SettingsKeys::Language.groupName().isEmpty() ? QString::fromLatin1(SettingsKeys::Group_Default)
                                                                       : SettingsKeys::Language.groupName();
    const QString key = group + QLatin1Char('/') + SettingsKeys::Language.keyName();
    // A missing key falls back to the setting's own default. 0 means Chinese and any other number
    // English; text that is no number converts to 0.
    return settings.value(key, SettingsKeys::Language.defaultValue).toInt() != 0;
}

} // namespace logger
