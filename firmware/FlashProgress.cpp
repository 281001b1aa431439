#include "firmware/FlashProgress.h"

#include <QRegularExpression>

namespace FlashProgress {

std::optional<int> fromMessage(const QString& message, int flashStep)
{
    // The tool redraws its bar in place; when redraws pile up in the pipe,
    // one read holds several of them, oldest first, and only the newest is
    // where the write actually is.
    static const QRegularExpression percent(QStringLiteral("(\\d+)%"));
    QRegularExpressionMatchIterator matches = percent.globalMatch(message);
    if (!matches.hasNext())
        return std::nullopt;
    QRegularExpressionMatch match;
    while (matches.hasNext())
        match = matches.next();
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

namespace {
// A server may announce less than it sends (a chunked body with a stray
// "Content-Length: 1"); the ratio is clamped before any conversion to int,
// which is undefined for values out of range.
double fraction(qint64 received, qint64 total)
{
    return qBound(0.0, double(received) / double(total), 1.0);
}
} // namespace

std::optional<int> downloadPercent(qint64 received, qint64 total)
{
    if (total < 1)
        return std::nullopt;
    return int(fraction(received, total) * 100.0);
}

std::optional<int> downloadOverall(int index, int count, qint64 received, qint64 total)
{
    if (total < 1 || count < 1)
        return std::nullopt;
    return int((index + fraction(received, total)) / count * 30.0);
}

} // namespace FlashProgress
