#include "device/LinkLog.h"

#include <QDir>
#include <QFile>

QString LinkLog::filePathFor(const QDateTime& when) const
{
    return m_env.logFolder() + QStringLiteral("/hid_link_%1.log").arg(when.date().toString(QStringLiteral("yyyyMMdd")));
}

void LinkLog::write(const QString& message) const
{
    const QDateTime now = m_env.clock();
    QDir().mkpath(m_env.logFolder());
    QFile file(filePathFor(now));
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    const QString line = QStringLiteral("[%1] %2\n").arg(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), message);
    file.write(line.toUtf8());
}
