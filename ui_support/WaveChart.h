#pragma once

#include "ui_support/WaveCurve.h"
#include "ui_support/WavePainterNode.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QQmlListProperty>
#include <QQuickItem>
#include <QVector>

class WaveSeriesSource;
struct WaveChartLine;
class WaveChartNode;
namespace decimation {
struct IndexSpan;
struct Mapping;
}

// A line chart on the Qt Quick scene graph: a plot area with its grid, two
// value axes (left and right) with their labels, and curves read from a
// WaveSeriesSource. It draws what the power wave page needs and nothing
// else, at the cost of what changed:
// - the plot fill and grid are rectangle nodes and the axis labels a
//   texture either side of the plot, built again only when the size, a
//   value range, a colour, the font or the language changes
//   (backgroundBuilds counts it); the time range moves the curves only, as
//   the time grid is evenly spaced whatever it shows;
// - the curves are rebuilt when their visible samples, the ranges or the
//   size change (curveBuilds counts it), with at most two points per pixel
//   column (min/max decimation), so 864,000 samples cost what 2,000 do.
// Under OpenGL the curves are triangle geometry; the software scene graph
// does not draw custom geometry, so there they are painted by a render node
// with QPainter. The choice is made per window at run time.
class WaveChart : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(WaveSeriesSource* source READ source WRITE setSource NOTIFY sourceChanged)
    // Redraw the curves whenever the source changes; when false, only when
    // `revision` (or a range or the size) changes.
    Q_PROPERTY(bool followSource READ followSource WRITE setFollowSource NOTIFY sourceChanged)
    Q_PROPERTY(int revision READ revision WRITE setRevision NOTIFY revisionChanged)
    // While frozen (a window resize under way) nothing is rebuilt.
    Q_PROPERTY(bool frozen READ frozen WRITE setFrozen NOTIFY frozenChanged)
    Q_PROPERTY(QQmlListProperty<WaveCurve> curves READ curves)
    Q_CLASSINFO("DefaultProperty", "curves")

    Q_PROPERTY(double xMin READ xMin WRITE setXMin NOTIFY rangesChanged)
    Q_PROPERTY(double xMax READ xMax WRITE setXMax NOTIFY rangesChanged)
    Q_PROPERTY(double leftMin READ leftMin WRITE setLeftMin NOTIFY rangesChanged)
    Q_PROPERTY(double leftMax READ leftMax WRITE setLeftMax NOTIFY rangesChanged)
    Q_PROPERTY(double rightMin READ rightMin WRITE setRightMin NOTIFY rangesChanged)
    Q_PROPERTY(double rightMax READ rightMax WRITE setRightMax NOTIFY rangesChanged)

    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY lookChanged)
    Q_PROPERTY(QColor plotColor READ plotColor WRITE setPlotColor NOTIFY lookChanged)
    Q_PROPERTY(bool gridVisible READ gridVisible WRITE setGridVisible NOTIFY lookChanged)
    Q_PROPERTY(int xGridCount READ xGridCount WRITE setXGridCount NOTIFY lookChanged)
    Q_PROPERTY(QColor xGridColor READ xGridColor WRITE setXGridColor NOTIFY lookChanged)
    Q_PROPERTY(int yTickCount READ yTickCount WRITE setYTickCount NOTIFY lookChanged)
    Q_PROPERTY(QColor yGridColor READ yGridColor WRITE setYGridColor NOTIFY lookChanged)
    Q_PROPERTY(bool axisLineVisible READ axisLineVisible WRITE setAxisLineVisible NOTIFY lookChanged)
    Q_PROPERTY(QColor axisLineColor READ axisLineColor WRITE setAxisLineColor NOTIFY lookChanged)
    Q_PROPERTY(bool labelsVisible READ labelsVisible WRITE setLabelsVisible NOTIFY lookChanged)
    Q_PROPERTY(QFont labelFont READ labelFont WRITE setLabelFont NOTIFY lookChanged)
    Q_PROPERTY(QColor leftLabelColor READ leftLabelColor WRITE setLeftLabelColor NOTIFY lookChanged)
    Q_PROPERTY(QColor rightLabelColor READ rightLabelColor WRITE setRightLabelColor NOTIFY lookChanged)
    Q_PROPERTY(int leftDecimals READ leftDecimals WRITE setLeftDecimals NOTIFY lookChanged)
    Q_PROPERTY(int rightDecimals READ rightDecimals WRITE setRightDecimals NOTIFY lookChanged)
    Q_PROPERTY(QString leftSuffix READ leftSuffix WRITE setLeftSuffix NOTIFY lookChanged)
    Q_PROPERTY(QString rightSuffix READ rightSuffix WRITE setRightSuffix NOTIFY lookChanged)
    Q_PROPERTY(double marginLeft READ marginLeft WRITE setMarginLeft NOTIFY lookChanged)
    Q_PROPERTY(double marginTop READ marginTop WRITE setMarginTop NOTIFY lookChanged)
    Q_PROPERTY(double marginRight READ marginRight WRITE setMarginRight NOTIFY lookChanged)
    Q_PROPERTY(double marginBottom READ marginBottom WRITE setMarginBottom NOTIFY lookChanged)

    Q_PROPERTY(QRectF plotArea READ plotArea NOTIFY plotAreaChanged)
    Q_PROPERTY(int backgroundBuilds READ backgroundBuilds NOTIFY buildsChanged)
    Q_PROPERTY(int curveBuilds READ curveBuilds NOTIFY buildsChanged)
    // True when the curves are painted by the software path.
    Q_PROPERTY(bool softwarePath READ softwarePath NOTIFY buildsChanged)

