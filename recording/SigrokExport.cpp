/*
 * Turns a recorded session into a sigrok archive with a JSON list of its channels beside it. In
 * exportSession, rows flow from SessionReader into Resampler, whose callback hands one value per
 * channel to ChunkWriter; full chunks then pass through KZip and SaveFileWindow into a QSaveFile.
 * The archive must be closed before the save file is committed, and the JSON is written only after
 * that commit. resample() runs the same Resampler into plain vectors, without any file.
 */
#include "recording/SigrokExport.h"

#include "device/MeasurementChannels.h"
#include "recording/Resampler.h"
#include "recording/RowFormat.h"
#include "recording/SessionReader.h"

#include <KZip>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

namespace sigrokexport {

// A row the resampler refuses discards everything gathered so far, so the caller gets empty
// vectors rather than a truncated series.
Channels resample(const QVector<SessionRow>& rows, int rateHz)
{
    Channels channels;
    Resampler resampler(rateHz, kMaxSamples, [&channels](const float* values) {
        for (std::size_t c = 0; c < channels.size(); ++c)
            channels[c].append(values[c]);
        return true;
    });
    qint64 line = 0;
    for (const SessionRow& r : rows)
        if (!resampler.add(r, ++line))
            return Channels();
    resampler.finish();
    return channels;
}

QByteArray metadataText(int rateHz)
{
    // sigrok's reader walks the keys in order: "total analog" must come
    // before the channel names.
    QByteArray m = "[global]\nsigrok version=0.5.2\n\n[device 1]\n";
    m += "samplerate=" + QByteArray::number(rateHz) + " Hz\n";
    m += "total analog=" + QByteArray::number(static_cast<int>(measurement::kChannels.size())) + "\n";
    // The number is index + 1 and has to agree with the channel number ChunkWriter puts in its
    // entry names: index 0 is "analog1" here and "analog-1-1-<chunk>" there.
    for (const measurement::Channel& c : measurement::kChannels)
        m += "analog" + QByteArray::number(c.index + 1) + "=" + measurement::columnName(c).toLatin1() + "\n";
    return m;
}

// Only the last suffix is dropped, so "/tmp/run.2.sr" gives "/tmp/run.2.channels.json".
QString sidecarPathFor(const QString& srPath)
{
    const QFileInfo info(srPath);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".channels.json");
}

