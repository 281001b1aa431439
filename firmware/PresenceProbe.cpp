#include "firmware/PresenceProbe.h"

#include "platform/UsbPresence.h"

#include <QElapsedTimer>
#include <QProcess>

namespace PresenceProbe {

bool checkUsbDevice(const QString& vid, const QString& pid, const QString& sysRoot, const Log& log,
                    const std::atomic_bool* cancel)
{
    const QString key = usbDeviceKey(vid, pid);
    const UsbPresenceResult r = findUsbDevice(vid, pid, sysRoot, cancel);
    const QString detail = QStringLiteral("ok=%1 exitCode=%2 key=%3 stdout=%4 stderr=%5")
                               .arg(QString::number(int(r.ok)), QString::number(r.exitCode), key,
                                    r.stdOut.left(500).simplified(), r.stdErr.simplified());
    log(QStringLiteral("checkUsbDevice(vid,pid) PowerShell result=%1 detail=%2")
            .arg(QString::number(int(r.found)), detail));
    return r.found;
}

bool checkFelDevice(const QString& tool, const Log& log, const std::atomic_bool* cancel, const FelLimits& limits)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(tool, {QStringLiteral("version")});
    if (!process.waitForStarted(limits.startMs)) {
        log(QStringLiteral("checkFelDevice: failed to start program=%1").arg(tool));
        return false;
    }
    process.closeWriteChannel();
    QElapsedTimer elapsed;
    elapsed.start();
    bool finished = false;
    while (!finished && !(cancel && cancel->load()) && elapsed.elapsed() < limits.finishMs) {
        const int left = int(limits.finishMs - elapsed.elapsed());
        finished = process.waitForFinished(qMax(1, qMin(50, left))) || process.state() == QProcess::NotRunning;
    }
    if (!finished) {
        process.kill();
        process.waitForFinished(limits.afterKillMs);
        log(QStringLiteral("checkFelDevice: timeout program=%1").arg(tool));
        return false;
    }
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    log(QStringLiteral("checkFelDevice: program=%1 exitCode=%2 output=%3")
            .arg(tool, QString::number(process.exitCode()), output.simplified()));
    return output.contains(QLatin1String("AWUSBFEX"));
}

} // namespace PresenceProbe
