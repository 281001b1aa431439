#pragma once

#include "recording/SessionRow.h"

#include <QString>
#include <functional>

// Turns session rows (in time order) into samples at a fixed whole rate,
// one pass, nothing held but the row in force: sample k lies at
// first row + k / rateHz seconds and holds the last row at or before that
// time (NaN in a gap). The samples run until the first one at or after the
// last row, which holds the last row: no row at the end is dropped.
//
// Every time and count is 64-bit with checked arithmetic: a row too far
// from the first one for the bound, a row going back in time, or a sample
// sink that fails stops the pass with a message naming the line.
class Resampler
{
public:
    // One sample: the 14 channel values.
    using Sink = std::function<bool(const float* values)>;

    Resampler(int rateHz, qint64 maxSamples, Sink sink);

    // line: where the row came from, for messages. False: stopped (error()).
    bool add(const SessionRow& row, qint64 line);
    // After the last row; false when nothing was added or the sink failed.
    bool finish();

    qint64 samples() const { return m_emitted; }
    qint64 rows() const { return m_rows; }
    QString error() const { return m_error; }

    // Samples from the first row to one at elapsed ms (ceil(span * rate /
    // 1000) + 1); false when that overflows 64 bits or passes maxSamples.
    static bool samplesFor(qint64 firstMs, qint64 lastMs, int rateHz, qint64 maxSamples, qint64* count);

private:
    bool emitUntil(qint64 scaledTime);
    bool emitOne();

    const int m_rateHz;
    const qint64 m_maxSamples;
    const Sink m_sink;
    qint64 m_firstMs = 0;
    qint64 m_lastMs = 0;
    qint64 m_lastLine = 0;
    qint64 m_rows = 0;
    qint64 m_emitted = 0;
    float m_current[packet::kMeasurementValueCount] {};
    bool m_failed = false;
    QString m_error;
};
