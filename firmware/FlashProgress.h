#pragma once

#include <QString>
#include <optional>

// Overall upgrade progress (0..100): downloads take 0-30, the three write
// steps 30-50, 50-70 and 70-100.
namespace FlashProgress {

// The last "<digits>%" of a message mapped into the band of the write step
// (0 while no step runs); nothing when the message holds no percentage.
std::optional<int> fromMessage(const QString& message, int flashStep);

// Truncated percentage of one download, or nothing when the size is not
// announced (total < 1).
std::optional<int> downloadPercent(qint64 received, qint64 total);

// Overall value while file `index` of `count` is being fetched.
std::optional<int> downloadOverall(int index, int count, qint64 received, qint64 total);

} // namespace FlashProgress
