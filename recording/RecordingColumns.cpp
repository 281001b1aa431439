/*
 * Reads a recording into parallel arrays of time, voltage, current and power, then answers lookups
 * by time and by row. load() makes one pass: each row that is in time order goes to the session
 * tracker, and rows with values also feed the charge and energy totals and the arrays. A row
 * without values ends a stretch, so neither total bridges a gap. The binary searches need
 * ascending times, which load() ensures by dropping rows that run backwards.
 */
#include "recording/RecordingColumns.h"

#include "recording/SessionReader.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kVoltage = 0;
constexpr std::size_t kCurrent = 1;
constexpr std::size_t kPower = 2;
constexpr double kMsPerHour = 3600.0 * 1000.0;
// Rows read before the arrays are sized from the bytes they took.
constexpr int kSizingRows = 2000;

} // namespace

// Assigning a fresh object resets every member, including ones added later.
void RecordingColumns::clear()
{
    *this = RecordingColumns();
}

// The arrays grow together, so one index means the same row in all four.
void RecordingColumns::append(double s, float v, float i, float p)
{
    m_seconds.push_back(s);
    m_voltage.push_back(v);
    m_current.push_back(i);
    m_power.push_back(p);
}

// False means m_error is set; after a cancel or a read error the rows loaded so far stay in the
// arrays.
bool RecordingColumns::load(const QString& path, const Progress& progress)
{
    clear();
    m_path = path;
    m_fileBytes = QFileInfo(path).size();
    rowformat::SessionReader reader;
    if (!reader.open(path)) {
        m_error = reader.error();
        return false;
    }
    m_header = reader.header();
    ChargeSessionTracker tracker;
    SessionRow row;
    bool gapOpen = false;
    bool sized = false;
    qint64 lastMs = 0;
    qint64 rows = 0;
    // The arrays start small and are sized once from what the first rows
    // took of the file, so a day's recording is not copied on every
    // doubling (and never holds twice its size while it grows).
    m_seconds.reserve(kSizingRows);
    m_voltage.reserve(kSizingRows);
    m_current.reserve(kSizingRows);
    m_power.reserve(kSizingRows);
    while (reader.next(&row)) {
        // Skipped rows count here too; a file under 65536 rows never calls progress.
        if (++rows % 65536 == 0 && progress && !progress(reader.bytesConsumed(), m_fileBytes)) {
            m_cancelled = true;
            m_error = QStringLiteral("cancelled");
            return false;
        }
        if (!sized && rows == kSizingRows) {
            sized = true;
            const qint64 used = std::max<qint64>(1, reader.bytesConsumed());
            // If 2000 rows took 100,000 of 10,000,000 bytes, this reserves about 204,064 rows: 100
            // times 2000, plus 2 percent, plus 64.
            const auto expected = static_cast<std::size_t>(static_cast<double>(m_fileBytes) / used * rows * 1.02) + 64;
            m_seconds.reserve(expected);
            m_voltage.reserve(expected);
            m_current.reserve(expected);
            m_power.reserve(expected);
        }
        // Equal times pass; lastMs comes from the last row that had values.
        if (!m_seconds.empty() && row.elapsedMs < lastMs) {
            // Out of order: a view in time cannot place it. Counted with
            // the lines that do not parse.
            if (m_badLines++ == 0)
                m_firstBadLine = reader.lineNumber();
            continue;
        }
        // Comes before the values check because the tracker must see gap rows too.
        if (auto closed = tracker.addRow(row))
            m_sessions.append(*closed);
        if (!row.hasValues()) {
            // A gap needs a measurement before it, so leading rows without values open none.
            gapOpen = !m_seconds.empty();
            continue;
        }
        lastMs = row.elapsedMs;
        const double s = row.elapsedMs / 1000.0;
        const float v = row.values[kVoltage];
        const float i = row.values[kCurrent];
        float p = row.values[kPower];
        if (std::isnan(p) && std::isfinite(v) && std::isfinite(i)) {
            p = v * i;
            m_powerDerived = true;
        }
        if (m_seconds.empty()) {
            m_startWallMs = row.wallMs;
            m_stretchStarts.push_back(0);
        } else if (gapOpen) {
            // Consecutive rows without values merge into one gap, from the last measurement to
            // this one.
            m_gaps.push_back({ m_seconds.back(), s });
            m_stretchStarts.push_back(rowCount());
        } else {
            // This row is not appended yet, so k is the previous one. Trapezoid rule: 1 A rising
            // to 3 A over 1000 ms adds about 0.556 mAh.
            const std::size_t k = m_seconds.size() - 1;
            const double dtMs = (s - m_seconds[k]) * 1000.0;
            if (std::isfinite(i) && std::isfinite(m_current[k]))
                m_chargeMah += dtMs * (i + m_current[k]) / 2.0 / kMsPerHour * 1000.0;
            if (std::isfinite(p) && std::isfinite(m_power[k]))
                m_energyWh += dtMs * (p + m_power[k]) / 2.0 / kMsPerHour;
        }
        gapOpen = false;
        m_endWallMs = row.wallMs;
        append(s, v, i, p);
    }
    if (!reader.error().isEmpty()) {
        m_error = reader.error();
        return false;
    }
    if (auto closed = tracker.finish(QStringLiteral("recording ended")))
        m_sessions.append(*closed);
    m_badLines += reader.badLines();
    // Zero means no bad line so far, so it must not win the comparison.
    if (reader.badLines() > 0 && (m_firstBadLine == 0 || reader.firstBadLine() < m_firstBadLine))
        m_firstBadLine = reader.firstBadLine();
    return true;
}

