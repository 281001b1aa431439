#include "recording/MeasurementRecorder.h"

#include "device/HidTransport.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

RecorderClock RecorderClock::system()
{
    RecorderClock c;
    c.monotonicMs = &HidTransport::steadyMs;
    c.wallMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    // Lets attach() pass on the transport's read times. They are compared with monotonicMs, so
    // that has to be the transport's own clock, as it is here.
    c.stampsAtRead = true;
    return c;
}

MeasurementRecorder::MeasurementRecorder(RecorderClock clock, QObject* parent)
    : QObject(parent)
    , m_clock(std::move(clock))
{
    connect(&m_gapTimer, &QTimer::timeout, this, &MeasurementRecorder::poll);
}

MeasurementRecorder::~MeasurementRecorder()
{
    if (m_state == State::Recording)
        stop();
}

// Replaces an earlier transport after cutting its connections, so packets are not recorded twice;
// null only detaches.
void MeasurementRecorder::attach(HidTransport* transport)
{
    if (m_transport)
        disconnect(m_transport, nullptr, this, nullptr);
    m_transport = transport;
    if (!transport)
        return;
    connect(transport, &HidTransport::packetReceived, this, [this](const QByteArray& packet, bool) {
        // -1 stands for "no read time" and makes recordMeasurement() use the present moment.
        recordPacket(packet, m_transport && m_clock.stampsAtRead ? m_transport->packetReadAtMs() : -1);
    });
    // Only the loss of the link is handled. A return shows in the file with the first measurement
    // after it, not with the connection itself.
    connect(transport, &HidTransport::connectedChanged, this, [this] {
        if (m_transport && !m_transport->isConnected())
            markDisconnected();
    });
}

QString MeasurementRecorder::defaultPath(const QString& documentsFolder, qint64 wallMs, rowformat::Format format)
{
    const QString docs
        = documentsFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : documentsFolder;
    const QString stamp = QDateTime::fromMSecsSinceEpoch(wallMs).toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QString ext = format == rowformat::Format::Csv ? QStringLiteral(".csv") : QStringLiteral(".jsonl");
    return uniqueSessionPath(docs + QStringLiteral("/Ampliq/Sessions/session_") + stamp, ext);
}

QString MeasurementRecorder::uniqueSessionPath(const QString& base, const QString& ext)
{
    // Two recordings started within one second must not share a file: not
    // the rows, and not the summaries, which are named after the base name
    // alone (a CSV and a JSON Lines recording of one second would write
    // the same ".sessions.json"), nor the note beside either.
    const auto taken = [](const QString& candidate) {
        for (const char* suffix : { ".csv", ".jsonl", ".sessions.json", ".csv.note", ".jsonl.note" }) {
            if (QFileInfo::exists(candidate + QLatin1String(suffix)))
                return true;
        }
        return false;
    };
    QString stem = base;
    for (int n = 2; taken(stem); ++n)
        stem = base + QStringLiteral("_%1").arg(n);
    return stem + ext;
}

// Only the last extension is replaced: a/run.v2.csv gives a/run.v2.sessions.json. Standard output
// has no file to sit beside, so "-" gives an empty path.
QString MeasurementRecorder::summaryPathFor(const QString& sessionPath)
{
    if (sessionPath == QLatin1String("-"))
        return QString();
    const QFileInfo info(sessionPath);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".sessions.json");
}

QString MeasurementRecorder::stateName(State state)
{
    switch (state) {
    case State::Idle:
        return QStringLiteral("idle");
    case State::Recording:
        return QStringLiteral("recording");
    case State::Stopped:
        return QStringLiteral("stopped");
    case State::Failed:
        return QStringLiteral("failed");
    }
    return QString();
}

bool MeasurementRecorder::start(const RecorderOptions& options)
{
    // A start during a recording first closes the old one in full, while its writer, tracker and
    // paths are still in place.
    if (m_state == State::Recording)
        stop();
    m_sessions.clear();
    m_gapOpen = false;
    m_gapMarks = 0;
    m_started = false;
    m_summaryWritten = false;
    m_lastError.clear();
    m_path = options.path.isEmpty() ? defaultPath(options.documentsFolder, m_clock.wallMs(), options.format) : options.path;
    // Rows streamed to standard output keep their summaries in the
    // default place, named as a file of this recording would be.
    if (options.sessions && options.summaryFile)
        m_summaryPath = summaryPathFor(
            m_path == QLatin1String("-") ? defaultPath(options.documentsFolder, m_clock.wallMs(), options.format) : m_path);
    else
        m_summaryPath.clear();
    // A null tracker is how the other methods know that sessions are not wanted.
    m_tracker = options.sessions ? std::make_unique<ChargeSessionTracker>(options.thresholds) : nullptr;

    QPointer<MeasurementRecorder> self(this);
    m_writer = std::make_unique<RowWriter>(
        options.format,
        [self](const QString& message) {
            // Writer thread: hand the failure to the GUI thread.
            QMetaObject::invokeMethod(
                self.data(),
                [self, message] {
                    if (self)
                        self->writerFailed(message);
                },
                Qt::QueuedConnection);
        },
        options.flushIntervalMs);
    QString error;
    // On failure m_started stays false, so elapsedMs() gives 0. The error is emitted before this
    // returns, and the caller's handler may already have acted on it.
    if (!m_writer->open(m_path, &error, options.header)) {
        m_lastError = error;
        setState(State::Failed);
        emit errorOccurred(error);
        return false;
    }
    m_started = true;
    // A time base of zero or more is an origin shared with other recordings; a negative one makes
    // this recording start at its own zero.
    m_startMs = options.timeBaseMs >= 0 ? options.timeBaseMs : m_clock.monotonicMs();
    m_stopMs = -1;
    // Silence is counted from now, not from a shared origin. With an origin of 1000 and a start at
    // 61000, using the origin would make the first check see 60 s of silence.
    m_lastPacketMs = options.timeBaseMs >= 0 ? m_clock.monotonicMs() : m_startMs;
    // Without this timer poll() does not run, so silences go unmarked and a session can end in a
    // gap only when a later row or the stop closes it.
    if (m_clock.gapCheckMs > 0)
        m_gapTimer.start(m_clock.gapCheckMs);
    // Started while the instrument is away: the file opens with a gap.
    if (m_transport && !m_transport->isConnected())
        markDisconnected();
    setState(State::Recording);
    return true;
}

