#pragma once

#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <functional>

// "The file of today's date in the log folder": what the link log, the device
// log and the system log have in common. The folder is created when the first
// line is written; every line opens, appends and closes the file, so a log is
// whole up to its last line whenever the program stops. Each owner keeps its
// own file name, line format and decision whether to write at all, and its
// own clock: the time of a line is handed in, so the file name and the stamp
// always come from one reading.
//
// Not thread-safe by itself: owners used from several threads serialise
// their calls (the system log does, under its own lock).
class DailyLog
{
public:
    using Folder = std::function<QString()>;
    using Format = std::function<QString(const QDateTime& when, const QString& message)>;
    using EnabledCheck = std::function<bool()>;

    // fileNamePattern: the file name with "%1" where the day goes as
    // yyyyMMdd; format: one whole line, line end included; enabled: asked
    // for every append(), a null function means "always"; openMode: added to
    // WriteOnly | Append (QIODevice::Text where the platform's line ends are
    // wanted); stderrTag: when not empty, every line written also goes to
    // standard error with this tag while StderrLog is enabled.
    DailyLog(Folder folder, QString fileNamePattern, Format format, EnabledCheck enabled = {}, QIODevice::OpenMode openMode = {},
             QString stderrTag = QString());

    bool enabled() const { return !m_enabled || m_enabled(); }

    QString folder() const { return m_folder(); }
    QString filePathFor(const QDateTime& when) const;

    // Writes when enabled(); see write().
    bool append(const QDateTime& when, const QString& message) const;

    // Writes without asking enabled() (callers that checked it already).
    // False when the folder or file cannot be opened or the line was not
    // written whole.
    bool write(const QDateTime& when, const QString& message) const;

private:
    const Folder m_folder;
    const QString m_fileNamePattern;
    const Format m_format;
    const EnabledCheck m_enabled;
    const QIODevice::OpenMode m_openMode;
    const QString m_stderrTag;
};
