#pragma once

#include "recording/MeasurementRecorder.h"

#include <QObject>
#include <QVariantMap>

class HidTransport;

// The recorder as QML sees it ("SessionRecorder" in the module
// "Ampliq.Recording"): start and stop, what it is doing, which file, the
// charge sessions so far and the last one's summary. Delegates everything
// to MeasurementRecorder.
class SessionRecorder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool recording READ recording NOTIFY stateChanged)
    Q_PROPERTY(QString currentFile READ currentFile NOTIFY currentFileChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY errorOccurred)
    Q_PROPERTY(int sessionCount READ sessionCount NOTIFY sessionsChanged)
    Q_PROPERTY(QVariantMap lastSummary READ lastSummary NOTIFY sessionsChanged)
    // What the last recording came to, once it has ended: file, durationMs,
    // rows, gaps, sessions, chargeMah and energyWh (the sums over its charge
    // sessions). Empty while recording and before the first.
    Q_PROPERTY(QVariantMap lastRecording READ lastRecording NOTIFY stateChanged)

public:
    explicit SessionRecorder(HidTransport* transport = nullptr, RecorderClock clock = RecorderClock::system(),
                             QObject* parent = nullptr);

    QString state() const { return MeasurementRecorder::stateName(m_recorder.state()); }
    bool recording() const { return m_recorder.state() == MeasurementRecorder::State::Recording; }
    QString currentFile() const { return m_recorder.filePath(); }
    QString lastError() const { return m_recorder.lastError(); }
    int sessionCount() const { return m_recorder.sessions().size(); }
    QVariantMap lastSummary() const;
    QVariantMap lastRecording() const;
    // The recording's length so far on the recorder's monotonic clock; read
    // on the caller's own tick (it changes continuously, so it has no NOTIFY).
    Q_INVOKABLE double elapsedMs() const { return double(m_recorder.elapsedMs()); }
    // A charge session is open (found and not yet closed).
    Q_INVOKABLE bool inSession() const { return m_recorder.inSession(); }
    // Rows handed to the writer so far.
    Q_INVOKABLE double rowsRecorded() const { return double(m_recorder.rowsRecorded()); }

    // path: empty for the default place; format "csv" or "jsonl". Charge
    // sessions are found with the default thresholds.
    Q_INVOKABLE bool start(const QString& path = QString(), const QString& format = QStringLiteral("csv"), bool sessions = true);
    Q_INVOKABLE void stop();

    MeasurementRecorder* recorder() { return &m_recorder; }
    // Where the default path's documents folder is; tests point it elsewhere.
    void setDocumentsFolder(const QString& folder) { m_documentsFolder = folder; }

signals:
    void stateChanged();
    void currentFileChanged();
    void errorOccurred(const QString& message);
    void sessionsChanged();
    void sessionClosed(const QVariantMap& summary);

private:
    MeasurementRecorder m_recorder;
    QString m_documentsFolder;
};
