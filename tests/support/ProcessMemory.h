#pragma once

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

// Memory figures of this process from /proc/self/status, in KiB; -1 where
// the file or the field is missing.
namespace processmemory {

// One field of /proc/self/status, named with its colon ("VmRSS:").
inline qint64 statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// The peak resident memory so far (VmHWM).
inline qint64 peakKb()
{
    return statusKb("VmHWM:");
}

} // namespace processmemory
