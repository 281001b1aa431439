#pragma once

#include <QPointF>
#include <QVector>

// Thick lines as triangles for the OpenGL scene graph, which draws lines
// one pixel wide: each segment becomes a quad (two triangles, six
// vertices), lengthened by half the width at both ends so that neighbouring
// segments overlap at the joints instead of leaving notches. A dashed line
// follows Qt's DashLine pattern (4 widths drawn, 2 left out) along the
// whole polyline.
namespace wavestroke {

struct Vertex
{
    float x;
    float y;
};

QVector<Vertex> triangles(const QVector<QPointF>& points, double width, bool dashed);

} // namespace wavestroke
