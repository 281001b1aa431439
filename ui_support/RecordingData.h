#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <atomic>
#include <memory>

class RecordingColumns;

// One recording for a view: its file read into the column store on the
// thread pool (a day of rows takes a fraction of a second, but the window
// keeps drawing meanwhile), then its summary as properties and its rows on
// request. Setting another path drops the load under way.
class RecordingData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    // Untranslated, for the log; the view shows its own text by status.
    Q_PROPERTY(QString error READ error NOTIFY statusChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY loaded)
    Q_PROPERTY(double startS READ startS NOTIFY loaded)
    Q_PROPERTY(double endS READ endS NOTIFY loaded)
    Q_PROPERTY(double durationS READ durationS NOTIFY loaded)
    Q_PROPERTY(double startWallMs READ startWallMs NOTIFY loaded)
    Q_PROPERTY(int gapCount READ gapCount NOTIFY loaded)
    Q_PROPERTY(double chargeMah READ chargeMah NOTIFY loaded)
    Q_PROPERTY(double energyWh READ energyWh NOTIFY loaded)
    Q_PROPERTY(double voltageMax READ voltageMax NOTIFY loaded)
    Q_PROPERTY(double currentMax READ currentMax NOTIFY loaded)
    Q_PROPERTY(double powerMax READ powerMax NOTIFY loaded)
    Q_PROPERTY(bool powerDerived READ powerDerived NOTIFY loaded)
    Q_PROPERTY(int badLines READ badLines NOTIFY loaded)
    // { index, startS, endS, durationS, chargeMah, energyWh, meanV, peakV, meanA, peakA }
    Q_PROPERTY(QVariantList sessions READ sessions NOTIFY loaded)

public:
    enum Status
    {
        Empty,
        Loading,
        Ready,
        Failed
    };
    Q_ENUM(Status)

    explicit RecordingData(QObject* parent = nullptr);
    ~RecordingData() override;

    QString path() const { return m_path; }
    void setPath(const QString& path);
    Status status() const { return m_status; }
    double progress() const { return m_progress; }
    QString error() const { return m_error; }

    int rowCount() const;
    double startS() const;
    double endS() const;
    double durationS() const { return endS() - startS(); }
    double startWallMs() const;
    int gapCount() const;
    double chargeMah() const;
    double energyWh() const;
    double voltageMax() const { return m_voltageMax; }
    double currentMax() const { return m_currentMax; }
    double powerMax() const { return m_powerMax; }
    bool powerDerived() const;
    int badLines() const;
    QVariantList sessions() const { return m_sessions; }

    // The row nearest to `seconds`: { index, seconds, wallMs, voltage,
    // current, power, gap } where gap is true when `seconds` falls inside a
    // gap (the values are then the nearest row's); empty without rows.
    Q_INVOKABLE QVariantMap rowAt(double seconds) const;
    // This recording against `other` aligned at their first sessions:
    // { offsetS, chargeMahA, chargeMahB, chargeDiffMah, energyWhA,
    // energyWhB, energyDiffWh }, `other` being B; empty unless both are ready.
    Q_INVOKABLE QVariantMap compareWith(RecordingData* other) const;
    // The other session files of this recording's folder, newest first:
    // [{ path, name }].
    Q_INVOKABLE QVariantList siblingRecordings() const;

    // The loaded rows (null until ready); shared, so a chart can keep them
    // while another path loads.
    std::shared_ptr<const RecordingColumns> columns() const { return m_columns; }

signals:
    void pathChanged();
    void statusChanged();
    void progressChanged();
    void loaded();

private:
    void start();
    void finish(int generation, std::shared_ptr<RecordingColumns> columns);
    void setStatus(Status status);

    QString m_path;
    Status m_status = Empty;
    double m_progress = 0;
    QString m_error;
    std::shared_ptr<const RecordingColumns> m_columns;
    QVariantList m_sessions;
    double m_voltageMax = 0;
    double m_currentMax = 0;
    double m_powerMax = 0;
    // Which load is current; a finished older one is dropped. Written on the
    // GUI thread, read by the loads to stop early.
    std::shared_ptr<std::atomic<int>> m_generation = std::make_shared<std::atomic<int>>(0);
};
