#pragma once

#include "ui_support/ColumnDecimation.h"
#include "ui_support/WaveRules.h"
#include "ui_support/WaveSeriesSource.h"

#include <QPointF>
#include <QVariantList>
#include <cmath>
#include <vector>

// The power wave page's data model: the recorded history of input voltage
// and output current (one sample per 80 ms tick), the standard curve, the
// view window the main chart shows (follow the newest samples or paused,
// zoom, drag, preview, stepping), the axis ranges, the paused cursor and the
// time labels. The rules themselves are the free functions of WaveRules.h;
// this class applies them and announces a property only when its value
// changed, so a chart bound to an axis is not re-laid out by every sample.
//
// Sample indices count from the first retained sample; trimming the front
// renumbers them, and the view and cursor move with the data.
class WaveHistory : public WaveSeriesSource
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY samplesChanged)
    Q_PROPERTY(int sampleSerial READ sampleSerial NOTIFY samplesChanged)
    Q_PROPERTY(int maxSamples READ maxSamples WRITE setMaxSamples NOTIFY limitsChanged)
    Q_PROPERTY(int defaultViewCount READ defaultViewCount WRITE setDefaultViewCount NOTIFY limitsChanged)
    Q_PROPERTY(int minViewCount READ minViewCount WRITE setMinViewCount NOTIFY limitsChanged)
    Q_PROPERTY(double sampleIntervalSec READ sampleIntervalSec CONSTANT)

    Q_PROPERTY(int viewStart READ viewStart NOTIFY viewChanged)
    Q_PROPERTY(int viewCount READ viewCount NOTIFY viewChanged)
    Q_PROPERTY(int visibleCount READ visibleCount NOTIFY viewChanged)
    Q_PROPERTY(int maxViewStart READ maxViewStart NOTIFY viewChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY viewChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY viewChanged)

    Q_PROPERTY(int hoverIndex READ hoverIndex NOTIFY hoverChanged)
    Q_PROPERTY(bool hoverActive READ hoverActive NOTIFY hoverChanged)

    Q_PROPERTY(bool autoScale READ autoScale WRITE setAutoScale NOTIFY axesChanged)
    Q_PROPERTY(int currentRangeIndex READ currentRangeIndex WRITE setCurrentRangeIndex NOTIFY axesChanged)
    Q_PROPERTY(QVariantList currentRangeOptions READ currentRangeOptions CONSTANT)
    Q_PROPERTY(double voltageAxisMin READ voltageAxisMin NOTIFY axesChanged)
    Q_PROPERTY(double voltageAxisMax READ voltageAxisMax NOTIFY axesChanged)
    Q_PROPERTY(double currentAxisMax READ currentAxisMax NOTIFY axesChanged)

    // The newest sample of the view against the axes: +1 above, -1 below.
    Q_PROPERTY(int voltageOffScale READ voltageOffScale NOTIFY marksChanged)
    Q_PROPERTY(int currentOffScale READ currentOffScale NOTIFY marksChanged)
    Q_PROPERTY(double markVoltage READ markVoltage NOTIFY marksChanged)
    Q_PROPERTY(double markCurrent READ markCurrent NOTIFY marksChanged)

    Q_PROPERTY(int standardCount READ standardCount NOTIFY standardChanged)
    Q_PROPERTY(bool standardImported READ standardImported NOTIFY standardChanged)

    Q_PROPERTY(int mainTickCount READ mainTickCount WRITE setMainTickCount NOTIFY mainTicksChanged)
    Q_PROPERTY(QVariantList mainTimeTicks READ mainTimeTicks NOTIFY mainTicksChanged)
    Q_PROPERTY(int previewTickCount READ previewTickCount WRITE setPreviewTickCount NOTIFY previewChanged)
    Q_PROPERTY(QVariantList previewTimeTicks READ previewTimeTicks NOTIFY previewChanged)
    // The preview is redrawn every fifth sample (and on a clear or a bulk
    // fill); these hold what it showed at its last refresh.
    Q_PROPERTY(int previewRevision READ previewRevision NOTIFY previewChanged)
    Q_PROPERTY(int previewCount READ previewCount NOTIFY previewChanged)

