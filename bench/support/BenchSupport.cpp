/*
 * Puts the real main window in front of a simulated tester and measures what the process spends on
 * it. Program isolates the home folder, queues a first packet and builds the application; init()
 * then has to succeed before window() or exec() is of use. Feeder's thread keeps queueing packets
 * at the same simulated path, and the CPU and memory readers can be sampled around that load.
 */
#include "bench/support/BenchSupport.h"

#include "app/GenApplication.h"
#include "app/RendererStart.h"
#include "sim/SimScenario.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtEndian>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <sys/resource.h>
#include <time.h>

namespace benchsupport {

// The 14 floats lie little-endian from byte 3, four bytes each: the last one (i = 13) fills bytes
// 55 to 58, and bytes 59 to 63 stay zero.
QByteArray measurementPacket(float voltage, float current, float seconds)
{
    char p[64] = {};
    p[1] = 0x01;
    p[2] = 0x40;
    const float power = voltage * current;
    const float values[14] = { voltage, current,        power,   seconds * 0.5f, seconds, voltage, current,
                               power,   seconds * 0.5f, seconds, 0.4f,           1.6f,    0.6f,    0.6f };
    for (int i = 0; i < 14; ++i) {
        quint32 bits = 0;
        std::memcpy(&bits, &values[i], 4);
        qToLittleEndian<quint32>(bits, p + 3 + 4 * i);
    }
    // The explicit size matters: byte 0 is zero, so reading p as a C string would give an empty
    // packet.
    return QByteArray(p, sizeof p);
}

double processCpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

qint64 threadCpuNs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The kernel gives this figure in kB, so "VmRSS: 204800 kB" comes back as 200.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

Feeder::Feeder(QByteArray path, int rate, std::function<QByteArray(qint64)> packet)
{
    m_thread = std::thread([this, path, rate, packet]() {
        pthread_setname_np(pthread_self(), "sim-tester");
        const auto period = std::chrono::nanoseconds(1000000000LL / qMax(1, rate));
        auto next = std::chrono::steady_clock::now();
        for (qint64 n = 0; m_running.load(); ++n) {
            ampliqsim::queuePacket(path, packet(n));
            // The deadline advances from the previous deadline, not from now, so a late packet is
            // followed by quick ones until the schedule is caught up.
            next += period;
            std::this_thread::sleep_until(next);
        }
    });
}

Feeder::~Feeder()
{
    stop();
}

// Read this before stop(): once m_running is false the result is 0, and the handle of a joined
// thread is not touched.
double Feeder::cpuSeconds()
{
    clockid_t clock {};
    timespec ts {};
    if (!m_running.load() || pthread_getcpuclockid(m_thread.native_handle(), &clock) != 0 || clock_gettime(clock, &ts) != 0)
        return 0;
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Waits for the sleep in progress, up to about one period; joinable() makes the destructor's
// second call harmless.
void Feeder::stop()
{
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
}

Program::Program(int& argc, char** argv, const QByteArray& simPath, const QByteArray& firstPacket)
{
    // Set before the application object exists, so that no path is looked up in the user's real
    // home.
    for (const char* var : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
        qputenv(var, m_home.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);

    ampliqsim::reset();
    ampliqsim::InterfaceSpec spec;
    spec.path = simPath;
    ampliqsim::addInterface(spec);
    ampliqsim::queuePacket(simPath, firstPacket);

    // As the program chooses its renderer (the bench's main answers the
    // renderer probe).
    RendererStart::choose(argc, argv);
    GenApplication::setStartAttributes();
    m_app = std::make_unique<GenApplication>(argc, argv);
    GenApplication::registerTypes();
}

Program::~Program()
{
    if (m_window)
        m_app->shutdown();
}

bool Program::init()
{
    // A root object that is not a QQuickWindow casts to null and counts as a failed load, which
    // also makes the destructor skip shutdown().
    if (m_app->init())
        m_window = qobject_cast<QQuickWindow*>(m_app->mainWindow());
    if (!m_window)
        std::fprintf(stderr, "bench: the main window did not load\n");
    return m_window != nullptr;
}

int Program::exec()
{
    return m_app->exec();
}

} // namespace benchsupport
