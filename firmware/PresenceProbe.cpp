/*
 * Runs the blocking checks for the USB device and for the command-line tool, hands the raw results
 * to the log callback and reduces them to a bool. The two checks are independent of each other,
 * and both call the callback untested, so it must not be an empty function.
 */
#include "firmware/PresenceProbe.h"

#include "core/ProcessRunner.h"
#include "platform/UsbPresence.h"

namespace PresenceProbe {

bool checkUsbDevice(const QString& vid, const QString& pid, const QString& sysRoot, const Log& log,
                    const std::atomic_bool* cancel)
{
    const QString key = usbDeviceKey(vid, pid);
    const UsbPresenceResult r = findUsbDevice(vid, pid, sysRoot, cancel);
    // One multi-argument arg() call fills every marker in a single pass, so a "%1" inside the
    // captured output is not mistaken for a placeholder.
    const QString detail = QStringLiteral("ok=%1 exitCode=%2 key=%3 stdout=%4 stderr=%5")
                               .arg(QString::number(int(r.ok)), QString::number(r.exitCode), key, r.stdOut.left(500).simplified(),
                                    r.stdErr.simplified());
    log(QStringLiteral("checkUsbDevice(vid,pid) PowerShell result=%1 detail=%2").arg(QString::number(int(r.found)), detail));
    return r.found;
}

bool checkFelDevice(const QString& tool, const Log& log, const std::atomic_bool* cancel, const FelLimits& limits)
{
    ProcessLimits bounds;
    bounds.startMs = limits.startMs;
    bounds.finishMs = limits.finishMs;
    bounds.afterKillMs = limits.afterKillMs;
    const ProcessResult run = runProcess(tool, { QStringLiteral("version") }, bounds, cancel);
    if (!run.started) {
        log(QStringLiteral("checkFelDevice: failed to start program=%1").arg(tool));
        return false;
    }
    // Tested before the output is looked at: a tool that printed the marker and then hung still
    // counts as not ready.
    if (run.timedOut) {
        log(QStringLiteral("checkFelDevice: timeout program=%1").arg(tool));
        return false;
    }
    log(QStringLiteral("checkFelDevice: program=%1 exitCode=%2 output=%3")
            .arg(tool, QString::number(run.exitCode), run.stdOut.simplified()));
    return run.stdOut.contains(QLatin1String("AWUSBFEX"));
}

} // namespace PresenceProbe
