#include "core/ProcessRunner.h"

#include <QElapsedTimer>
#include <QProcess>

namespace {
// Short slices, so that a cancel request is seen within a few tens of
// milliseconds even while a program sits in an authorisation prompt.
constexpr int sliceMs = 50;

bool cancelled(const std::atomic_bool* cancel)
{
    return cancel && cancel->load();
}
} // namespace

ProcessResult runProcess(const QString& program, const QStringList& arguments, const ProcessLimits& limits,
                         const std::atomic_bool* cancel)
{
    ProcessResult result;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments, QIODevice::ReadWrite);
    if (!process.waitForStarted(limits.startMs)) {
        result.stdErr = QStringLiteral("Failed to start process: %1").arg(program);
        return result;
    }
    result.started = true;
    // Nothing is ever fed to the programs; closing the input lets a tool
    // that reads it see the end instead of waiting for the time-out.
    process.closeWriteChannel();

    QElapsedTimer elapsed;
    elapsed.start();
    bool finished = false;
    while (!finished && !cancelled(cancel) && elapsed.elapsed() < limits.finishMs) {
        const int left = int(limits.finishMs - elapsed.elapsed());
        finished = process.waitForFinished(qMax(1, qMin(sliceMs, left)));
        if (!finished && process.state() == QProcess::NotRunning)
            finished = true;
    }
    if (!finished) {
        process.kill();
        process.waitForFinished(limits.afterKillMs);
        result.timedOut = true;
        result.stdErr = QStringLiteral("Process timed out: %1").arg(program);
        return result;
    }
    result.stdOut = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.stdErr = QString::fromLocal8Bit(process.readAllStandardError());
    result.exitCode = process.exitCode();
    result.ok = process.exitStatus() == QProcess::NormalExit;
    return result;
}
