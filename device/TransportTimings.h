#pragma once

#include <QtGlobal>

// Every interval of the transport in one place, so that tests and
// benchmarks can shorten them; the defaults are those of the product.
struct TransportTimings
{
    int initDelayMs = 1500; // start-up: hid_init after this
    int openDelayMs = 300;  // ... and the first open this much later
    int pollIntervalMs = 500;
    int reopenEveryTicks = 5;        // poll ticks between open attempts while closed
    qint64 silenceTimeoutMs = 10000; // no packet this long after an open: re-open
    int probeReadTimeoutMs = 100;
    int probeReads = 3;
    // Bounds how long closeDevice() waits for the worker, and sets how often a
    // worker with nothing to read wakes up: at 25 ms that was 40 wake-ups a
    // second all day long, a fifth of a bare window's CPU. 100 ms is the wait
    // an open already allows itself per probe read.
    int workerReadTimeoutMs = 100;
    // Packets closer than this are posted together, at most this late (one
    // displayed frame: a fast tester wakes the GUI thread once a frame, not
    // once a packet); 0: never.
    int burstCoalesceMs = 16;
    // The measurement properties announce a change at most this often (one
    // displayed frame); the values themselves follow every packet.
    int measurementFrameMs = 16;
    // ... and values equal to the last announced ones at most this often
    // (the tester's own rate, ten a second): nothing on a page can change
    // for them, but every binding on the values would be evaluated again.
    // A burst of packets that repeat the last values is posted this late
    // too (a change among them ends it within burstCoalesceMs).
    int unchangedMeasurementMs = 100;
};
