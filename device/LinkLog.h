#pragma once

#include "core/DailyLog.h"
#include "device/LinkEnvironment.h"

#include <QString>

// The diagnostic trace of the transport: one file per day
// ("Logs/hid_link_yyyyMMdd.log"), written only while "usbDebugEnabled" is
// on. The flag is read for every line so that switching it acts at once.
// GUI thread only; every line opens and closes the file.
class LinkLog
{
public:
    explicit LinkLog(const LinkEnvironment& env);

    // The debug flag, asked for now (the product's link keeps the store's
    // answer until the key is written). Hot paths check it once and then
    // call write().
    bool enabled() const { return m_file.enabled(); }

    void append(const QString& message) const
    {
        if (enabled())
            write(message);
    }

    // Writes without looking at the flag; callers have checked it.
    void write(const QString& message) const;

    QString filePathFor(const QDateTime& when) const;

private:
    const LinkEnvironment& m_env;
    const DailyLog m_file;
};
