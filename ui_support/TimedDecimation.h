#pragma once

#include "ui_support/ColumnDecimation.h"

#include <QPointF>
#include <QVector>
#include <vector>

// The polylines of a recorded channel, whose rows carry their own times
// (the instrument's rate wanders, and the recording has gaps) instead of
// sitting one sample apart as the live wave's do. The same rule as
// decimation::polyline: when a stretch has more visible rows than two per
// pixel column, each column keeps its lowest and highest row in the order
// they came; otherwise every row is a point at its own time. A gap between
// stretches, or a row without a value, ends a line: nothing is drawn across
// it. Pure: arrays in, pixel points out.
namespace timeddecimation {

struct Rows
{
    const double* seconds = nullptr; // sorted
    const float* values = nullptr;
    int size = 0;
    // Row index of each stretch's first row (the first is 0).
    const std::vector<int>* stretchStarts = nullptr;
    // Added to every time before it is mapped (an overlaid recording's shift).
    double xOffset = 0;
};

// The visible lines, each of at least one point.
QVector<QVector<QPointF>> polylines(const Rows& rows, const decimation::Mapping& map);

// Rows of [first, last] that polylines() reads for this view (one past
// each edge included); first > last when none.
decimation::IndexSpan visibleRows(const Rows& rows, const decimation::Mapping& map);

} // namespace timeddecimation
