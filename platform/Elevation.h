#pragma once

#include <QString>
#include <QStringList>

// Running the FEL driver scripts with administrator rights.
struct ElevatedCommand
{
    QString program; // empty when no elevation program exists
    QStringList arguments;
    QString missingHint; // why program is empty and what to run instead
};

// "install-fel-udev-rules.sh" / "uninstall-fel-udev-rules.sh" on Linux.
QString felDriverScriptName(bool install);
QStringList felDriverScriptSwitches(bool install);

// pkexec found on PATH, or empty: it is an optional package.
QString defaultElevationProgram();

// The program and argument list that start scriptPath elevated. The script
// path always travels as one argument, whatever blanks or quotes it holds.
ElevatedCommand elevatedScriptCommand(const QString& elevationProgram, const QString& scriptPath, const QStringList& switches);

// Exit code that means the user dismissed the permission prompt
// (pkexec: 126; Windows: ERROR_CANCELLED, 1223).
int userDeclinedExitCode();

// Whose permission prompt an elevated start shows: the settings page names
// it when it asks the user to approve a driver action.
enum class PermissionPrompt
{
    Windows,
    System
};
PermissionPrompt permissionPrompt();
