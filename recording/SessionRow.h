#pragma once

#include "device/PacketCodec.h"

#include <QtGlobal>

// One line of a session file: a measurement packet as it arrived, or a gap
// mark. Plain data, cheap to copy: rows are made on the GUI thread and
// formatted on the writer's thread.
struct SessionRow
{
    enum Event : quint8
    {
        Measurement,  // values, no event text
        Reconnected,  // values: the first packet after a gap
        Disconnected, // no values: the instrument went away here
        Silent,       // no values: still connected, but no packet for over a second
    };

    qint64 elapsedMs = 0; // monotonic, from the start of the recording
    qint64 wallMs = 0;    // wall clock, ms since the epoch
    Event event = Measurement;
    packet::MeasurementValues values {};

    bool hasValues() const { return event != Disconnected && event != Silent; }
};
