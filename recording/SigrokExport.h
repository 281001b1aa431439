#pragma once

#include "recording/SessionRow.h"

#include <QString>
#include <QVector>
#include <array>

// A recorded session as a sigrok session file (srzip, format version 2),
// which PulseView and sigrok-cli open: a zip with "version", "metadata"
// and one stream of little-endian float32 samples per analog channel
// ("analog-1-<channel>-<chunk>"). The format has a fixed whole sample rate
// and no timestamps, so the rows are resampled: each sample holds the last
// row at or before its time, and a gap holds NaN until the next row. It
// carries no units either (every analog channel is shown as volts), so the
// unit is part of each channel's name and a small JSON file beside the
// session lists them.
namespace sigrokexport {

constexpr int kDefaultRateHz = 10;
constexpr int kMaxRateHz = 1000000;
// Samples per chunk entry; sigrok's own writer keeps entries of a few MiB.
constexpr int kSamplesPerChunk = 1 << 20;
// Per channel: 14 channels of these are held in memory while writing.
constexpr qint64 kMaxSamples = 20 * 1000 * 1000;

using Channels = std::array<QVector<float>, packet::kMeasurementValueCount>;

// Sample k lies at first row + k / rateHz seconds, up to the last row.
Channels resample(const QVector<SessionRow>& rows, int rateHz);

QByteArray metadataText(int rateHz);
QString sidecarPathFor(const QString& srPath);

struct Result
{
    QString error; // empty: written
    qint64 samples = 0;
    QString sidecarPath;
};

// sessionFile: a CSV or JSON Lines recording.
Result exportSession(const QString& sessionFile, const QString& srPath, int rateHz);

} // namespace sigrokexport