// Grows with the clock while recording and stands still once m_stopMs is set. With a shared origin
// it includes the time before this recording began.
qint64 MeasurementRecorder::elapsedMs() const
{
    if (!m_started)
        return 0;
    const qint64 end = m_stopMs >= 0 ? m_stopMs : m_clock.monotonicMs();
    return qMax<qint64>(0, end - m_startMs);
}

void MeasurementRecorder::stop()
{
    if (m_state != State::Recording)
        return;
    m_gapTimer.stop();
    // Done before the writer closes, so that the summary file can still go through it. With no
    // session open the file is written all the same.
    if (m_tracker) {
        if (const auto closed = m_tracker->finish())
            sessionEnded(*closed);
        else
            writeSummaries();
    }
    m_writer->close();
    // Asked only after close(), because the last rows may be the ones that find the reader gone.
    if (m_writer->outputClosed()) {
        endWithOutputClosed();
        return;
    }
    if (m_writer->failed()) {
        // Failed in the last batch: its report is still on its way.
        m_lastError = m_writer->failureMessage();
        // The state leaves Recording before the queued report arrives, so writerFailed() ignores
        // it and the error is emitted once.
        setState(State::Failed);
        emit errorOccurred(m_lastError);
        return;
    }
    setState(State::Stopped);
}

void MeasurementRecorder::recordPacket(const QByteArray& packet, qint64 readAtMs)
{
    if (m_state != State::Recording || packet::actionableType(packet) != packet::Measurement)
        return;
    recordMeasurement(packet::measurementValues(packet), readAtMs);
}

void MeasurementRecorder::recordMeasurement(const packet::MeasurementValues& values, qint64 readAtMs)
{
    if (m_state != State::Recording)
        return;
    SessionRow row;
    const qint64 now = m_clock.monotonicMs();
    // A read time is used only when it lies between 0 and now; a missing or later one falls back
    // to now.
    const qint64 at = readAtMs >= 0 && readAtMs <= now ? readAtMs : now;
    // Rows are in read order; a stamp never runs back before the origin.
    row.elapsedMs = qMax<qint64>(0, at - m_startMs);
    // The wall time is moved back by the packet's age: read at 9950 and handled at 10000, the row
    // gets the present wall time less 50 ms.
    row.wallMs = m_clock.wallMs() - (now - at);
    // Ends either kind of gap, a lost link or a silence: the first measurement after it carries
    // the mark.
    row.event = m_gapOpen ? SessionRow::Reconnected : SessionRow::Measurement;
    row.values = values;
    m_gapOpen = false;
    m_lastPacketMs = qMax(m_lastPacketMs, at);
    m_writer->append(row);
    if (m_tracker) {
        if (const auto closed = m_tracker->addRow(row))
            sessionEnded(*closed);
    }
}

void MeasurementRecorder::markDisconnected()
{
    markGap(SessionRow::Disconnected);
}

// One gap gives one row, however many reasons it has: a silence followed by an unplug keeps the
// Silent mark and counts once. Only a measurement opens the way for the next gap.
void MeasurementRecorder::markGap(SessionRow::Event event)
{
    if (m_state != State::Recording || m_gapOpen)
        return;
    m_gapOpen = true;
    ++m_gapMarks;
    SessionRow row;
    row.elapsedMs = m_clock.monotonicMs() - m_startMs;
    row.wallMs = m_clock.wallMs();
    row.event = event;
    m_writer->append(row);
    if (m_tracker)
        m_tracker->disconnected(row.elapsedMs);
}

