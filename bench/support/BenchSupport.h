#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class GenApplication;
class QQuickWindow;

// The program's own main window against a simulated tester, for benchmarks
// that measure what the real window costs. Only one per process.
namespace benchsupport {

// One measurement report as the tester sends it: the same voltage, current
// and power on the output and the input side, so every page shows the load.
QByteArray measurementPacket(float voltage, float current, float seconds);

// CPU of this process (every thread: the render thread and llvmpipe's
// included) and of the calling thread, and the resident memory.
double processCpuSeconds();
qint64 threadCpuNs();
double residentMb();

// Sends packets to the simulated tester on a thread of its own, `rate` a
// second on a fixed schedule; `packet(n)` makes the n-th (from 0).
class Feeder
{
public:
    Feeder(QByteArray path, int rate, std::function<QByteArray(qint64)> packet);
    ~Feeder();
    Feeder(const Feeder&) = delete;
    Feeder& operator=(const Feeder&) = delete;
    void stop();
    // CPU time the feeding thread has used so far: the simulated tester's
    // own work, which a real instrument does outside the program.
    double cpuSeconds();

private:
    std::atomic<bool> m_running { true };
    std::thread m_thread;
};

// The program as ampliq-demo starts it (application object, toolbox,
// main.qml), in a throw-away home so settings, logs and the window geometry
// stay out of the user's, with a simulated tester at `simPath` that has sent
// `firstPacket`.
class Program
{
public:
    Program(int& argc, char** argv, const QByteArray& simPath, const QByteArray& firstPacket);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // False (with a line on stderr) when the main window did not load.
    bool init();
    GenApplication& app() { return *m_app; }
    QQuickWindow* window() const { return m_window; }
    int exec();

private:
    QTemporaryDir m_home;
    std::unique_ptr<GenApplication> m_app;
    QQuickWindow* m_window = nullptr;
};

} // namespace benchsupport
