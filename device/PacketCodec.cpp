/*
 * Translates between raw report bytes and typed values in both directions, keeping no state
 * between calls. On receipt, isValid() judges the header and actionableType() checks the minimum
 * size of the kind; the decoders then read fixed offsets through fieldBytes(), byteAt() and
 * floatAt(). For sending, the builders fill in a zeroed report, and writeReport() places it behind
 * the report number.
 */
#include "device/PacketCodec.h"

#include <QtEndian>
#include <cstring>

namespace packet {

namespace {

float floatAt(const char* data)
{
    // The byte order is settled on an integer first, then memcpy reinterprets the bits without
    // breaking the aliasing rules. The address may be unaligned: measurement floats start at
    // offset 3.
    const quint32 bits = qFromLittleEndian<quint32>(data);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void putFloat(char* data, float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian<quint32>(bits, data);
}

// The bytes of a text field: up to width bytes from offset, fewer at the end
// of the packet, cut at the first zero byte.
QByteArray fieldBytes(const QByteArray& packet, int offset, int width)
{
    if (offset < 0 || width <= 0 || offset >= packet.size())
        return QByteArray();
    QByteArray bytes = packet.mid(offset, width);
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return bytes;
}

// The cast keeps 0xFF at 255; where char is signed it would become -1, which typeOf() uses for "no
// type". The offset is not checked, so callers test the size first.
int byteAt(const QByteArray& packet, int offset)
{
    return static_cast<unsigned char>(packet.at(offset));
}

} // namespace

int typeOf(const QByteArray& packet)
{
    return packet.size() >= 3 ? byteAt(packet, kTypeOffset) : -1;
}

int actionableType(const QByteArray& packet)
{
    const int type = typeOf(packet);
    int minSize = 0;
    switch (type) {
    case Measurement:
        minSize = kMeasurementMinSize;
        break;
    case DeviceInfo:
        minSize = kDeviceInfoMinSize;
        break;
    case Multimeter:
        minSize = kMultimeterMinSize;
        break;
    case DeviceLog:
        minSize = kDeviceLogMinSize;
        break;
    case UiControl:
        minSize = kUiControlMinSize;
        break;
    // CurveData lands here too, because it is a kind that is sent and not acted on when received.
    default:
        return -1;
    }
    return packet.size() >= minSize ? type : -1;
}

// Looks at the header alone: a 3-byte measurement with length 0x40 passes here, while
// actionableType() refuses it for being shorter than 59 bytes.
bool isValid(const QByteArray& packet)
{
    if (packet.size() < 3)
        return false;
    switch (typeOf(packet)) {
    case Measurement:
    case DeviceInfo:
    case Multimeter:
    case DeviceLog:
    case UiControl:
        break;
    default:
        return false;
    }
    const int length = byteAt(packet, kLengthOffset);
    const int size = packet.size();
    return length == 0x3F || length == 0x40 || length == size || length == size - 1;
}

QString latin1Field(const QByteArray& packet, int offset, int width)
{
    return QString::fromLatin1(fieldBytes(packet, offset, width)).trimmed();
}

QString utf8Field(const QByteArray& packet, int offset, int width)
{
    const QByteArray bytes = fieldBytes(packet, offset, width);
    const QString text = QString::fromUtf8(bytes).trimmed();
    if (!text.isEmpty())
        return text;
    return QString::fromLatin1(bytes).trimmed();
}

QString deviceLogText(const QByteArray& packet)
{
    // The packet size is a deliberately generous width; fieldBytes() stops at the end of the
    // packet or the first zero byte.
    return QString::fromUtf8(fieldBytes(packet, kPayloadOffset, packet.size())).trimmed();
}

QString traceText(const QByteArray& packet)
{
    static const char digits[] = "0123456789ABCDEF";
    QString text = QStringLiteral("len=%1 ").arg(packet.size());
    const int head = text.size();
    const int n = packet.size();
    // Two digits per byte and a space between bytes: 64 bytes need 191 characters. The loop below
    // writes exactly this many through a raw pointer, so the size and the loop must change
    // together.
    text.resize(head + (n > 0 ? n * 3 - 1 : 0));
    QChar* out = text.data() + head;
    for (int i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(packet.at(i));
        if (i > 0)
            *out++ = QLatin1Char(' ');
        *out++ = QLatin1Char(digits[b >> 4]);
        *out++ = QLatin1Char(digits[b & 0x0F]);
    }
    return text;
}

MeasurementValues measurementValues(const QByteArray& packet)
{
    MeasurementValues values {};
    // A short packet gives all zeros, not a partly decoded set.
    if (packet.size() < kMeasurementMinSize)
        return values;
    for (int i = 0; i < kMeasurementValueCount; ++i)
        values[static_cast<size_t>(i)] = floatAt(packet.constData() + kPayloadOffset + 4 * i);
    return values;
}

DeviceInformation deviceInformation(const QByteArray& packet)
{
    return { latin1Field(packet, kDeviceIdOffset, kDeviceTextWidth),
             latin1Field(packet, kDeviceVersionOffset, kDeviceTextWidth) };
}

UiControlRequest uiControlRequest(const QByteArray& packet)
{
    UiControlRequest request;
    if (packet.size() < kUiControlMinSize)
        return request;
    request.direction = byteAt(packet, 3);
    request.layer0 = byteAt(packet, 4);
    request.layer1 = byteAt(packet, 5);
    request.layer2 = byteAt(packet, 6);
    request.layer3 = byteAt(packet, 7);
    return request;
}

MultimeterReading multimeterReading(const QByteArray& packet)
{
    MultimeterReading reading;
    // Four bytes are enough for the mode; the text is then empty, or cut where the packet ends.
    if (packet.size() <= kMultimeterModeOffset)
        return reading;
    reading.mode = byteAt(packet, kMultimeterModeOffset);
    reading.text = utf8Field(packet, kMultimeterTextOffset, kMultimeterTextWidth);
    return reading;
}

QByteArray uiControlPacket(int layer0, int layer1, int layer2, int layer3, int direction)
{
    QByteArray p(kReportSize, '\0');
    p[kTypeOffset] = static_cast<char>(UiControl);
    p[kLengthOffset] = kSentLength;
    // The mask makes -1 travel as 255 and 256 as 0.
    p[3] = static_cast<char>(direction & 0xFF);
    p[4] = static_cast<char>(layer0 & 0xFF);
    p[5] = static_cast<char>(layer1 & 0xFF);
    p[6] = static_cast<char>(layer2 & 0xFF);
    p[7] = static_cast<char>(layer3 & 0xFF);
    return p;
}

int curvePacketCount(int sampleCount)
{
    // Rounds up, so 14 samples take one packet and 15 take two.
    return sampleCount <= 0 ? 0 : (sampleCount + kSamplesPerCurvePacket - 1) / kSamplesPerCurvePacket;
}

QVector<QByteArray> curvePackets(const QVector<float>& samples)
{
    const int count = curvePacketCount(samples.size());
    QVector<QByteArray> packets;
    // Count and index each travel in one byte, which limits a curve to 255 * 14 = 3570 samples. A
    // longer one is refused whole instead of being cut.
    if (count == 0 || count > kMaxCurvePackets)
        return packets;
    packets.reserve(count);
    for (int i = 0; i < count; ++i) {
        QByteArray p(kReportSize, '\0');
        p[kTypeOffset] = static_cast<char>(CurveData);
        p[kLengthOffset] = kSentLength;
        p[3] = static_cast<char>(count);
        p[4] = static_cast<char>(i);
        const int first = i * kSamplesPerCurvePacket;
        // The last packet may be partly filled: of 20 samples, packet 1 carries six in bytes 5 to
        // 28, and its remaining bytes stay zero.
        const int end = qMin(first + kSamplesPerCurvePacket, samples.size());
        for (int s = first; s < end; ++s)
            putFloat(p.data() + kCurveSamplesOffset + 4 * (s - first), samples.at(s));
        packets.append(p);
    }
    return packets;
}

QByteArray writeReport(const QByteArray& packet)
{
    QByteArray report(kWriteReportSize, '\0');
    // Byte 0 stays zero as the report number. Capping the copy at 64 bytes keeps it inside the
    // 65-byte buffer.
    std::memcpy(report.data() + 1, packet.constData(), static_cast<size_t>(qMin(packet.size(), kReportSize)));
    return report;
}

} // namespace packet