// Does one of two jobs per tick: with the link up and no gap open it looks for silence, and during
// a gap it lets the tracker's time run on.
void MeasurementRecorder::poll()
{
    if (m_state != State::Recording)
        return;
    // Connected and quiet: the tester hangs, or its cable carries power
    // but no data. Without a mark the rows on both sides would look
    // continuous, and the time between them would count as powered.
    if (!m_gapOpen && m_transport && m_transport->isConnected()) {
        const qint64 now = m_clock.monotonicMs();
        // A packet the worker has read but this thread not yet taken (a
        // busy event loop) is no silence of the link.
        const qint64 heard = m_clock.stampsAtRead ? qMax(m_lastPacketMs, m_transport->lastReadAtMs()) : m_lastPacketMs;
        if (now - heard > kSilenceMs)
            markGap(SessionRow::Silent);
        return;
    }
    if (!m_gapOpen || !m_tracker)
        return;
    // No rows arrive during a gap, so the tracker learns of the passing time only here and can
    // close a session before the tester is back.
    if (const auto closed = m_tracker->tick(m_clock.monotonicMs() - m_startMs))
        sessionEnded(*closed);
}

void MeasurementRecorder::sessionEnded(const ChargeSummary& summary)
{
    // Appended before writing, because the file is made anew from the whole list each time;
    // listeners hear of the session last.
    m_sessions.append(summary);
    writeSummaries();
    emit sessionClosed(summary);
}

void MeasurementRecorder::endWithOutputClosed()
{
    // The rows had nowhere left to go; the summaries still have their file.
    m_gapTimer.stop();
    // Coming from stop() the writer is closed already, coming from writerFailed() it is not; this
    // serves both.
    m_writer->close();
    if (m_tracker) {
        if (const auto closed = m_tracker->finish()) {
            // Added directly instead of through sessionEnded(), so the file is written once,
            // below, whether or not a session was open.
            m_sessions.append(*closed);
            emit sessionClosed(*closed);
        }
        if (!m_summaryPath.isEmpty()) {
            QString error;
            if (RowWriter::writeWholeFile(m_summaryPath, summariesJson(), &error))
                m_summaryWritten = true;
            else
                m_lastError = error;
        }
    }
    // Set before the signal, so a handler that calls stop() finds nothing left to do.
    setState(State::Stopped);
    emit outputClosed();
}

void MeasurementRecorder::writeSummaries()
{
    if (m_summaryPath.isEmpty() || !m_writer)
        return;
    // A running writer takes the file over, which keeps the disk work out of the event loop.
    if (m_writer->isRunning()) {
        m_writer->writeSideFile(m_summaryPath, summariesJson());
        return;
    }
    // The writer has stopped (it failed): this last word is written here.
    QString error;
    if (RowWriter::writeWholeFile(m_summaryPath, summariesJson(), &error))
        m_summaryWritten = true;
}

// Needs m_tracker. Callers check m_summaryPath first, and start() fills that only when it also
// creates a tracker.
QByteArray MeasurementRecorder::summariesJson() const
{
    QJsonArray list;
    for (const ChargeSummary& s : qAsConst(m_sessions))
        list.append(s.toJson());
    QJsonObject root;
    // Only the file's name is stored, without its folder, so the reference still fits when both
    // files are moved together.
    root.insert(QStringLiteral("recording"), m_path == QLatin1String("-") ? QStringLiteral("-") : QFileInfo(m_path).fileName());
    const SessionThresholds& t = m_tracker->thresholds();
    root.insert(QStringLiteral("thresholds"), QJsonObject { { QStringLiteral("start_above_A"), t.startAboveA },
                                                            { QStringLiteral("start_hold_s"), t.startHoldMs / 1000.0 },
                                                            { QStringLiteral("stop_below_A"), t.stopBelowA },
                                                            { QStringLiteral("stop_hold_s"), t.stopHoldMs / 1000.0 },
                                                            { QStringLiteral("gap_limit_s"), t.gapLimitMs / 1000.0 } });
    root.insert(QStringLiteral("sessions"), list);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void MeasurementRecorder::writerFailed(const QString& message)
{
    if (m_state != State::Recording)
        return;
    // A reader that went away is a normal end of the output, not an error: the recording ends as
    // Stopped and errorOccurred is not emitted.
    if (m_writer->outputClosed()) {
        endWithOutputClosed();
        return;
    }
    m_lastError = message;
    m_gapTimer.stop();
    // Closed before the tracker finishes, so writeSummaries() no longer finds a running writer and
    // writes the file directly.
    m_writer->close();
    // The session open at the failure ends here, and its summary is kept
    // if the disk still takes that much.
    if (m_tracker) {
        if (const auto closed
            = m_tracker->finish(m_writer->noSpace() ? QStringLiteral("disk full") : QStringLiteral("write failed")))
            sessionEnded(*closed);
    }
    setState(State::Failed);
    emit errorOccurred(message);
}

// Signals only real changes: when a second start() fails right after a first failure,
// errorOccurred is emitted but stateChanged is not.
void MeasurementRecorder::setState(State state)
{
    if (m_state == state)
        return;
    // However a recording ends (stopped, failed, output gone), its length
    // stops growing there.
    if (m_state == State::Recording && m_stopMs < 0)
        m_stopMs = m_clock.monotonicMs();
    m_state = state;
    emit stateChanged();
}
