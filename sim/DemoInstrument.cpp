/*
 * Plays the instrument's side of the link as 64-byte packets computed from the times the caller
 * passes in; it reads no clock and starts no thread. opened() sets the timetable, due() builds
 * what has come due and moves the timetable on, nextDueMs() tells the caller how long it may
 * sleep, and received() applies the host's reports. The supply choice is shared by the whole
 * process and atomic; the rest of the state belongs to one instance and has no lock, so the caller
 * must serialize the calls on it.
 */
#include "DemoInstrument.h"

#include <QHash>
#include <QtEndian>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

constexpr int kReport = 64;

// Byte 0 stays zero and the builders below put their payload at byte 3 and up. The rest is
// zero-filled, which is what ends the shorter texts.
QByteArray header(char type)
{
    QByteArray p(kReport, '\0');
    p[1] = type;
    p[2] = 0x40;
    return p;
}

// Copies the bits through memcpy, since reading a float through an integer pointer is undefined,
// and stores them little-endian whatever the host's byte order. The caller must leave four bytes
// after offset.
void putFloat(QByteArray& p, int offset, float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian<quint32>(bits, p.data() + offset);
}

// Text longer than width is cut, and no terminator is written: a text that fills its field has no
// zero inside it. The 14 characters of the default id leave two zeros in a field of 16.
void putText(QByteArray& p, int offset, int width, const QByteArray& text)
{
    std::memcpy(p.data() + offset, text.constData(), static_cast<size_t>(qMin(width, text.size())));
}

std::atomic<int> g_supply { static_cast<int>(DemoInstrument::Supply::Steps) };

// The load steps through 0.5, 1.2, 2.0 and 0.8 A (5 s each).
float loadCurrent(qint64 elapsedMs)
{
    // elapsedMs must not be negative, as the remainder is the index: 12000 ms gives 12000 / 5000 =
    // 2, so 2.0 A. The four loads take 20 s, so under Supply::Steps each voltage sees all of them
    // once.
    static const float steps[] = { 0.5f, 1.2f, 2.0f, 0.8f };
    return steps[(elapsedMs / 5000) % 4];
}

} // namespace

void DemoInstrument::setSupply(Supply supply)
{
    g_supply = static_cast<int>(supply);
}

DemoInstrument::Supply DemoInstrument::supply()
{
    return static_cast<Supply>(g_supply.load());
}

// The match is exact and case-sensitive. On false *supply is left as it was, so the caller must
// not read it unless it was set before.
bool DemoInstrument::supplyFromName(const QByteArray& name, Supply* supply)
{
    static const struct
    {
        const char* name;
        Supply supply;
    } names[] = { { "steps", Supply::Steps }, { "steady", Supply::Steady }, { "quick", Supply::Quick }, { "pd", Supply::Pd } };
    for (const auto& n : names) {
        if (name == n.name) {
            *supply = n.supply;
            return true;
        }
    }
    return false;
}

// At 25000 ms: Quick has 25000 / 5000 = 5, and 5 % 3 = 2, so 12 V; Pd has index 2, also 12 V;
// Steps has index 1, so 9 V.
float DemoInstrument::supplyVoltage(Supply supply, qint64 elapsedMs)
{
    static const float steps[] = { 5.0f, 9.0f, 12.0f };
    static const float pd[] = { 5.0f, 9.0f, 12.0f, 15.0f, 20.0f };
    // A negative time would give a negative index, so it counts as the start.
    const qint64 t = qMax<qint64>(0, elapsedMs);
    switch (supply) {
    case Supply::Steady:
        return 5.0f;
    case Supply::Quick:
        return steps[(t / 5000) % 3];
    case Supply::Pd:
        return pd[(t / 10000) % 5];
    case Supply::Steps:
        break;
    }
    return steps[(t / 20000) % 3];
}

DemoInstrument::DemoInstrument(QByteArray id, int periodMs)
    : m_id(std::move(id))
    , m_periodMs(qMax(1, periodMs))
{
    // Several demos side by side should not wobble in step.
    m_seed ^= static_cast<uint32_t>(qHash(m_id));
    // Zero is a fixed point of xorshift: the seed would stay zero and noise() would return -1 each
    // time.
    if (m_seed == 0)
        m_seed = 0x2545F491u;
}

