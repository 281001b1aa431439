#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSGRenderNode>
#include <QVector>

class QQuickWindow;

// The curves of a WaveChart under the software scene graph, which leaves
// custom geometry undrawn: a render node that paints the same polylines
// with the window's QPainter, clipped to the plot.
class WavePainterNode : public QSGRenderNode
{
public:
    struct Line
    {
        QVector<QPointF> points;
        QColor color;
        double width = 1;
        bool dashed = false;
    };

    explicit WavePainterNode(QQuickWindow* window)
        : m_window(window)
    {
    }

    void setLines(QVector<Line> lines, const QRectF& clip)
    {
        m_lines = std::move(lines);
        m_clip = clip;
        markDirty(DirtyMaterial | DirtyGeometry);
    }

    void render(const RenderState* state) override;
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return m_clip; }

private:
    QQuickWindow* m_window;
    QVector<Line> m_lines;
    QRectF m_clip;
};
