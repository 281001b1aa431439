#pragma once

#include "device/HidTransport.h"
#include "device/LinkEnvironment.h"
#include "device/LinkLog.h"
#include "device/TransportTimings.h"
#include "recording/LoggerOptions.h"
#include "recording/MeasurementRecorder.h"

#include <QObject>
#include <QTextStream>
#include <QTimer>
#include <memory>
#include <vector>

class MetricsServer;
class QSocketNotifier;

// One run of the headless logger: waits for the instrument, records until
// the duration is over or SIGINT/SIGTERM/SIGPIPE arrives, then closes the
// files and prints what was recorded. Reads only: nothing is ever written
// to the instrument. The exit code comes with finished().
//
// Each tester it records has a transport and a recorder of its own; with
// --device all a new tester is picked up as it appears. Every recorder
// takes its rows' times from one monotonic clock with one origin (the
// start of the run), stamped when the packet was read, so rows of
// different testers compare.
class LoggerRun : public QObject
{
    Q_OBJECT
public:
    // What tests replace: the clocks, where "Documents" is, the timings.
    struct Seams
    {
        RecorderClock clock = RecorderClock::system(); // also the transports' clock when it stamps at read
        QString documentsFolder;                       // empty: the user's
        TransportTimings timings = LoggerRun::timings();
    };

    explicit LoggerRun(logger::Options options, QObject* parent = nullptr);
    LoggerRun(logger::Options options, Seams seams, QObject* parent = nullptr);
    ~LoggerRun() override;

    void start();
    // Ends the run as SIGINT does.
    void stop() { finish(logger::ExitDone); }
    // The transport's timings for the logger: no start-up delay, and a
    // missing instrument looked for every 0.5 s so that a recording resumes
    // soon after a replug.
    static TransportTimings timings();

    // The testers being recorded, in the order they were found.
    int testerCount() const { return static_cast<int>(m_testers.size()); }
    const MeasurementRecorder* recorder(int index) const;
    QString identity(int index) const;
    const MetricsServer* metricsServer() const { return m_metrics.get(); }

signals:
    void finished(int exitCode);
    void testerAdded(int index);

private:
    struct Tester;

    void addTester(const QString& selector);
    void discover();
    void connectedChanged(Tester& tester);
    void publish(const Tester& tester);
    QString pathFor(const Tester& tester) const;
    void finish(int exitCode);
    void printSummary();
    void installSignalHandlers();
    void note(const QString& line);

    const logger::Options m_options;
    const Seams m_seams;
    LinkEnvironment m_env;
    LinkLog m_log { m_env };
    std::vector<std::unique_ptr<Tester>> m_testers;
    std::unique_ptr<MetricsServer> m_metrics;
    QTimer m_discoverTimer;
    QTimer m_waitTimer;
    QTimer m_durationTimer;
    QTextStream m_err;
    QSocketNotifier* m_signalNotifier = nullptr;
    qint64 m_runStartMs = 0;     // the common origin of every file's elapsed column
    qint64 m_runStartWallMs = 0; // names the files of --device all
    qint64 m_startedMs = 0;
    bool m_recordingStarted = false;
    bool m_finished = false;
    bool m_timestamps = true;
};

// The logger's main(): parse, then record, list or export. Both executables call it.
int runLoggerMain(int argc, char** argv);
