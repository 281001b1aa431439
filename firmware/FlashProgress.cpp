#include "firmware/FlashProgress.h"

#include <QRegularExpression>

namespace FlashProgress {

std::optional<int> fromMessage(const QString& message, int flashStep)
{
    static const QRegularExpression percent(QStringLiteral("(\\d+)%"));
    const QRegularExpressionMatch match = percent.match(message);
    if (!match.hasMatch())
        return std::nullopt;
    // Digits beyond int range read as 0, like any other unreadable value.
    const int p = match.captured(1).toInt();
    switch (flashStep) {
    case 1:
        return int(p * 0.2 + 30.0);
    case 2:
        return int(p * 0.2 + 50.0);
    case 3:
        return int(p * 0.3 + 70.0);
    default:
        return 0;
    }
}

std::optional<int> downloadPercent(qint64 received, qint64 total)
{
    if (total < 1)
        return std::nullopt;
    return int(double(received) / double(total) * 100.0);
}

std::optional<int> downloadOverall(int index, int count, qint64 received, qint64 total)
{
    if (total < 1 || count < 1)
        return std::nullopt;
    const double f = double(received) / double(total);
    return int((index + f) / count * 30.0);
}

} // namespace FlashProgress
