#include "ui_support/WaveStroke.h"

#include <cmath>

namespace wavestroke {

void FeatherStroke::reset(double width, bool dashed)
{
    width = std::max(0.0, width);
    // Thinner than a pixel: drawn one pixel wide at the share of a pixel
    // it covers.
    m_coverage = std::min(1.0, width);
    m_half = std::max(0.5, width / 2);
    m_outer = m_half + 0.5;
    m_dashed = dashed;
    m_dash = 4 * width;
    m_gap = 2 * width;
    m_points = 0;
    m_lastVertex = -1;
    m_drawing = true;
    m_left = m_dash;
    m_vertices.clear();
    m_indices.clear();
}

void FeatherStroke::place(int first, QPointF p, QPointF normal, double scale)
{
    const QPointF out = normal * (m_outer * scale);
    FeatherVertex* v = m_vertices.data() + first;
    v[0] = { float(p.x() + out.x()), float(p.y() + out.y()), float(m_outer) };
    v[1] = { float(p.x() - out.x()), float(p.y() - out.y()), float(-m_outer) };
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
        m_vertices.resize(m_vertices.size() + 2);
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
            place(m_lastVertex, m_last + m_lastDirection * (m_half - 0.5), before, 1);
            m_lastVertex = m_vertices.size();
            m_vertices.resize(m_vertices.size() + 2);
            place(m_lastVertex, m_last - direction * (m_half - 0.5), normal, 1);
        } else {
            place(m_lastVertex, m_last, mitre / m, 1 / cosine);
        }
    }
    const int a = m_lastVertex;
    const int b = m_vertices.size();
    m_vertices.resize(b + 2);
    place(b, p, normal, 1);
    m_indices << quint32(a) << quint32(a + 1) << quint32(b) << quint32(b) << quint32(a + 1) << quint32(b + 1);
    m_lastVertex = b;
    m_lastDirection = direction;
    m_last = p;
}

void FeatherStroke::append(QPointF point)
{
    if (m_coverage <= 0)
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
