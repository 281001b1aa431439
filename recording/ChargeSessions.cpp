/*
 * Turns a time-ordered stream of rows into charge session summaries with a three-state machine. A
 * row that reaches the start threshold opens a candidate, the hold time promotes it to a session,
 * and low current, a long gap or the end of the recording closes it. A copy of the sums taken at
 * the first low row lets a session end there although the decision falls later. Lost contact only
 * sets a flag; the next row or a tick then measures the gap.
 */
#include "recording/ChargeSessions.h"

#include "recording/RowFormat.h"

#include <QJsonArray>
#include <algorithm>

namespace {

constexpr std::size_t kVoltage = 0;
constexpr std::size_t kCurrent = 1;
constexpr std::size_t kPower = 2;
constexpr std::size_t kMah = 3;

constexpr double kMsPerHour = 3600.0 * 1000.0;

QJsonObject peakMean(const PeakMean& pm)
{
    return QJsonObject { { QStringLiteral("peak"), pm.peak }, { QStringLiteral("mean"), pm.mean } };
}

} // namespace

double ChargeSummary::packetRateHz() const
{
    // Counts intervals, not rows: a stretch of n rows has n - 1, and each gap takes away one more.
    // 12 rows with 1 gap over 1000 ms of powered time leave 10 intervals, so 10 Hz.
    return poweredMs > 0 ? (rows - 1 - gaps) * 1000.0 / poweredMs : 0.0;
}

double ChargeSummary::updateRateHz() const
{
    return poweredMs > 0 ? (rows - 1 - gaps - repeatedRows) * 1000.0 / poweredMs : 0.0;
}

QJsonObject ChargeSummary::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("index"), index);
    o.insert(QStringLiteral("start"), rowformat::wallTimeText(startWallMs));
    o.insert(QStringLiteral("end"), rowformat::wallTimeText(endWallMs));
    o.insert(QStringLiteral("start_elapsed_ms"), static_cast<double>(startElapsedMs));
    o.insert(QStringLiteral("end_elapsed_ms"), static_cast<double>(endElapsedMs));
    o.insert(QStringLiteral("duration_s"), durationS());
    o.insert(QStringLiteral("powered_s"), poweredMs / 1000.0);
    o.insert(QStringLiteral("gaps"), gaps);
    o.insert(QStringLiteral("gap_s"), gapMs / 1000.0);
    o.insert(QStringLiteral("charge_mAh"), chargeMah);
    o.insert(QStringLiteral("energy_Wh"), energyWh);
    o.insert(QStringLiteral("instrument_mAh"), instrumentMah);
    o.insert(QStringLiteral("voltage_V"), peakMean(voltage));
    o.insert(QStringLiteral("current_A"), peakMean(current));
    o.insert(QStringLiteral("power_W"), peakMean(power));
    o.insert(QStringLiteral("rows"), rows);
    o.insert(QStringLiteral("repeated_rows"), repeatedRows);
    o.insert(QStringLiteral("packet_rate_hz"), packetRateHz());
    o.insert(QStringLiteral("update_rate_hz"), updateRateHz());
    o.insert(QStringLiteral("end_reason"), endReason);
    return o;
}

double ChargeSessionTracker::runningChargeMah() const
{
    // A x ms divided by the milliseconds of an hour is Ah, and times 1000 is mAh: 2 A for
    // 1,800,000 ms gives 1 Ah, or 1000 mAh. During a fall this still counts the low rows, which
    // the closed summary may leave out.
    return m_state == State::Active ? m_acc.currentMsSum / kMsPerHour * 1000.0 : 0.0;
}

double ChargeSessionTracker::runningEnergyWh() const
{
    return m_state == State::Active ? m_acc.powerMsSum / kMsPerHour : 0.0;
}

ChargeSessionTracker::ChargeSessionTracker(SessionThresholds thresholds)
    : m_thresholds(thresholds)
{
}

