/*
 * Turns a message into one line of a per-day file: append() asks the enabled check, then write()
 * copies the message to standard error, makes the folder and hands the formatted bytes to
 * CheckedWrite.
 */
#include "core/DailyLog.h"

#include "core/CheckedWrite.h"
#include "core/StderrLog.h"

#include <QDir>

DailyLog::DailyLog(Folder folder, QString fileNamePattern, Format format, EnabledCheck enabled, QIODevice::OpenMode openMode,
                   QString stderrTag)
    : m_folder(std::move(folder))
    , m_fileNamePattern(std::move(fileNamePattern))
    , m_format(std::move(format))
    , m_enabled(std::move(enabled))
    , m_openMode(openMode)
    , m_stderrTag(std::move(stderrTag))
{
}

QString DailyLog::filePathFor(const QDateTime& when) const
{
    // The day comes from when, not from the clock, so a line stamped 23:59:59 lands in its own
    // day's file even if written after midnight.
    return m_folder() + QLatin1Char('/') + m_fileNamePattern.arg(when.date().toString(QStringLiteral("yyyyMMdd")));
}

bool DailyLog::append(const QDateTime& when, const QString& message) const
{
    return enabled() && write(when, message);
}

bool DailyLog::write(const QDateTime& when, const QString& message) const
{
    // Comes before the folder and file steps, so the copy still goes out when either fails.
    if (!m_stderrTag.isEmpty())
        StderrLog::write(when, m_stderrTag, message);
    const QString folder = m_folder();
    if (!QDir().mkpath(folder))
        return false;
    // A line that does not fit on the disk is dropped whole, never left cut
    // in half at the end of the file.
    return CheckedWrite::appendToFile(filePathFor(when), m_format(when, message).toUtf8(),
                                      QIODevice::WriteOnly | QIODevice::Append | m_openMode);
}
