// Pushes numbered measurement packets through the real link path (worker
// thread read, one queued call per packet, GUI-thread handling and the
// measurement properties) at a fixed rate and prints what it cost.
//
//   ampliq_bench_device [seconds=30] [packets per second=1000] [--debug] [--no-coalesce]
//
// 1000/s is the ceiling of a full-speed HID interrupt endpoint (one 64-byte
// report per 1 ms frame). --debug measures with "usbDebugEnabled" on, i.e.
// with a link log line and a debug trace per packet. --no-coalesce makes the
// worker post every packet the moment it is read, bursts included.
#include "device/HidLink.h"
#include "sim/SimScenario.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <thread>
#include <time.h>
#include <vector>

namespace {

const QByteArray kPath = QByteArrayLiteral("sim://bench/0");

// A steady clock, so stamps taken on the feeder and GUI threads can be subtracted even if the
// system time is adjusted.
qint64 monoNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// User and system CPU of the calling thread, microseconds.
QPair<qint64, qint64> threadUserSystemUs()
{
    rusage u {};
    getrusage(RUSAGE_THREAD, &u);
    return { static_cast<qint64>(u.ru_utime.tv_sec) * 1000000 + u.ru_utime.tv_usec,
             static_cast<qint64>(u.ru_stime.tv_sec) * 1000000 + u.ru_stime.tv_usec };
}

// With the thread clock this measures whichever thread calls it, so both readings of a difference
// must be taken on the same thread.
qint64 cpuNs(clockid_t clock)
{
    timespec ts {};
    clock_gettime(clock, &ts);
    return static_cast<qint64>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Builds a 64-byte packet: fixed bytes at 1 and 2, fourteen little-endian floats at 3 to 58, and
// the sequence number at 59 to 62. The other bytes stay zero.
QByteArray numberedMeasurement(quint32 seq)
{
    char p[64] = {};
    p[1] = 0x01;
    p[2] = 0x40;
    for (int i = 0; i < 14; ++i) {
        // Neighbouring packets carry different values, so each one changes the measurement. For
        // seq 1234 and i = 2 the value is 5 + 0.234 + 2 = 7.234; the pattern repeats after 1000
        // packets.
        const float v = 5.0f + 0.001f * static_cast<float>(seq % 1000) + static_cast<float>(i);
        quint32 bits = 0;
        // Copies the float's bits into an integer, the form the endian helper stores, without
        // breaking the aliasing rules.
        std::memcpy(&bits, &v, 4);
        qToLittleEndian<quint32>(bits, p + 3 + 4 * i);
    }
    qToLittleEndian<quint32>(seq, p + 59); // bytes 59..62 are unused by the protocol
    return QByteArray(p, sizeof p);
}

// Takes nanoseconds sorted in ascending order and returns microseconds from the nearest rank. With
// 1000 samples and p = 0.99 the index is 0.99 * 999 + 0.5 = 989.51, cut to 989. An empty list
// gives 0.
double percentile(std::vector<qint64>& sorted, double p)
{
    if (sorted.empty())
        return 0;
    const size_t i = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5));
    return static_cast<double>(sorted[i]) / 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool debug = args.contains(QStringLiteral("--debug"));
    const bool noCoalesce = args.contains(QStringLiteral("--no-coalesce"));
    // The switches are taken out first, so they may stand anywhere: "--debug 10 500" still reads
    // as 10 seconds at 500 packets per second.
    QStringList numbers = args.mid(1);
    numbers.removeAll(QStringLiteral("--debug"));
    numbers.removeAll(QStringLiteral("--no-coalesce"));
    const int seconds = numbers.size() > 0 ? numbers[0].toInt() : 30;
    const int rate = numbers.size() > 1 ? numbers[1].toInt() : 1000;
    const quint32 total = static_cast<quint32>(seconds) * static_cast<quint32>(rate);

    QTemporaryDir dir;
    LinkEnvironment env;
    // Keeps the link's documents folder inside the temporary directory, which is declared before
    // the link and so removed after it.
    env.documentsRoot = dir.path() + QStringLiteral("/Ampliq");
    env.flag = [debug](const QString& key) { return debug && key == linkkeys::usbDebugEnabled(); };
    TransportTimings timings;
    timings.initDelayMs = 0;
    timings.openDelayMs = 0;
    if (noCoalesce)
        timings.burstCoalesceMs = 0;
    if (debug)
        qSetMessagePattern(QStringLiteral("%{if-category}%{endif}")); // keep the trace off the terminal

