/*
 * Holds what the driver install and uninstall have in common: their texts, the places their script
 * may come from, the elevated run and the wording of its outcome. A caller picks one of the two
 * specs, finds the script with felDriverScriptCandidates() and findFirstExisting(), runs it with
 * runDriverCommand() and turns the result into text with driverResultMessage(). Nothing here keeps
 * state between calls.
 */
#include "firmware/DriverAction.h"

#include "AmpliqLayout.h"
#include "platform/Elevation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// Must equal the literal in each QT_TRANSLATE_NOOP below: those only mark a text for extraction,
// and the lookup at run time needs the same context to find it.
const char* const context = "SystemManager";
constexpr int detailLength = 180;
} // namespace

// Static, so the reference stays valid for a pool task that outlives the call; the uninstall spec
// relies on the same.
const DriverActionSpec& installDriverAction()
{
    static const DriverActionSpec spec {
        true,
        "installFelDriver",
        QT_TRANSLATE_NOOP("SystemManager", "FEL driver files were not found."),
        QT_TRANSLATE_NOOP("SystemManager", "FEL WinUSB driver installed successfully."),
        QT_TRANSLATE_NOOP("SystemManager", "Driver installation was cancelled by the user."),
        QT_TRANSLATE_NOOP("SystemManager", "FEL driver installation failed. Exit code: %1"),
    };
    return spec;
}

const DriverActionSpec& uninstallDriverAction()
{
    static const DriverActionSpec spec {
        false,
        "uninstallFelDriver",
        QT_TRANSLATE_NOOP("SystemManager", "FEL driver uninstall files were not found."),
        QT_TRANSLATE_NOOP("SystemManager", "FEL WinUSB driver uninstalled successfully."),
        QT_TRANSLATE_NOOP("SystemManager", "Driver uninstallation was cancelled by the user."),
        QT_TRANSLATE_NOOP("SystemManager", "FEL driver uninstallation failed. Exit code: %1"),
    };
    return spec;
}

QStringList felDriverScriptCandidates(const QString& appDir, const QString& scriptName)
{
    // An installed program (in <prefix>/bin) takes its scripts only from the
    // installation's own folder, which root owns.
    if (QDir(appDir).dirName() == QLatin1String(AMPLIQ_INSTALL_BINDIR_NAME))
        return { QDir::cleanPath(appDir + QStringLiteral("/" AMPLIQ_FELDRIVERS_FROM_BINDIR "/") + scriptName) };
    // Order matters, since findFirstExisting() takes the first hit: with appDir "/x/build",
    // "/x/build/FELdrivers/" wins over "/x/build/docs/FELdrivers/".
    return { appDir + QStringLiteral("/FELdrivers/") + scriptName, appDir + QStringLiteral("/docs/FELdrivers/") + scriptName };
}

QStringList packagedUdevRulePaths()
{
    return { QStringLiteral("/usr/lib/udev/rules.d/70-ampliq.rules"), QStringLiteral("/lib/udev/rules.d/70-ampliq.rules") };
}

QString ruleAlreadyInPlaceMessage(const QString& rulePath)
{
    return QCoreApplication::translate(context, "The package's udev rule is already in place: %1").arg(rulePath);
}

QString refusedScriptMessage(bool install, const QString& reason)
{
    const char* text
        = install ? QT_TRANSLATE_NOOP("SystemManager", "The FEL driver was not installed: its script is not safe to run as "
                                                       "administrator (%1). Install the Ampliq package, or run Ampliq from "
                                                       "an installed copy.")
                  : QT_TRANSLATE_NOOP("SystemManager", "The FEL driver was not removed: its script is not safe to run as "
                                                       "administrator (%1). Install the Ampliq package, or run Ampliq from "
                                                       "an installed copy.");
    return QCoreApplication::translate(context, text).arg(reason.left(detailLength));
}

// Existence is the whole test: a folder counts too, while a link whose target is gone does not.
QString findFirstExisting(const QStringList& candidates)
{
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.exists())
            return QDir::toNativeSeparators(info.absoluteFilePath());
    }
    return QString();
}

DriverRunResult runDriverCommand(const ElevatedCommand& command, const std::atomic_bool* cancel, int timeoutMs)
{
    DriverRunResult result;
    // Without an elevation program nothing is started. The exit code stays -1 and the hint travels
    // as error output, so driverResultMessage() shows it to the user behind the failure text.
    if (command.program.isEmpty()) {
        result.stdErr = command.missingHint;
        return result;
    }
    ProcessLimits limits;
    limits.finishMs = timeoutMs;
    const ProcessResult run = runProcess(command.program, command.arguments, limits, cancel);
    result.exitCode = run.exitCode;
    result.stdOut = run.stdOut;
    result.stdErr = run.stdErr;
    // Both are needed: the run itself must have gone well, and the script must have returned 0.
    result.success = run.ok && run.exitCode == 0;
    return result;
}

// Success is tested first, then the declined code, and whatever is left is a failure. A result
// with exit code 2, blank error output and "no device" on the normal output ends in "Exit code: 2
// no device".
QString driverResultMessage(const DriverActionSpec& spec, const DriverRunResult& result, int declinedExitCode)
{
    if (result.success)
        return QCoreApplication::translate(context, spec.successText);
    if (result.exitCode == declinedExitCode)
        return QCoreApplication::translate(context, spec.declinedText);
    // The exit code is filled in before the script's output is appended, so a "%1" in that output
    // stays as it is.
    QString message = QCoreApplication::translate(context, spec.failureText).arg(result.exitCode);
    QString detail = result.stdErr.trimmed();
    if (detail.isEmpty())
        detail = result.stdOut.trimmed();
    if (!detail.isEmpty())
        message += QLatin1Char(' ') + detail.left(detailLength);
    return message;
}
