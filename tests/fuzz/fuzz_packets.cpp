// libFuzzer target for everything a received packet goes through before it
// reaches a property: validity, trace text, the decoder of its kind, and for
// multimeter packets the unit rules, the number split, the stability
// tracking and the capped record lists. Built with ASan and UBSan.
//
// Input: a sequence of packets, each one length byte (taken modulo 65, so
// every size from 0 to 64 occurs) followed by that many bytes, and one time
// step byte that advances the clock (so the 16 s window gets crossed).
#include "device/LinkEnvironment.h"
#include "device/MultimeterModel.h"
#include "device/MultimeterRules.h"
#include "device/PacketCodec.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void handlePacket(const QByteArray& p, MultimeterModel& model)
{
    const bool valid = packet::isValid(p);
    const QString trace = packet::traceText(p);
    check(trace.startsWith(QStringLiteral("len=%1 ").arg(p.size())));
    check(trace.size() == QStringLiteral("len=%1 ").arg(p.size()).size() + (p.isEmpty() ? 0 : 3 * p.size() - 1));
    check(!valid || p.size() >= 3);

    // The same byte layout must survive the write path.
    const QByteArray report = packet::writeReport(p);
    check(report.size() == packet::kWriteReportSize && report.at(0) == 0);

    switch (packet::actionableType(p)) {
    case packet::Measurement: {
        const packet::MeasurementValues v = packet::measurementValues(p);
        volatile float sink = v[0] + v[13];
        (void)sink;
        break;
    }
    case packet::DeviceInfo: {
        const packet::DeviceInformation info = packet::deviceInformation(p);
        check(info.id.size() <= packet::kDeviceTextWidth && info.version.size() <= packet::kDeviceTextWidth);
        break;
    }
    case packet::UiControl: {
        const packet::UiControlRequest r = packet::uiControlRequest(p);
        const QByteArray echo = packet::uiControlPacket(r.layer0, r.layer1, r.layer2, r.layer3, r.direction);
        check(echo.mid(3, 5) == p.mid(3, 5));
        break;
    }
    case packet::Multimeter: {
        const packet::MultimeterReading reading = packet::multimeterReading(p);
        model.handleReading(reading.mode, reading.text);
        const auto parts = multimeter::splitNumberUnit(model.value());
        check(parts.first == model.numericValue() && parts.second == model.unit());
        multimeter::similarityKeys(reading.mode, model.value());
        check(model.currentTable().size() <= MultimeterModel::kMaxRecords);
        break;
    }
    case packet::DeviceLog:
        check(packet::deviceLogText(p).size() <= p.size());
        break;
    default:
        break;
    }
}

void curveFromBytes(const QByteArray& p)
{
    QVector<float> samples;
    for (int i = 0; i + 4 <= p.size(); i += 4) {
        float f = 0;
        std::memcpy(&f, p.constData() + i, 4);
        samples.append(f);
    }
    const QVector<QByteArray> packets = packet::curvePackets(samples);
    check(packets.size() == packet::curvePacketCount(samples.size()));
    for (const QByteArray& c : packets)
        check(c.size() == packet::kReportSize && c.at(1) == packet::CurveData);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QDateTime now = QDateTime::fromMSecsSinceEpoch(1767225600000LL);
    LinkEnvironment env;
    env.clock = [] { return now; };
    MultimeterModel model(env); // history off: no file is touched

    size_t pos = 0;
    while (pos < size) {
        const int length = data[pos++] % 65;
        const int available = static_cast<int>(qMin<size_t>(static_cast<size_t>(length), size - pos));
        const QByteArray p(reinterpret_cast<const char*>(data + pos), available);
        pos += static_cast<size_t>(available);
        handlePacket(p, model);
        curveFromBytes(p);
        if (pos < size)
            now = now.addMSecs(static_cast<qint64>(data[pos++]) * 100);
    }
    return 0;
}
