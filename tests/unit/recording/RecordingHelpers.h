#pragma once

#include "recording/SessionRow.h"

#include <QMetaType>
#include <QVector>

// Rows and clocks for the recorder's tests.
namespace recordingtest {

// A measurement row: voltage v, current i, power v * i, the rest zero.
inline SessionRow row(qint64 elapsedMs, float v, float i, float mah = 0.0f)
{
    SessionRow r;
    r.elapsedMs = elapsedMs;
    r.wallMs = 1797618563000 + elapsedMs;
    r.values[0] = v;
    r.values[1] = i;
    r.values[2] = v * i;
    r.values[3] = mah;
    return r;
}

inline SessionRow gap(qint64 elapsedMs)
{
    SessionRow r;
    r.elapsedMs = elapsedMs;
    r.wallMs = 1797618563000 + elapsedMs;
    r.event = SessionRow::Disconnected;
    return r;
}

// A virtual monotonic clock: every reading moves it on by `step` ms, so
// each packet the recorder stamps is one instrument period later, however
// fast the test pushes packets through. advance() adds a pause.
struct SteppingClock
{
    qint64 now = 1000000;
    qint64 step = 100;
    qint64 read()
    {
        const qint64 t = now;
        now += step;
        return t;
    }
    void advance(qint64 ms) { now += ms; }
};

} // namespace recordingtest

Q_DECLARE_METATYPE(SessionRow)
