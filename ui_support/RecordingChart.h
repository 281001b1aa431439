#pragma once

#include "ui_support/WaveChart.h"
#include "ui_support/WaveSeriesSource.h" // WaveChart keeps a QPointer to one

#include <QColor>
#include <QPointer>

class RecordingData;

// The chart of a recording: the wave chart's plot, grid and value axes,
// with the recording's voltage and power against the left axis and its
// current against the right, in seconds of the recording along x. The
// charge sessions are shaded behind the lines; a gap ends a line. A second
// recording can be laid over it, shifted by overlayOffset seconds and drawn
// dashed. Lines are min/max per pixel column of the rows in view
// (timeddecimation), so a day costs what a minute does.
class RecordingChart : public WaveChart
{
    Q_OBJECT
    Q_PROPERTY(RecordingData* recording READ recording WRITE setRecording NOTIFY recordingChanged)
    Q_PROPERTY(RecordingData* overlay READ overlay WRITE setOverlay NOTIFY recordingChanged)
    Q_PROPERTY(double overlayOffset READ overlayOffset WRITE setOverlayOffset NOTIFY styleChanged)
    Q_PROPERTY(bool voltageVisible READ voltageVisible WRITE setVoltageVisible NOTIFY styleChanged)
    Q_PROPERTY(bool currentVisible READ currentVisible WRITE setCurrentVisible NOTIFY styleChanged)
    Q_PROPERTY(bool powerVisible READ powerVisible WRITE setPowerVisible NOTIFY styleChanged)
    Q_PROPERTY(bool sessionsVisible READ sessionsVisible WRITE setSessionsVisible NOTIFY styleChanged)
    Q_PROPERTY(QColor voltageColor READ voltageColor WRITE setVoltageColor NOTIFY styleChanged)
    Q_PROPERTY(QColor currentColor READ currentColor WRITE setCurrentColor NOTIFY styleChanged)
    Q_PROPERTY(QColor powerColor READ powerColor WRITE setPowerColor NOTIFY styleChanged)
    Q_PROPERTY(QColor sessionColor READ sessionColor WRITE setSessionColor NOTIFY styleChanged)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY styleChanged)
    // What the last build drew: lines and their points (all curves), and
    // how many builds there were.
    Q_PROPERTY(int drawnLines READ drawnLines NOTIFY drawn)
    Q_PROPERTY(int drawnPoints READ drawnPoints NOTIFY drawn)
    Q_PROPERTY(int recordingBuilds READ recordingBuilds NOTIFY drawn)

public:
    explicit RecordingChart(QQuickItem* parent = nullptr);

    RecordingData* recording() const { return m_recording; }
    void setRecording(RecordingData* r);
    RecordingData* overlay() const { return m_overlay; }
    void setOverlay(RecordingData* r);

#define RECORDING_CHART_FIELD(Type, name, Name) \
    Type name() const                           \
    {                                           \
        return m_##name;                        \
    }                                           \
    void set##Name(const Type& v)               \
    {                                           \
        if (m_##name == v)                      \
            return;                             \
        m_##name = v;                           \
        emit styleChanged();                    \
        touch();                                \
    }
    RECORDING_CHART_FIELD(double, overlayOffset, OverlayOffset)
    RECORDING_CHART_FIELD(bool, voltageVisible, VoltageVisible)
    RECORDING_CHART_FIELD(bool, currentVisible, CurrentVisible)
    RECORDING_CHART_FIELD(bool, powerVisible, PowerVisible)
    RECORDING_CHART_FIELD(bool, sessionsVisible, SessionsVisible)
    RECORDING_CHART_FIELD(QColor, voltageColor, VoltageColor)
    RECORDING_CHART_FIELD(QColor, currentColor, CurrentColor)
    RECORDING_CHART_FIELD(QColor, powerColor, PowerColor)
    RECORDING_CHART_FIELD(QColor, sessionColor, SessionColor)
    RECORDING_CHART_FIELD(double, lineWidth, LineWidth)
#undef RECORDING_CHART_FIELD

    int drawnLines() const
    {
        return m_drawnLines;
    }
    int drawnPoints() const
    {
        return m_drawnPoints;
    }
    int recordingBuilds() const
    {
        return m_recordingBuilds;
    }

signals:
    void recordingChanged();
    void styleChanged();
    void drawn();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    void touch();
    void watch(RecordingData* r);

    QPointer<RecordingData> m_recording;
    QPointer<RecordingData> m_overlay;
    double m_overlayOffset = 0;
    bool m_voltageVisible = true;
    bool m_currentVisible = true;
    bool m_powerVisible = true;
    bool m_sessionsVisible = true;
    QColor m_voltageColor = Qt::cyan;
    QColor m_currentColor = Qt::red;
    QColor m_powerColor = Qt::yellow;
    QColor m_sessionColor = QColor(54, 224, 208, 40);
    double m_lineWidth = 1.6;
    bool m_dirty = true;
    int m_drawnLines = 0;
    int m_drawnPoints = 0;
    int m_recordingBuilds = 0;
};
