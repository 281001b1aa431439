#pragma once

#include "core/ProcessRunner.h"

#include <QString>
#include <QStringList>
#include <atomic>

struct ElevatedCommand;

// The two FEL driver actions differ only in these values. The four result
// texts are source texts of the "SystemManager" translation context.
struct DriverActionSpec
{
    bool install = true;
    const char* operation = nullptr; // "installFelDriver" / "uninstallFelDriver", for the log
    const char* notFoundText = nullptr;
    const char* successText = nullptr;
    const char* declinedText = nullptr;
    const char* failureText = nullptr; // with %1 = exit code
};

const DriverActionSpec& installDriverAction();
const DriverActionSpec& uninstallDriverAction();

// Installed (appDir is <prefix>/bin): only <prefix>/libexec/ampliq/FELdrivers.
// Otherwise (a build or unpacked folder): appDir/FELdrivers, appDir/docs/FELdrivers.
// The script runs with root rights, so it is only ever taken from the
// program's own folders: a copy under the working folder (wherever the
// program happened to be started from) must not be able to choose what runs
// elevated.
QStringList felDriverScriptCandidates(const QString& appDir, const QString& scriptName);

// Where udev reads the rule the package installs (70-ampliq.rules in
// /usr/lib/udev/rules.d, or /lib/udev/rules.d on systems without merged /usr).
QStringList packagedUdevRulePaths();

// The install action's answer when the package's rule is in place already:
// nothing is written and no permission is asked for.
QString ruleAlreadyInPlaceMessage(const QString& rulePath);
// A script that others could rewrite is never run as root: what the user
// reads instead, translated, with the reason and what to do about it.
QString refusedScriptMessage(bool install, const QString& reason);

// The first candidate that exists, absolute and with native separators;
// empty when none does.
QString findFirstExisting(const QStringList& candidates);

// Upper bound of one elevated run: the user may take a while to answer the
// permission prompt.
inline constexpr int driverActionTimeoutMs = 180000;

struct DriverRunResult
{
    bool success = false;
    int exitCode = -1;
    QString stdOut;
    QString stdErr;
};

// Pool thread: runs the elevated command (or fails with its hint when no
// elevation program exists).
DriverRunResult runDriverCommand(const ElevatedCommand& command, const std::atomic_bool* cancel,
                                 int timeoutMs = driverActionTimeoutMs);

// The translated text for the result: success, declined (declinedExitCode)
// or failure with the exit code and the first 180 characters of the error
// output (or of the normal output when there is none).
QString driverResultMessage(const DriverActionSpec& spec, const DriverRunResult& result, int declinedExitCode);
