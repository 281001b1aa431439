/*
 * Stamps each line with one clock reading, keeps it as the latest, puts it at the front of a
 * capped list and hands it to the day's file.
 */
#include "device/DeviceLog.h"

#include <QVariantMap>

namespace {
QString stampOf(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
} // namespace

// env is held by reference, also in the folder lambda, so it must outlive the log.
DeviceLog::DeviceLog(const LinkEnvironment& env)
    : m_env(env)
    , m_file(
          [&env] { return env.logFolder(); }, QStringLiteral("device_log_%1.txt"),
          [](const QDateTime& when, const QString& message) { return QStringLiteral("[%1] %2\n").arg(stampOf(when), message); },
          {}, QIODevice::Text)
{
}

QString DeviceLog::filePathFor(const QDateTime& when) const
{
    return m_file.filePathFor(when);
}

void DeviceLog::append(const QString& text)
{
    const QDateTime now = m_env.clock();
    const QString stamp = stampOf(now);
    m_last = QStringLiteral("[%1] %2").arg(stamp, text);

    QVariantMap entry;
    entry.insert(QStringLiteral("dateTime"), stamp);
    entry.insert(QStringLiteral("message"), text);
    m_entries.prepend(entry);
    // At 501 entries the oldest, at the back, goes.
    while (m_entries.size() > kMaxEntries)
        m_entries.removeLast();

    m_file.write(now, text);
}