// Returns -1.0 to 1.0 in steps of 0.001: a remainder of 1500 becomes 1.5 - 1 = 0.5. Each call
// moves the seed on, so adding or reordering calls changes the values that follow.
float DemoInstrument::noise()
{
    // xorshift: cheap, deterministic, good enough for a wobble.
    m_seed ^= m_seed << 13;
    m_seed ^= m_seed >> 17;
    m_seed ^= m_seed << 5;
    return static_cast<float>(m_seed % 2001) / 1000.0f - 1.0f;
}

void DemoInstrument::opened(qint64 nowMs)
{
    // Set by the first open and kept by later ones, so the time, the supply steps and the capacity
    // carry on after a reopen.
    if (m_startMs == 0)
        m_startMs = nowMs;
    // Without this the time the handle was closed would be added to the mAh sums with the first
    // packet.
    m_lastMeasurementMs = nowMs;
    m_infoPending = true;
    m_nextMeasurementMs = nowMs;
    // Half a period later than the measurements, so that at the default period the two streams
    // alternate instead of coinciding.
    m_nextMultimeterMs = nowMs + kMultimeterPeriodMs / 2;
    m_nextLogMs = nowMs + 1000;
}

// A pending information packet gives 0, a time already past, so the reader does not sleep. The
// multimeter time counts on screen 4 alone: due() does not move it on elsewhere, and a stale time
// would keep waking the reader.
qint64 DemoInstrument::nextDueMs() const
{
    qint64 next = qMin(m_nextMeasurementMs, m_nextLogMs);
    if (m_screen == 4)
        next = qMin(next, m_nextMultimeterMs);
    return m_infoPending ? 0 : next;
}

QVector<QByteArray> DemoInstrument::due(qint64 nowMs)
{
    QVector<QByteArray> packets;
    if (m_infoPending) {
        packets.append(infoPacket());
        m_infoPending = false;
    }
    // A reader that fell behind gets the latest values, not a backlog.
    if (nowMs >= m_nextMeasurementMs) {
        packets.append(measurementPacket(nowMs));
        // Keeps the grid while the reader is on time: with 1000 due and a call at 1030, the next
        // is 1100. After a long pause, say a call at 1500, it becomes 1500 and the missed ones are
        // dropped.
        m_nextMeasurementMs = qMax(m_nextMeasurementMs + m_periodMs, nowMs);
    }
    if (m_screen == 4 && nowMs >= m_nextMultimeterMs) {
        packets.append(multimeterPacket(nowMs));
        m_nextMultimeterMs = qMax(m_nextMultimeterMs + kMultimeterPeriodMs, nowMs);
    }
    if (nowMs >= m_nextLogMs) {
        ++m_logCount;
        const QByteArray line = "self test ok, run " + QByteArray::number(m_logCount) + ", "
                                + QByteArray::number(static_cast<double>(supplyVoltage(supply(), nowMs - m_startMs)), 'f', 1)
                                + " V supply";
        packets.append(logPacket(line));
        m_nextLogMs = nowMs + kLogPeriodMs;
    }
    return packets;
}

QByteArray DemoInstrument::infoPacket() const
{
    QByteArray p = header(0x02);
    putText(p, 3, 16, m_id);
    putText(p, 19, 16, "V2.3.1");
    return p;
}

