/*
 * Runs one driver script at a time with raised rights and reports how it ended. start() goes
 * through its checks on the calling thread, then hands the command to the global pool; the task
 * posts its result through the guard to complete(), which frees the busy flag and emits the
 * outcome. An action turned away by a check emits finished() alone, without busyChanged() or
 * actionEnded(). The legacy tool stands apart from all this and is merely launched.
 */
#include "firmware/FelDriverActions.h"

#include "firmware/DriverAction.h"
#include "platform/Elevation.h"
#include "platform/FelTool.h"
#include "platform/ScriptTrust.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QThreadPool>

FelDriverActions::FelDriverActions(Log log, QObject* parent)
    : QObject(parent)
    , m_log(log)
    , m_guard(std::make_shared<TaskGuard>(this, log))
{
}

FelDriverActions::~FelDriverActions()
{
    detach();
}

void FelDriverActions::detach()
{
    m_guard->detach();
}

void FelDriverActions::install()
{
    start(installDriverAction());
}

void FelDriverActions::uninstall()
{
    start(uninstallDriverAction());
}

// The checks run from cheapest outcome to costliest: busy returns silently, a packaged rule counts
// as success, and a missing or refused script as failure. Only after them is m_busy set, so no
// early return has to reset it.
void FelDriverActions::start(const DriverActionSpec& spec)
{
    // Install and uninstall exclude each other through the one flag.
    if (m_busy)
        return;
    // The package's rule already gives the seat its access: a second copy in
    // /etc would only shadow it and outlive the package.
    if (spec.install) {
        const QString packaged = findFirstExisting(m_places.packagedUdevRules);
        if (!packaged.isEmpty()) {
            m_log(QStringLiteral("%1 skipped: the package's rule is in place. rule=%2")
                      .arg(QLatin1String(spec.operation), packaged));
            emit finished(true, ruleAlreadyInPlaceMessage(packaged));
            return;
        }
    }
    const QString found
        = findFirstExisting(felDriverScriptCandidates(m_places.applicationDir, felDriverScriptName(spec.install)));
    if (found.isEmpty()) {
        emit finished(false, QCoreApplication::translate("SystemManager", spec.notFoundText));
        return;
    }
    // The script runs as root once the user approves: one that another user
    // or process could rewrite before the prompt is answered never gets that
    // far.
    const ScriptTrust trust = checkScriptTrust(found, m_places.scriptTrust);
    if (!trust.reason.isEmpty()) {
        m_log(QStringLiteral("%1 refused. script=%2 reason=%3").arg(QLatin1String(spec.operation), found, trust.reason));
        emit finished(false, refusedScriptMessage(spec.install, trust.reason));
        return;
    }
    // From here on the path the trust check returned is used, not the one that was looked up, so
    // what was checked is what runs.
    const QString script = trust.path;
    m_busy = true;
    emit busyChanged();
    m_log(QStringLiteral("%1 started. script=%2").arg(QLatin1String(spec.operation), script));

    const ElevatedCommand command
        = elevatedScriptCommand(m_places.elevationProgram, script, felDriverScriptSwitches(spec.install));
    // The task captures copies, the guard and a pointer to static data, never this object, which
    // may be gone before the script ends.
    const TaskGuardPtr guard = m_guard;
    const DriverActionSpec* action = &spec; // one of the two static tables
    QThreadPool::globalInstance()->start([guard, command, action] {
        const DriverRunResult result = runDriverCommand(command, guard->cancelFlag());
        guard->post<FelDriverActions>([action, result](FelDriverActions* actions) { actions->complete(*action, result); });
    });
}

void FelDriverActions::complete(const DriverActionSpec& spec, const DriverRunResult& result)
{
    m_log(QStringLiteral("%1 finished. success=%2 exitCode=%3 stdout=%4 stderr=%5")
              .arg(QLatin1String(spec.operation), QString::number(int(result.success)), QString::number(result.exitCode),
                   result.stdOut.simplified(), result.stdErr.simplified()));
    // Freed before the signals, so a slot of finished() can start the next action at once.
    // actionEnded() comes last, after the outcome has been told.
    m_busy = false;
    emit busyChanged();
    emit finished(result.success, driverResultMessage(spec, result, userDeclinedExitCode()));
    emit actionEnded();
}

// Detached, so the tool outlives this program; m_busy is neither tested nor set, and no signal
// tells how it went. Without a candidate nothing happens.
void FelDriverActions::launchLegacyInstaller() const
{
    const QString tool = findFirstExisting(legacyFelDriverInstallerCandidates(m_places.applicationDir, QDir::currentPath()));
    if (!tool.isEmpty())
        QProcess::startDetached(tool, {});
}
