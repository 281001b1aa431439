#include "ui_support/WaveStroke.h"

#include <cmath>

namespace wavestroke {

void FeatherStroke::reset(double width, bool dashed, const QColor& color)
{
    width = std::max(0.0, width);
    // Thinner than a pixel: no full-colour core, the feathers carry the
    // line at the share of a pixel it covers.
    const double coverage = std::min(1.0, width);
    m_inner = std::max(0.0, width / 2 - 0.5);
    m_outer = m_inner + 1;
    m_dashed = dashed;
    m_dash = 4 * width;
    m_gap = 2 * width;
    const double alpha = color.alphaF() * coverage;
    m_solid = { 0, 0, uchar(std::lround(color.redF() * alpha * 255)), uchar(std::lround(color.greenF() * alpha * 255)),
                uchar(std::lround(color.blueF() * alpha * 255)), uchar(std::lround(alpha * 255)) };
    m_points = 0;
    m_lastVertex = -1;
    m_drawing = true;
    m_left = m_dash;
    m_vertices.clear();
    m_indices.clear();
}

void FeatherStroke::place(int first, QPointF p, QPointF normal, double scale)
{
    const QPointF outer = normal * (m_outer * scale);
    const QPointF inner = normal * (m_inner * scale);
    ColoredVertex* v = m_vertices.data() + first;
    auto at = [](ColoredVertex colour, QPointF q) {
        colour.x = float(q.x());
        colour.y = float(q.y());
        return colour;
    };
    v[0] = at({}, p + outer);
    v[1] = at(m_solid, p + inner);
    v[2] = at(m_solid, p - inner);
    v[3] = at({}, p - outer);
}

void FeatherStroke::startPiece(QPointF p)
{
    m_lastVertex = -1;
    m_last = p;
}

void FeatherStroke::extendPiece(QPointF p)
{
    const QPointF d = p - m_last;
    const double length = std::hypot(d.x(), d.y());
    if (length < 1e-6)
        return;
    const QPointF direction = d / length;
    const QPointF normal(-direction.y(), direction.x());
    if (m_lastVertex < 0) {
        // The piece's first point: square to its only segment.
        m_lastVertex = m_vertices.size();
        m_vertices.resize(m_vertices.size() + 4);
        place(m_lastVertex, m_last, normal, 1);
    } else {
        // The last point becomes a joint: mitred between the segments'
        // normals. A turn sharper than 120 degrees (the min/max columns turn
        // back on themselves) would need a mitre longer than twice the
        // width, and near a full turn the mitre lies along the line and
        // the next segment would lose its width: there the line breaks
        // instead, each side squared off half a width past the joint.
        const QPointF before(-m_lastDirection.y(), m_lastDirection.x());
        QPointF mitre = before + normal;
        const double m = std::hypot(mitre.x(), mitre.y());
        const double cosine = m < 1e-6 ? -1 : (mitre.x() * normal.x() + mitre.y() * normal.y()) / m;
        if (cosine < 0.5) {
            place(m_lastVertex, m_last + m_lastDirection * m_inner, before, 1);
            m_lastVertex = m_vertices.size();
            m_vertices.resize(m_vertices.size() + 4);
            place(m_lastVertex, m_last - direction * m_inner, normal, 1);
        } else {
            place(m_lastVertex, m_last, mitre / m, 1 / cosine);
        }
    }
    const int a = m_lastVertex;
    const int b = m_vertices.size();
    m_vertices.resize(b + 4);
    place(b, p, normal, 1);
    for (int k = 0; k < 3; ++k) {
        const quint32 a0 = quint32(a + k), a1 = quint32(a + k + 1), b0 = quint32(b + k), b1 = quint32(b + k + 1);
        m_indices << a0 << a1 << b0 << b0 << a1 << b1;
    }
    m_lastVertex = b;
    m_lastDirection = direction;
    m_last = p;
}

void FeatherStroke::append(QPointF point)
{
    // A transparent line draws nothing.
    if (m_solid.a == 0)
        return;
    ++m_points;
    if (m_points == 1) {
        m_cursor = point;
        if (m_drawing)
            startPiece(point);
        return;
    }
    if (!m_dashed) {
        extendPiece(point);
        m_cursor = point;
        return;
    }
    QPointF a = m_cursor;
    double length = std::hypot(point.x() - a.x(), point.y() - a.y());
    while (length > 0) {
        const double take = std::min(m_left, length);
        const QPointF c = a + (point - a) * (take / length);
        if (m_drawing)
            extendPiece(c);
        a = c;
        length -= take;
        m_left -= take;
        if (m_left <= 1e-9) {
            m_drawing = !m_drawing;
            m_left = m_drawing ? m_dash : m_gap;
            if (m_drawing)
                startPiece(c);
        }
    }
    m_cursor = point;
}

void FeatherStroke::append(const QVector<QPointF>& points)
{
    for (const QPointF& p : points)
        append(p);
}

} // namespace wavestroke
