#pragma once

#include <QString>
#include <atomic>

// Looks for a plugged-in USB device by vendor and product id (hexadecimal
// text, any case). The fields mirror the Windows Plug and Play query so the
// caller logs the same detail on every system.
struct UsbPresenceResult
{
    bool found = false;
    bool ok = false; // the lookup itself ran
    int exitCode = -1;
    QString stdOut; // what was seen (device names or the query output)
    QString stdErr;
};

// The "VID_1F3A&PID_EFE8" form of an identity, upper-cased.
QString usbDeviceKey(const QString& vid, const QString& pid);

// Linux: scans sysRoot (normally "/sys/bus/usb/devices") for idVendor and
// idProduct files; a missing folder means no device, not an error.
// Windows: asks PowerShell's Plug and Play list; sysRoot is unused.
UsbPresenceResult findUsbDevice(const QString& vid, const QString& pid, const QString& sysRoot,
                                const std::atomic_bool* cancel = nullptr);

QString defaultUsbSysfsRoot();