// Charge is the current times the real time since the previous packet, so skipped packets lose
// none: 2.0 A over 100 ms adds 2.0 * 1000 * 100 / 3600000, about 0.056 mAh. The sums are doubles
// because steps this small would soon be rounded away in a float.
QByteArray DemoInstrument::measurementPacket(qint64 nowMs)
{
    const qint64 elapsed = nowMs - m_startMs;
    const double dtHours = static_cast<double>(nowMs - m_lastMeasurementMs) / 3600000.0;
    m_lastMeasurementMs = nowMs;

    const float voltage = supplyVoltage(supply(), elapsed) + 0.02f * noise();
    const float current = loadCurrent(elapsed) + 0.005f * noise();
    m_mah += current * 1000.0 * dtHours;
    m_typeCMah += current * 0.98 * 1000.0 * dtHours;
    const float seconds = static_cast<float>(elapsed) / 1000.0f;

    QByteArray p = header(0x01);
    const float values[] = {
        voltage,                   // main input voltage
        current,                   // main output current
        voltage * current,         // main power
        static_cast<float>(m_mah), // main mAh
        seconds,                   // main time
        voltage - 0.05f,           // Type-C input voltage
        current * 0.98f,           // Type-C input current
        (voltage - 0.05f) * current * 0.98f,
        0.60f + 0.01f * noise(), // D+
        0.60f + 0.01f * noise(), // D-
        1.65f + 0.01f * noise(), // CC1 (pull-up seen)
        0.0f,                    // CC2
        static_cast<float>(m_typeCMah),
        seconds,
    };
    // The order of the array is the order in the packet. The last value starts at 3 + 4 * 13 = 55
    // and ends at byte 58, within the 64.
    for (int i = 0; i < 14; ++i)
        putFloat(p, 3 + 4 * i, values[i]);
    return p;
}

QByteArray DemoInstrument::multimeterPacket(qint64 nowMs) const
{
    // Each function shows one of a few readings, held for 6 s at a time, so
    // that the application sees them stable and records them.
    static const char* const readings[5][3] = {
        { "3.302V", "5.017V", "12.08V" },   { "1.234 kOhm", "220.5 Ohm", "47.10 kOhm" },
        { "10.12uF", "99.8nF", "1.002mF" }, { "0.612V", "0.301V", "OL" },
        { "12.3 Ohm", "0.8 Ohm", "OL" },
    };
    // 13000 ms after the start gives 13000 / 6000 = 2, the third reading; at 18000 ms it is back
    // to the first.
    const int slot = static_cast<int>(((nowMs - m_startMs) / 6000) % 3);
    QByteArray p = header(0x04);
    // Functions count from 0 here and from 1 in the packet.
    p[3] = static_cast<char>(m_function + 1);
    putText(p, 4, 20, readings[m_function][slot]);
    return p;
}

QByteArray DemoInstrument::logPacket(const QByteArray& text) const
{
    QByteArray p = header(0x05);
    putText(p, 3, kReport - 4, text); // leaves the terminating zero
    return p;
}

// Values out of range are ignored, not clamped, so 255 leaves a setting as it is. The function is
// taken when the screen is 4 after the first step, so one call can switch to the multimeter and
// choose its function.
void DemoInstrument::setScreen(int screen, int function)
{
    if (screen >= 1 && screen <= 4)
        m_screen = screen;
    if (m_screen == 4 && function >= 0 && function <= 4)
        m_function = function;
}

void DemoInstrument::received(const QByteArray& report)
{
    // Leaves at least 8 bytes once the report number is dropped, enough for the highest index read
    // below, 5.
    if (report.size() < 9)
        return;
    const QByteArray packet = report.mid(1); // report number 0 first
    const auto type = static_cast<unsigned char>(packet.at(1));
    if (type == 0x10 && static_cast<unsigned char>(packet.at(3)) == 1) {
        setScreen(static_cast<unsigned char>(packet.at(4)), static_cast<unsigned char>(packet.at(5)));
    } else if (type == 0x03) {
        const int count = static_cast<unsigned char>(packet.at(3));
        const int index = static_cast<unsigned char>(packet.at(4));
        // Index 0 starts a new transfer, even in the middle of another. With a count of 3, index 2
        // ends it; with a count of 1, index 0 does both.
        if (index == 0) {
            m_curveExpected = count;
            m_curvePackets = 0;
        }
        ++m_curvePackets;
        if (m_curveExpected > 0 && index == m_curveExpected - 1) {
            m_curveExpected = 0;
            m_nextLogMs = 0; // tell about it with the next packet
        }
    }
}
