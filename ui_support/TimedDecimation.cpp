#include "ui_support/TimedDecimation.h"

#include <algorithm>
#include <cmath>

namespace timeddecimation {

namespace {

// Appends rows [a, b] of one stretch (times already known to be sorted),
// starting a new line at every row without a value.
void stretchLines(const Rows& rows, int a, int b, const decimation::Mapping& map, QVector<QVector<QPointF>>* out)
{
    const int n = b - a + 1;
    if (n <= 0)
        return;
    const double width = map.plot.width();
    const int columns = std::max(1, int(std::ceil(width)));
    QVector<QPointF> line;
    auto flush = [&] {
        if (!line.isEmpty())
            out->append(line);
        line.clear();
    };
    // Count the rows that fall inside the plot: the density decides.
    const double span = map.xMax - map.xMin;
    if (n <= 2 * columns || span <= 0) {
        line.reserve(n);
        for (int j = a; j <= b; ++j) {
            const float v = rows.values[j];
            if (std::isnan(v)) {
                flush();
                continue;
            }
            line.append(QPointF(map.x(rows.seconds[j] + rows.xOffset), map.y(v)));
        }
        flush();
        return;
    }
    line.reserve(2 * columns + 4);
    const double perPixel = span / width;
    const double left = map.plot.left();
    int column = -2; // the column being gathered; -1 and `columns` are the edge rows outside
    int low = -1;
    int high = -1;
    auto emitColumn = [&] {
        if (low < 0)
            return;
        const int first = std::min(low, high);
        const int second = std::max(low, high);
        // Edge rows outside the plot keep their own x, so the line reaches the edge.
        const bool inside = column >= 0 && column < columns;
        auto xOf = [&](int j) { return inside ? left + column + 0.5 : map.x(rows.seconds[j] + rows.xOffset); };
        line.append(QPointF(xOf(first), map.y(rows.values[first])));
        if (second != first)
            line.append(QPointF(xOf(second), map.y(rows.values[second])));
        low = high = -1;
    };
    for (int j = a; j <= b; ++j) {
        const double x = rows.seconds[j] + rows.xOffset;
        int c = int(std::floor((x - map.xMin) / perPixel));
        c = c < 0 ? -1 : (c >= columns ? columns : c);
        if (c != column) {
            emitColumn();
            column = c;
        }
        const float v = rows.values[j];
        if (std::isnan(v)) {
            emitColumn();
            flush();
            continue;
        }
        if (low < 0) {
            low = high = j;
            continue;
        }
        if (v < rows.values[low])
            low = j;
        if (v > rows.values[high])
            high = j;
    }
    emitColumn();
    flush();
}

} // namespace

decimation::IndexSpan visibleRows(const Rows& rows, const decimation::Mapping& map)
{
    decimation::IndexSpan span;
    if (rows.size <= 0 || !(map.xMax >= map.xMin))
        return span;
    const double* begin = rows.seconds;
    const double* end = rows.seconds + rows.size;
    const int from = int(std::lower_bound(begin, end, map.xMin - rows.xOffset) - begin);
    const int to = int(std::upper_bound(begin, end, map.xMax - rows.xOffset) - begin);
    if (from >= rows.size || to <= 0)
        return span; // the whole channel lies to one side of the view
    span.first = std::max(0, from - 1);
    span.last = std::min(rows.size - 1, to);
    return span;
}

QVector<QVector<QPointF>> polylines(const Rows& rows, const decimation::Mapping& map)
{
    QVector<QVector<QPointF>> out;
    const decimation::IndexSpan span = visibleRows(rows, map);
    if (span.first > span.last || map.plot.width() <= 0 || !rows.values)
        return out;
    static const std::vector<int> kOne { 0 };
    const std::vector<int>& starts = rows.stretchStarts && !rows.stretchStarts->empty() ? *rows.stretchStarts : kOne;
    // The stretch holding the first visible row, then each one after it.
    std::size_t k = std::size_t(std::upper_bound(starts.begin(), starts.end(), span.first) - starts.begin());
    k = k > 0 ? k - 1 : 0;
    for (; k < starts.size() && starts[k] <= span.last; ++k) {
        const int stretchEnd = k + 1 < starts.size() ? starts[k + 1] - 1 : rows.size - 1;
        const int a = std::max(span.first, starts[k]);
        const int b = std::min(span.last, stretchEnd);
        stretchLines(rows, a, b, map, &out);
    }
    return out;
}

} // namespace timeddecimation
