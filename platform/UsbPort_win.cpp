#include "platform/UsbPort.h"

// hidapi's Windows paths already carry the device instance, which Windows
// keeps per port for a device without a serial number.
QString usbPortOfHidPath(const QByteArray& devicePath, const QString&)
{
    return QString::fromLocal8Bit(devicePath);
}
