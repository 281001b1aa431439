#pragma once

// A small tmpfs mounted over a folder for the life of this object, to see
// what the program does when the disk is full. Mounting needs root (CI runs
// as root); where it is refused, reason() says why and the test skips.
#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

class TmpfsMount
{
public:
    // sizeKiB: the size of the file system; options are added to the mount
    // options (e.g. "mode=0700").
    TmpfsMount(const QString& folder, int sizeKiB, const QString& options = QString())
        : m_folder(folder)
    {
        if (!QDir().mkpath(folder)) {
            m_reason = QStringLiteral("cannot create %1").arg(folder);
            return;
        }
        QString opts = QStringLiteral("size=%1k").arg(sizeKiB);
        if (!options.isEmpty())
            opts += QLatin1Char(',') + options;
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, opts.toLatin1().constData())
            != 0) {
            m_reason = QStringLiteral("mounting a tmpfs on %1 was refused: %2 (needs root)")
                           .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~TmpfsMount()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool isMounted() const { return m_mounted; }
    QString reason() const { return m_reason; }

    qint64 freeBytes() const
    {
        struct statvfs st
        {
        };
        if (::statvfs(QFile::encodeName(m_folder).constData(), &st) != 0)
            return -1;
        return qint64(st.f_bavail) * qint64(st.f_frsize);
    }

    // Takes space with a filler file until only about leaveBytes are free
    // (rounded down to whole pages).
    bool fillLeaving(qint64 leaveBytes)
    {
        const qint64 take = freeBytes() - leaveBytes;
        if (take <= 0)
            return take == 0;
        const QByteArray path = QFile::encodeName(m_folder + QStringLiteral("/.filler%1").arg(m_fillers++));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const bool ok = ::posix_fallocate(fd, 0, off_t(take)) == 0;
        ::close(fd);
        return ok;
    }

private:
    QString m_folder;
    QString m_reason;
    bool m_mounted = false;
    int m_fillers = 0;
};

#define REQUIRE_TMPFS(mount)                     \
    do {                                         \
        if (!(mount).isMounted())                \
            QSKIP(qPrintable((mount).reason())); \
    } while (false)
