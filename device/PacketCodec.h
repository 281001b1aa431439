#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>

// The wire format of the instrument's 64-byte HID reports. Pure functions of
// the bytes: nothing here knows about handles, threads or properties.
//
// Every packet: byte 0 = 0x00 (sent; ignored on receipt), byte 1 = type,
// byte 2 = length (we always send 0x40), payload from byte 3.
// Numbers are little-endian, floats IEEE-754 single precision.
//
//   0x01 measurement   3..58  14 float32 (see measurement::Index); 59..63 unused
//   0x02 device info   3..18  id, 19..34 version (Latin-1, zero padded)
//   0x03 curve data    3 count (1..255), 4 index, 5.. up to 14 float32 (sent only)
//   0x04 multimeter    3 mode (1 V, 2 Ohm, 3 F, 4 diode, 5 buzzer), 4..23 text (UTF-8)
//   0x05 device log    3.. one UTF-8 line up to the first zero byte
//   0x10 UI control    3 direction, 4..7 layer0..layer3 (255 = unused layer)
namespace packet {

constexpr int kReportSize = 64;
constexpr int kWriteReportSize = 65; // report number 0 + 64 bytes

constexpr int kTypeOffset = 1;
constexpr int kLengthOffset = 2;
constexpr int kPayloadOffset = 3;
constexpr char kSentLength = 0x40;

enum Type : unsigned char
{
    Measurement = 0x01,
    DeviceInfo = 0x02,
    CurveData = 0x03,
    Multimeter = 0x04,
    DeviceLog = 0x05,
    UiControl = 0x10,
};

// Smallest packet of each received kind that the link acts on.
constexpr int kMeasurementMinSize = 59;
constexpr int kDeviceInfoMinSize = 35;
constexpr int kMultimeterMinSize = 24;
constexpr int kDeviceLogMinSize = 4;
constexpr int kUiControlMinSize = 8;

constexpr int kMeasurementValueCount = 14;
constexpr int kDeviceIdOffset = 3;
constexpr int kDeviceVersionOffset = 19;
constexpr int kDeviceTextWidth = 16;
constexpr int kMultimeterModeOffset = 3;
constexpr int kMultimeterTextOffset = 4;
constexpr int kMultimeterTextWidth = 20;

constexpr int kSamplesPerCurvePacket = 14;
constexpr int kMaxCurvePackets = 255;
constexpr int kCurveSamplesOffset = 5;

using MeasurementValues = std::array<float, kMeasurementValueCount>;

struct DeviceInformation
{
    QString id;
    QString version;
};

struct UiControlRequest
{
    int direction = 0;
    int layer0 = 0;
    int layer1 = 0;
    int layer2 = 0;
    int layer3 = 0;
};

struct MultimeterReading
{
    int mode = 0;
    QString text; // as the instrument shows it, before unit normalisation
};

// Type byte, or -1 for a packet too short to carry one.
int typeOf(const QByteArray& packet);
// Type byte of a received kind the link acts on, when the packet is at
// least that kind's minimum size; -1 otherwise.
int actionableType(const QByteArray& packet);

// Whether a received packet looks like one of ours: at least 3 bytes, a
// known received type, and a length byte of 0x3F/0x40 or the size (or
// size - 1, for firmware that does not count the leading zero).
bool isValid(const QByteArray& packet);

QString latin1Field(const QByteArray& packet, int offset, int width);
// UTF-8 first; when that yields nothing, the same bytes as Latin-1.
QString utf8Field(const QByteArray& packet, int offset, int width);
// The log line of a 0x05 packet; empty when there is none.
QString deviceLogText(const QByteArray& packet);

// "len=<size> " + upper-case hex pairs separated by single spaces.
QString traceText(const QByteArray& packet);

// Decoders; each expects at least the minimum size of its kind.
MeasurementValues measurementValues(const QByteArray& packet);
DeviceInformation deviceInformation(const QByteArray& packet);
UiControlRequest uiControlRequest(const QByteArray& packet);
MultimeterReading multimeterReading(const QByteArray& packet);

// Builders of what we send. Only the low 8 bits of each argument travel.
QByteArray uiControlPacket(int layer0, int layer1, int layer2, int layer3, int direction);
// (n + 13) / 14
int curvePacketCount(int sampleCount);
// Empty for no samples and for curves beyond the 255-packet limit.
QVector<QByteArray> curvePackets(const QVector<float>& samples);
// Report number 0, then the packet padded with zeros (or cut) to 64 bytes.
QByteArray writeReport(const QByteArray& packet);

} // namespace packet
