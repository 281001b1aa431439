#pragma once

#include "core/DailyLog.h"

#include <QDateTime>
#include <QMutex>
#include <QString>
#include <functional>

// The system manager's daily diagnostic log. Written from the GUI thread and
// from pool threads (presence checks), so the enabled test and the append
// run under one lock: lines never interleave and a line is never written
// after the flag was read false.
class SystemLog
{
public:
    using Clock = std::function<QDateTime()>;
    using EnabledCheck = std::function<bool()>;

    // folder: where the daily files go (created on every path lookup);
    // enabled: asked on every line, a null function means "never".
    SystemLog(QString folder, EnabledCheck enabled);

    // Seam for tests around midnight; the default is the local clock.
    void setClock(Clock clock);

    // folder + "/system_manager_yyyyMMdd.log" for the clock's current day.
    QString filePath() const;

    // Appends "[yyyy-MM-dd HH:mm:ss.zzz] message" with CR LF, or does
    // nothing when logging is off or the file cannot be opened.
    void write(const QString& message);

    static QString defaultFolder();

private:
    const QString m_folder;
    const EnabledCheck m_enabled;
    const DailyLog m_file;
    Clock m_clock = [] { return QDateTime::currentDateTime(); };
    mutable QMutex m_mutex; //!< Guards m_clock; held for the whole of write(): flag read and append
};
