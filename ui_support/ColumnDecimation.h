#pragma once

#include <QPointF>
#include <QRectF>
#include <QVector>

// Turns a run of samples into the polyline a chart draws, in pixels. When
// there are more samples than pixel columns, each column keeps only its
// lowest and highest sample (in the order they came), so a spike of one
// sample in 864,000 still reaches the screen while the line never has more
// than two points per column. Pure: a table of samples in, points out.
namespace decimation {

// Where data lands on screen: x from [xMin, xMax] onto the plot's width,
// y from [yMin, yMax] onto its height (up is larger).
struct Mapping
{
    double xMin = 0;
    double xMax = 1;
    double yMin = 0;
    double yMax = 1;
    QRectF plot;
    double x(double dataX) const;
    double y(double value) const;
};

// Sample j of `data` sits at data x = xOffset + j. Only the samples whose x
// falls in [xMin, xMax] (plus one on each side, so the line reaches the
// plot's edges) are drawn; NaN samples are left out. Points far outside the
// plot vertically are pulled in to a band around it, where the clip hides
// them, so a wild value cannot overflow the vertex coordinates.
QVector<QPointF> polyline(const double* data, int size, double xOffset, const Mapping& map);

// The first and last sample index polyline() would read; first > last when none.
struct IndexSpan
{
    int first = 0;
    int last = -1;
};
IndexSpan visibleSpan(int size, double xOffset, const Mapping& map);

} // namespace decimation
