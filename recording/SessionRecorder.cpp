/*
 * Turns QML calls into recorder options, and recorder results into the variant maps QML reads.
 * Signals flow the other way: the constructor connects the recorder's state, error and session
 * signals to the ones declared here. A changed file name or a session list replaced by a new start
 * has no such connection, so start() compares before and after the call and emits those changes
 * itself.
 */
#include "recording/SessionRecorder.h"

SessionRecorder::SessionRecorder(HidTransport* transport, RecorderClock clock, QObject* parent)
    : QObject(parent)
    , m_recorder(std::move(clock))
{
    m_recorder.attach(transport);
    connect(&m_recorder, &MeasurementRecorder::stateChanged, this, &SessionRecorder::stateChanged);
    connect(&m_recorder, &MeasurementRecorder::errorOccurred, this, &SessionRecorder::errorOccurred);
    connect(&m_recorder, &MeasurementRecorder::sessionClosed, this, [this](const ChargeSummary& s) {
        emit sessionsChanged();
        emit sessionClosed(s.toJson().toVariantMap());
    });
}

QVariantMap SessionRecorder::lastSummary() const
{
    // last() needs a non-empty list, so without sessions the result is an empty map.
    const QVector<ChargeSummary>& sessions = m_recorder.sessions();
    return sessions.isEmpty() ? QVariantMap() : sessions.last().toJson().toVariantMap();
}

QVariantMap SessionRecorder::lastRecording() const
{
    if (!m_recorder.wasStarted() || m_recorder.state() == MeasurementRecorder::State::Recording)
        return QVariantMap();
    // The sums start at zero, so a recording without charge sessions still carries both keys, each
    // 0.
    double mah = 0.0;
    double wh = 0.0;
    for (const ChargeSummary& s : m_recorder.sessions()) {
        mah += s.chargeMah;
        wh += s.energyWh;
    }
    return QVariantMap {
        { QStringLiteral("file"), m_recorder.filePath() },
        { QStringLiteral("state"), state() },
        { QStringLiteral("durationMs"), double(m_recorder.elapsedMs()) },
        { QStringLiteral("rows"), double(m_recorder.rowsRecorded()) },
        { QStringLiteral("gaps"), double(m_recorder.gapMarks()) },
        { QStringLiteral("sessions"), m_recorder.sessions().size() },
        { QStringLiteral("chargeMah"), mah },
        { QStringLiteral("energyWh"), wh },
    };
}

bool SessionRecorder::start(const QString& path, const QString& format, bool sessions)
{
    RecorderOptions options;
    options.path = path;
    options.documentsFolder = m_documentsFolder;
    // "csv" sets nothing and relies on the default in RecorderOptions. Any other name returns
    // before the recorder is touched, so a running recording goes on.
    if (format == QLatin1String("jsonl"))
        options.format = rowformat::Format::JsonLines;
    else if (format != QLatin1String("csv")) {
        emit errorOccurred(QStringLiteral("Unknown session format: %1").arg(format));
        return false;
    }
    options.sessions = sessions;
    // Both are read before start() can change them. The signals below depend on this comparison
    // and not on ok, so a failed start that changed the path is announced too.
    const QString before = m_recorder.filePath();
    const int sessionsBefore = m_recorder.sessions().size();
    const bool ok = m_recorder.start(options);
    if (m_recorder.filePath() != before)
        emit currentFileChanged();
    if (sessionsBefore != 0)
        emit sessionsChanged();
    return ok;
}

void SessionRecorder::stop()
{
    m_recorder.stop();
}
