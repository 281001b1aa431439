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

namespace {

// Both polylines: the column rule is one, only the way a column's extremes
// are found differs. `extremesOf(a, b)` answers for local samples [a, b).
template <typename ExtremesOf>
QVector<QPointF> columnPolyline(const double* data, int size, double xOffset, const Mapping& map, ExtremesOf extremesOf)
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
    // Column c holds the samples whose x falls in [c, c + 1) pixels from
    // the plot's left edge; its first index is found by arithmetic. The
    // samples just past the edges belong to the edge columns.
    const double left = map.plot.left();
    const double perPixel = (map.xMax - map.xMin) / map.plot.width();
    auto columnStart = [&](int c) {
        if (c <= 0)
            return span.first;
        if (c >= columns)
            return span.last + 1;
        const double j = std::ceil(map.xMin - xOffset + c * perPixel - 1e-9);
        return std::max(span.first, std::min(span.last + 1, int(j)));
    };
    int a = columnStart(0);
    for (int c = 0; c < columns; ++c) {
        const int b = columnStart(c + 1);
        const Extremes e = a < b ? extremesOf(a, b) : Extremes {};
        a = b;
        if (e.empty())
            continue;
        const double cx = left + c + 0.5;
        const int first = int(std::min(e.lowAt, e.highAt));
        const int second = int(std::max(e.lowAt, e.highAt));
        out.append(QPointF(cx, map.y(data[first])));
        if (second != first)
            out.append(QPointF(cx, map.y(data[second])));
    }
    return out;
}

// Folds samples [a, b) of `data`, numbered from `base`, into `into`.
void scan(const double* data, int64_t base, int64_t a, int64_t b, Extremes& into)
{
    for (int64_t n = a; n < b; ++n) {
        const double v = data[n - base];
        if (!std::isnan(v))
            into.take({ v, v, n, n });
    }
}

} // namespace

QVector<QPointF> polyline(const double* data, int size, double xOffset, const Mapping& map)
{
    return columnPolyline(data, size, xOffset, map, [data](int a, int b) {
        Extremes e;
        scan(data, 0, a, b, e);
        return e;
    });
}

QVector<QPointF> polyline(const double* data, int size, double xOffset, const Mapping& map, const MinMaxPyramid& pyramid)
{
    // A pyramid that does not hold these samples (fewer appended, or a ring
    // shorter than the run) cannot answer for them: scan instead.
    if (pyramid.appended() < size || (pyramid.capacity() > 0 && size > pyramid.capacity()))
        return polyline(data, size, xOffset, map);
    const int64_t base = pyramid.appended() - size;
    return columnPolyline(data, size, xOffset, map, [&](int a, int b) {
        Extremes e = pyramid.extremes(data, size, base + a, base + b);
        if (!e.empty()) {
            e.lowAt -= base;
            e.highAt -= base;
        }
        return e;
    });
}

// --- the pyramid ---------------------------------------------------------------------

void Extremes::take(const Extremes& later)
{
    if (later.empty())
        return;
    if (empty()) {
        *this = later;
        return;
    }
    // Strictly lower or higher only: on a tie the earlier sample stays, as
    // a scan from the left would keep it.
    if (later.low < low) {
        low = later.low;
        lowAt = later.lowAt;
    }
    if (later.high > high) {
        high = later.high;
        highAt = later.highAt;
    }
}

namespace {
// Without a capacity: levels up to blocks of 2^26 samples (nine days of
// 80 ms samples in one block), the top ones a few blocks long.
constexpr int kUnboundedTop = 26;
} // namespace

void MinMaxPyramid::setCapacity(int capacity)
{
    m_capacity = std::max(0, capacity);
    m_levels.clear();
    int top = kUnboundedTop;
    if (m_capacity > 0) {
        // Blocks up to the first size that holds the whole capacity.
        top = kFirstLevel;
        while ((int64_t(1) << top) < m_capacity)
            ++top;
    }
    for (int k = kFirstLevel; k <= top; ++k) {
        Level level;
        if (m_capacity > 0) {
            // The retained samples touch at most capacity / block + 1
            // blocks, and one more is being filled.
            level.ring = (m_capacity >> k) + 2;
            level.blocks.resize(size_t(level.ring));
        }
        m_levels.push_back(std::move(level));
    }
    m_appended = 0;
}

void MinMaxPyramid::reset()
{
    setCapacity(m_capacity);
}

Extremes& MinMaxPyramid::slot(Level& level, int64_t block)
{
    if (level.ring > 0)
        return level.blocks[size_t(block % level.ring)];
    if (block >= int64_t(level.blocks.size()))
        level.blocks.resize(size_t(block) + 1);
    return level.blocks[size_t(block)];
}

const Extremes& MinMaxPyramid::slot(const Level& level, int64_t block) const
{
    return level.blocks[size_t(level.ring > 0 ? block % level.ring : block)];
}

void MinMaxPyramid::append(double value)
{
    const int64_t n = m_appended++;
    const Extremes sample = std::isnan(value) ? Extremes {} : Extremes { value, value, n, n };
    for (int i = 0; i < levels(); ++i) {
        const int k = kFirstLevel + i;
        Extremes& block = slot(m_levels[size_t(i)], n >> k);
        // The first sample of a block starts it afresh (in a ring, over
        // the block that slot held one round ago).
        if ((n & ((int64_t(1) << k) - 1)) == 0)
            block = sample;
        else
            block.take(sample);
    }
}

void MinMaxPyramid::rebuild(const double* data, int size)
{
    reset();
    if (m_capacity > 0 || size < (1 << 12)) {
        for (int j = 0; j < size; ++j)
            append(data[j]);
        return;
    }
    // A long run without a ring: each level from the one below, in order.
    m_appended = size;
    const int64_t first = int64_t(1) << kFirstLevel;
    Level& bottom = m_levels.front();
    bottom.blocks.assign(size_t((size + first - 1) / first), Extremes {});
    for (int64_t b = 0; b < int64_t(bottom.blocks.size()); ++b)
        scan(data, 0, b * first, std::min<int64_t>(size, (b + 1) * first), bottom.blocks[size_t(b)]);
    for (size_t i = 1; i < m_levels.size(); ++i) {
        const std::vector<Extremes>& below = m_levels[i - 1].blocks;
        std::vector<Extremes>& blocks = m_levels[i].blocks;
        blocks.assign((below.size() + 1) / 2, Extremes {});
        for (size_t b = 0; b < below.size(); ++b)
            blocks[b / 2].take(below[b]);
    }
}

Extremes MinMaxPyramid::extremes(const double* data, int size, int64_t first, int64_t last) const
{
    Extremes out;
    const int64_t base = m_appended - size;
    first = std::max(first, base);
    last = std::min(last, m_appended);
    if (first >= last)
        return out;
    const int64_t smallest = int64_t(1) << kFirstLevel;
    // Up to the first block edge sample by sample, then the largest whole
    // blocks that fit, then the rest sample by sample.
    int64_t a = std::min(last, (first + smallest - 1) / smallest * smallest);
    scan(data, base, first, a, out);
    while (a + smallest <= last && !m_levels.empty()) {
        int i = 0;
        while (i + 1 < levels()) {
            const int64_t size2 = int64_t(1) << (kFirstLevel + i + 1);
            if ((a & (size2 - 1)) != 0 || a + size2 > last)
                break;
            ++i;
        }
        out.take(slot(m_levels[size_t(i)], a >> (kFirstLevel + i)));
        a += int64_t(1) << (kFirstLevel + i);
    }
    scan(data, base, a, last, out);
    return out;
}

} // namespace decimation
