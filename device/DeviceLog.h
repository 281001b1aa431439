#pragma once

#include "core/DailyLog.h"
#include "device/LinkEnvironment.h"

#include <QString>
#include <QVariantList>

// The text lines the instrument sends about itself. Always written to the
// day's file ("Logs/device_log_yyyyMMdd.txt") and kept in memory, newest
// first and capped, for the settings page.
class DeviceLog
{
public:
    static constexpr int kMaxEntries = 500;

    explicit DeviceLog(const LinkEnvironment& env);

    // Records one line; an empty text is the caller's to drop.
    void append(const QString& text);
    void clearLast() { m_last.clear(); }

    QString last() const { return m_last; }
    QVariantList entries() const { return m_entries; }
    QString filePathFor(const QDateTime& when) const;

private:
    const LinkEnvironment& m_env;
    const DailyLog m_file;  // always written, whatever the debug flag says
    QString m_last;         // "[yyyy-MM-dd HH:mm:ss] text"
    QVariantList m_entries; // {"dateTime", "message"}, newest first
};
