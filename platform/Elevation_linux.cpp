#include "platform/Elevation.h"

#include <QStandardPaths>

namespace {
// POSIX shell single quotes: nothing inside is special except the quote
// itself, which is closed, escaped and reopened.
QString shellQuote(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
} // namespace

QString felDriverScriptName(bool install)
{
    return install ? QStringLiteral("install-fel-udev-rules.sh") : QStringLiteral("uninstall-fel-udev-rules.sh");
}

QStringList felDriverScriptSwitches(bool /*install*/)
{
    // Re-apply the rules to devices that are already plugged in.
    return { QStringLiteral("--trigger") };
}

QString defaultElevationProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("pkexec"));
}

ElevatedCommand elevatedScriptCommand(const QString& elevationProgram, const QString& scriptPath, const QStringList& switches)
{
    ElevatedCommand command;
    // pkexec runs the script itself, so the polkit action whose
    // exec.path names the installed script applies and the permission prompt
    // names Ampliq. pkexec resets the environment, and the scripts use
    // absolute paths only. No shell sits between us and pkexec.
    const QStringList args = QStringList { scriptPath } + switches;
    if (elevationProgram.isEmpty()) {
        QStringList shown { QStringLiteral("sh"), shellQuote(scriptPath) };
        shown += switches;
        command.missingHint
            = QStringLiteral("pkexec is missing (Debian package \"pkexec\"). Run: sudo %1").arg(shown.join(QLatin1Char(' ')));
        return command;
    }
    command.program = elevationProgram;
    command.arguments = args;
    return command;
}

int userDeclinedExitCode()
{
    return 126;
}

PermissionPrompt permissionPrompt()
{
    return PermissionPrompt::System;
}
