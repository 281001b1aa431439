#pragma once

#include "core/SettingsKeys.h"

#include <QDateTime>
#include <QString>
#include <functional>

// What the link's parts take from outside, so that tests can replace it:
// where "Ampliq" lives in the documents folder, the wall clock, and the
// boolean "sysSettings" keys the link reads ("usbDebugEnabled",
// "saveMultimeterHistoryToFile"), each read at the moment it matters.
struct LinkEnvironment
{
    using Clock = std::function<QDateTime()>;
    using Flag = std::function<bool(const QString& key)>;

    QString documentsRoot; // ".../Documents/Ampliq"
    Clock clock = [] { return QDateTime::currentDateTime(); };
    Flag flag = [](const QString&) { return false; };

    QString logFolder() const { return documentsRoot + QStringLiteral("/Logs"); }
    QString databaseFolder() const { return documentsRoot + QStringLiteral("/Database"); }
    QString curveFolder() const { return documentsRoot + QStringLiteral("/Curves"); }
};

namespace linkkeys {
inline QString usbDebugEnabled()
{
    return SettingsKeys::UsbDebugEnabled.keyName();
}
inline QString saveMultimeterHistoryToFile()
{
    return SettingsKeys::SaveMultimeterHistoryToFile.keyName();
}
inline QString group()
{
    return QString::fromLatin1(SettingsKeys::Group_SysSettings);
}
} // namespace linkkeys
