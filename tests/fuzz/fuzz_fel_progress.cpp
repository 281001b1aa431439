// libFuzzer target for the FEL progress parser and the download progress:
// whatever the tool prints or the server announces, the overall value stays
// inside its band. Built with ASan and UBSan.
#include "firmware/FlashProgress.h"

#include <QRegularExpression>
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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 17)
        return 0;
    qint64 received = 0;
    qint64 total = 0;
    std::memcpy(&received, data, 8);
    std::memcpy(&total, data + 8, 8);
    const int step = data[16] % 5;
    const QString message = QString::fromLocal8Bit(reinterpret_cast<const char*>(data + 17), int(size - 17));

    const std::optional<int> value = FlashProgress::fromMessage(message, step);
    if (value) {
        switch (step) {
        case 1:
            check(*value >= 30);
            break;
        case 2:
            check(*value >= 50);
            break;
        case 3:
            check(*value >= 70);
            break;
        default:
            check(*value == 0);
        }
        // A percentage the tool can print (0..100) stays in its band.
        static const QRegularExpression percent(QStringLiteral("(\\d+)%"));
        QRegularExpressionMatchIterator matches = percent.globalMatch(message);
        QString digits;
        while (matches.hasNext())
            digits = matches.next().captured(1);
        bool ok = false;
        const int p = digits.toInt(&ok);
        if (ok && p <= 100 && step >= 1 && step <= 3)
            check(*value <= (step == 1 ? 50 : step == 2 ? 70 : 100));
    }

    received = received < 0 ? -(received + 1) : received;
    const int index = data[16] % 3;
    const std::optional<int> percent = FlashProgress::downloadPercent(received, total);
    const std::optional<int> overall = FlashProgress::downloadOverall(index, 3, received, total);
    check(percent.has_value() == (total >= 1));
    if (percent)
        check(*percent >= 0 && *percent <= 100);
    if (overall)
        check(*overall >= index * 10 && *overall <= (index + 1) * 10);
    return 0;
}
