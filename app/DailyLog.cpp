/*
 * Appends formatted messages to one file per day. The folder and the format are callables run anew
 * for each message, so a changed folder takes effect at the next write. append() asks enabled()
 * first, while write() skips that check.
 */
#include "app/DailyLog.h"

#include <QDir>
#include <QFile>

DailyLog::DailyLog(Folder folder, QString fileNamePattern, Format format, EnabledCheck enabled,
                   QIODevice::OpenMode openMode)
    : m_folder(std::move(folder))
    , m_fileNamePattern(std::move(fileNamePattern))
    , m_format(std::move(format))
    , m_enabled(std::move(enabled))
    , m_openMode(openMode)
{
}

QString DailyLog::filePathFor(const QDateTime& when) const
{
    // The day comes from the message's time, not the clock: a message stamped before midnight but
    // written after it still goes to the old day's file.
    return m_folder() + QLatin1Char('/') + m_fileNamePattern.arg(when.date().toString(QStringLiteral("yyyyMMdd")));
}

bool DailyLog::append(const QDateTime& when, const QString& message) const
{
    return enabled() && write(when, message);
}

bool DailyLog::write(const QDateTime& when, const QString& message) const
{
    const QString folder = m_folder();
    if (!QDir().mkpath(folder))
        return false;
    QFile file(filePathFor(when));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | m_openMode))
        return false;
    const QByteArray line = m_format(when, message).toUtf8();
    // write() may only fill the buffer, so success also needs the flush; a short write counts as
    // failure.
    return file.write(line) == line.size() && file.flush();
}
