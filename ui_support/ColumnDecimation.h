#pragma once

#include <QPointF>
#include <QRectF>
#include <QVector>
#include <cstdint>
#include <vector>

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

// The lowest and highest sample of a run (the first of each on a tie) and
// where they are; both indices are -1 when the run holds only NaN.
struct Extremes
{
    double low = 0;
    double high = 0;
    int64_t lowAt = -1;
    int64_t highAt = -1;
    bool empty() const { return lowAt < 0; }
    void take(const Extremes& later);
};

// Min/max of a channel over aligned blocks of 2^k samples, for k from
// kFirstLevel up, kept as the samples arrive, so that the extremes of any
// run cost a few block look-ups instead of a scan of every sample: a zoom
// over a day of samples then costs what the pixel columns cost, not what
// the samples do. Samples are numbered in the order they were appended,
// from 0 at the last reset; with a capacity, each level is a ring that
// keeps the blocks of at least the last `capacity` samples (older blocks
// are written over as the numbers wrap round the ring); without one the
// levels grow.
class MinMaxPyramid
{
public:
    static constexpr int kFirstLevel = 3;

    explicit MinMaxPyramid(int capacity = 0) { setCapacity(capacity); }
    // Empties the pyramid; 0 for no limit.
    void setCapacity(int capacity);
    int capacity() const { return m_capacity; }
    void reset();
    void append(double value);
    // Reset, then every sample of `data` in order.
    void rebuild(const double* data, int size);
    // Samples appended since the last reset: the next sample's number.
    int64_t appended() const { return m_appended; }
    int levels() const { return int(m_levels.size()); }

    // The extremes of samples [first, last) by number. `data` holds the
    // most recent `size` samples (data[size - 1] is number appended() - 1),
    // for the ends of the run that no block covers; the run must lie inside
    // them.
    Extremes extremes(const double* data, int size, int64_t first, int64_t last) const;

private:
    struct Level
    {
        std::vector<Extremes> blocks;
        int64_t ring = 0; // slots of the ring; 0 grows without limit
    };
    Extremes& slot(Level& level, int64_t block);
    const Extremes& slot(const Level& level, int64_t block) const;

    int m_capacity = 0;
    int64_t m_appended = 0;
    std::vector<Level> m_levels;
};

// The same polyline as above, with the extremes of each pixel column taken
// from `pyramid`, whose most recent samples are `data` (see extremes()).
// Same points, same order as polyline() without it.
QVector<QPointF> polyline(const double* data, int size, double xOffset, const Mapping& map, const MinMaxPyramid& pyramid);

} // namespace decimation
