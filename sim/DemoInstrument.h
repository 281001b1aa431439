#pragma once

#include <QByteArray>
#include <QVector>
#include <cstdint>

// A plausible power and charge tester: a 5/9/12 V supply with load steps
// and a little noise, capacity and time counting up, about ten measurement
// packets a second, a device information packet after each open, a log line
// now and then, and multimeter readings (held steady for several seconds)
// while its multimeter screen is shown. It follows the control packets it
// receives; it never switches screens by itself.
class DemoInstrument
{
public:
    // How the supply voltage moves, for every demo in the process:
    //   Steps  5, 9, 12 V, 20 s each (the default)
    //   Steady 5 V throughout
    //   Quick  5, 9, 12 V, 5 s each
    //   Pd     5, 9, 12, 15, 20 V, 10 s each (a USB PD charger's levels)
    enum class Supply
    {
        Steps,
        Steady,
        Quick,
        Pd
    };
    static void setSupply(Supply supply);
    static Supply supply();
    // "steps", "steady", "quick", "pd"; false for any other name.
    static bool supplyFromName(const QByteArray& name, Supply* supply);
    // The supply voltage elapsedMs after the handle was opened.
    static float supplyVoltage(Supply supply, qint64 elapsedMs);

    static constexpr int kMeasurementPeriodMs = 100;
    static constexpr int kMultimeterPeriodMs = 100;
    static constexpr int kLogPeriodMs = 7000;

    // id: what its device information packet names it by (its serial);
    // periodMs: the measurement cadence (benchmarks ask for 1 ms).
    explicit DemoInstrument(QByteArray id = QByteArrayLiteral("APQ-SIM-000417"), int periodMs = kMeasurementPeriodMs);

    // The handle was opened at nowMs: information first, then the stream.
    void opened(qint64 nowMs);
    // Every packet due up to nowMs, in order.
    QVector<QByteArray> due(qint64 nowMs);
    // When the next packet becomes due.
    qint64 nextDueMs() const;
    // A report written by the host (report number first).
    void received(const QByteArray& report);

    int screen() const { return m_screen; }
    int function() const { return m_function; }
    void setScreen(int screen, int function);

private:
    QByteArray measurementPacket(qint64 nowMs);
    QByteArray multimeterPacket(qint64 nowMs) const;
    QByteArray logPacket(const QByteArray& text) const;
    QByteArray infoPacket() const;
    float noise();

    const QByteArray m_id;
    const int m_periodMs;
    int m_screen = 1;
    int m_function = 0;
    qint64 m_startMs = 0;
    qint64 m_lastMeasurementMs = 0;
    qint64 m_nextMeasurementMs = 0;
    qint64 m_nextMultimeterMs = 0;
    qint64 m_nextLogMs = 0;
    bool m_infoPending = false;
    double m_mah = 0.0;
    double m_typeCMah = 0.0;
    int m_logCount = 0;
    int m_curvePackets = 0;
    int m_curveExpected = 0;
    uint32_t m_seed = 0x2545F491u;
};