    // The simulated interface is in place before the link is constructed and starts looking for
    // one.
    ampliqsim::reset();
    ampliqsim::InterfaceSpec spec;
    spec.path = kPath;
    ampliqsim::addInterface(spec);

    HidLink link(nullptr, nullptr, env, timings);
    // Sized once and never resized, because two threads use it without a lock: the feeder fills a
    // slot before queuing that packet, and the GUI thread reads it after the packet arrives.
    std::vector<qint64> sentAt(total, 0);
    std::vector<qint64> latency;
    // Reserved up front so that no reallocation falls into the measured handling.
    latency.reserve(total);
    quint32 received = 0;
    quint32 expected = 0;
    quint64 outOfOrder = 0;
    quint64 duplicates = 0;
    float lastVoltage = 0;
    std::vector<bool> seen(total, false);
    bool directPhase = false;

    // Runs after the link's own handler (connected in its constructor), so
    // the time taken is packet read -> properties updated.
    QObject::connect(&link, &HidLink::measurementChanged, [&] { lastVoltage = link.mainInputVoltage(); });
    QObject::connect(link.transport(), &HidTransport::packetReceived, [&](const QByteArray& p) {
        const qint64 now = monoNs();
        // The sequence number ends at byte 62, so a shorter packet cannot hold one.
        if (directPhase || p.size() < 63)
            return;
        const quint32 seq = qFromLittleEndian<quint32>(p.constData() + 59);
        // The number indexes seen and sentAt, so anything beyond them is dropped here.
        if (seq >= total)
            return;
        if (seen[seq]) {
            ++duplicates;
            return;
        }
        seen[seq] = true;
        // Counts breaks in the sequence, not misplaced packets. For 0, 1, 3, 4 only the 3 counts,
        // as the expectation then moves to 4; for 0, 2, 1, 3 the last three all count.
        if (seq != expected)
            ++outOfOrder;
        expected = seq + 1;
        ++received;
        latency.push_back(now - sentAt[seq]);
    });

    QEventLoop wait;
    QObject::connect(&link, &HidLink::devicesStatusChanged, &wait, &QEventLoop::quit);
    // Ends the wait after 5 seconds if no status change comes. Any change ends it too, so
    // connected() is tested again afterwards.
    QTimer::singleShot(5000, &wait, &QEventLoop::quit);
    if (!link.connected())
        wait.exec();
    if (!link.connected()) {
        std::fprintf(stderr, "bench: the simulated instrument did not open\n");
        return 1;
    }

    std::atomic<bool> feederDone { false };
    // A plain variable: the feeder writes it before it sets feederDone, and it is read only after
    // join().
    qint64 feederCpu = 0;
    // The starting values are taken before the feeder thread exists, so its whole cost lies inside
    // the process total.
    const qint64 guiCpu0 = cpuNs(CLOCK_THREAD_CPUTIME_ID);
    const QPair<qint64, qint64> guiSplit0 = threadUserSystemUs();
    const qint64 procCpu0 = cpuNs(CLOCK_PROCESS_CPUTIME_ID);
    const qint64 wall0 = monoNs();

    std::thread feeder([&] {
        const qint64 c0 = cpuNs(CLOCK_THREAD_CPUTIME_ID);
        const auto start = std::chrono::steady_clock::now();
        for (quint32 seq = 0; seq < total; ++seq) {
            // Each deadline is counted from the start, not from the previous packet, so delays do
            // not add up. At 1000 per second packet 1500 is due at 1.5 s; a late feeder sends the
            // overdue packets without sleeping.
            std::this_thread::sleep_until(start + std::chrono::nanoseconds(1000000000LL * seq / rate));
            const QByteArray p = numberedMeasurement(seq);
            // Stamped before the packet is queued, so the latency also covers the simulator's
            // queue and the worker's wake-up.
            sentAt[seq] = monoNs();
            ampliqsim::queuePacket(kPath, p);
        }
        feederCpu = cpuNs(CLOCK_THREAD_CPUTIME_ID) - c0;
        feederDone = true;
    });

    QTimer finish;
    finish.setInterval(50);
    qint64 drainDeadline = 0;
    QObject::connect(&finish, &QTimer::timeout, [&] {
        if (!feederDone)
            return;
        // Once the feeder is done, packets still on their way get 2 more seconds. Without this
        // limit a single lost packet would keep the event loop running for good; 0 means the limit
        // is not set yet.
        if (drainDeadline == 0)
            drainDeadline = monoNs() + 2000000000LL;
        if (received >= total || monoNs() > drainDeadline)
            app.quit();
    });
    finish.start();
    app.exec();
    feeder.join();

