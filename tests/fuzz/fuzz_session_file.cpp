// libFuzzer target for the session-file reader and the resampler of the
// export: whatever the file holds, rows come in line order, every count and
// line number stays in range, the resampler's sample count is the one its
// checked arithmetic promises (or it refuses with a message), and a row read
// back from the writer's own text is the same row. Built with ASan and UBSan
// (which would catch the overflows the checked arithmetic is there for).
#include "recording/Resampler.h"
#include "recording/RowFormat.h"
#include "recording/SessionReader.h"

#include <QBuffer>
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

bool sameValue(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose the rate: 1 Hz to 1 MHz, small ones often.
    const int choice = data[0] | (data[1] << 8);
    const int rate = choice % 4 == 0 ? 1000000 : 1 + choice % 2000;
    QByteArray content(reinterpret_cast<const char*>(data + 2), int(size - 2));
    QBuffer device(&content);
    device.open(QIODevice::ReadOnly);

    rowformat::SessionReader reader;
    if (!reader.open(&device, QStringLiteral("fuzz"))) {
        check(!reader.error().isEmpty());
        return 0;
    }
    constexpr qint64 kMaxSamples = 1 << 16;
    qint64 sunk = 0;
    Resampler resampler(rate, kMaxSamples, [&sunk](const float*) {
        ++sunk;
        return true;
    });
    SessionRow row;
    qint64 lastLine = 0;
    qint64 firstMs = 0;
    qint64 lastMs = 0;
    qint64 rows = 0;
    bool refused = false;
    while (reader.next(&row)) {
        check(reader.lineNumber() > lastLine);
        lastLine = reader.lineNumber();
        check(row.hasValues() || row.event == SessionRow::Disconnected || row.event == SessionRow::Silent);
        if (rows == 0)
            firstMs = row.elapsedMs;
        if (!refused) {
            refused = !resampler.add(row, reader.lineNumber());
            if (refused)
                check(!resampler.error().isEmpty());
            else
                lastMs = row.elapsedMs;
        }
        ++rows;

        // The writer's text of the row reads back as the same row.
        if (row.wallMs >= 0 && row.wallMs < 4102444800000LL) { // 1970 .. 2100
            QByteArray line;
            rowformat::appendCsv(line, row);
            SessionRow back;
            check(rowformat::parseCsvLine(line, &back));
            check(back.elapsedMs == row.elapsedMs && back.wallMs == row.wallMs && back.event == row.event);
            if (row.hasValues())
                for (std::size_t c = 0; c < row.values.size(); ++c)
                    check(sameValue(back.values[c], row.values[c]));
        }
    }
    check(reader.badLines() >= 0);
    check(reader.badLines() == 0 || (reader.firstBadLine() >= 1));
    if (refused || rows == 0)
        return 0;
    check(resampler.finish());
    qint64 expected = 0;
    check(Resampler::samplesFor(firstMs, lastMs, rate, kMaxSamples, &expected));
    check(resampler.samples() == expected && sunk == expected);
    return 0;
}
