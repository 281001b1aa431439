#include "platform/UsbPresence.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace {
QString readAttribute(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // sysfs attributes are a few bytes; never read more than a line.
    return QString::fromLatin1(file.readLine(64)).trimmed();
}
} // namespace

QString usbDeviceKey(const QString& vid, const QString& pid)
{
    return QStringLiteral("VID_%1&PID_%2").arg(vid, pid).toUpper();
}

QString defaultUsbSysfsRoot()
{
    return QStringLiteral("/sys/bus/usb/devices");
}

UsbPresenceResult findUsbDevice(const QString& vid, const QString& pid, const QString& sysRoot,
                                const std::atomic_bool* /*cancel*/)
{
    UsbPresenceResult result;
    result.ok = true;
    result.exitCode = 0;
    const QDir root(sysRoot);
    // Entries are symbolic links to the device folders; interfaces ("1-1:1.0")
    // carry no idVendor and are skipped by the attribute test.
    const QStringList entries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    QStringList seen;
    for (const QString& name : entries) {
        const QString dir = root.filePath(name);
        const QString vendor = readAttribute(dir + QStringLiteral("/idVendor"));
        if (vendor.isEmpty() || vendor.compare(vid, Qt::CaseInsensitive) != 0)
            continue;
        const QString product = readAttribute(dir + QStringLiteral("/idProduct"));
        if (product.compare(pid, Qt::CaseInsensitive) != 0)
            continue;
        result.found = true;
        seen << QStringLiteral("%1 %2").arg(name, usbDeviceKey(vendor, product));
    }
    result.stdOut = seen.join(QLatin1Char('\n'));
    return result;
}