namespace {

// KArchive closes the device it was given, which QSaveFile forbids (only
// commit() or cancelWriting() end it): the archive writes through this
// stand-in, whose close leaves the save file open.
class SaveFileWindow : public QIODevice
{
public:
    explicit SaveFileWindow(QSaveFile& file)
        : m_file(file)
    {
    }
    bool open(OpenMode mode) override { return m_file.isOpen() && QIODevice::open(mode); }
    // QIODevice keeps a position of its own beside the file's, so both must move together or later
    // writes would land in the wrong place.
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && m_file.seek(pos); }
    qint64 size() const override { return m_file.size(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override { return m_file.write(data, len); }

private:
    // Not owned. exportSession declares the save file before the window and the window before the
    // archive, so they are destroyed in the reverse order and nothing outlives what it refers to.
    QSaveFile& m_file;
};

// The samples of each channel as little-endian float32, gathered a chunk
// at a time and written as the entries "analog-1-<channel>-<chunk>".
class ChunkWriter
{
public:
    explicit ChunkWriter(KZip& zip)
        : m_zip(zip)
    {
        // Four bytes per sample, 262144 * 4 = 1048576 bytes per channel, so a chunk fills without
        // reallocating.
        for (QByteArray& c : m_chunks)
            c.reserve(kSamplesPerChunk * 4);
    }

    bool add(const float* values)
    {
        for (std::size_t c = 0; c < m_chunks.size(); ++c) {
            // The float's bits are copied into an integer so that the byte order can be fixed
            // whatever the host: 1.0f is 0x3F800000 and is stored as 00 00 80 3F.
            quint32 bits = 0;
            std::memcpy(&bits, &values[c], sizeof bits);
            char le[4];
            qToLittleEndian<quint32>(bits, le);
            m_chunks[c].append(le, 4);
        }
        // The sample that fills the chunk also writes it, and a failed write becomes the result.
        // With 300000 samples, chunk 1 holds 262144 and the final flush() writes the remaining
        // 37856 as chunk 2.
        return ++m_inChunk < kSamplesPerChunk || flush();
    }

    bool flush()
    {
        // When the sample count is an exact multiple of the chunk size, the closing flush finds
        // nothing left and must not add an empty entry.
        if (m_inChunk == 0)
            return true;
        ++m_chunk;
        for (std::size_t c = 0; c < m_chunks.size(); ++c) {
            if (!m_zip.writeFile(QStringLiteral("analog-1-%1-%2").arg(c + 1).arg(m_chunk), m_chunks[c]))
                return false;
            // resize(0) keeps the reserved memory for the next chunk, which clear() would release.
            m_chunks[c].resize(0);
        }
        m_inChunk = 0;
        return true;
    }

private:
    KZip& m_zip;
    std::array<QByteArray, packet::kMeasurementValueCount> m_chunks;
    int m_inChunk = 0;
    int m_chunk = 0;
};

QByteArray sidecarJson(const QString& source, int rateHz, qint64 samples)
{
    QJsonArray list;
    for (const measurement::Channel& c : measurement::kChannels) {
        list.append(QJsonObject { { QStringLiteral("channel"), QStringLiteral("analog%1").arg(c.index + 1) },
                                  { QStringLiteral("name"), measurement::columnName(c) },
                                  { QStringLiteral("unit"), QLatin1String(c.unit) },
                                  { QStringLiteral("quantity"), QLatin1String(measurement::quantityName(c.quantity)) } });
    }
    // The sample count goes in as a double, which is exact here: kMaxSamples is 2^30, far below
    // 2^53.
    QJsonObject root { { QStringLiteral("source"), QFileInfo(source).fileName() },
                       { QStringLiteral("samplerate_hz"), rateHz },
                       { QStringLiteral("samples"), static_cast<double>(samples) },
                       { QStringLiteral("gaps"), QStringLiteral("NaN") },
                       { QStringLiteral("channels"), list } };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace

Result exportSession(const QString& sessionFile, const QString& srPath, int rateHz, const Progress& progress)
{
    Result result;
    // Checked before any file is opened, so a bad rate leaves the disk untouched.
    if (rateHz < 1 || rateHz > kMaxRateHz) {
        result.error = QStringLiteral("The sample rate must be a whole number of hertz from 1 to %1.").arg(kMaxRateHz);
        return result;
    }
    rowformat::SessionReader reader;
    if (!reader.open(sessionFile)) {
        result.error = reader.error();
        return result;
    }
    // Written whole or not at all: a refused or failed export leaves no
    // half archive (and an earlier export of the same name stays).
    QSaveFile out(srPath);
    if (!out.open(QIODevice::WriteOnly)) {
        result.error = QStringLiteral("Cannot write %1: %2").arg(srPath, out.errorString());
        return result;
    }
    SaveFileWindow window(out);
    KZip zip(&window);
    if (!zip.open(QIODevice::WriteOnly)) {
        result.error = QStringLiteral("Cannot write %1: %2").arg(srPath, zip.errorString());
        out.cancelWriting();
        return result;
    }
    // The save file's own error comes first, because a failed write underneath is the cause and
    // the archive's message only its consequence.
    const auto writeFailed = [&] {
        result.error = QStringLiteral("Cannot write %1: %2")
                           .arg(srPath, out.error() != QFileDevice::NoError ? out.errorString() : zip.errorString());
    };
    // These two entries come before setCompression() below, so they still use KZip's default
    // method.
    if (!zip.writeFile(QStringLiteral("version"), QByteArray("2"))
        || !zip.writeFile(QStringLiteral("metadata"), metadataText(rateHz))) {
        writeFailed();
        out.cancelWriting();
        return result;
    }
    // The samples are stored, not deflated: measurement noise in the low
    // digits leaves deflate little to gain (a 1 GB session: 324 MB of
    // floats deflate to 188 MB) at four times the export's time. sigrok
    // reads stored entries alike.
    zip.setCompression(KZip::NoCompression);
    ChunkWriter chunks(zip);
    // Remembers that a stop came from writing, so the error handling below can tell it from a row
    // the resampler refused.
    bool sinkFailed = false;
    Resampler resampler(rateHz, kMaxSamples, [&](const float* values) {
        sinkFailed = !chunks.add(values);
        return !sinkFailed;
    });
    SessionRow row;
    bool ok = true;
    bool stopped = false;
    // Counts only when a progress callback is given. The mask 4095 lets the question through at
    // rows 4096, 8192 and so on.
    qint64 read = 0;
    if (progress && !progress(0.0)) {
        stopped = true;
        ok = false;
        result.error = QStringLiteral("Export cancelled");
    }
    while (ok && reader.next(&row)) {
        ok = resampler.add(row, reader.lineNumber());
        // Asked between rows, every few thousand: the cost of asking stays
        // out of the loop's time.
        if (ok && progress && (++read & 4095) == 0 && !progress(reader.fractionRead())) {
            stopped = true;
            ok = false;
            result.error = QStringLiteral("Export cancelled");
        }
    }
    // Filled in before the outcome is decided, so a failed or cancelled export also reports its
    // skipped lines.
    result.cancelled = stopped;
    result.badLines = reader.badLines();
    result.firstBadLine = reader.firstBadLine();
    result.warning = rowformat::skippedLinesText(result.badLines, result.firstBadLine, sessionFile);
    // The loop ends the same way at the end of the file and on a read error, so the reader is
    // asked which it was, before an unreadable file could be reported as one without rows.
    if (ok && !reader.error().isEmpty()) {
        result.error = reader.error();
        ok = false;
    } else if (ok && resampler.rows() == 0) {
        result.error = QStringLiteral("No rows to export in %1").arg(sessionFile);
        ok = false;
    } else if (ok) {
        // finish() must come first: samples it still emits land in the chunk buffers, and flush()
        // then writes the last, partly filled chunk.
        ok = resampler.finish() && chunks.flush();
    }
    if (ok && !zip.close())
        ok = false;
    if (!ok) {
        // A message set earlier (cancelled, read error, no rows) is kept. Otherwise the
        // resampler's own error is used, unless writing failed or it has none, as when closing the
        // archive fails.
        if (result.error.isEmpty()) {
            if (sinkFailed || resampler.error().isEmpty())
                writeFailed();
            else
                result.error = resampler.error();
        }
        zip.close();
        out.cancelWriting();
        return result;
    }
    if (!out.commit()) {
        writeFailed();
        return result;
    }
    // Set only after the commit, so a result with samples == 0 and no sidecar path means no new
    // archive was put in place.
    result.samples = resampler.samples();
    result.sidecarPath = sidecarPathFor(srPath);
    QSaveFile sidecar(result.sidecarPath);
    const QByteArray json = sidecarJson(sessionFile, rateHz, result.samples);
    // If this fails, the error is set although the committed archive stays, with its sample count
    // already in the result.
    if (!sidecar.open(QIODevice::WriteOnly) || sidecar.write(json) != json.size() || !sidecar.commit())
        result.error = QStringLiteral("Cannot write %1: %2").arg(result.sidecarPath, sidecar.errorString());
    return result;
}

} // namespace sigrokexport