    // Includes the wait for the last packets and up to one 50 ms polling step, so it runs slightly
    // over the requested time.
    const qint64 wall = monoNs() - wall0;
    // The CPU totals are read before the direct calls below, which would otherwise be charged to
    // the packets from the link.
    const qint64 guiCpu = cpuNs(CLOCK_THREAD_CPUTIME_ID) - guiCpu0;
    const QPair<qint64, qint64> guiSplit1 = threadUserSystemUs();
    const qint64 procCpu = cpuNs(CLOCK_PROCESS_CPUTIME_ID) - procCpu0;
    // With 900 ms for the process, 500 for the GUI thread and 100 for the feeder, 300 ms are left
    // for the worker.
    const qint64 workerCpu = procCpu - guiCpu - feederCpu; // the read worker (and any idle Qt threads)
    rusage usage {};
    // Read before the prepared packets are allocated, so they do not raise the reported peak.
    getrusage(RUSAGE_SELF, &usage);

    // The handling alone, without the worker and the event loop's wake-up:
    // the same packets handed straight to the GUI-thread slot.
    const quint32 direct = qMin<quint32>(total, 20000);
    // Built ahead of the timed loop, so only the handling is measured.
    std::vector<QByteArray> prepared;
    prepared.reserve(direct);
    for (quint32 seq = 0; seq < direct; ++seq)
        prepared.push_back(numberedMeasurement(seq));
    // Makes the probe on packetReceived return early: these numbers were seen before and would
    // count as duplicates.
    directPhase = true;
    const qint64 handleCpu0 = cpuNs(CLOCK_THREAD_CPUTIME_ID);
    for (const QByteArray& p : prepared)
        link.handleIncomingPacket(p);
    const qint64 handleCpu = cpuNs(CLOCK_THREAD_CPUTIME_ID) - handleCpu0;

    // percentile() needs ascending order, and the maximum below is simply the last element.
    std::sort(latency.begin(), latency.end());
    // Duplicates are not part of received, so they cannot hide a loss.
    const quint64 lost = total - received;
    std::printf("ampliq_bench_device: %u packets at %d/s for %d s, usbDebugEnabled %s, burst coalescing %d ms\n", total, rate,
                seconds, debug ? "on" : "off", timings.burstCoalesceMs);
    std::printf("  wall time                     %.2f s\n", static_cast<double>(wall) / 1e9);
    std::printf("  packets lost                  %llu\n", static_cast<unsigned long long>(lost));
    std::printf("  packets out of order          %llu\n", static_cast<unsigned long long>(outOfOrder));
    std::printf("  packets duplicated            %llu\n", static_cast<unsigned long long>(duplicates));
    // Nanoseconds become microseconds, shared among the packets that arrived; the minimum of 1
    // avoids a division by zero when none did.
    std::printf("  GUI thread CPU per packet     %.2f us\n", static_cast<double>(guiCpu) / 1000.0 / qMax<quint32>(1, received));
    std::printf("    user / kernel (tick-sampled) %.2f / %.2f us\n",
                static_cast<double>(guiSplit1.first - guiSplit0.first) / qMax<quint32>(1, received),
                static_cast<double>(guiSplit1.second - guiSplit0.second) / qMax<quint32>(1, received));
    std::printf("    of which packet handling    %.2f us (direct slot calls, no wake-up)\n",
                static_cast<double>(handleCpu) / 1000.0 / qMax<quint32>(1, direct));
    std::printf("  worker CPU per packet         %.2f us\n",
                static_cast<double>(workerCpu) / 1000.0 / qMax<quint32>(1, received));
    // Divided by total, since the feeder pays for every packet it sends, whether or not it
    // arrives.
    std::printf("  feeder (simulator) CPU/packet %.2f us\n", static_cast<double>(feederCpu) / 1000.0 / qMax<quint32>(1, total));
    std::printf("  latency read->handled p50     %.1f us\n", percentile(latency, 0.50));
    std::printf("  latency read->handled p99     %.1f us\n", percentile(latency, 0.99));
    std::printf("  latency read->handled max     %.1f us\n",
                latency.empty() ? 0.0 : static_cast<double>(latency.back()) / 1000.0);
    std::printf("  peak memory (max RSS)         %ld KiB\n", usage.ru_maxrss);
    std::printf("  last mainInputVoltage         %.3f V\n", static_cast<double>(lastVoltage));
    // Exit code 2 stands for lost or out-of-order packets and 1 for an instrument that did not
    // open; duplicates alone still end with 0.
    return lost == 0 && outOfOrder == 0 ? 0 : 2;
}
