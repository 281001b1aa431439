#pragma once

#include <QColor>
#include <QSGGeometry>
#include <QSGGeometryNode>
#include <QSGMaterial>

// The material of a WaveChart curve under OpenGL: one colour, faded by the
// distance across the line that each vertex of a wavestroke::FeatherStroke
// carries, so the line's edges are antialiased without a multisampled
// window. The geometry's attributes are the position and that distance.
class WaveChartMaterial : public QSGMaterial
{
public:
    WaveChartMaterial();

    static const QSGGeometry::AttributeSet& attributes();

    // A curve's node: an empty strip of these attributes with its own
    // material (the wave chart's curves and the recording chart's lines).
    static QSGGeometryNode* newLineNode();

    // The line's colour and the share of it at full coverage; `edge` is
    // the distance across at the strip's edges, where the colour has faded
    // out.
    bool setLook(const QColor& color, float coverage, float edge);
    QColor color() const { return m_color; }
    float coverage() const { return m_coverage; }
    float edge() const { return m_edge; }

    QSGMaterialType* type() const override;
    QSGMaterialShader* createShader() const override;
    int compare(const QSGMaterial* other) const override;

private:
    QColor m_color = Qt::white;
    float m_coverage = 1;
    float m_edge = 1;
};
