#pragma once

#include "recording/ChargeSessions.h"
#include "recording/RowFormat.h"

#include <QString>
#include <QVector>
#include <functional>
#include <vector>

// A whole recording in memory, one contiguous array per channel, for a view
// that draws and reads it back at any zoom: read once from the session file
// (by column name, through SessionReader), then never parsed again.
//
// Only the rows with values are kept; a gap mark (the instrument away, or
// silent) ends a stretch, and the next row with values starts the next, so a
// chart can stop its line at the mark. A day at ten rows a second is 864,000
// rows, about 20 MB here against the 100 MB of text it came from.
//
// The charge sessions are found while reading, with the recorder's own
// tracker and thresholds, so the view shades what the recorder summarised.
class RecordingColumns
{
public:
    struct Gap
    {
        double fromS = 0; // the last row before the gap
        double toS = 0;   // the first row after it
    };

    // Called now and then with the bytes read and the file's size; return
    // false to stop reading (load() then fails with "cancelled").
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    bool load(const QString& path, const Progress& progress = {});
    void clear();

    QString path() const { return m_path; }
    // Untranslated, for the log; empty after a successful load.
    QString error() const { return m_error; }
    bool cancelled() const { return m_cancelled; }

    int rowCount() const { return static_cast<int>(m_seconds.size()); }
    // Seconds from the start of the recording (its elapsed_ms / 1000).
    const std::vector<double>& seconds() const { return m_seconds; }
    const std::vector<float>& voltage() const { return m_voltage; }
    const std::vector<float>& current() const { return m_current; }
    const std::vector<float>& power() const { return m_power; }
    // Row index where each stretch between gaps begins; the first is 0.
    const std::vector<int>& stretchStarts() const { return m_stretchStarts; }
    const std::vector<Gap>& gaps() const { return m_gaps; }
    const QVector<ChargeSummary>& sessions() const { return m_sessions; }

    // Wall clock of the first row (ms since the epoch), 0 when the file has
    // no time column.
    qint64 startWallMs() const { return m_startWallMs; }
    // ... and of the last row.
    qint64 endWallMs() const { return m_endWallMs; }
    // The tester the file names before its rows, if it names one.
    const rowformat::FileHeader& header() const { return m_header; }
    double durationS() const { return m_seconds.empty() ? 0.0 : m_seconds.back() - m_seconds.front(); }
    // The file had no power column (older layouts): power is V x I.
    bool powerDerived() const { return m_powerDerived; }
    qint64 badLines() const { return m_badLines; }
    qint64 firstBadLine() const { return m_firstBadLine; }
    qint64 fileBytes() const { return m_fileBytes; }

    // Charge and energy of the whole recording (trapezoids between rows of
    // one stretch; a gap adds nothing), and the sum over its sessions.
    double chargeMah() const { return m_chargeMah; }
    double energyWh() const { return m_energyWh; }
    double sessionsChargeMah() const;
    double sessionsEnergyWh() const;

    // The first row at or after `s`, rowCount() when none.
    int lowerBound(double s) const;
    // The row nearest to `s`, -1 when there are no rows.
    int nearestRow(double s) const;
    // The stretch (index into stretchStarts) that holds row `row`.
    int stretchOf(int row) const;
    // Last row of stretch k.
    int stretchEnd(int k) const;
    // True when `s` lies inside a gap (between two stretches).
    bool inGap(double s) const;

    // Bytes of memory the arrays hold.
    qint64 memoryBytes() const;

private:
    void append(double s, float v, float i, float p);

    QString m_path;
    QString m_error;
    bool m_cancelled = false;
    std::vector<double> m_seconds;
    std::vector<float> m_voltage;
    std::vector<float> m_current;
    std::vector<float> m_power;
    std::vector<int> m_stretchStarts;
    std::vector<Gap> m_gaps;
    QVector<ChargeSummary> m_sessions;
    qint64 m_startWallMs = 0;
    qint64 m_endWallMs = 0;
    rowformat::FileHeader m_header;
    bool m_powerDerived = false;
    qint64 m_badLines = 0;
    qint64 m_firstBadLine = 0;
    qint64 m_fileBytes = 0;
    double m_chargeMah = 0;
    double m_energyWh = 0;
};