void ChargeSessionTracker::begin(const SessionRow& row)
{
    m_acc = Accumulator();
    m_acc.s.startElapsedMs = row.elapsedMs;
    m_acc.s.startWallMs = row.wallMs;
    m_acc.stretchFirstMah = row.values[kMah];
    m_riseMs = row.elapsedMs;
    m_fallMs = -1;
    m_atFall.reset();
    add(row, false);
}

void ChargeSessionTracker::add(const SessionRow& row, bool joinsPrevious)
{
    ChargeSummary& s = m_acc.s;
    const double v = row.values[kVoltage];
    const double i = row.values[kCurrent];
    const double p = row.values[kPower];
    // Only rows with no gap between them span an area. 1 A at 1000 ms and 2 A at 1100 ms add 100 x
    // 1.5 = 150 A x ms.
    if (joinsPrevious && m_previous) {
        const SessionRow& prev = *m_previous;
        const double dt = static_cast<double>(row.elapsedMs - prev.elapsedMs);
        m_acc.voltageMsSum += dt * (v + prev.values[kVoltage]) / 2.0;
        m_acc.currentMsSum += dt * (i + prev.values[kCurrent]) / 2.0;
        m_acc.powerMsSum += dt * (p + prev.values[kPower]) / 2.0;
        s.poweredMs += row.elapsedMs - prev.elapsedMs;
        if (row.values == prev.values)
            ++s.repeatedRows;
    } else if (s.rows > 0) {
        // A new stretch after a gap.
        m_acc.mahOfEarlierStretches += static_cast<double>(m_acc.lastMah) - m_acc.stretchFirstMah;
        // The counter's rise is summed per stretch: 100 to 150 mAh, then a restart from 0 to 20,
        // makes 50 + 20 = 70. The line above needs lastMah from before the gap, so lastMah is
        // updated only further down.
        m_acc.stretchFirstMah = row.values[kMah];
    }
    // The first row sets the peaks itself, so that a negative reading is not hidden by the initial
    // 0.
    if (s.rows == 0) {
        s.voltage.peak = v;
        s.current.peak = i;
        s.power.peak = p;
    } else {
        s.voltage.peak = std::max(s.voltage.peak, v);
        s.current.peak = std::max(s.current.peak, i);
        s.power.peak = std::max(s.power.peak, p);
    }
    ++s.rows;
    m_acc.voltageSum += v;
    m_acc.currentSum += i;
    m_acc.powerSum += p;
    m_acc.lastMah = row.values[kMah];
    m_acc.lastElapsedMs = row.elapsedMs;
    m_acc.lastWallMs = row.wallMs;
}

ChargeSummary ChargeSessionTracker::close(const Accumulator& acc, const QString& reason)
{
    ChargeSummary s = acc.s;
    // Numbers are given at the close, so a rise that did not hold uses none up.
    s.index = ++m_closed;
    s.endElapsedMs = acc.lastElapsedMs;
    s.endWallMs = acc.lastWallMs;
    s.chargeMah = acc.currentMsSum / kMsPerHour * 1000.0;
    s.energyWh = acc.powerMsSum / kMsPerHour;
    s.instrumentMah = acc.mahOfEarlierStretches + static_cast<double>(acc.lastMah) - acc.stretchFirstMah;
    // Means are weighted by time, so unevenly spaced rows do not skew them. Without any powered
    // time that division is impossible, and the plain average over the rows stands in.
    if (s.poweredMs > 0) {
        s.voltage.mean = acc.voltageMsSum / s.poweredMs;
        s.current.mean = acc.currentMsSum / s.poweredMs;
        s.power.mean = acc.powerMsSum / s.poweredMs;
    } else if (s.rows > 0) {
        s.voltage.mean = acc.voltageSum / s.rows;
        s.current.mean = acc.currentSum / s.rows;
        s.power.mean = acc.powerSum / s.rows;
    }
    s.endReason = reason;
    m_state = State::Idle;
    // acc may refer to the copy held in m_atFall, so it is released only after the last read from
    // it.
    m_atFall.reset();
    m_fallMs = -1;
    return s;
}

