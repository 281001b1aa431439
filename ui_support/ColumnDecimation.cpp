/*
 * Reduces a long run of samples to a pixel polyline. polyline() asks visibleSpan() for the index
 * range worth reading, then either maps each sample in it or keeps the extremes of each pixel
 * column, with Mapping doing the scaling. Nothing is kept between calls.
 */
#include "ui_support/ColumnDecimation.h"

#include <algorithm>
#include <cmath>

namespace decimation {

double Mapping::x(double dataX) const
{
    const double span = xMax - xMin;
    // An empty range puts each point on the left edge instead of dividing by zero.
    return plot.left() + (span > 0 ? (dataX - xMin) / span : 0) * plot.width();
}

double Mapping::y(double value) const
{
    const double span = yMax - yMin;
    const double py = plot.bottom() - (span > 0 ? (value - yMin) / span : 0) * plot.height();
    const double band = plot.height() + 4;
    // For a plot from 0 to 100 the band is 104, so y stays within -104 to 204.
    return std::max(plot.top() - band, std::min(plot.bottom() + band, py));
}

IndexSpan visibleSpan(int size, double xOffset, const Mapping& map)
{
    IndexSpan span;
    // Written as a negation so that NaN limits also give the empty span.
    if (size <= 0 || !(map.xMax >= map.xMin))
        return span;
    span.first = std::max(0, int(std::floor(map.xMin - xOffset)));
    span.last = std::min(size - 1, int(std::ceil(map.xMax - xOffset)));
    return span;
}

QVector<QPointF> polyline(const double* data, int size, double xOffset, const Mapping& map)
{
    QVector<QPointF> out;
    const IndexSpan span = visibleSpan(size, xOffset, map);
    if (span.first > span.last || map.plot.width() <= 0)
        return out;
    const int n = span.last - span.first + 1;
    const int columns = std::max(1, int(std::ceil(map.plot.width())));
    // With two samples per column or fewer, thinning saves nothing, so each keeps its exact x.
    if (n <= 2 * columns) {
        out.reserve(n);
        for (int j = span.first; j <= span.last; ++j) {
            if (!std::isnan(data[j]))
                out.append(QPointF(map.x(xOffset + j), map.y(data[j])));
        }
        return out;
    }
    out.reserve(2 * columns + 2);
    // Column c holds the samples whose x falls in [c, c + 1) pixels from
    // the plot's left edge; its first index is found by arithmetic, so the
    // inner loop is a plain scan of a contiguous run. The samples just past
    // the edges belong to the edge columns.
    const double left = map.plot.left();
    const double perPixel = (map.xMax - map.xMin) / map.plot.width();
    auto columnStart = [&](int c) {
        if (c <= 0)
            return span.first;
        if (c >= columns)
            return span.last + 1;
        // For 864,000 samples on 1000 pixels, from xMin and offset 0, column 3 starts at 3 * 864 =
        // 2592. The small subtraction keeps a rounding error just above 2592 from becoming 2593.
        const double j = std::ceil(map.xMin - xOffset + c * perPixel - 1e-9);
        return std::max(span.first, std::min(span.last + 1, int(j)));
    };
    int a = columnStart(0);
    for (int c = 0; c < columns; ++c) {
        const int b = columnStart(c + 1);
        int low = -1;
        int high = -1;
        for (int j = a; j < b; ++j) {
            const double v = data[j];
            if (std::isnan(v))
                continue;
            if (low < 0) {
                low = high = j;
                continue;
            }
            if (v < data[low])
                low = j;
            if (v > data[high])
                high = j;
        }
        a = b;
        // A column without a number adds no point; the line runs on to the next one.
        if (low < 0)
            continue;
        const double cx = left + c + 0.5;
        const int first = std::min(low, high);
        const int second = std::max(low, high);
        out.append(QPointF(cx, map.y(data[first])));
        if (second != first)
            out.append(QPointF(cx, map.y(data[second])));
    }
    return out;
}

} // namespace decimation
