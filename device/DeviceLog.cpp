#include "device/DeviceLog.h"

#include <QDir>
#include <QFile>
#include <QVariantMap>

QString DeviceLog::filePathFor(const QDateTime& when) const
{
    return m_env.logFolder() + QStringLiteral("/device_log_%1.txt").arg(when.date().toString(QStringLiteral("yyyyMMdd")));
}

void DeviceLog::append(const QString& text)
{
    const QDateTime now = m_env.clock();
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    m_last = QStringLiteral("[%1] %2").arg(stamp, text);

    QVariantMap entry;
    entry.insert(QStringLiteral("dateTime"), stamp);
    entry.insert(QStringLiteral("message"), text);
    m_entries.prepend(entry);
    while (m_entries.size() > kMaxEntries)
        m_entries.removeLast();

    QDir().mkpath(m_env.logFolder());
    QFile file(filePathFor(now));
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((m_last + QLatin1Char('\n')).toUtf8());
}