public:
    explicit WaveChart(QQuickItem* parent = nullptr);
    ~WaveChart() override;

    WaveSeriesSource* source() const { return m_source; }
    void setSource(WaveSeriesSource* source);
    bool followSource() const { return m_followSource; }
    void setFollowSource(bool follow);
    int revision() const { return m_revision; }
    void setRevision(int revision);
    bool frozen() const { return m_frozen; }
    void setFrozen(bool frozen);
    QQmlListProperty<WaveCurve> curves();

#define WAVE_CHART_FIELD(Type, name, Name, signal) \
    Type name() const                              \
    {                                              \
        return m_##name;                           \
    }                                              \
    void set##Name(const Type& v)                  \
    {                                              \
        if (m_##name == v)                         \
            return;                                \
        m_##name = v;                              \
        signal();                                  \
    }
    WAVE_CHART_FIELD(double, xMin, XMin, xRangeTouched)
    WAVE_CHART_FIELD(double, xMax, XMax, xRangeTouched)
    WAVE_CHART_FIELD(double, leftMin, LeftMin, rangeTouched)
    WAVE_CHART_FIELD(double, leftMax, LeftMax, rangeTouched)
    WAVE_CHART_FIELD(double, rightMin, RightMin, rangeTouched)
    WAVE_CHART_FIELD(double, rightMax, RightMax, rangeTouched)
    WAVE_CHART_FIELD(QColor, backgroundColor, BackgroundColor, lookTouched)
    WAVE_CHART_FIELD(QColor, plotColor, PlotColor, lookTouched)
    WAVE_CHART_FIELD(bool, gridVisible, GridVisible, lookTouched)
    WAVE_CHART_FIELD(int, xGridCount, XGridCount, lookTouched)
    WAVE_CHART_FIELD(QColor, xGridColor, XGridColor, lookTouched)
    WAVE_CHART_FIELD(int, yTickCount, YTickCount, lookTouched)
    WAVE_CHART_FIELD(QColor, yGridColor, YGridColor, lookTouched)
    WAVE_CHART_FIELD(bool, axisLineVisible, AxisLineVisible, lookTouched)
    WAVE_CHART_FIELD(QColor, axisLineColor, AxisLineColor, lookTouched)
    WAVE_CHART_FIELD(bool, labelsVisible, LabelsVisible, lookTouched)
    WAVE_CHART_FIELD(QFont, labelFont, LabelFont, lookTouched)
    WAVE_CHART_FIELD(QColor, leftLabelColor, LeftLabelColor, lookTouched)
    WAVE_CHART_FIELD(QColor, rightLabelColor, RightLabelColor, lookTouched)
    WAVE_CHART_FIELD(int, leftDecimals, LeftDecimals, lookTouched)
    WAVE_CHART_FIELD(int, rightDecimals, RightDecimals, lookTouched)
    WAVE_CHART_FIELD(QString, leftSuffix, LeftSuffix, lookTouched)
    WAVE_CHART_FIELD(QString, rightSuffix, RightSuffix, lookTouched)
    WAVE_CHART_FIELD(double, marginLeft, MarginLeft, lookTouched)
    WAVE_CHART_FIELD(double, marginTop, MarginTop, lookTouched)
    WAVE_CHART_FIELD(double, marginRight, MarginRight, lookTouched)
    WAVE_CHART_FIELD(double, marginBottom, MarginBottom, lookTouched)
#undef WAVE_CHART_FIELD

    QRectF plotArea() const
    {
        return m_plot;
    }
    int backgroundBuilds() const
    {
        return m_backgroundBuilds;
    }
    int curveBuilds() const
    {
        return m_curveBuilds;
    }
    bool softwarePath() const
    {
        return m_software;
    }

    // Data x under a pixel x of the item, and the item position of a data
    // point against the left or right axis.
    Q_INVOKABLE double xValueAt(double pixelX) const;
    Q_INVOKABLE QPointF mapToPosition(double x, double value, int axis) const;

signals:
    void sourceChanged();
    void revisionChanged();
    void frozenChanged();
    void rangesChanged();
    void lookChanged();
    void plotAreaChanged();
    void buildsChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) override;
    void geometryChanged(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void xRangeTouched();
    void rangeTouched();
    void lookTouched();
    void onSourceChanged();
    void curvesTouched();
    void scheduleBackground();
    void scheduleCurves();
    void layoutPlot();
    QString leftLabel(double v) const;
    QString rightLabel(double v) const;
    QImage paintLabels(qreal dpr, bool left) const;
    void buildBackground(WaveChartNode* root, QQuickWindow* win, bool software, QVector<WavePainterNode::Fill>* backdrop);
    bool curvesAffected() const;
    bool strokeOneToOne(WaveChartLine& cache, WaveCurve* curve, const double* data, const decimation::IndexSpan& span,
                        const decimation::Mapping& map);

    static void appendCurve(QQmlListProperty<WaveCurve>* list, WaveCurve* curve);
    static int curveCount(QQmlListProperty<WaveCurve>* list);
    static WaveCurve* curveAt(QQmlListProperty<WaveCurve>* list, int index);
    static void clearCurves(QQmlListProperty<WaveCurve>* list);

    QPointer<WaveSeriesSource> m_source;
    bool m_followSource = true;
    int m_revision = 0;
    bool m_frozen = false;
    QVector<WaveCurve*> m_curves;

    double m_xMin = 0;
    double m_xMax = 1;
    double m_leftMin = 0;
    double m_leftMax = 1;
    double m_rightMin = 0;
    double m_rightMax = 1;
    QColor m_backgroundColor = Qt::transparent;
    QColor m_plotColor = Qt::black;
    bool m_gridVisible = true;
    int m_xGridCount = 21;
    QColor m_xGridColor = QColor(0x25, 0x31, 0x3A);
    int m_yTickCount = 11;
    QColor m_yGridColor = QColor(0x26, 0x31, 0x3B);
    bool m_axisLineVisible = false;
    QColor m_axisLineColor = QColor(0x5E, 0x73, 0x80);
    bool m_labelsVisible = true;
    QFont m_labelFont;
    QColor m_leftLabelColor = Qt::white;
    QColor m_rightLabelColor = Qt::white;
    int m_leftDecimals = 1;
    int m_rightDecimals = 2;
    QString m_leftSuffix;
    QString m_rightSuffix;
    double m_marginLeft = 8;
    double m_marginTop = 8;
    double m_marginRight = 8;
    double m_marginBottom = 8;

    QRectF m_plot;
    bool m_backgroundDirty = true;
    bool m_curvesDirty = true;
    bool m_software = false;
    int m_backgroundBuilds = 0;
    int m_curveBuilds = 0;
    // What the curves were last built from, to skip a source change that
    // leaves every visible sample as it was (paused, samples arriving past
    // the view).
    QVector<int> m_builtLast;
    // Per channel, the lowest sample changed since the curves were last
    // built (0: everything).
    QVector<int> m_changedFrom = QVector<int>(4, 0);
    QPointer<QQuickWindow> m_watchedWindow;
};
