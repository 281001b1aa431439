/*
 * Turns a polyline into a flat list of triangle vertices, six per drawn piece. A solid line makes
 * one piece per segment, while a dashed line cuts segments where the pattern switches.
 */
#include "ui_support/WaveStroke.h"

#include <cmath>

namespace wavestroke {

static void quad(QVector<Vertex>& out, QPointF a, QPointF b, double half)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double length = std::hypot(dx, dy);
    // A repeated point has no direction, and the division below would yield NaN vertices.
    if (length <= 0)
        return;
    const double ux = dx / length * half;
    const double uy = dy / length * half;
    // Normal times half the width; the ends reach half a width further.
    const QPointF n(-uy, ux);
    const QPointF e(ux, uy);
    // From (0,0) to (10,0) with half 1 the corners are (-1,1), (-1,-1), (11,1) and (11,-1).
    const QPointF p0 = a - e + n, p1 = a - e - n, p2 = b + e + n, p3 = b + e - n;
    auto v = [](QPointF p) { return Vertex { float(p.x()), float(p.y()) }; };
    out << v(p0) << v(p1) << v(p2) << v(p2) << v(p1) << v(p3);
}

QVector<Vertex> triangles(const QVector<QPointF>& points, double width, bool dashed)
{
    QVector<Vertex> out;
    if (points.size() < 2 || width <= 0)
        return out;
    const double half = width / 2;
    if (!dashed) {
        out.reserve(6 * (points.size() - 1));
        for (int i = 1; i < points.size(); ++i)
            quad(out, points.at(i - 1), points.at(i), half);
        return out;
    }
    const double on = 4 * width;
    const double off = 2 * width;
    bool drawing = true;
    double left = on; // of the current dash or gap
    // The pattern state outlives each segment. With width 2, a first segment of 10 draws 8, skips
    // 2 and leaves 2 of the gap to the next.
    for (int i = 1; i < points.size(); ++i) {
        QPointF a = points.at(i - 1);
        const QPointF b = points.at(i);
        double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        while (length > 0) {
            const double take = std::min(left, length);
            const QPointF c = a + (b - a) * (take / length);
            if (drawing)
                quad(out, a, c, half);
            a = c;
            length -= take;
            left -= take;
            // Rounding can leave a tiny rest, which would otherwise become a dash of its own, a
            // full width long through its ends.
            if (left <= 1e-9) {
                drawing = !drawing;
                left = drawing ? on : off;
            }
        }
    }
    return out;
}

} // namespace wavestroke
