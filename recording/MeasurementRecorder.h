#pragma once

#include "recording/ChargeSessions.h"
#include "recording/RowFormat.h"
#include "recording/RowWriter.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <functional>
#include <memory>

class HidTransport;

// Time as the recorder sees it: a monotonic clock for the elapsed column
// (never jumps with the wall clock) and the wall clock for the time column.
// Tests hand in virtual clocks.
struct RecorderClock
{
    std::function<qint64()> monotonicMs;
    std::function<qint64()> wallMs;
    // How often a silent link and a long gap are checked for; 0: never
    // (tests call poll() on their own clock instead).
    int gapCheckMs = 250;
    // monotonicMs is the transport's clock too: rows then take the time
    // their packet was read (HidTransport::packetReadAtMs), not the time the
    // GUI thread got to them. A test clock that steps on every reading is
    // no such clock.
    bool stampsAtRead = false;
    static RecorderClock system();
};

struct RecorderOptions
{
    QString path;            // empty: documentsFolder + "/Ampliq/Sessions/session_yyyyMMdd_HHmmss.csv"
    QString documentsFolder; // empty: the user's documents folder
    rowformat::Format format = rowformat::Format::Csv;
    bool sessions = false;
    bool summaryFile = true; // with sessions: write their summaries beside the file
    SessionThresholds thresholds;
    int flushIntervalMs = RowWriter::kDefaultFlushIntervalMs;
    // The origin of the elapsed column on the monotonic clock; -1: the
    // start. Recordings of several testers share one, so their rows compare.
    qint64 timeBaseMs = -1;
    rowformat::FileHeader header; // which tester; empty: no device lines
};

// Records every measurement packet of the link as one row, marks the gaps
// where the instrument went away, and (optionally) finds charge sessions
// and writes their summaries beside the file. GUI thread; the rows go to
// disk on the writer's thread.
class MeasurementRecorder : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Idle,
        Recording,
        Stopped,
        Failed
    };

    explicit MeasurementRecorder(RecorderClock clock = RecorderClock::system(), QObject* parent = nullptr);
    ~MeasurementRecorder() override;

    // Follows a link's transport: its packets and its disconnects.
    void attach(HidTransport* transport);

    // Opens the file; false (with errorOccurred) when that fails.
    bool start(const RecorderOptions& options);
    // Closes the open session, writes the last rows and the summaries.
    void stop();

    // The feed, also callable directly. readAtMs: when the packet was read,
    // on the monotonic clock; -1: now.
    void recordPacket(const QByteArray& packet, qint64 readAtMs = -1);
    void recordMeasurement(const packet::MeasurementValues& values, qint64 readAtMs = -1);
    void markDisconnected();
    // The periodic check: a link that is connected but has sent no packet
    // for more than kSilenceMs gets a gap marked "silent" (closed by the
    // next packet), and a session whose gap grew too long is closed.
    void poll();
    static constexpr qint64 kSilenceMs = 1000;

    State state() const { return m_state; }
    // The file of the last start() was opened: there is a recording to speak of.
    bool wasStarted() const { return m_started; }
    QString filePath() const { return m_path; }
    QString summaryPath() const { return m_summaryPath; }
    // The summaries file was written at least once in this recording.
    bool summaryWritten() const { return m_summaryWritten || (m_writer && m_writer->sideFilesWritten() > 0); }
    QString lastError() const { return m_lastError; }
    const QVector<ChargeSummary>& sessions() const { return m_sessions; }
    bool inSession() const { return m_tracker && m_tracker->inSession(); }
    double sessionChargeMah() const { return m_tracker ? m_tracker->runningChargeMah() : 0.0; }
    double sessionEnergyWh() const { return m_tracker ? m_tracker->runningEnergyWh() : 0.0; }
    quint64 rowsRecorded() const { return m_writer ? m_writer->rowsAppended() : 0; }
    quint64 rowsWritten() const { return m_writer ? m_writer->rowsWritten() : 0; }
    quint64 bytesWritten() const { return m_writer ? m_writer->bytesWritten() : 0; }
    quint64 gapMarks() const { return m_gapMarks; }
    // Time since start() on the monotonic clock; after stop() the length
    // the recording reached. 0 before any start.
    qint64 elapsedMs() const;
    // fdatasync calls of the writer and the time they took.
    quint64 syncs() const { return m_writer ? m_writer->syncs() : 0; }
    quint64 syncNs() const { return m_writer ? m_writer->syncNs() : 0; }

    static QString defaultPath(const QString& documentsFolder, qint64 wallMs, rowformat::Format format);
    // base + ext, or base_2 + ext, base_3 + ext, ...: the first whose
    // recording files (rows in either format, summaries, notes) are all free.
    static QString uniqueSessionPath(const QString& base, const QString& ext);
    static QString summaryPathFor(const QString& sessionPath);
    static QString stateName(State state);

signals:
    void stateChanged();
    void errorOccurred(const QString& message);
    // Standard output's reader went away (a pipe to "head", say): the
    // recording has stopped, which is no error.
    void outputClosed();
    void sessionClosed(const ChargeSummary& summary);

private:
    void setState(State state);
    void writerFailed(const QString& message);
    void sessionEnded(const ChargeSummary& summary);
    void writeSummaries();
    QByteArray summariesJson() const;
    void endWithOutputClosed();
    void markGap(SessionRow::Event event);

    const RecorderClock m_clock;
    QPointer<HidTransport> m_transport;
    State m_state = State::Idle;
    QString m_path;
    QString m_summaryPath;
    QString m_lastError;
    std::unique_ptr<RowWriter> m_writer;
    std::unique_ptr<ChargeSessionTracker> m_tracker;
    QVector<ChargeSummary> m_sessions;
    QTimer m_gapTimer;
    qint64 m_startMs = 0;
    qint64 m_stopMs = -1; // monotonic: when stop() ran; -1 while recording
    bool m_gapOpen = false;
    bool m_started = false;
    bool m_summaryWritten = false; // written here, after the writer had stopped
    qint64 m_lastPacketMs = 0;     // monotonic: the last packet, or the start
    quint64 m_gapMarks = 0;
};
