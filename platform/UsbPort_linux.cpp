#include "platform/UsbPort.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QString usbPortOfHidPath(const QByteArray& devicePath, const QString& sysRoot)
{
    const QString path = QString::fromLocal8Bit(devicePath);
    static const QRegularExpression node(QStringLiteral("^/dev/(hidraw\\d+)$"));
    const QRegularExpressionMatch m = node.match(path);
    if (!m.hasMatch())
        return path;
    const QString device = QFileInfo(QStringLiteral("%1/class/hidraw/%2/device").arg(sysRoot, m.captured(1))).canonicalFilePath();
    // The USB interface folder is "<bus>-<port>[.<port>...]:<config>.<interface>".
    static const QRegularExpression usbInterface(QStringLiteral("^(\\d+-\\d+(?:\\.\\d+)*):\\d+\\.\\d+$"));
    const QStringList parts = device.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (auto it = parts.crbegin(); it != parts.crend(); ++it) {
        const QRegularExpressionMatch usb = usbInterface.match(*it);
        if (usb.hasMatch())
            return usb.captured(1);
    }
    // Not on USB (Bluetooth, uhid) or sysfs unreadable: the node is all we know.
    return path;
}
