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
    painter->setTransform(matrix()->toTransform());
    painter->setOpacity(inheritedOpacity());
    const QRegion* clipRegion = state->clipRegion();
    if (clipRegion && !clipRegion->isEmpty())
        painter->setClipRegion(*clipRegion, Qt::ReplaceClip);
    painter->setClipRect(m_clip, clipRegion && !clipRegion->isEmpty() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter->setRenderHint(QPainter::Antialiasing, true);
    for (const Line& line : m_lines) {
        QPen pen(line.color, line.width, line.dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
        painter->setPen(pen);
        painter->drawPolyline(line.points.constData(), line.points.size());
    }
    painter->restore();
}
