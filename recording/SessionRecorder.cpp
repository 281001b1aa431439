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
    const QVector<ChargeSummary>& sessions = m_recorder.sessions();
    return sessions.isEmpty() ? QVariantMap() : sessions.last().toJson().toVariantMap();
}

bool SessionRecorder::start(const QString& path, const QString& format, bool sessions)
{
    RecorderOptions options;
    options.path = path;
    options.documentsFolder = m_documentsFolder;
    if (format == QLatin1String("jsonl"))
        options.format = rowformat::Format::JsonLines;
    else if (format != QLatin1String("csv")) {
        emit errorOccurred(QStringLiteral("Unknown session format: %1").arg(format));
        return false;
    }
    options.sessions = sessions;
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
