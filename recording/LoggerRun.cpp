#include "recording/LoggerRun.h"

#include "AmpliqVersion.h"
#include "device/HidTransport.h"
#include "recording/SigrokExport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// SIGINT and SIGTERM are turned into a byte on a socket, which the event
// loop reads: nothing but write(2) happens inside the handler.
int s_signalFds[2] = { -1, -1 };

void onSignal(int)
{
    const char byte = 1;
    const ssize_t n = ::write(s_signalFds[0], &byte, 1);
    (void)n;
}

QString number(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

} // namespace

LoggerRun::LoggerRun(logger::Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_err(stderr)
{
    m_waitTimer.setSingleShot(true);
    m_durationTimer.setSingleShot(true);
    connect(&m_waitTimer, &QTimer::timeout, this, [this] {
        m_err << QStringLiteral("No instrument (USB HID 0483:5750) found within %1 s.\n").arg(m_options.waitS);
        m_err.flush();
        finish(logger::ExitNoInstrument);
    });
    connect(&m_durationTimer, &QTimer::timeout, this, [this] { finish(logger::ExitDone); });
    connect(&m_recorder, &SessionRecorder::errorOccurred, this, [this](const QString& message) {
        m_err << message << '\n';
        m_err.flush();
        finish(logger::ExitFileError);
    });
    connect(&m_recorder, &SessionRecorder::sessionClosed, this, [this](const ChargeSummary& s) {
        if (m_options.quiet)
            return;
        m_err << QStringLiteral("Charge session %1 ended (%2): %3 s, %4 mAh\n")
                     .arg(s.index)
                     .arg(s.endReason, number(s.durationS(), 1), number(s.chargeMah, 1));
        m_err.flush();
    });
}

LoggerRun::~LoggerRun()
{
    if (m_transport)
        m_transport->shutdown();
}

TransportTimings LoggerRun::timings()
{
    TransportTimings t;
    t.initDelayMs = 0;
    t.openDelayMs = 0;
    t.pollIntervalMs = 250;
    t.reopenEveryTicks = 2;
    return t;
}

void LoggerRun::installSignalHandlers()
{
    if (s_signalFds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_signalFds) != 0)
        return;
    m_signalNotifier = new QSocketNotifier(s_signalFds[1], QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        const ssize_t n = ::read(s_signalFds[1], &byte, 1);
        (void)n;
        finish(logger::ExitDone);
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void LoggerRun::start()
{
    installSignalHandlers();
    if (!m_options.quiet) {
        m_err << (m_options.waitS > 0 ? QStringLiteral("Waiting up to %1 s for the instrument...\n").arg(m_options.waitS)
                                      : QStringLiteral("Waiting for the instrument...\n"));
        m_err.flush();
    }
    if (m_options.waitS > 0)
        m_waitTimer.start(static_cast<int>(m_options.waitS * 1000.0));
    m_transport = std::make_unique<HidTransport>(m_log, timings());
    m_recorder.attach(m_transport.get());
    connect(m_transport.get(), &HidTransport::connectedChanged, this, &LoggerRun::connectedChanged);
}

void LoggerRun::connectedChanged()
{
    if (m_finished || !m_transport->isConnected() || m_recorder.state() != SessionRecorder::State::Idle)
        return;
    m_waitTimer.stop();
    RecorderOptions options;
    options.path = m_options.output;
    options.format = m_options.format;
    options.sessions = m_options.sessions;
    options.thresholds = m_options.thresholds;
    if (!m_recorder.start(options))
        return; // reported through errorOccurred
    m_startedMs = QDateTime::currentMSecsSinceEpoch();
    if (!m_options.quiet) {
        m_err << QStringLiteral("Recording to %1\n")
                     .arg(m_recorder.filePath() == QLatin1String("-") ? QStringLiteral("standard output")
                                                                      : m_recorder.filePath());
        m_err.flush();
    }
    if (m_options.durationS > 0)
        m_durationTimer.start(static_cast<int>(m_options.durationS * 1000.0));
}

void LoggerRun::finish(int exitCode)
{
    if (m_finished)
        return;
    m_finished = true;
    m_waitTimer.stop();
    m_durationTimer.stop();
    const bool recorded = m_recorder.state() != SessionRecorder::State::Idle;
    m_recorder.stop();
    if (m_recorder.state() == SessionRecorder::State::Failed && exitCode == logger::ExitDone)
        exitCode = logger::ExitFileError;
    if (m_transport)
        m_transport->shutdown();
    if (recorded && !m_options.quiet)
        printSummary();
    emit finished(exitCode);
}

void LoggerRun::printSummary()
{
    const double seconds = (QDateTime::currentMSecsSinceEpoch() - m_startedMs) / 1000.0;
    const QString where = m_recorder.filePath() == QLatin1String("-") ? QStringLiteral("standard output") : m_recorder.filePath();
    m_err << QStringLiteral("Recorded %1 rows (%2 gaps) in %3 s to %4\n")
                 .arg(m_recorder.rowsWritten())
                 .arg(m_recorder.gapMarks())
                 .arg(number(seconds, 1), where);
    if (m_options.sessions) {
        m_err << QStringLiteral("Charge sessions: %1\n").arg(m_recorder.sessions().size());
        for (const ChargeSummary& s : m_recorder.sessions()) {
            m_err << QStringLiteral("  #%1 %2 .. %3: %4 s, %5 mAh (instrument %6 mAh), %7 Wh, "
                                    "V %8/%9, A %10/%11 (peak/mean), %12 packets/s, %13 repeated rows, %14\n")
                         .arg(s.index)
                         .arg(rowformat::wallTimeText(s.startWallMs), rowformat::wallTimeText(s.endWallMs),
                              number(s.durationS(), 1), number(s.chargeMah, 1), number(s.instrumentMah, 1), number(s.energyWh, 3),
                              number(s.voltage.peak, 3), number(s.voltage.mean, 3))
                         .arg(number(s.current.peak, 3), number(s.current.mean, 3), number(s.packetRateHz(), 1))
                         .arg(s.repeatedRows)
                         .arg(s.endReason);
        }
        if (!m_recorder.summaryPath().isEmpty())
            m_err << QStringLiteral("Summaries: %1\n").arg(m_recorder.summaryPath());
    }
    m_err.flush();
}

int runLoggerMain(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ampliq-logger"));
    QCoreApplication::setApplicationVersion(QStringLiteral(AMPLIQ_VERSION));

    const logger::Parsed parsed = logger::parse(QCoreApplication::arguments());
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!parsed.out.isEmpty())
        out << parsed.out;
    if (!parsed.err.isEmpty())
        err << parsed.err;
    out.flush();
    err.flush();
    if (parsed.exitNow)
        return parsed.exitCode;

    const logger::Options& o = parsed.options;
    if (o.mode == logger::Options::Mode::ExportSigrok) {
        const sigrokexport::Result r = sigrokexport::exportSession(o.exportSource, o.exportPath, o.rateHz);
        if (!r.error.isEmpty()) {
            err << r.error << '\n';
            return logger::ExitFileError;
        }
        if (!o.quiet)
            err << QStringLiteral("Wrote %1: %2 samples at %3 Hz, 14 channels; units in %4\n")
                       .arg(o.exportPath)
                       .arg(r.samples)
                       .arg(o.rateHz)
                       .arg(r.sidecarPath);
        return logger::ExitDone;
    }

    LoggerRun run(o);
    int code = logger::ExitDone;
    QObject::connect(&run, &LoggerRun::finished, &app, [&code](int c) {
        code = c;
        QCoreApplication::exit(c);
    });
    QMetaObject::invokeMethod(&run, &LoggerRun::start, Qt::QueuedConnection);
    app.exec();
    return code;
}
