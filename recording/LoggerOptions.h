#pragma once

#include "recording/ChargeSessions.h"
#include "recording/RowFormat.h"

#include <QString>
#include <QStringList>

// The headless logger's command line: what to do, parsed and checked, or
// the text to print and the code to leave with.
namespace logger {

enum ExitCode
{
    ExitDone = 0,
    ExitBadArguments = 1,
    ExitNoInstrument = 2,
    ExitFileError = 3,
    ExitMetricsError = 4,
};

struct Options
{
    enum class Mode
    {
        Record,
        ExportSigrok,
        List,
        SessionsOfFile, // --sessions SESSION.csv: the charge sessions of a recording
        Report          // --report OUT.pdf SESSION.csv: the PDF and PNG report of a recording
    };
    enum class Language
    {
        Stored, // the program's own choice (its settings file), else Chinese
        Chinese,
        English
    };
    Mode mode = Mode::Record;
    QString output; // empty: the default session path; "-": standard output
    rowformat::Format format = rowformat::Format::Csv;
    double durationS = 0.0; // 0: until interrupted
    double waitS = 10.0;    // 0: for ever
    bool sessions = false;
    SessionThresholds thresholds;
    bool quiet = false;
    QString exportPath;    // OUT.sr
    QString exportSource;  // SESSION.csv (of --export-sr, --sessions or --report)
    QString reportPath;    // OUT.pdf
    int reportSession = 0; // 0: the whole recording
    Language language = Language::Stored;
    int rateHz = 10;
    // Which tester: empty for the first found, "all" for every one (each
    // into its own file), else an identity, port or path from --list.
    QString device;
    bool allDevices() const { return device == QLatin1String("all"); }
    QString metrics; // ADDRESS:PORT to serve /metrics on; empty: none
};

struct Parsed
{
    Options options;
    bool exitNow = false; // --help, --version or an error
    int exitCode = ExitDone;
    QString out; // for standard output
    QString err; // for standard error
};

// arguments: as QCoreApplication::arguments(), program first.
Parsed parse(const QStringList& arguments);

// The language of the report: as asked, else the one the program was last
// set to (the key "language" of Ampliq.ini in documentsFolder + "/Ampliq";
// empty documentsFolder: the user's), else Chinese as the program starts.
bool reportInEnglish(const Options& options, const QString& documentsFolder = QString());

} // namespace logger
