#include "ui_support/ColumnDecimation.h"

#include <algorithm>
#include <cmath>

namespace decimation {

double Mapping::x(double dataX) const
{
    const double span = xMax - xMin;
    return plot.left() + (span > 0 ? (dataX - xMin) / span : 0) * plot.width();
}

double Mapping::y(double value) const
{
    const double span = yMax - yMin;
    const double py = plot.bottom() - (span > 0 ? (value - yMin) / span : 0) * plot.height();
    const double band = plot.height() + 4;
    return std::max(plot.top() - band, std::min(plot.bottom() + band, py));
}

IndexSpan visibleSpan(int size, double xOffset, const Mapping& map)
{
    IndexSpan span;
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
    if (n <= 2 * columns) {
        out.reserve(n);
        for (int j = span.first; j <= span.last; ++j) {
            if (!std::isnan(data[j]))
                out.append(QPointF(map.x(xOffset + j), map.y(data[j])));
        }
        return out;
    }
    out.reserve(2 * columns + 2);
    const double left = map.plot.left();
    int column = -1;
    int lowIndex = -1;
    int highIndex = -1;
    auto flush = [&]() {
        if (lowIndex < 0)
            return;
        const double cx = left + column + 0.5;
        const int a = std::min(lowIndex, highIndex);
        const int b = std::max(lowIndex, highIndex);
        out.append(QPointF(cx, map.y(data[a])));
        if (b != a)
            out.append(QPointF(cx, map.y(data[b])));
    };
    for (int j = span.first; j <= span.last; ++j) {
        const double v = data[j];
        if (std::isnan(v))
            continue;
        // The samples just past the edges (and the one at the right edge
        // itself) belong to the edge columns.
        const int c = std::max(0, std::min(columns - 1, int(std::floor(map.x(xOffset + j) - left))));
        if (c != column) {
            flush();
            column = c;
            lowIndex = highIndex = j;
            continue;
        }
        if (v < data[lowIndex])
            lowIndex = j;
        if (v > data[highIndex])
            highIndex = j;
    }
    flush();
    return out;
}

} // namespace decimation
