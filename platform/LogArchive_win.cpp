/*
 * Zips a folder by running Compress-Archive in a PowerShell child process, then copies that run's
 * outcome field by field into the result. Both paths are placed in single-quoted PowerShell
 * strings, so quotes within them are doubled first.
 */
#include "core/ProcessRunner.h"
#include "platform/LogArchive.h"

#include <QDir>

namespace {
QString powerShellQuoteBody(const QString& text)
{
    QString quoted;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == 0x27 || (u >= 0x2018 && u <= 0x201B))
            quoted += c;
        quoted += c;
    }
    return quoted;
}
} // namespace

LogArchiveResult createLogArchive(const QString& sourceDir, const QString& archivePath)
{
    // Both paths go into one arg() call, which fills the places in a single pass: a "%2" inside
    // the source path stays as it is. The "\*" packs the folder's contents without the folder
    // itself.
    const QString command = QStringLiteral("Compress-Archive -Path '%1\\*' -DestinationPath '%2' -Force")
                                .arg(powerShellQuoteBody(QDir::toNativeSeparators(sourceDir)),
                                     powerShellQuoteBody(QDir::toNativeSeparators(archivePath)));
    ProcessLimits limits;
    limits.finishMs = 2000;
    const ProcessResult run = runProcess(QStringLiteral("powershell"),
                                         { QStringLiteral("-NoProfile"), QStringLiteral("-ExecutionPolicy"),
                                           QStringLiteral("Bypass"), QStringLiteral("-Command"), command },
                                         limits);
    LogArchiveResult result;
    result.ok = run.ok;
    result.exitCode = run.exitCode;
    result.stdOut = run.stdOut;
    result.stdErr = run.stdErr;
    return result;
}
