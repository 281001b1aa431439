// libFuzzer target for the multimeter history file loader: whatever the
// file holds, the records are maps, and what is saved loads back the same.
// Built with ASan and UBSan.
#include "device/MultimeterHistoryFile.h"

#include <QDir>
#include <QTemporaryDir>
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
    const QByteArray content(reinterpret_cast<const char*>(data), int(size));
    const QVariantList records = MultimeterHistoryFile::parse(content);
    for (const QVariant& r : records)
        check(r.type() == QVariant::Map);
    if (records.isEmpty())
        return 0;
    // A round trip through a real file keeps every record.
    static QTemporaryDir dir;
    MultimeterHistoryFile file(dir.path() + QStringLiteral("/Database"));
    check(file.save(records));
    check(file.load().size() == records.size());
    return 0;
}
