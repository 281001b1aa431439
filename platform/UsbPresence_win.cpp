/*
 * Looks for a USB device on Windows by running a PowerShell query over the PnP device IDs and
 * searching the printed text for the VID/PID key. The key from usbDeviceKey serves twice, as the
 * filter inside the query and as the test on its output.
 */
#include "core/ProcessRunner.h"
#include "platform/UsbPresence.h"

QString usbDeviceKey(const QString& vid, const QString& pid)
{
    return QStringLiteral("VID_%1&PID_%2").arg(vid, pid).toUpper();
}

QString defaultUsbSysfsRoot()
{
    return QString();
}

UsbPresenceResult findUsbDevice(const QString& vid, const QString& pid, const QString& /*sysRoot*/,
                                const std::atomic_bool* cancel)
{
    const QString key = usbDeviceKey(vid, pid);
    // The key is built from fixed identity constants only, never from
    // outside text, so it is safe inside the single-quoted pattern.
    const QString command = QStringLiteral("$ids = Get-CimInstance Win32_PnPEntity | Select-Object -ExpandProperty PNPDeviceID; "
                                           "$ids | Where-Object { $_ -like '*%1*' }")
                                .arg(key);
    ProcessLimits limits;
    limits.finishMs = 2000;
    const ProcessResult run = runProcess(QStringLiteral("powershell"),
                                         { QStringLiteral("-NoProfile"), QStringLiteral("-ExecutionPolicy"),
                                           QStringLiteral("Bypass"), QStringLiteral("-Command"), command },
                                         limits, cancel);
    UsbPresenceResult result;
    result.ok = run.ok;
    result.exitCode = run.exitCode;
    result.stdOut = run.stdOut;
    result.stdErr = run.stdErr;
    // A failed run does not count as found, even when part of its output holds the key. The key
    // may sit anywhere in an ID, so text around VID_0483&PID_5750 does not matter.
    result.found = run.ok && run.stdOut.contains(key, Qt::CaseInsensitive);
    return result;
}
