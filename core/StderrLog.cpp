#include "core/StderrLog.h"

#include <QByteArray>
#include <atomic>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::atomic_bool requestedFlag { false };

bool journalOnce()
{
    static const bool journal = StderrLog::stderrIsJournal();
    return journal;
}
} // namespace

bool StderrLog::stderrIsJournal()
{
    const QByteArray stream = qgetenv("JOURNAL_STREAM");
    const int colon = stream.indexOf(':');
    if (colon <= 0)
        return false;
    struct stat st = {};
    if (::fstat(STDERR_FILENO, &st) != 0)
        return false;
    bool okDev = false;
    bool okIno = false;
    const qulonglong dev = stream.left(colon).toULongLong(&okDev);
    const qulonglong ino = stream.mid(colon + 1).toULongLong(&okIno);
    return okDev && okIno && dev == static_cast<qulonglong>(st.st_dev) && ino == static_cast<qulonglong>(st.st_ino);
}

void StderrLog::setRequested(bool requested)
{
    requestedFlag = requested;
}

bool StderrLog::enabled()
{
    return requestedFlag || journalOnce();
}

QString StderrLog::line(const QDateTime& when, const QString& tag, const QString& message, bool journal)
{
    // One line per entry: a message with line breaks of its own would
    // otherwise become several journal entries without their tag.
    QString text = message;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString tagged = tag + QStringLiteral(": ") + text + QLatin1Char('\n');
    if (journal)
        return tagged;
    return QLatin1Char('[') + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QStringLiteral("] ") + tagged;
}

void StderrLog::write(const QDateTime& when, const QString& tag, const QString& message)
{
    if (!enabled())
        return;
    const QByteArray bytes = line(when, tag, message, journalOnce()).toUtf8();
    // One write, so lines from the pool threads never interleave; a closed
    // or full standard error loses the copy, never the file's line.
    const ssize_t written = ::write(STDERR_FILENO, bytes.constData(), size_t(bytes.size()));
    Q_UNUSED(written)
}