std::optional<ChargeSummary> ChargeSessionTracker::addRow(const SessionRow& row)
{
    if (!row.hasValues())
        return disconnected(row.elapsedMs);

    std::optional<ChargeSummary> closed;
    bool joins = m_previous.has_value();
    if (m_gapOpen) {
        m_gapOpen = false;
        const qint64 gap = row.elapsedMs - m_lastRowMs;
        if (m_state == State::Active) {
            if (gap > m_thresholds.gapLimitMs) {
                // A session that was already falling ends at its first low row, not at the last
                // row before the gap. The state is now Idle, so this same row can open the next
                // candidate below.
                closed = close(m_atFall ? *m_atFall : m_acc, QStringLiteral("gap longer than limit"));
            } else {
                ++m_acc.s.gaps;
                m_acc.s.gapMs += gap;
            }
        }
        joins = false;
    }
    m_lastRowMs = row.elapsedMs;

    const double current = row.values[kCurrent];
    switch (m_state) {
    case State::Idle:
        // The rise is summed from its first row on, so a session that is confirmed later still
        // includes it.
        if (current >= m_thresholds.startAboveA) {
            m_state = State::Rising;
            begin(row);
        }
        break;
    case State::Rising:
        if (current < m_thresholds.startAboveA || !joins) {
            // The rise did not hold (or a gap broke it): nothing started.
            m_state = State::Idle;
            if (current >= m_thresholds.startAboveA) {
                m_state = State::Rising;
                begin(row);
            }
            break;
        }
        add(row, joins);
        if (row.elapsedMs - m_riseMs >= m_thresholds.startHoldMs)
            m_state = State::Active;
        break;
    case State::Active:
        add(row, joins);
        // Between the two thresholds a running session goes on but none starts: with the defaults,
        // 0.03 A keeps one alive and clears a pending fall.
        if (current < m_thresholds.stopBelowA) {
            if (m_fallMs < 0) {
                m_fallMs = row.elapsedMs;
                // Taken after add, so the first low row is the session's last. Later rows still go
                // into m_acc, in case the current recovers.
                m_atFall = m_acc;
            } else if (row.elapsedMs - m_fallMs >= m_thresholds.stopHoldMs) {
                closed = close(*m_atFall, QStringLiteral("current below stop threshold"));
            }
        } else {
            m_fallMs = -1;
            m_atFall.reset();
        }
        break;
    }
    m_previous = row;
    return closed;
}

std::optional<ChargeSummary> ChargeSessionTracker::disconnected(qint64 elapsedMs)
{
    Q_UNUSED(elapsedMs)
    if (m_gapOpen)
        return std::nullopt;
    m_gapOpen = true;
    m_previous.reset();
    // A rise must hold without a break, so a candidate is dropped, while an active session waits
    // to see how long the gap becomes.
    if (m_state == State::Rising)
        m_state = State::Idle;
    return std::nullopt;
}

std::optional<ChargeSummary> ChargeSessionTracker::tick(qint64 elapsedMs)
{
    // Closes a session without waiting for a row that may not come. The gap stays open, and the
    // next row then finds the state Idle and adds no gap to any session.
    if (m_state == State::Active && m_gapOpen && elapsedMs - m_lastRowMs > m_thresholds.gapLimitMs)
        return close(m_atFall ? *m_atFall : m_acc, QStringLiteral("gap longer than limit"));
    return std::nullopt;
}

std::optional<ChargeSummary> ChargeSessionTracker::finish(const QString& reason)
{
    if (m_state != State::Active) {
        m_state = State::Idle;
        return std::nullopt;
    }
    return close(m_atFall ? *m_atFall : m_acc, reason);
}
