#pragma once

#include <QPointF>
#include <QVector>

namespace wavestroke {

// A vertex of an antialiased line: its position, and its distance across
// the line from the line's middle (negative on the right-hand side). The
// chart's material fades the colour over the last pixel of that distance.
struct FeatherVertex
{
    float x;
    float y;
    float across;
};

// An antialiased line for a window without multisampling: a strip one
// pixel wider than the line (half a pixel on each side), whose vertices
// carry the distance across it, so the shader gives every pixel the share
// of the line that covers it: full colour inside, fading to transparent
// over the pixel at each edge. Each point of the line has two vertices
// (left and right), mitred at the joints; each segment is one quad between
// its two points' vertices, two triangles, as many as a flat line. Points
// are appended one at a time and only the last point's vertices move (its
// end becomes a joint), so a line that grows at its end is extended, not
// rebuilt. A dashed line follows Qt's DashLine pattern (4 widths drawn, 2
// left out) along the whole polyline.
class FeatherStroke
{
public:
    void reset(double width, bool dashed);
    void append(QPointF point);
    void append(const QVector<QPointF>& points);
    int pointCount() const { return m_points; }
    const QVector<FeatherVertex>& vertices() const { return m_vertices; }
    const QVector<quint32>& indices() const { return m_indices; }
    // The distance across at the strip's edges (half the width, at least
    // half a pixel, and the half pixel of fading), and the share of the
    // colour at full coverage (below one for a line thinner than a pixel).
    float edge() const { return float(m_outer); }
    float coverage() const { return float(m_coverage); }

private:
    void startPiece(QPointF p);
    void extendPiece(QPointF p);
    void place(int first, QPointF p, QPointF normal, double scale);

    double m_half = 0;  // half the width, at least half a pixel
    double m_outer = 0; // half the strip's width
    double m_coverage = 1;
    bool m_dashed = false;
    double m_dash = 0;
    double m_gap = 0;
    int m_points = 0;
    QPointF m_cursor; // the last point appended
    // The piece being drawn (the whole line, or the current dash): its
    // last point, that point's vertices and the direction it came from.
    QPointF m_last;
    int m_lastVertex = -1;
    QPointF m_lastDirection;
    bool m_drawing = true;
    double m_left = 0;
    QVector<FeatherVertex> m_vertices;
    QVector<quint32> m_indices;
};

} // namespace wavestroke
