// libFuzzer target for the firmware catalogue: the parser, the download plan
// of every type and the cache file names, plus the completeness rule of an
// image over header values taken from the input. Built with ASan and UBSan.
#include "firmware/FirmwareCatalogue.h"
#include "firmware/ImageCompleteness.h"

#include <QJsonArray>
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), int(size));
    const FirmwareCatalogue catalogue = parseFirmwareCatalogue(body);
    // Every listed type has its entry; the map never holds more types than
    // the list names.
    check(catalogue.byType.size() <= catalogue.types.size());
    for (const QString& type : catalogue.types) {
        check(catalogue.byType.contains(type));
        const DownloadPlan plan = planDownloads(catalogue.byType.value(type));
        check(plan.urls.size() == catalogue.byType.value(type).value(QStringLiteral("files")).toArray().size());
        check(plan.bootFileName.isEmpty() || plan.bootFileName.contains(QLatin1String("boot")));
        for (const QString& url : plan.urls) {
            const QString name = urlFileName(url);
            check(!name.contains(QLatin1Char('/')));
            // A name the cache accepts can never climb out of it.
            if (isSafeCacheFileName(name))
                check(name != QLatin1String("..") && name != QLatin1String(".") && !name.contains(QLatin1Char('\\')));
        }
    }

    // The same bytes as header values: split at the first two newlines.
    const QList<QByteArray> parts = body.split('\n');
    const QByteArray length = parts.value(0);
    const QByteArray transfer = parts.value(1);
    const QByteArray encoding = parts.value(2);
    const qint64 received = qint64(size) * 977;
    const QString problem = ImageCompleteness::problem(length, transfer, encoding, received);
    if (problem.isEmpty()) {
        bool ok = false;
        check(length.trimmed().toLongLong(&ok) == received && ok);
    }
    return 0;
}
