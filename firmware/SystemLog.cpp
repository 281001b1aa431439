#include "firmware/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QStandardPaths>

SystemLog::SystemLog(QString folder, EnabledCheck enabled)
    : m_folder(std::move(folder))
    , m_enabled(std::move(enabled))
{
}

void SystemLog::setClock(Clock clock)
{
    QMutexLocker lock(&m_mutex);
    m_clock = std::move(clock);
}

QString SystemLog::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Ampliq/Logs");
}

QString SystemLog::pathFor(const QDateTime& now) const
{
    QDir().mkpath(m_folder);
    return m_folder + QStringLiteral("/system_manager_%1.log").arg(now.date().toString(QStringLiteral("yyyyMMdd")));
}

QString SystemLog::filePath() const
{
    QMutexLocker lock(&m_mutex);
    return pathFor(m_clock());
}

void SystemLog::write(const QString& message)
{
    QMutexLocker lock(&m_mutex);
    if (!m_enabled || !m_enabled())
        return;
    // One clock reading for the file name and the stamp, so a line written
    // at midnight never lands in yesterday's file with today's date.
    const QDateTime now = m_clock();
    QFile file(pathFor(now));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString line = QLatin1Char('[') + now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                         + QStringLiteral("] ") + message + QStringLiteral("\r\n");
    file.write(line.toUtf8());
}
