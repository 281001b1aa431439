#pragma once

#include <QPointF>
#include <QVector>
#include <cmath>

// Which samples of the wave page's history become chart points. Pure
// functions of lengths and indices, so the rules can be checked in a table
// without a chart; SeriesFeeder reads the values and hands them on.
namespace wavepoints {

// A run of consecutive sample indices.
struct IndexRange
{
    int first = 0;
    int count = 0;
};

// The samples of the view window that exist: from viewStart, at most
// viewWidth of them, never past the end of the history.
IndexRange viewWindow(int length, int viewStart, int viewWidth);

// The standard curve starts at the left edge of the view and is cut to the
// view's width, whatever its own length.
int standardPointCount(int standardLength, int viewWidth);

// Every step-th sample of the history, step = max(1, ceil(length / maxPoints)).
int previewStep(int length, int maxPoints);
int previewPointCount(int length, int maxPoints);

// Lowest and highest of the values drawn; NaN samples are left out so one
// bad reading cannot turn an axis into NaN. valid is false when nothing
// counted.
struct Extent
{
    double low = 0;
    double high = 0;
    bool valid = false;
    void include(double v)
    {
        if (std::isnan(v))
            return;
        if (!valid) {
            low = high = v;
            valid = true;
            return;
        }
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
};

// The point lists themselves. `at` answers the sample at an index (0 for a
// missing one); the x coordinates are the ones the charts use.
template <typename At>
QVector<QPointF> viewPoints(const IndexRange& range, At at, Extent* extent = nullptr)
{
    QVector<QPointF> points;
    points.reserve(range.count);
    for (int k = 0; k < range.count; ++k) {
        const int i = range.first + k;
        const double v = at(i);
        points.append(QPointF(i, v));
        if (extent)
            extent->include(v);
    }
    return points;
}

template <typename At>
QVector<QPointF> standardPoints(int viewStart, int count, At at, Extent* extent = nullptr)
{
    QVector<QPointF> points;
    points.reserve(count);
    for (int j = 0; j < count; ++j) {
        const double v = at(j);
        points.append(QPointF(viewStart + j, v));
        if (extent)
            extent->include(v);
    }
    return points;
}

template <typename At>
QVector<QPointF> previewPoints(int length, int maxPoints, double intervalSec, At at)
{
    const int step = previewStep(length, maxPoints);
    QVector<QPointF> points;
    points.reserve(previewPointCount(length, maxPoints));
    for (int i = 0; i < length; i += step)
        points.append(QPointF(i * intervalSec, at(i)));
    return points;
}

} // namespace wavepoints
