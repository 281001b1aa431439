#pragma once

#include "recording/SessionRow.h"

#include <QString>
#include <QVector>
#include <array>
#include <functional>

// A recorded session as a sigrok session file (srzip, format version 2),
// which PulseView and sigrok-cli open: a zip with "version", "metadata"
// and one stream of little-endian float32 samples per analog channel
// ("analog-1-<channel>-<chunk>"). The format has a fixed whole sample rate
// and no timestamps, so the rows are resampled: each sample holds the last
// row at or before its time, and a gap holds NaN until the next row (see
// Resampler). The session file is read, resampled and written in one
// streaming pass, a chunk of samples at a time, so memory stays small
// whatever the length of the recording. The format
// carries no units either (every analog channel is shown as volts), so the
// unit is part of each channel's name and a small JSON file beside the
// session lists them.
namespace sigrokexport {

constexpr int kDefaultRateHz = 10;
constexpr int kMaxRateHz = 1000000;
// Samples per chunk entry (1 MiB of floats); 14 of them are held while
// writing. sigrok reads the chunks of a channel in number order.
constexpr int kSamplesPerChunk = 1 << 18;
// Per channel: 4 GB of floats, far beyond what a viewer shows at once.
constexpr qint64 kMaxSamples = qint64(1) << 30;

using Channels = std::array<QVector<float>, packet::kMeasurementValueCount>;

// Sample k lies at first row + k / rateHz seconds, up to the first sample
// at or after the last row. In memory: for small row sets and tests.
Channels resample(const QVector<SessionRow>& rows, int rateHz);

QByteArray metadataText(int rateHz);
QString sidecarPathFor(const QString& srPath);

struct Result
{
    QString error; // empty: written
    qint64 samples = 0;
    QString sidecarPath;
    qint64 badLines = 0; // lines of the session file that did not parse, skipped
    qint64 firstBadLine = 0;
    QString warning;        // the skipped lines in words, empty when none
    bool cancelled = false; // the progress callback stopped it
};

// How far the export has read its source (0...1); answering false stops
// it, and nothing is written.
using Progress = std::function<bool(double fraction)>;

// sessionFile: a CSV or JSON Lines recording.
Result exportSession(const QString& sessionFile, const QString& srPath, int rateHz, const Progress& progress = {});

} // namespace sigrokexport