public:
    enum Channel
    {
        Voltage = 0,
        Current = 1,
        Standard = 2
    };
    Q_ENUM(Channel)

    explicit WaveHistory(QObject* parent = nullptr);

    int channelSize(int channel) const override;
    const double* channelData(int channel) const override;
    const decimation::MinMaxPyramid* channelPyramid(int channel) const override;

    int count() const { return int(m_voltage.size()); }
    int sampleSerial() const { return m_serial; }
    int maxSamples() const { return m_maxSamples; }
    void setMaxSamples(int value);
    int defaultViewCount() const { return m_defaultView; }
    void setDefaultViewCount(int value);
    int minViewCount() const { return m_minView; }
    void setMinViewCount(int value);
    double sampleIntervalSec() const { return 0.08; }

    int viewStart() const { return m_viewStart; }
    int viewCount() const { return m_viewCount; }
    int visibleCount() const { return waverules::visibleCount(count(), m_viewStart, m_viewCount); }
    int maxViewStart() const { return waverules::maxViewStart(count(), m_viewCount); }
    bool running() const { return m_running; }
    void setRunning(bool running);
    bool dragging() const { return m_dragging; }

    int hoverIndex() const { return m_hoverIndex; }
    bool hoverActive() const { return m_hoverIndex >= 0 && !m_running; }

    bool autoScale() const { return m_autoScale; }
    void setAutoScale(bool on);
    int currentRangeIndex() const { return m_rangeIndex; }
    void setCurrentRangeIndex(int index);
    QVariantList currentRangeOptions() const;
    double voltageAxisMin() const { return m_voltageAxis.min; }
    double voltageAxisMax() const { return m_voltageAxis.max; }
    double currentAxisMax() const { return m_currentAxisMax; }

    int voltageOffScale() const { return waverules::offScale(m_markVoltage, m_voltageAxis.min, m_voltageAxis.max); }
    int currentOffScale() const { return waverules::offScale(m_markCurrent, 0, m_currentAxisMax); }
    double markVoltage() const { return m_markVoltage; }
    double markCurrent() const { return m_markCurrent; }

    int standardCount() const { return int(m_standard.size()); }
    bool standardImported() const { return m_standardImported; }

    int mainTickCount() const { return m_mainTickCount; }
    void setMainTickCount(int n);
    QVariantList mainTimeTicks() const { return toVariant(m_mainTicks); }
    int previewTickCount() const { return m_previewTickCount; }
    void setPreviewTickCount(int n);
    QVariantList previewTimeTicks() const { return toVariant(m_previewTicks); }
    int previewRevision() const { return m_previewRevision; }
    int previewCount() const { return m_previewCount; }

    // One sample of each; trims the front past maxSamples.
    Q_INVOKABLE void append(double voltage, double current);
    // Many samples at once (tests, imports): one change, one preview refresh.
    Q_INVOKABLE void appendSamples(const QVariantList& voltages, const QVariantList& currents);
    Q_INVOKABLE void clear();
    // 0 for an index outside the history or a sample that is not a number.
    Q_INVOKABLE double voltageAt(int index) const { return valueAt(m_voltage, index); }
    Q_INVOKABLE double currentAt(int index) const { return valueAt(m_current, index); }
    Q_INVOKABLE double standardAt(int index) const { return valueAt(m_standard, index); }

    // Navigation. Each of them pauses (but zooming fully out, which resumes)
    // and puts the cursor on a sample of the new view.
    Q_INVOKABLE void zoom(int deltaSteps);
    Q_INVOKABLE void centerOn(double ratio);
    Q_INVOKABLE void step(int delta);
    Q_INVOKABLE bool beginDrag(double x);
    Q_INVOKABLE void dragTo(double x, double plotWidth);
    Q_INVOKABLE void endDrag();
    Q_INVOKABLE void togglePlayback();
    Q_INVOKABLE void resetViewToLatest();
    // The cursor on sample `local` of the view (clamped); off while running.
    Q_INVOKABLE void setHoverLocal(int local);
    Q_INVOKABLE void clearHover();

    Q_INVOKABLE bool setStandardCurve(const QVariantList& values);
    Q_INVOKABLE void resetStandardCurve();

    // The samples of a channel as a list (for saving an archive).
    Q_INVOKABLE QVariantList samples(int channel) const;
    // How many time labels fit in a width (unit: the page's spacing unit).
    Q_INVOKABLE int tickCountFor(double pixelWidth, int maxCount, int minCount, double unit) const
    {
        return waverules::responsiveTickCount(pixelWidth, maxCount, minCount, unit);
    }

    // Geometry helpers for the panels, over the current history and view.
    Q_INVOKABLE double bandWidth(double plotWidth) const;
    Q_INVOKABLE double bandX(double plotX, double plotWidth) const;
    Q_INVOKABLE double hoverTimeSec(double deviceTimeSec) const;
    Q_INVOKABLE double labelX(double plotX, double plotWidth, double ratio, double labelWidth) const;
    Q_INVOKABLE QPointF tipPosition(double anchorX, double anchorY, double tipWidth, double tipHeight, double chartWidth,
                                    double chartHeight) const;

