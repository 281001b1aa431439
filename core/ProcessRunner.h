#pragma once

#include <QString>
#include <QStringList>
#include <atomic>

// Bounded run of an outside program, for the presence checks and the driver
// actions. Runs on whichever thread calls it (the pool threads included) and
// blocks that thread.
struct ProcessResult
{
    bool started = false;  // the program started, whatever happened next
    bool timedOut = false; // killed at the bound or on a cancel request
    bool ok = false;       // started and exited normally, whatever the exit code
    int exitCode = -1;     // -1 when it did not start or was killed
    QString stdOut;        // decoded in the local 8-bit code page
    QString stdErr;        // or "Failed to start process: %1" / "Process timed out: %1"
};

struct ProcessLimits
{
    int startMs = 1000;
    int finishMs = 30000;
    int afterKillMs = 500;
};

// cancel: when set (by a manager going away), the program is killed at
// once and the run ends like a time-out. May be null.
ProcessResult runProcess(const QString& program, const QStringList& arguments, const ProcessLimits& limits,
                         const std::atomic_bool* cancel = nullptr);
