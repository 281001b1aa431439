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
//
// It may also paint what lies under the curves (the plot's fill and its
// grid lines) and then tells the renderer it covers its area. The software
// renderer repaints a node's dirty area and, going down the scene, takes
// what an opaque node covers out of the area left to repaint under it: the
// grid as thirty one-pixel rectangle nodes over the curves' area would cut
// that area into some two hundred pieces, every node under the plot would
// be cut and painted through them, on every sample. One opaque node
// leaves a single rectangle, and nothing under it is painted.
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
    struct Fill
    {
        QRectF rect;
        QColor color;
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

    // Painted first, in order, under the lines. With an opaque first fill
    // that covers the clip, the node is opaque.
    void setBackdrop(QVector<Fill> fills)
    {
        m_fills = std::move(fills);
        markDirty(DirtyMaterial);
    }

    void render(const RenderState* state) override;
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override;
    QRectF rect() const override { return m_clip; }

private:
    QQuickWindow* m_window;
    QVector<Line> m_lines;
    QVector<Fill> m_fills;
    QRectF m_clip;
};
