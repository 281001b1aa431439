// libFuzzer target for the update check answer: the parser, the version
// order over the versions it yields, and the text of the answer that goes to
// the debug output. Built with ASan and UBSan.
#include "update/UpdateRules.h"

#include <QChar>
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
    const CheckAnswer answer = parseCheckAnswer(body);
    if (!answer.valid)
        check(!answer.needUpdate && answer.url.isEmpty() && answer.sha256.isEmpty());

    // Version order: never both ways, never against itself.
    const QString current = QStringLiteral("1.1.4");
    const QString latest = answer.latestVersion;
    check(!(versionIsNewer(current, latest) && versionIsNewer(latest, current)));
    check(!versionIsNewer(latest, latest));
    // The raw input as a version too.
    const QString raw = QString::fromUtf8(body.left(200));
    check(!(versionIsNewer(current, raw) && versionIsNewer(raw, current)));

    check(!digestsMatch(QString(), answer.sha256));

    const QString excerpt = checkAnswerExcerpt(body);
    check(excerpt.size() <= 2048 + 64);
    for (const QChar c : excerpt)
        check(c.category() != QChar::Other_Control);
    return 0;
}
