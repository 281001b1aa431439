#pragma once

#include <QColor>
#include <QObject>

// One curve of a WaveChart: which channel of the chart's source it draws,
// against which value axis, and how. Sample j of the channel sits at data
// x = xOffset + j (the standard curve starts at the view's left edge).
class WaveCurve : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int channel READ channel WRITE setChannel NOTIFY styleChanged)
    Q_PROPERTY(double xOffset READ xOffset WRITE setXOffset NOTIFY styleChanged)
    Q_PROPERTY(Axis axis READ axis WRITE setAxis NOTIFY styleChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY styleChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY styleChanged)
    Q_PROPERTY(bool dashed READ dashed WRITE setDashed NOTIFY styleChanged)
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY styleChanged)
    // Points of the line last drawn (at most two per pixel column).
    Q_PROPERTY(int pointCount READ pointCount NOTIFY pointCountChanged)
    // Points whose line geometry the last build computed: all of them when
    // the line was drawn anew, the new ones when it was extended.
    Q_PROPERTY(int strokedPoints READ strokedPoints NOTIFY strokedPointsChanged)

public:
    enum Axis
    {
        Left,
        Right
    };
    Q_ENUM(Axis)

    using QObject::QObject;

    int channel() const { return m_channel; }
    void setChannel(int v) { set(m_channel, v); }
    double xOffset() const { return m_xOffset; }
    void setXOffset(double v) { set(m_xOffset, v); }
    Axis axis() const { return m_axis; }
    void setAxis(Axis v) { set(m_axis, v); }
    QColor color() const { return m_color; }
    void setColor(const QColor& v) { set(m_color, v); }
    double width() const { return m_width; }
    void setWidth(double v) { set(m_width, v); }
    bool dashed() const { return m_dashed; }
    void setDashed(bool v) { set(m_dashed, v); }
    bool visible() const { return m_visible; }
    void setVisible(bool v) { set(m_visible, v); }

    int pointCount() const { return m_pointCount; }
    void setPointCount(int n)
    {
        if (n == m_pointCount)
            return;
        m_pointCount = n;
        emit pointCountChanged();
    }

    int strokedPoints() const { return m_strokedPoints; }
    void setStrokedPoints(int n)
    {
        if (n == m_strokedPoints)
            return;
        m_strokedPoints = n;
        emit strokedPointsChanged();
    }

signals:
    void styleChanged();
    void pointCountChanged();
    void strokedPointsChanged();

private:
    template <typename T>
    void set(T& member, const T& value)
    {
        if (member == value)
            return;
        member = value;
        emit styleChanged();
    }

    int m_channel = 0;
    double m_xOffset = 0;
    Axis m_axis = Left;
    QColor m_color = Qt::cyan;
    double m_width = 2;
    bool m_dashed = false;
    bool m_visible = true;
    int m_pointCount = 0;
    int m_strokedPoints = 0;
};
