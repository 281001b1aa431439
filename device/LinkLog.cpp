/*
 * Feeds the daily log file its folder and on/off flag through callbacks that hold a reference to
 * env, so env must outlive this object; write() stamps lines with the environment's clock.
 */
#include "device/LinkLog.h"

LinkLog::LinkLog(const LinkEnvironment& env)
    : m_env(env)
    , m_file([&env] { return env.logFolder(); }, QStringLiteral("hid_link_%1.log"),
             [](const QDateTime& when, const QString& message) {
                 return QStringLiteral("[%1] %2\n").arg(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), message);
             },
             [&env] { return env.flag(linkkeys::usbDebugEnabled()); }, QIODevice::Text, QStringLiteral("link"))
{
}

QString LinkLog::filePathFor(const QDateTime& when) const
{
    return m_file.filePathFor(when);
}

void LinkLog::write(const QString& message) const
{
    m_file.write(m_env.clock(), message);
}