double RecordingColumns::sessionsChargeMah() const
{
    double sum = 0;
    for (const ChargeSummary& s : m_sessions)
        sum += s.chargeMah;
    return sum;
}

double RecordingColumns::sessionsEnergyWh() const
{
    double sum = 0;
    for (const ChargeSummary& s : m_sessions)
        sum += s.energyWh;
    return sum;
}

// Returns rowCount() when s lies after the last row.
int RecordingColumns::lowerBound(double s) const
{
    return static_cast<int>(std::lower_bound(m_seconds.begin(), m_seconds.end(), s) - m_seconds.begin());
}

// A tie goes to the later row: 1.5 between 1.0 and 2.0 picks 2.0. Without rows the result is -1.
int RecordingColumns::nearestRow(double s) const
{
    if (m_seconds.empty())
        return -1;
    const int at = lowerBound(s);
    if (at >= rowCount())
        return rowCount() - 1;
    if (at > 0 && s - m_seconds[static_cast<std::size_t>(at - 1)] < m_seconds[static_cast<std::size_t>(at)] - s)
        return at - 1;
    return at;
}

// With starts 0, 100 and 250, row 100 gives stretch 1 and row 99 stretch 0.
int RecordingColumns::stretchOf(int row) const
{
    const auto it = std::upper_bound(m_stretchStarts.begin(), m_stretchStarts.end(), row);
    return std::max(0, static_cast<int>(it - m_stretchStarts.begin()) - 1);
}

// The last row is inclusive: starts 0 and 100 end stretch 0 at row 99.
int RecordingColumns::stretchEnd(int k) const
{
    if (k + 1 < static_cast<int>(m_stretchStarts.size()))
        return m_stretchStarts[static_cast<std::size_t>(k + 1)] - 1;
    return rowCount() - 1;
}

// Both ends are recorded rows, so they do not count as inside.
bool RecordingColumns::inGap(double s) const
{
    for (const Gap& g : m_gaps)
        if (s > g.fromS && s < g.toS)
            return true;
    return false;
}

// Counts reserved capacity, not just the rows in use; sessions and strings are left out.
qint64 RecordingColumns::memoryBytes() const
{
    return static_cast<qint64>(m_seconds.capacity() * sizeof(double)
                               + (m_voltage.capacity() + m_current.capacity() + m_power.capacity()) * sizeof(float)
                               + m_stretchStarts.capacity() * sizeof(int) + m_gaps.capacity() * sizeof(Gap));
}
