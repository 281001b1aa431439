#pragma once

#include "recording/SessionRow.h"

#include <QJsonObject>
#include <QString>
#include <QVector>
#include <optional>

// Finds charge sessions in the stream of rows: a session starts when the
// output current stays at or above startAboveA for startHoldMs, and ends
// when it stays below stopBelowA for stopHoldMs, or at a gap (no rows, the
// instrument away) longer than gapLimitMs. The session runs from the first
// row of the rise to the first row of the final fall.
//
// Charge and energy are trapezoids over the rows' elapsed time; the time
// of a gap adds nothing. Pure: fed rows and clock readings, no I/O.
struct SessionThresholds
{
    double startAboveA = 0.05;
    double stopBelowA = 0.02;
    qint64 startHoldMs = 2000;
    qint64 stopHoldMs = 10000;
    qint64 gapLimitMs = 60000;
};

struct PeakMean
{
    double peak = 0.0;
    double mean = 0.0;
};

struct ChargeSummary
{
    int index = 0; // 1, 2, ... within the recording
    qint64 startElapsedMs = 0;
    qint64 endElapsedMs = 0;
    qint64 startWallMs = 0;
    qint64 endWallMs = 0;
    qint64 poweredMs = 0; // duration without the gaps
    int gaps = 0;
    qint64 gapMs = 0;
    double chargeMah = 0.0;
    double energyWh = 0.0;
    double instrumentMah = 0.0; // the instrument's own counter over the powered time (end minus start of each stretch)
    PeakMean voltage;
    PeakMean current;
    PeakMean power;
    int rows = 0;
    int repeatedRows = 0; // rows whose 14 values equal the previous row's exactly
    QString endReason;

    double durationS() const { return (endElapsedMs - startElapsedMs) / 1000.0; }
    // Rows per second of powered time, and the share of them that brought
    // new values: the instrument's own update rate.
    double packetRateHz() const;
    double updateRateHz() const;
    QJsonObject toJson() const;
};

class ChargeSessionTracker
{
public:
    explicit ChargeSessionTracker(SessionThresholds thresholds = {});

    // Each returns the session it closed, if any.
    std::optional<ChargeSummary> addRow(const SessionRow& row);
    std::optional<ChargeSummary> disconnected(qint64 elapsedMs);
    // Time passes without rows: closes a session whose gap has grown too long.
    std::optional<ChargeSummary> tick(qint64 elapsedMs);
    // End of the recording: closes the open session with this end reason.
    std::optional<ChargeSummary> finish(const QString& reason = QStringLiteral("recording stopped"));

    bool inSession() const { return m_state == State::Active; }
    // The open session's charge and energy so far (trapezoids as at its
    // close); 0 outside a session.
    double runningChargeMah() const;
    double runningEnergyWh() const;
    int sessionsClosed() const { return m_closed; }
    const SessionThresholds& thresholds() const { return m_thresholds; }

private:
    enum class State
    {
        Idle,
        Rising,
        Active
    };

    // Sums over the rows of a candidate or running session.
    struct Accumulator
    {
        ChargeSummary s;
        double voltageMsSum = 0.0; // V x ms
        double currentMsSum = 0.0; // A x ms
        double powerMsSum = 0.0;   // W x ms
        double voltageSum = 0.0;   // plain sums, for a session of one instant
        double currentSum = 0.0;
        double powerSum = 0.0;
        // The instrument's counter, per stretch between gaps: it may start
        // again from zero when the instrument comes back.
        double mahOfEarlierStretches = 0.0;
        float stretchFirstMah = 0.0f;
        float lastMah = 0.0f;
        qint64 lastElapsedMs = 0;
        qint64 lastWallMs = 0;
    };

    void begin(const SessionRow& row);
    void add(const SessionRow& row, bool joinsPrevious);
    ChargeSummary close(const Accumulator& acc, const QString& reason);

    SessionThresholds m_thresholds;
    State m_state = State::Idle;
    Accumulator m_acc;
    std::optional<Accumulator> m_atFall; // the session as it stood at the first low row
    qint64 m_riseMs = 0;
    qint64 m_fallMs = -1;
    std::optional<SessionRow> m_previous; // the last row, unless a gap followed it
    bool m_gapOpen = false;
    qint64 m_lastRowMs = 0;
    int m_closed = 0;
};
