/*
 * Keeps one change mark per channel and announces each new revision; a channel outside the mask
 * gets INT_MAX, which no sample index exceeds.
 */
#include "ui_support/WaveSeriesSource.h"

#include <limits>

int WaveSeriesSource::firstChanged(int channel) const
{
    if (channel < 0 || channel >= 4)
        return 0;
    return m_firstChanged[channel];
}

void WaveSeriesSource::markChanged(unsigned channels, int index)
{
    for (int c = 0; c < 4; ++c)
        m_firstChanged[c] = (channels & (1u << c)) ? index : std::numeric_limits<int>::max();
    ++m_revision;
    emit changed();
}
