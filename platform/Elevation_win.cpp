/*
 * Builds the command that runs a driver script with administrator rights: an outer PowerShell
 * calls Start-Process to open a second, elevated one on the script and then passes on its exit
 * code. The text crosses two parsers on the way, so each argument first becomes a PowerShell
 * string literal, and the script path also carries double quotes for the inner command line.
 */
#include "platform/Elevation.h"

#include <QChar>

namespace {
// PowerShell single-quoted string: every character PowerShell accepts as a
// single quote (the apostrophe and U+2018..U+201B) is doubled.
QString powerShellQuote(const QString& text)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted += QLatin1Char('\'');
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Doubling keeps a quote inside the literal instead of ending it: O'Brien becomes
        // 'O''Brien'.
        if (u == 0x27 || (u >= 0x2018 && u <= 0x201B))
            quoted += c;
        quoted += c;
    }
    quoted += QLatin1Char('\'');
    return quoted;
}
} // namespace

QString felDriverScriptName(bool install)
{
    return install ? QStringLiteral("install-fel-winusb-driver.ps1") : QStringLiteral("uninstall-fel-winusb-driver.ps1");
}

QStringList felDriverScriptSwitches(bool install)
{
    if (install)
        return { QStringLiteral("-TrustBundledCertificate"), QStringLiteral("-ScanDevices"), QStringLiteral("-ForceBind") };
    return { QStringLiteral("-ScanDevices") };
}

QString defaultElevationProgram()
{
    return QStringLiteral("powershell");
}

ElevatedCommand elevatedScriptCommand(const QString& elevationProgram, const QString& scriptPath, const QStringList& switches)
{
    // Start-Process joins its argument list with blanks, so the script path
    // is wrapped in double quotes inside its single-quoted PowerShell string.
    QStringList list { powerShellQuote(QStringLiteral("-NoProfile")), powerShellQuote(QStringLiteral("-ExecutionPolicy")),
                       powerShellQuote(QStringLiteral("Bypass")), powerShellQuote(QStringLiteral("-File")),
                       powerShellQuote(QLatin1Char('"') + scriptPath + QLatin1Char('"')) };
    // Switches get no inner double quotes, so one holding a blank would reach the script as two
    // arguments.
    for (const QString& s : switches)
        list << powerShellQuote(s);
    // -PassThru makes Start-Process return the process object and -Wait holds until that process
    // has ended; $p.ExitCode needs both.
    const QString text
        = QStringLiteral("$ErrorActionPreference = 'Stop'; "
                         "try { $p = Start-Process -FilePath 'powershell.exe' -Verb RunAs -Wait -PassThru -ArgumentList @(%1); "
                         "exit $p.ExitCode } catch { Write-Error $_; exit 1223 }")
              .arg(list.join(QStringLiteral(", ")));
    ElevatedCommand command;
    // Only the outer program can be replaced; the elevated one is fixed in the text above.
    command.program = elevationProgram.isEmpty() ? QStringLiteral("powershell") : elevationProgram;
    command.arguments = QStringList { QStringLiteral("-NoProfile"), QStringLiteral("-ExecutionPolicy"), QStringLiteral("Bypass"),
                                      QStringLiteral("-Command"), text };
    return command;
}

int userDeclinedExitCode()
{
    return 1223;
}

PermissionPrompt permissionPrompt()
{
    return PermissionPrompt::Windows;
}