signals:
    void samplesChanged();
    void limitsChanged();
    void viewChanged();
    void hoverChanged();
    void axesChanged();
    void marksChanged();
    void standardChanged();
    void mainTicksChanged();
    void previewChanged();

private:
    // What the properties showed before a change, to announce only the
    // groups that really changed.
    struct Snapshot
    {
        int viewStart, viewCount, maxStart, visible;
        bool running, dragging;
        int hover;
        bool hoverActive;
        double vMin, vMax, aMax;
        bool autoScale;
        int range;
        int vOff, aOff;
        double markV, markA;
    };
    Snapshot snapshot() const;
    void announce(const Snapshot& before);
    // Follows the newest samples or clamps the paused view, then derives the
    // axes, marks and labels.
    void settle();
    void recomputeAxes();
    void refreshPreview();
    void updateMainTicks();
    void cursorToMiddle();
    void trimFront();
    // Grows the sample pyramids' rings when the history holds more than
    // they keep (a lowered maxSamples is reached by trims over time).
    void keepPyramids();
    static double valueAt(const std::vector<double>& data, int index);
    static QVariantList toVariant(const QVector<waverules::Tick>& ticks);

    std::vector<double> m_voltage;
    std::vector<double> m_current;
    std::vector<double> m_standard;
    // Voltage, current, standard: min/max blocks of each, kept with the data.
    decimation::MinMaxPyramid m_pyramids[3];
    bool m_standardImported = false;
    int m_serial = 0;
    int m_maxSamples = 3000;
    int m_defaultView = 60;
    int m_minView = 15;
    int m_viewStart = 0;
    int m_viewCount = 60;
    bool m_running = true;
    bool m_dragging = false;
    double m_dragStartX = 0;
    int m_dragStartView = 0;
    int m_hoverIndex = -1;
    bool m_autoScale = false;
    int m_rangeIndex = 3;
    const QVector<double> m_rangeOptions { 0.7, 1.4, 3.5, 7 };
    waverules::Range m_voltageAxis { 0, 6 };
    double m_currentAxisMax = 7;
    double m_markVoltage = NAN;
    double m_markCurrent = NAN;
    int m_mainTickCount = 6;
    QVector<waverules::Tick> m_mainTicks;
    int m_previewTickCount = 8;
    QVector<waverules::Tick> m_previewTicks;
    int m_previewRevision = 0;
    int m_previewCount = 0;
};
