#include "ui_support/WavePainterNode.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>

void WavePainterNode::render(const RenderState* state)
{
    QSGRendererInterface* rif = m_window->rendererInterface();
    auto* painter = static_cast<QPainter*>(rif->getResource(m_window, QSGRendererInterface::PainterResource));
    if (!painter)
        return;
    painter->save();
    // The renderer's clip is in window coordinates: apply it before moving
    // to the item's, where the plot clip is given.
    painter->resetTransform();
    const QRegion* clipRegion = state->clipRegion();
    const bool clipped = clipRegion && !clipRegion->isEmpty();
    if (clipped)
        painter->setClipRegion(*clipRegion, Qt::ReplaceClip);
    painter->setTransform(matrix()->toTransform());
    painter->setClipRect(m_clip, clipped ? Qt::IntersectClip : Qt::ReplaceClip);
    painter->setOpacity(inheritedOpacity());
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (const Fill& fill : qAsConst(m_fills))
        painter->fillRect(fill.rect, fill.color);
    painter->setRenderHint(QPainter::Antialiasing, true);
    for (const Line& line : m_lines) {
        if (line.dashed || line.points.size() < 2) {
            QPen pen(line.color, line.width, line.dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
            painter->setPen(pen);
            painter->drawPolyline(line.points.constData(), line.points.size());
            continue;
        }
        // A wide pen makes the raster engine outline and fill a polygon of
        // the whole line, several times dearer than the one-pixel
        // (cosmetic) lines it draws directly; the width is made of
        // one-pixel lines side by side instead.
        QPen pen(line.color, 0);
        pen.setCosmetic(true);
        painter->setPen(pen);
        const double half = (line.width - 1) / 2;
        for (const QPointF offset : { QPointF(0, -half), QPointF(0, half), QPointF(-half, 0), QPointF(half, 0) }) {
            painter->save();
            painter->translate(offset);
            painter->drawPolyline(line.points.constData(), line.points.size());
            painter->restore();
        }
    }
    painter->restore();
}

QSGRenderNode::RenderingFlags WavePainterNode::flags() const
{
    const bool covered = !m_fills.isEmpty() && m_fills.first().color.alpha() == 255 && m_fills.first().rect.contains(m_clip);
    return covered ? RenderingFlags(BoundedRectRendering | OpaqueRendering) : RenderingFlags(BoundedRectRendering);
}
