/*
 * Runs the headless logger: it reads the command line, carries out a one-shot job (list, report,
 * charge sessions of a file, export) and returns its exit code, or records from testers until
 * something ends the run. For a recording, each tester pairs a transport with a recorder attached
 * to it; the first connection starts the recorder, and later connection changes only bring
 * messages and fresh metrics. Signals, timers, recorder errors and a closed output all lead to
 * finish(), where the first caller decides the exit code. finish() stops the recorders before the
 * transports, prints the summary and emits finished(), which ends the event loop.
 */
#include "recording/LoggerRun.h"

#include "AmpliqVersion.h"
#include "core/StderrLog.h"
#include "device/Testers.h"
#include "recording/MetricsServer.h"
#include "recording/SessionReader.h"
#include "recording/SessionReport.h"
#include "recording/SigrokExport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <csignal>
#include <hidapi/hidapi.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// SIGINT, SIGTERM and SIGPIPE are turned into a byte on a socket, which the
// event loop reads: nothing but write(2) happens inside the handler.
int s_signalFds[2] = { -1, -1 };

// Runs in signal context, where Qt calls, allocation and locks are not allowed. The byte's value
// carries nothing: its arrival wakes the notifier set up in installSignalHandlers().
void onSignal(int)
{
    const char byte = 1;
    const ssize_t n = ::write(s_signalFds[0], &byte, 1);
    (void)n;
}

// Fixed notation, so a value never turns into an exponent and columns keep their decimals:
// number(12.5, 3) gives "12.500".
QString number(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

// One charge session as the summary lists it.
QString sessionLine(const ChargeSummary& s)
{
    // Each arg() call fills the lowest-numbered places still free, so the order of the calls
    // matters: the index takes %1, the eight strings %2 to %9, the next three %10 to %12, then the
    // repeated rows %13 and the end reason %14. A field added in the middle shifts all places
    // after it.
    return QStringLiteral("  #%1 %2 .. %3: %4 s, %5 mAh (instrument %6 mAh), %7 Wh, "
                          "V %8/%9, A %10/%11 (peak/mean), %12 packets/s, %13 repeated rows, %14\n")
        .arg(s.index)
        .arg(rowformat::wallTimeText(s.startWallMs), rowformat::wallTimeText(s.endWallMs), number(s.durationS(), 1),
             number(s.chargeMah, 1), number(s.instrumentMah, 1), number(s.energyWh, 3), number(s.voltage.peak, 3),
             number(s.voltage.mean, 3))
        .arg(number(s.current.peak, 3), number(s.current.mean, 3), number(s.packetRateHz(), 1))
        .arg(s.repeatedRows)
        .arg(s.endReason);
}

// --sessions SESSION.csv: the charge sessions of a recording, found as the
// recorder finds them while it records. Lines that do not parse are said
// (even with --quiet); a row back in time stops the reading.
int sessionsOfFile(const logger::Options& o, QTextStream& out, QTextStream& err)
{
    rowformat::SessionReader reader;
    if (!reader.open(o.exportSource)) {
        err << reader.error() << '\n';
        return logger::ExitFileError;
    }
    // The same thresholds as in a live recording go in here, so other values on the command line
    // can divide the same file differently.
    ChargeSessionTracker tracker(o.thresholds);
    QVector<ChargeSummary> found;
    SessionRow row;
    qint64 rows = 0;
    qint64 lastMs = 0;
    qint64 lastLine = 0;
    int code = logger::ExitDone;
    while (reader.next(&row)) {
        // Equal times pass; only a step back stops the reading. After a row at 5000 ms, another at
        // 5000 is taken and one at 4999 ends the loop with a file error. The first row has nothing
        // to be compared with, hence the check on rows.
        if (rows > 0 && row.elapsedMs < lastMs) {
            err << rowformat::backwardsLineText(reader.lineNumber(), row.elapsedMs, lastMs, lastLine) << '\n';
            code = logger::ExitFileError;
            break;
        }
        if (const auto closed = tracker.addRow(row))
            found.append(*closed);
        ++rows;
        lastMs = row.elapsedMs;
        lastLine = reader.lineNumber();
    }
    // Asked for after the loop, when the reader has counted its bad lines, and before the error
    // exits, so skipped lines are reported even if the reading broke off.
    const QString skipped = rowformat::skippedLinesText(reader.badLines(), reader.firstBadLine(), o.exportSource);
    if (!skipped.isEmpty())
        err << skipped << '\n';
    // next() returning false means either the end of the file or a read error; only error() tells
    // them apart.
    if (!reader.error().isEmpty()) {
        err << reader.error() << '\n';
        code = logger::ExitFileError;
    }
    // After a failure no session list is printed, since sessions found in part of a file could be
    // taken for the whole result.
    if (code != logger::ExitDone)
        return code;
    // A charge still running at the last row has had no row to close it, so it is closed here and
    // would otherwise be absent from the list.
    if (const auto closed = tracker.finish(QStringLiteral("end of the file")))
        found.append(*closed);
    out << QStringLiteral("%1: %2 rows, charge sessions: %3\n").arg(o.exportSource).arg(rows).arg(found.size());
    for (const ChargeSummary& s : qAsConst(found))
        out << sessionLine(s);
    return logger::ExitDone;
}

// --report OUT.pdf SESSION.csv: the report's two files, or why not.
int reportOfFile(const logger::Options& o, QTextStream& err)
{
    report::Request request;
    request.source = o.exportSource;
    request.session = o.reportSession;
    request.pdfPath = o.reportPath;
    request.language = logger::reportInEnglish(o) ? report::Language::English : report::Language::Chinese;
    const report::Result r = report::write(request);
    if (!r.ok) {
        err << r.error << '\n';
        return logger::ExitFileError;
    }
    // The message goes to standard error like the other notes, and --quiet drops it; the error
    // above is printed regardless.
    if (!o.quiet)
        err << QStringLiteral("Wrote %1 and %2\n").arg(r.pdfPath, r.pngPath);
    return logger::ExitDone;
}

// Pictures and fonts need a GUI application, which needs no screen: without
// a platform named, the report renders offscreen, so it runs from a
// terminal, over ssh and in a service alike.
bool wantsReport(int argc, char** argv)
{
    // Looks at the raw arguments because the kind of application must be chosen before
    // logger::parse() can run. Both "--report OUT.pdf" and "--report=OUT.pdf" match, while a
    // longer option that merely begins with "--report" does not.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--report" || a.startsWith("--report="))
            return true;
    }
    return false;
}

} // namespace

