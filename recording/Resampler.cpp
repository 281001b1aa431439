#include "recording/Resampler.h"

#include "recording/SessionReader.h"

#include <limits>

Resampler::Resampler(int rateHz, qint64 maxSamples, Sink sink)
    : m_rateHz(rateHz)
    // k * 1000 must stay inside 64 bits for every sample k.
    , m_maxSamples(qMin(maxSamples, std::numeric_limits<qint64>::max() / 1000 - 1))
    , m_sink(std::move(sink))
{
}

bool Resampler::samplesFor(qint64 firstMs, qint64 lastMs, int rateHz, qint64 maxSamples, qint64* count)
{
    qint64 span = 0;
    qint64 scaled = 0;
    if (rateHz < 1 || maxSamples < 1 || __builtin_sub_overflow(lastMs, firstMs, &span) || span < 0
        || __builtin_mul_overflow(span, static_cast<qint64>(rateHz), &scaled))
        return false;
    // ceil(scaled / 1000) + 1 without overflow: scaled is not negative.
    const qint64 n = scaled / 1000 + (scaled % 1000 != 0 ? 1 : 0) + 1;
    if (n > maxSamples)
        return false;
    *count = n;
    return true;
}

// Emits every sample whose time k * 1000 lies before scaledTime = (t - first) * rate.
bool Resampler::emitUntil(qint64 scaledTime)
{
    // scaledTime passed samplesFor, so k * 1000 stays far from overflow.
    while (m_emitted * 1000 < scaledTime)
        if (!emitOne())
            return false;
    return true;
}

bool Resampler::emitOne()
{
    if (!m_sink(m_current)) {
        m_failed = true;
        m_error = QStringLiteral("The samples could not be written.");
        return false;
    }
    ++m_emitted;
    return true;
}

bool Resampler::add(const SessionRow& row, qint64 line)
{
    if (m_failed)
        return false;
    if (m_rows == 0)
        m_firstMs = row.elapsedMs;
    if (m_rows > 0 && row.elapsedMs < m_lastMs) {
        m_failed = true;
        m_error = rowformat::backwardsLineText(line, row.elapsedMs, m_lastMs, m_lastLine);
        return false;
    }
    qint64 count = 0;
    if (!samplesFor(m_firstMs, row.elapsedMs, m_rateHz, m_maxSamples, &count)) {
        m_failed = true;
        m_error = QStringLiteral("Line %1 (elapsed_ms %2) lies too far after the first row (elapsed_ms %3) to export at %4 Hz: "
                                 "more than %5 samples per channel. Choose a lower rate or split the session.")
                      .arg(line)
                      .arg(row.elapsedMs)
                      .arg(m_firstMs)
                      .arg(m_rateHz)
                      .arg(m_maxSamples);
        return false;
    }
    // The product is bounded by samplesFor above.
    if (m_rows > 0 && !emitUntil((row.elapsedMs - m_firstMs) * m_rateHz))
        return false;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int c = 0; c < packet::kMeasurementValueCount; ++c)
        m_current[c] = row.hasValues() ? row.values[static_cast<std::size_t>(c)] : nan;
    m_lastMs = row.elapsedMs;
    m_lastLine = line;
    ++m_rows;
    return true;
}

bool Resampler::finish()
{
    if (m_failed || m_rows == 0)
        return false;
    // Every sample before the last row is out; one more, at or after it,
    // holds the last row.
    return emitOne();
}
