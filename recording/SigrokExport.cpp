#include "recording/SigrokExport.h"

#include "device/MeasurementChannels.h"
#include "recording/RowFormat.h"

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

Channels resample(const QVector<SessionRow>& rows, int rateHz)
{
    Channels channels;
    if (rows.isEmpty() || rateHz < 1)
        return channels;
    const qint64 first = rows.first().elapsedMs;
    const qint64 span = rows.last().elapsedMs - first;
    // Integer arithmetic: sample k is at first + k * 1000 / rate ms exactly.
    const qint64 count = span * rateHz / 1000 + 1;
    for (auto& c : channels)
        c.reserve(static_cast<int>(count));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    int j = 0;
    for (qint64 k = 0; k < count; ++k) {
        // Whole milliseconds of the rows against k / rate seconds: compare
        // k * 1000 with (elapsed - first) * rate, no rounding involved.
        while (j + 1 < rows.size() && (rows[j + 1].elapsedMs - first) * rateHz <= k * 1000)
            ++j;
        const SessionRow& r = rows[j];
        for (std::size_t c = 0; c < channels.size(); ++c)
            channels[c].append(r.hasValues() ? r.values[c] : nan);
    }
    return channels;
}

QByteArray metadataText(int rateHz)
{
    // sigrok's reader walks the keys in order: "total analog" must come
    // before the channel names.
    QByteArray m = "[global]\nsigrok version=0.5.2\n\n[device 1]\n";
    m += "samplerate=" + QByteArray::number(rateHz) + " Hz\n";
    m += "total analog=" + QByteArray::number(static_cast<int>(measurement::kChannels.size())) + "\n";
    for (const measurement::Channel& c : measurement::kChannels)
        m += "analog" + QByteArray::number(c.index + 1) + "=" + measurement::columnName(c).toLatin1() + "\n";
    return m;
}

QString sidecarPathFor(const QString& srPath)
{
    const QFileInfo info(srPath);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".channels.json");
}

namespace {

QByteArray littleEndianFloats(const QVector<float>& samples, int from, int count)
{
    QByteArray out(count * 4, Qt::Uninitialized);
    char* p = out.data();
    for (int i = 0; i < count; ++i) {
        quint32 bits = 0;
        const float v = samples[from + i];
        std::memcpy(&bits, &v, sizeof bits);
        qToLittleEndian<quint32>(bits, p + 4 * i);
    }
    return out;
}

QByteArray sidecarJson(const QString& source, int rateHz, qint64 samples)
{
    QJsonArray list;
    for (const measurement::Channel& c : measurement::kChannels) {
        list.append(QJsonObject { { QStringLiteral("channel"), QStringLiteral("analog%1").arg(c.index + 1) },
                                  { QStringLiteral("name"), measurement::columnName(c) },
                                  { QStringLiteral("unit"), QLatin1String(c.unit) },
                                  { QStringLiteral("quantity"), QLatin1String(measurement::quantityName(c.quantity)) } });
    }
    QJsonObject root { { QStringLiteral("source"), QFileInfo(source).fileName() },
                       { QStringLiteral("samplerate_hz"), rateHz },
                       { QStringLiteral("samples"), static_cast<double>(samples) },
                       { QStringLiteral("gaps"), QStringLiteral("NaN") },
                       { QStringLiteral("channels"), list } };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace

Result exportSession(const QString& sessionFile, const QString& srPath, int rateHz)
{
    Result result;
    if (rateHz < 1 || rateHz > kMaxRateHz) {
        result.error = QStringLiteral("The sample rate must be a whole number of hertz from 1 to %1.").arg(kMaxRateHz);
        return result;
    }
    const rowformat::ParsedSession session = rowformat::readSessionFile(sessionFile);
    if (!session.error.isEmpty()) {
        result.error = session.error;
        return result;
    }
    if (session.rows.isEmpty()) {
        result.error = QStringLiteral("No rows to export in %1").arg(sessionFile);
        return result;
    }
    // Refuse what would not fit in memory (a high rate over a long session).
    const qint64 span = session.rows.last().elapsedMs - session.rows.first().elapsedMs;
    if (span < 0 || span * rateHz / 1000 + 1 > kMaxSamples) {
        result.error = QStringLiteral("Too many samples at %1 Hz for %2; choose a lower rate.").arg(rateHz).arg(sessionFile);
        return result;
    }
    const Channels channels = resample(session.rows, rateHz);
    const int count = channels[0].size();

    KZip zip(srPath);
    if (!zip.open(QIODevice::WriteOnly)) {
        result.error = QStringLiteral("Cannot write %1: %2").arg(srPath, zip.errorString());
        return result;
    }
    bool ok = zip.writeFile(QStringLiteral("version"), QByteArray("2"))
              && zip.writeFile(QStringLiteral("metadata"), metadataText(rateHz));
    for (std::size_t c = 0; ok && c < channels.size(); ++c) {
        for (int from = 0, chunk = 1; ok && from < count; from += kSamplesPerChunk, ++chunk) {
            const QString name = QStringLiteral("analog-1-%1-%2").arg(c + 1).arg(chunk);
            ok = zip.writeFile(name, littleEndianFloats(channels[c], from, qMin(kSamplesPerChunk, count - from)));
        }
    }
    if (!ok || !zip.close()) {
        result.error = QStringLiteral("Cannot write %1: %2").arg(srPath, zip.errorString());
        return result;
    }
    result.samples = count;
    result.sidecarPath = sidecarPathFor(srPath);
    QSaveFile sidecar(result.sidecarPath);
    const QByteArray json = sidecarJson(sessionFile, rateHz, count);
    if (!sidecar.open(QIODevice::WriteOnly) || sidecar.write(json) != json.size() || !sidecar.commit())
        result.error = QStringLiteral("Cannot write %1: %2").arg(result.sidecarPath, sidecar.errorString());
    return result;
}

} // namespace sigrokexport
