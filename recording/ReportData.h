#pragma once

#include "recording/ChargeSessions.h"
#include "recording/RecordingColumns.h"

#include <QString>
#include <optional>

// A recording read once for its report: the column store (the rows with
// values, the gaps, the charge sessions as the recorder finds them, the
// tester named in the header) and one summary over every row, by the same
// arithmetic as a charge session's, for the mean and peak of the whole.
struct ReportData
{
    RecordingColumns columns;
    std::optional<ChargeSummary> whole;
};

// What the report's table shows: of one charge session (1, 2, ...) or,
// for 0, of the whole recording (charge and energy then summed over its
// charge sessions, as the recorder's own summary sums them).
struct ReportSummary
{
    int session = 0;
    qint64 durationMs = 0;
    qint64 rows = 0; // rows with values
    int sessions = 0;
    int gaps = 0;
    double chargeMah = 0.0;
    double energyWh = 0.0;
    std::optional<PeakMean> voltage; // none: no row with values
    std::optional<PeakMean> current;
    qint64 startWallMs = 0;
    qint64 endWallMs = 0;
    double fromS = 0.0; // the span of the chart, on the recording's time
    double toS = 0.0;
};

namespace reportdata {

// Reads the whole file; false with error when it cannot be read or is no
// recording.
bool read(const QString& path, ReportData* data, QString* error);
// session: 0 for the recording, else the charge session's index; false
// when there is no such session.
bool summarize(const ReportData& data, int session, ReportSummary* summary);

} // namespace reportdata
