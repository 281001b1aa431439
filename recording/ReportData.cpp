/*
 * Loads a recording into columns and draws the figures of the report's table from them. read must
 * succeed first: it fills the columns, then replays their rows through a tracker for one summary
 * over everything. summarize takes voltage and current of the whole recording from that replay,
 * but its charge and energy from the charge sessions; a single session is copied from its own
 * summary.
 */
#include "recording/ReportData.h"

#include <cmath>
#include <limits>

namespace {

// Thresholds under which the tracker opens one span at the first row and
// never closes it before the end.
SessionThresholds wholeRecording()
{
    SessionThresholds t;
    t.startAboveA = -std::numeric_limits<double>::infinity();
    // No reading lies below minus infinity, so a low current cannot end the span.
    t.stopBelowA = -std::numeric_limits<double>::infinity();
    t.startHoldMs = 0;
    t.gapLimitMs = std::numeric_limits<qint64>::max();
    return t;
}

// The stored rows again, stretch by stretch with a gap between, through
// the tracker.
std::optional<ChargeSummary> summarizeAll(const RecordingColumns& c)
{
    ChargeSessionTracker tracker(wholeRecording());
    SessionRow row;
    const int stretches = static_cast<int>(c.stretchStarts().size());
    for (int k = 0; k < stretches; ++k) {
        // row still holds the last row of the stretch before, so the gap is reported at that row's
        // time.
        if (k > 0)
            tracker.disconnected(row.elapsedMs);
        for (int r = c.stretchStarts()[static_cast<std::size_t>(k)]; r <= c.stretchEnd(k); ++r) {
            const auto i = static_cast<std::size_t>(r);
            // Rounded, not cut: a product a hair under 1001 must give 1001 ms, not 1000.
            row.elapsedMs = std::llround(c.seconds()[i] * 1000.0);
            row.values[0] = c.voltage()[i];
            row.values[1] = c.current()[i];
            row.values[2] = c.power()[i];
            tracker.addRow(row);
        }
    }
    return tracker.finish();
}

} // namespace

namespace reportdata {

bool read(const QString& path, ReportData* data, QString* error)
{
    // Reset first, so that a failed load into a used ReportData leaves no summary of the earlier
    // file.
    data->whole.reset();
    if (!data->columns.load(path)) {
        *error = data->columns.error();
        return false;
    }
    data->whole = summarizeAll(data->columns);
    return true;
}

bool summarize(const ReportData& data, int session, ReportSummary* summary)
{
    const RecordingColumns& c = data.columns;
    ReportSummary s;
    s.session = session;
    if (session == 0) {
        s.fromS = c.seconds().empty() ? 0.0 : c.seconds().front();
        s.toS = c.seconds().empty() ? 0.0 : c.seconds().back();
        // Runs from the first row with values to the last: rows from 2.0 s to 62.5 s give 60500
        // ms, where recordingfiles::scan counts from 0.
        s.durationMs = std::llround((s.toS - s.fromS) * 1000.0);
        s.rows = c.rowCount();
        s.sessions = c.sessions().size();
        s.gaps = static_cast<int>(c.gaps().size());
        s.chargeMah = c.sessionsChargeMah();
        s.energyWh = c.sessionsEnergyWh();
        if (data.whole) {
            s.voltage = data.whole->voltage;
            s.current = data.whole->current;
        }
        // Taken from the columns because the replayed rows are given no wall time.
        s.startWallMs = c.startWallMs();
        s.endWallMs = c.endWallMs();
    } else {
        // Sessions count from 1, the list from 0: with three sessions, 3 reads entry 2 and 4
        // fails, leaving *summary untouched.
        if (session < 1 || session > c.sessions().size())
            return false;
        const ChargeSummary& one = c.sessions().at(session - 1);
        s.fromS = one.startElapsedMs / 1000.0;
        s.toS = one.endElapsedMs / 1000.0;
        s.durationMs = one.endElapsedMs - one.startElapsedMs;
        s.rows = one.rows;
        s.sessions = 1;
        s.gaps = one.gaps;
        s.chargeMah = one.chargeMah;
        s.energyWh = one.energyWh;
        s.voltage = one.voltage;
        s.current = one.current;
        s.startWallMs = one.startWallMs;
        s.endWallMs = one.endWallMs;
    }
    *summary = s;
    return true;
}

} // namespace reportdata
