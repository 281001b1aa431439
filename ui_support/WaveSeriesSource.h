#pragma once

#include <QObject>

namespace decimation {
class MinMaxPyramid;
}

// What a WaveChart draws from: numbered channels of samples, each a
// contiguous array, and a note of where the last change began so that a
// chart whose visible samples did not change can skip its redraw. The live
// wave history is one; a recorded session can be another.
class WaveSeriesSource : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    using QObject::QObject;

    virtual int channelSize(int channel) const = 0;
    // Valid until the next change; nullptr for a channel that does not exist.
    virtual const double* channelData(int channel) const = 0;
    // The channel's min/max pyramid, whose most recent samples are the
    // channel's data, when the source keeps one; the chart then decimates
    // through it instead of scanning every visible sample.
    virtual const decimation::MinMaxPyramid* channelPyramid(int channel) const
    {
        Q_UNUSED(channel)
        return nullptr;
    }

    int revision() const { return m_revision; }
    // The lowest sample index whose value differs from the previous revision,
    // per channel (0 after a clear, a trim or a replaced curve).
    int firstChanged(int channel) const;

signals:
    void changed();

protected:
    // Marks the channels in `channels` (a bit mask) as changed from `index`.
    void markChanged(unsigned channels, int index);

private:
    int m_revision = 0;
    int m_firstChanged[4] = { 0, 0, 0, 0 };
};
