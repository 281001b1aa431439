// libFuzzer target for the curve archive loader: any file content either is
// refused with the invalid-archive text or loads into a map with every key.
// Built with ASan and UBSan.
#include "device/CurveArchive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void check(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

// Qt sets up some of its number formatting state on first use and keeps it
// for the life of the process; done once here, it is not taken for a leak
// of the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    curve::Recording r;
    r.voltage = { 1.5, 1e-9, 1e300 };
    r.current = { 0.5 };
    r.sampleIntervalSec = 0.08;
    (void)curve::csvText(r);
    (void)curve::parseArchive(R"({"sample_interval_sec":0.08,"voltage_samples":[1.5]})", QStringLiteral("/a.json"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), int(size));
    const QString path = QStringLiteral("/archive/curve_20260309_140509.json");
    const curve::LoadResult result = curve::parseArchive(content, path);
    if (!result.error.isEmpty()) {
        check(result.archive.isEmpty());
        check(result.error == QStringLiteral("Invalid curve archive: %1").arg(path));
        return 0;
    }
    const QVariantMap& a = result.archive;
    check(a.value(QStringLiteral("filePath")).toString() == path);
    for (const char* key : { "createdAt", "deviceId", "deviceVersion", "sampleIntervalSec", "voltageSamples", "currentSamples" })
        check(a.contains(QLatin1String(key)));
    // The loaded samples make a CSV without trouble.
    curve::Recording r;
    r.voltage = curve::toNumbers(a.value(QStringLiteral("voltageSamples")).toList());
    r.current = curve::toNumbers(a.value(QStringLiteral("currentSamples")).toList());
    r.sampleIntervalSec = a.value(QStringLiteral("sampleIntervalSec")).toDouble();
    if (r.voltage.size() + r.current.size() < 20000) {
        const QByteArray csv = curve::csvText(r);
        check(csv.startsWith("index,time_sec,voltage,current\r\n"));
        check(csv.count('\n') == 1 + qMax(r.voltage.size(), r.current.size()));
    }
    return 0;
}
