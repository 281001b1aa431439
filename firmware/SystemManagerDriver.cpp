// FEL driver actions (elevated scripts on the pool), the legacy driver tool
// and the log archive.
#include "firmware/DriverAction.h"
#include "firmware/SystemManager.h"
#include "platform/Elevation.h"
#include "platform/FelTool.h"
#include "platform/LogArchive.h"
#include "platform/ScriptTrust.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThreadPool>

// Carries out driver installs and removals, which share one path and differ only in their
// DriverActionSpec. startDriverAction makes its checks on the calling thread, hands the command to
// the pool, and completeDriverAction receives the result back on the manager's thread. A start
// that is skipped or refused still reports through felDriverInstallFinished, but one made while
// another action runs is ignored without a signal. The legacy tool and the log export are
// independent of that flag.
void SystemManager::installFelDriver()
{
    startDriverAction(installDriverAction());
}

void SystemManager::uninstallFelDriver()
{
    startDriverAction(uninstallDriverAction());
}

void SystemManager::startDriverAction(const DriverActionSpec& spec)
{
    // Install and uninstall exclude each other through the one flag.
    if (m_felDriverInstallBusy)
        return;
    // The package's rule already gives the seat its access: a second copy in
    // /etc would only shadow it and outlive the package.
    if (spec.install) {
        const QString packaged = findFirstExisting(m_packagedUdevRules);
        if (!packaged.isEmpty()) {
            writeSystemLog(QStringLiteral("%1 skipped: the package's rule is in place. rule=%2")
                               .arg(QLatin1String(spec.operation), packaged));
            // Reported as success although no script ran. The busy flag has not been set yet, so
            // nothing has to be reset on this or the next two early returns.
            emit felDriverInstallFinished(true, ruleAlreadyInPlaceMessage(packaged));
            return;
        }
    }
    const QString found = findFirstExisting(felDriverScriptCandidates(m_appDir, felDriverScriptName(spec.install)));
    if (found.isEmpty()) {
        emit felDriverInstallFinished(false, QCoreApplication::translate("SystemManager", spec.notFoundText));
        return;
    }
    // The script runs as root once the user approves: one that another user
    // or process could rewrite before the prompt is answered never gets that
    // far.
    const ScriptTrust trust = checkScriptTrust(found, m_scriptTrustRule);
    if (!trust.reason.isEmpty()) {
        writeSystemLog(QStringLiteral("%1 refused. script=%2 reason=%3").arg(QLatin1String(spec.operation), found, trust.reason));
        // A refusal is dressed up as a run result holding just the reason, so its message is built
        // by the same function as that of a real run.
        DriverRunResult refused;
        refused.stdErr = trust.reason;
        emit felDriverInstallFinished(false, driverResultMessage(spec, refused, userDeclinedExitCode()));
        return;
    }
    // From here on the path handed back by the check is used, not the candidate that went in.
    const QString script = trust.path;
    // Set before the signal, so a slot that reads the flag or starts another action already finds
    // it taken.
    m_felDriverInstallBusy = true;
    emit felDriverInstallBusyChanged();
    writeSystemLog(QStringLiteral("%1 started. script=%2").arg(QLatin1String(spec.operation), script));

    const ElevatedCommand command = elevatedScriptCommand(m_elevationProgram, script, felDriverScriptSwitches(spec.install));
    const TaskGuardPtr guard = m_guard;
    const DriverActionSpec* action = &spec; // one of the two static tables
    QThreadPool::globalInstance()->start([guard, command, action] {
        // Blocks this pool thread until the command ends; the cancel flag lets the owner's
        // shut-down cut it short.
        const DriverRunResult result = runDriverCommand(command, guard->cancelFlag());
        guard->post<SystemManager>([action, result](SystemManager* manager) { manager->completeDriverAction(*action, result); });
    });
}

void SystemManager::completeDriverAction(const DriverActionSpec& spec, const DriverRunResult& result)
{
    writeSystemLog(QStringLiteral("%1 finished. success=%2 exitCode=%3 stdout=%4 stderr=%5")
                       .arg(QLatin1String(spec.operation), QString::number(int(result.success)), QString::number(result.exitCode),
                            result.stdOut.simplified(), result.stdErr.simplified()));
    // Cleared before the finished signal, so a slot of that signal can start the next action at
    // once.
    m_felDriverInstallBusy = false;
    emit felDriverInstallBusyChanged();
    emit felDriverInstallFinished(result.success, driverResultMessage(spec, result, userDeclinedExitCode()));
    // Forced, so both connection signals are emitted even if the action changed neither state.
    requestConnectionStateRefresh(true);
}

void SystemManager::launchLegacyFelDriverInstaller()
{
    const QString tool = findFirstExisting(legacyFelDriverInstallerCandidates(m_appDir, QDir::currentPath()));
    // Detached, so the tool can outlive the program and its outcome is not reported. Without a
    // tool the call does nothing.
    if (!tool.isEmpty())
        QProcess::startDetached(tool, {});
}

QString SystemManager::exportLogsArchive()
{
    const QString source = SystemLog::defaultFolder();
    if (!QDir(source).exists()) {
        writeSystemLog(QStringLiteral("exportLogsArchive aborted: sourceDir missing. path=%1").arg(source));
        return QString();
    }
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir().mkpath(desktop);
    const QString archive = desktop + QStringLiteral("/Ampliq_logs.zip");
    // An archive left by an earlier export could otherwise satisfy the exists check at the end.
    QFile::remove(archive);

    const LogArchiveResult r = createLogArchive(source, archive);
    writeSystemLog(
        QStringLiteral("exportLogsArchive finished. ok=%1 exitCode=%2 archive=%3 stdout=%4 stderr=%5")
            .arg(QString::number(int(r.ok)), QString::number(r.exitCode), archive, r.stdOut.simplified(), r.stdErr.simplified()));
    // All three conditions must hold: ok with exit code 1, for example, still returns an empty
    // string, which is also the answer when the log folder is missing.
    return (r.ok && r.exitCode == 0 && QFile::exists(archive)) ? archive : QString();
}

bool SystemManager::windowsPermissionPrompt() const
{
    return permissionPrompt() == PermissionPrompt::Windows;
}
