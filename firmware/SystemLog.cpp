/*
 * Appends stamped lines to one file per day, with a single mutex around the clock, the enabled
 * test and the append.
 */
#include "firmware/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QStandardPaths>

// The file's folder callback copies m_folder, not the parameter, which has been moved from by
// then; this relies on m_folder being declared before m_file.
SystemLog::SystemLog(QString folder, EnabledCheck enabled)
    : m_folder(std::move(folder))
    , m_enabled(std::move(enabled))
    , m_file([folder = m_folder] { return folder; }, QStringLiteral("system_manager_%1.log"),
             [](const QDateTime& when, const QString& message) {
                 return QLatin1Char('[') + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QStringLiteral("] ")
                        + message + QStringLiteral("\r\n");
             },
             {}, {}, QStringLiteral("system"))
{
}

// The clock is later called without a null test, so pass a callable one.
void SystemLog::setClock(Clock clock)
{
    QMutexLocker lock(&m_mutex);
    m_clock = std::move(clock);
}

QString SystemLog::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Ampliq/Logs");
}

QString SystemLog::filePath() const
{
    QMutexLocker lock(&m_mutex);
    QDir().mkpath(m_folder);
    return m_file.filePathFor(m_clock());
}

void SystemLog::write(const QString& message)
{
    QMutexLocker lock(&m_mutex);
    // The callback runs with the mutex held, and the mutex is not recursive: logging through this
    // object from inside it would deadlock.
    if (!m_enabled || !m_enabled())
        return;
    // One clock reading for the file name and the stamp, so a line written
    // at midnight never lands in yesterday's file with today's date.
    m_file.write(m_clock(), message);
}
