#pragma once

#include "device/LinkEnvironment.h"
#include "device/LinkLog.h"
#include "device/TransportTimings.h"
#include "recording/LoggerOptions.h"
#include "recording/SessionRecorder.h"

#include <QObject>
#include <QTextStream>
#include <QTimer>
#include <memory>

class HidTransport;
class QSocketNotifier;

// One run of the headless logger: waits for the instrument, records until
// the duration is over or SIGINT/SIGTERM arrives, then closes the file and
// prints what was recorded. Reads only: nothing is ever written to the
// instrument. The exit code comes with finished().
class LoggerRun : public QObject
{
    Q_OBJECT
public:
    explicit LoggerRun(logger::Options options, QObject* parent = nullptr);
    ~LoggerRun() override;

    void start();
    // The transport's timings for the logger: no start-up delay, and a
    // missing instrument looked for every 0.5 s so that a recording resumes
    // soon after a replug.
    static TransportTimings timings();

signals:
    void finished(int exitCode);

private:
    void connectedChanged();
    void finish(int exitCode);
    void printSummary();
    void installSignalHandlers();

    const logger::Options m_options;
    LinkEnvironment m_env;
    LinkLog m_log { m_env };
    std::unique_ptr<HidTransport> m_transport;
    SessionRecorder m_recorder;
    QTimer m_waitTimer;
    QTimer m_durationTimer;
    QTextStream m_err;
    QSocketNotifier* m_signalNotifier = nullptr;
    qint64 m_startedMs = 0;
    bool m_finished = false;
};

// The logger's main(): parse, then record or export. Both executables call it.
int runLoggerMain(int argc, char** argv);