// Held by pointer in m_testers, so its address stays the same while that list grows; the lambdas
// in addTester() capture it. The recorder is declared after the transport and therefore destroyed
// first, while the transport it is attached to still exists.
struct LoggerRun::Tester
{
    int index = 0;
    std::unique_ptr<HidTransport> transport;
    std::unique_ptr<MeasurementRecorder> recorder;
    QString identity; // known from discovery, or from the first open
    packet::MeasurementValues values {};
    bool hasValues = false;
    bool wasConnected = false;
};

LoggerRun::LoggerRun(logger::Options options, QObject* parent)
    : LoggerRun(std::move(options), Seams(), parent)
{
}

LoggerRun::LoggerRun(logger::Options options, Seams seams, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_seams(std::move(seams))
    , m_err(stderr)
    , m_timestamps(!StderrLog::stderrIsJournal())
{
    m_waitTimer.setSingleShot(true);
    m_durationTimer.setSingleShot(true);
    // Looks for new testers at the pace at which a transport retries its open: with the values of
    // timings(), 250 ms times 2 is 500 ms.
    m_discoverTimer.setInterval(m_seams.timings.pollIntervalMs * m_seams.timings.reopenEveryTicks);
    connect(&m_discoverTimer, &QTimer::timeout, this, &LoggerRun::discover);
    connect(&m_waitTimer, &QTimer::timeout, this, [this] {
        note(QStringLiteral("No instrument (USB HID 0483:5750) found within %1 s.").arg(m_options.waitS));
        finish(logger::ExitNoInstrument);
    });
    connect(&m_durationTimer, &QTimer::timeout, this, [this] { finish(logger::ExitDone); });
}

// Also covers a run destroyed without finish(). After a finish() these calls come a second time,
// so shutdown() and stop() must bear being repeated.
LoggerRun::~LoggerRun()
{
    for (const auto& t : m_testers)
        t->transport->shutdown();
    if (m_metrics)
        m_metrics->stop();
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

// Gives null for an index outside 0 to testerCount() - 1. The recorder belongs to the run, so the
// pointer must not outlive it.
const MeasurementRecorder* LoggerRun::recorder(int index) const
{
    return index >= 0 && index < testerCount() ? m_testers[static_cast<std::size_t>(index)]->recorder.get() : nullptr;
}

// Empty for an index out of range, but also for a valid tester that was not found by discovery and
// has not yet been opened.
QString LoggerRun::identity(int index) const
{
    return index >= 0 && index < testerCount() ? m_testers[static_cast<std::size_t>(index)]->identity : QString();
}

void LoggerRun::note(const QString& line)
{
    // Timestamps for a terminal or a file; the journal adds its own.
    if (m_timestamps)
        m_err << QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss ")) << line << '\n';
    else
        m_err << line << '\n';
    // Flushed line by line, so a message shows when it happens and not when the buffer fills.
    m_err.flush();
}

void LoggerRun::installSignalHandlers()
{
    // The pair is static and made once per process; a later run reuses it. If it cannot be made,
    // no handler is installed and the signals keep the action they had.
    if (s_signalFds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_signalFds) != 0)
        return;
    m_signalNotifier = new QSocketNotifier(s_signalFds[1], QSocketNotifier::Read, this);
    // Runs in the event loop, so finish() may write files and emit signals here. One byte is read
    // per wake-up; further signals wake it again and find the run already finished.
    connect(m_signalNotifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        const ssize_t n = ::read(s_signalFds[1], &byte, 1);
        (void)n;
        finish(logger::ExitDone);
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by one of these signals are resumed where the system allows it,
    // instead of failing with EINTR in code that does not expect it.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // The reader of a pipe went away ("| head"): the end of the run, not a
    // crash. Writes to the pipe then fail with EPIPE, which the writer
    // reports as the reader having gone.
    sigaction(SIGPIPE, &action, nullptr);
}

void LoggerRun::start()
{
    installSignalHandlers();
    // One monotonic start for the whole run: each recorder gets it as its time base, so the files
    // of several testers share the same zero. The wall time next to it only names files.
    m_runStartMs = m_seams.clock.monotonicMs();
    m_runStartWallMs = m_seams.clock.wallMs();
    if (!m_options.metrics.isEmpty()) {
        QHostAddress address;
        quint16 port = 0;
        MetricsServer::parseAddress(m_options.metrics, &address, &port);
        m_metrics = std::make_unique<MetricsServer>();
        QString error;
        // Listening comes before any tester is added, so a port that cannot be had ends the run
        // with ExitMetricsError before a recording begins.
        if (!m_metrics->listen(address, port, &error)) {
            note(error);
            finish(logger::ExitMetricsError);
            return;
        }
        // An IPv6 address goes in brackets, to keep its own colons apart from the one before the
        // port. The port shown is the server's, not the one asked for.
        if (!m_options.quiet)
            note(QStringLiteral("Metrics on http://%1:%2/metrics")
                     .arg(address.protocol() == QAbstractSocket::IPv6Protocol
                              ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
                              : address.toString())
                     .arg(m_metrics->port()));
    }
    if (!m_options.quiet)
        note(m_options.waitS > 0 ? QStringLiteral("Waiting up to %1 s for the instrument...").arg(m_options.waitS)
                                 : QStringLiteral("Waiting for the instrument..."));
    // Seconds become whole milliseconds, 10.0 giving 10000. With 0 the timer is never started and
    // the run waits without limit.
    if (m_options.waitS > 0)
        m_waitTimer.start(static_cast<int>(m_options.waitS * 1000.0));
    // With "all", the first search is made at once, as the timer fires only after a full interval,
    // and the timer then keeps looking for testers plugged in later. Otherwise a single tester is
    // added straight away and its transport waits for the device.
    if (m_options.allDevices()) {
        discover();
        m_discoverTimer.start();
    } else {
        addTester(m_options.device);
    }
}

// A failed hid_init() is not reported: the next tick tries again. Testers are not removed from
// m_testers while the run lasts, so one that was unplugged and comes back is known by its identity
// and keeps its entry and its file.
void LoggerRun::discover()
{
    if (m_finished || hid_init() != 0)
        return;
    for (const testers::TesterInfo& found : testers::enumerateTesters()) {
        const bool known = std::any_of(m_testers.cbegin(), m_testers.cend(),
                                       [&](const std::unique_ptr<Tester>& t) { return t->identity == found.identity; });
        if (!known)
            addTester(found.identity);
    }
}

// The selector is an identity when it comes from discover(), else the device option as given,
// which may be empty or a path. Only in the first case is it stored as the identity at once,
// because discover() compares identities before the tester is open.
void LoggerRun::addTester(const QString& selector)
{
    auto t = std::make_unique<Tester>();
    // Taken before the push_back below, so it equals the position in m_testers and serves as the
    // index for recorder(), identity() and the metrics.
    t->index = testerCount();
    t->identity = m_options.allDevices() ? selector : QString();
    t->transport = std::make_unique<HidTransport>(m_log, m_seams.timings);
    t->transport->setSelector(selector);
    if (m_seams.clock.stampsAtRead)
        t->transport->setClock(m_seams.clock.monotonicMs);
    t->recorder = std::make_unique<MeasurementRecorder>(m_seams.clock);
    // Must come before the connections below: Qt calls slots in the order they were connected, and
    // publish() reads the recorder's row count.
    t->recorder->attach(t->transport.get());
    Tester* tester = t.get();
    m_testers.push_back(std::move(t));

    MeasurementRecorder* recorder = tester->recorder.get();
    connect(tester->transport.get(), &HidTransport::connectedChanged, this, [this, tester] { connectedChanged(*tester); });
    // After the recorder's own connection: the row is counted when this runs.
    connect(tester->transport.get(), &HidTransport::packetReceived, this, [this, tester](const QByteArray& packet, bool) {
        if (packet::actionableType(packet) != packet::Measurement)
            return;
        tester->values = packet::measurementValues(packet);
        tester->hasValues = true;
        publish(*tester);
    });
    connect(recorder, &MeasurementRecorder::errorOccurred, this, [this](const QString& message) {
        note(message);
        finish(logger::ExitFileError);
    });
    // A reader that leaves the pipe is a normal end, so this asks for ExitDone, unlike the error
    // above.
    connect(recorder, &MeasurementRecorder::outputClosed, this, [this] { finish(logger::ExitDone); });
    // Sessions are also tracked when only metrics are wanted, so this signal can come without
    // --sessions; the check keeps such sessions out of the messages.
    connect(recorder, &MeasurementRecorder::sessionClosed, this, [this, tester](const ChargeSummary& s) {
        if (m_options.quiet || !m_options.sessions)
            return;
        const QString who = m_options.device.isEmpty() ? QString() : tester->identity + QStringLiteral(": ");
        note(who
             + QStringLiteral("Charge session %1 ended (%2): %3 s, %4 mAh")
                   .arg(s.index)
                   .arg(s.endReason, number(s.durationS(), 1), number(s.chargeMah, 1)));
    });
    // Emitted last, when the index is valid and all connections stand, so a listener can use
    // recorder(index) directly.
    emit testerAdded(tester->index);
}

// With "all", the output option names a folder and each tester gets its own file in it,
// session_STAMP_ID plus the extension. Otherwise the output is used exactly as given, "-"
// included. Needs the identity, so it is called only once the tester is connected.
QString LoggerRun::pathFor(const Tester& tester) const
{
    const QString ext = m_options.format == rowformat::Format::Csv ? QStringLiteral(".csv") : QStringLiteral(".jsonl");
    const QString docs = m_seams.documentsFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                                           : m_seams.documentsFolder;
    const QString sessions = docs + QStringLiteral("/Ampliq/Sessions");
    const QString id = testers::fileNamePart(tester.identity);
    if (m_options.allDevices()) {
        // One stamp for the run: the files of one run sort together.
        const QString folder = m_options.output.isEmpty() ? sessions : m_options.output;
        const QString stamp = QDateTime::fromMSecsSinceEpoch(m_runStartWallMs).toString(QStringLiteral("yyyyMMdd_HHmmss"));
        return MeasurementRecorder::uniqueSessionPath(folder + QStringLiteral("/session_") + stamp + QLatin1Char('_') + id, ext);
    }
    if (!m_options.output.isEmpty())
        return m_options.output;
    if (m_options.device.isEmpty())
        return QString(); // the recorder's default place and name
    // A single named tester is stamped with the moment its recording starts, not with the start of
    // the run, which may lie far back after a long wait.
    const QString stamp = QDateTime::fromMSecsSinceEpoch(m_seams.clock.wallMs()).toString(QStringLiteral("yyyyMMdd_HHmmss"));
    return MeasurementRecorder::uniqueSessionPath(sessions + QStringLiteral("/session_") + stamp + QLatin1Char('_') + id, ext);
}

void LoggerRun::connectedChanged(Tester& tester)
{
    // finish() sets the flag before it shuts the transports down, so a disconnection signalled by
    // that shutdown is neither announced nor published.
    if (m_finished)
        return;
    const bool connected = tester.transport->isConnected();
    // Taken at the first open and then kept, so messages and metrics keep one name for the tester
    // through later reconnections.
    if (connected && tester.identity.isEmpty())
        tester.identity = tester.transport->tester().identity;
    const QString who = m_options.device.isEmpty() ? QString() : tester.identity + QStringLiteral(": ");
    if (!connected) {
        if (tester.wasConnected && !m_options.quiet)
            note(who + QStringLiteral("instrument away; the file continues when it is back"));
        publish(tester);
        return;
    }
    // The recorder was started at an earlier connection, so it is not started again: the rows go
    // on in the same file.
    if (tester.recorder->state() != MeasurementRecorder::State::Idle) {
        if (!m_options.quiet)
            note(who + QStringLiteral("instrument back"));
        tester.wasConnected = true;
        publish(tester);
        return;
    }
    tester.wasConnected = true;
    // The first tester to connect ends the wait for all of them; with "all", the others may come
    // at any later time.
    m_waitTimer.stop();
    RecorderOptions options;
    options.path = pathFor(tester);
    options.documentsFolder = m_seams.documentsFolder;
    options.format = m_options.format;
    // Metrics show the open charge session, so it is tracked for them too;
    // its summaries are written only when asked for.
    options.sessions = m_options.sessions || !m_options.metrics.isEmpty();
    options.summaryFile = m_options.sessions;
    options.thresholds = m_options.thresholds;
    options.timeBaseMs = m_runStartMs;
    if (!m_options.device.isEmpty()) {
        const testers::TesterInfo& info = tester.transport->tester();
        options.header = { tester.identity, info.port, info.product };
    }
    if (!tester.recorder->start(options))
        return; // reported through errorOccurred
    if (!m_options.quiet) {
        const QString file = tester.recorder->filePath();
        note(who + QStringLiteral("Recording to %1").arg(file == QLatin1String("-") ? QStringLiteral("standard output") : file));
    }
    // The duration runs from the first recording of the run, and only once: a tester that joins 20
    // s into a 60 s run records for about 40 s. The summary counts its seconds from the same
    // moment.
    if (!m_recordingStarted) {
        m_recordingStarted = true;
        m_startedMs = m_seams.clock.monotonicMs();
        if (m_options.durationS > 0)
            m_durationTimer.start(static_cast<int>(m_options.durationS * 1000.0));
    }
    publish(tester);
}

// Called on connection changes and for each measurement packet. The identity is the device name in
// the snapshot, so nothing is published before it is known.
void LoggerRun::publish(const Tester& tester)
{
    if (!m_metrics || tester.identity.isEmpty())
        return;
    metrics::TesterSnapshot s;
    s.device = tester.identity;
    s.linkUp = tester.transport->isConnected();
    s.hasValues = tester.hasValues;
    s.values = tester.values;
    s.rowsRecorded = tester.recorder->rowsRecorded();
    s.gaps = tester.recorder->gapMarks();
    // True without a check, because connectedChanged() turns tracking on whenever metrics are
    // served.
    s.sessionTracking = true;
    s.sessionActive = tester.recorder->inSession();
    s.sessionChargeMah = tester.recorder->sessionChargeMah();
    s.sessionEnergyWh = tester.recorder->sessionEnergyWh();
    m_metrics->publish(tester.index, s);
}

void LoggerRun::finish(int exitCode)
{
    if (m_finished)
        return;
    // Set before anything is stopped: stopping a recorder may emit an error or a closed output,
    // which calls finish() again and must return at once.
    m_finished = true;
    m_waitTimer.stop();
    m_durationTimer.stop();
    m_discoverTimer.stop();
    bool recorded = false;
    for (const auto& t : m_testers) {
        // A recording that never started (its file could not be opened)
        // has nothing to sum up: the error said it all.
        recorded = recorded || t->recorder->wasStarted();
        // Stopped while the transports still exist. A recorder that turns out to have failed
        // changes only ExitDone into ExitFileError; another code, such as ExitNoInstrument, is
        // kept.
        t->recorder->stop();
        if (t->recorder->state() == MeasurementRecorder::State::Failed && exitCode == logger::ExitDone)
            exitCode = logger::ExitFileError;
    }
    for (const auto& t : m_testers)
        t->transport->shutdown();
    if (m_metrics)
        m_metrics->stop();
    if (recorded && !m_options.quiet)
        printSummary();
    // Comes last and once per run, after the files are closed and the summary is out, since the
    // receiver may end the program.
    emit finished(exitCode);
}

void LoggerRun::printSummary()
{
    // Time since the first recording began, by the run's own clock, and the same figure for each
    // tester, even one that joined later.
    const double seconds = (m_seams.clock.monotonicMs() - m_startedMs) / 1000.0;
    for (const auto& t : m_testers) {
        const MeasurementRecorder& r = *t->recorder;
        if (!r.wasStarted())
            continue;
        const QString who = m_options.device.isEmpty() ? QString() : t->identity + QStringLiteral(": ");
        // The path is checked again at the end, because the file may have been moved or deleted
        // while the recording ran.
        const QString where = r.filePath() == QLatin1String("-") ? QStringLiteral("standard output")
                              : QFileInfo::exists(r.filePath())  ? r.filePath()
                                                                 : QStringLiteral("%1, which no longer exists").arg(r.filePath());
        m_err << who
                     + QStringLiteral("Recorded %1 rows (%2 gaps) in %3 s to %4\n")
                           .arg(r.rowsWritten())
                           .arg(r.gapMarks())
                           .arg(number(seconds, 1), where);
        // With metrics alone the recorder holds sessions too, but they are listed only when
        // --sessions asked for them.
        if (!m_options.sessions)
            continue;
        m_err << who + QStringLiteral("Charge sessions: %1\n").arg(r.sessions().size());
        for (const ChargeSummary& s : r.sessions())
            m_err << sessionLine(s);
        // Named only when it is there: a full disk may have refused it.
        if (!r.summaryPath().isEmpty() && r.summaryWritten() && QFileInfo::exists(r.summaryPath()))
            m_err << who + QStringLiteral("Summaries: %1\n").arg(r.summaryPath());
    }
    m_err.flush();
}

namespace {

int listTesters(QTextStream& out, QTextStream& err)
{
    if (hid_init() != 0) {
        err << "Cannot initialise HID access.\n";
        return logger::ExitNoInstrument;
    }
    const QVector<testers::TesterInfo> list = testers::enumerateTesters();
    // One tester a line, tab-separated: identity, its interfaces' paths
    // (comma-separated), product string. Made for people and for cut(1).
    for (const testers::TesterInfo& t : list) {
        QStringList paths;
        for (const QByteArray& p : t.paths)
            paths << QString::fromLocal8Bit(p);
        out << t.identity << '\t' << paths.join(QLatin1Char(',')) << '\t' << t.product << '\n';
    }
    // Having no tester is not a failure: the hint goes to standard error, standard output stays
    // empty for scripts and the code is still ExitDone.
    if (list.isEmpty())
        err << "No tester (USB HID 0483:5750) attached.\n";
    hid_exit();
    return logger::ExitDone;
}

} // namespace

int runLoggerMain(int argc, char** argv)
{
    std::unique_ptr<QCoreApplication> application;
    if (wantsReport(argc, argv)) {
        // Must be set before the application is built, as Qt picks its platform plugin in that
        // constructor. A platform already named in the environment is left alone.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication& app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("ampliq-logger"));
    QCoreApplication::setApplicationVersion(QStringLiteral(AMPLIQ_VERSION));

    // Needs the application object, which holds the argument list.
    const logger::Parsed parsed = logger::parse(QCoreApplication::arguments());
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!parsed.out.isEmpty())
        out << parsed.out;
    if (!parsed.err.isEmpty())
        err << parsed.err;
    out.flush();
    err.flush();
    // Checked after the texts are printed and flushed, so help, version and error messages appear
    // before the program leaves.
    if (parsed.exitNow)
        return parsed.exitCode;

    const logger::Options& o = parsed.options;
    if (o.mode == logger::Options::Mode::List)
        return listTesters(out, err);
    if (o.mode == logger::Options::Mode::Report) {
        const int code = reportOfFile(o, err);
        err.flush();
        return code;
    }
    if (o.mode == logger::Options::Mode::SessionsOfFile) {
        const int code = sessionsOfFile(o, out, err);
        out.flush();
        err.flush();
        return code;
    }
    if (o.mode == logger::Options::Mode::ExportSigrok) {
        // A warning and an error can both be set; the warning is printed first and does not change
        // the exit code by itself.
        const sigrokexport::Result r = sigrokexport::exportSession(o.exportSource, o.exportPath, o.rateHz);
        // Skipped lines are data that did not make it: said even with --quiet.
        if (!r.warning.isEmpty())
            err << r.warning << '\n';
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
    // Queued so that start() runs inside the event loop. Metrics that cannot listen make start()
    // call finish() at once, and QCoreApplication::exit() has no effect before exec(): called
    // directly, the program would then never end.
    QMetaObject::invokeMethod(&run, &LoggerRun::start, Qt::QueuedConnection);
    app.exec();
    return code;
}
