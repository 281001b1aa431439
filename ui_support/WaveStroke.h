#pragma once

#include <QColor>
#include <QPointF>
#include <QVector>

namespace wavestroke {

// A vertex of an antialiased line, laid out as QSGGeometry's ColoredPoint2D
// (the colour premultiplied by its alpha).
struct ColoredVertex
{
    float x;
    float y;
    unsigned char r;
    unsigned char g;
    unsigned char b;
    unsigned char a;
};

// An antialiased line for a window without multisampling: the line's
// width at full colour with a one-pixel feather on each side that fades to
// transparent, so the edge pixels get the share of the line that covers
// them. Each point of the line has four vertices across it (feather edge,
// line edge, line edge, feather edge), mitred at the joints, and each
// segment is three quads between its two points' vertices. Points are
// appended one at a time and only the last point's vertices move (its end
// becomes a joint), so a line that grows at its end is extended, not
// rebuilt. A dashed line follows Qt's DashLine pattern (4 widths drawn, 2
// left out) along the whole polyline.
class FeatherStroke
{
public:
    void reset(double width, bool dashed, const QColor& color);
    void append(QPointF point);
    void append(const QVector<QPointF>& points);
    int pointCount() const { return m_points; }
    const QVector<ColoredVertex>& vertices() const { return m_vertices; }
    const QVector<quint32>& indices() const { return m_indices; }

private:
    void startPiece(QPointF p);
    void extendPiece(QPointF p);
    void place(int first, QPointF p, QPointF normal, double scale);

    double m_inner = 0; // half the full-colour width
    double m_outer = 0; // half the width with the feathers
    bool m_dashed = false;
    double m_dash = 0;
    double m_gap = 0;
    ColoredVertex m_solid {};
    int m_points = 0;
    QPointF m_cursor; // the last point appended
    // The piece being drawn (the whole line, or the current dash): its
    // last point, that point's vertices and the direction it came from.
    QPointF m_last;
    int m_lastVertex = -1;
    QPointF m_lastDirection;
    bool m_drawing = true;
    double m_left = 0;
    QVector<ColoredVertex> m_vertices;
    QVector<quint32> m_indices;
};

} // namespace wavestroke
