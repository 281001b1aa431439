// The session recorder on the real link path (worker read, queued call,
// GUI-thread handling) at a fixed packet rate: one phase with recording
// off, one with it on, side by side in one run, then what a session file
// grows by per hour at the instrument's own rate.
//
//   ampliq_bench_recording [seconds per phase=30] [packets per second=1000]
#include "device/HidLink.h"
#include "recording/MeasurementRecorder.h"
#include "recording/RowFormat.h"
#include "sim/DemoInstrument.h"
#include "sim/SimScenario.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <time.h>

namespace {

const QByteArray kPath = QByteArrayLiteral("sim://bench/recording");

qint64 cpuNs(clockid_t clock)
{
    timespec ts {};
    clock_gettime(clock, &ts);
    return static_cast<qint64>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

qint64 monoNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Plausible values with all their digits; the main time field carries the
// sequence number, so that a lost or doubled row shows in the file.
QByteArray numberedMeasurement(quint32 seq)
{
    char p[64] = {};
    p[1] = 0x01;
    p[2] = 0x40;
    for (int i = 0; i < 14; ++i) {
        float v = 5.0f + 0.00137f * static_cast<float>(seq % 1000) + 0.731f * static_cast<float>(i);
        if (i == 4)
            v = static_cast<float>(seq);
        quint32 bits = 0;
        std::memcpy(&bits, &v, 4);
        qToLittleEndian<quint32>(bits, p + 3 + 4 * i);
    }
    return QByteArray(p, sizeof p);
}

struct Phase
{
    quint32 packets = 0;
    quint32 handled = 0;
    qint64 guiCpuNs = 0;
    qint64 wallNs = 0;
};

// Feeds `total` packets at `rate` through the simulated instrument and
// counts what the GUI thread spent until all were handled.
Phase runPhase(QCoreApplication& app, HidLink& link, quint32 firstSeq, quint32 total, int rate)
{
    Phase phase;
    phase.packets = total;
    quint32 handled = 0;
    const QMetaObject::Connection counting
        = QObject::connect(link.transport(), &HidTransport::packetReceived, [&] { ++handled; });
    std::atomic<bool> fed { false };
    const qint64 cpu0 = cpuNs(CLOCK_THREAD_CPUTIME_ID);
    const qint64 wall0 = monoNs();
    std::thread feeder([&] {
        const auto start = std::chrono::steady_clock::now();
        for (quint32 k = 0; k < total; ++k) {
            std::this_thread::sleep_until(start + std::chrono::nanoseconds(1000000000LL * k / rate));
            ampliqsim::queuePacket(kPath, numberedMeasurement(firstSeq + k));
        }
        fed = true;
    });
    QTimer check;
    check.setInterval(20);
    qint64 deadline = 0;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (!fed)
            return;
        if (deadline == 0)
            deadline = monoNs() + 3000000000LL;
        if (handled >= total || monoNs() > deadline)
            app.quit();
    });
    check.start();
    app.exec();
    feeder.join();
    phase.guiCpuNs = cpuNs(CLOCK_THREAD_CPUTIME_ID) - cpu0;
    phase.wallNs = monoNs() - wall0;
    phase.handled = handled;
    QObject::disconnect(counting);
    return phase;
}

// The GUI thread's own handling of n packets, called directly: no worker,
// no wake-up, nothing but the slot with or without the recorder on it.
double directNsPerPacket(HidLink& link, quint32 n)
{
    std::vector<QByteArray> prepared;
    prepared.reserve(n);
    for (quint32 k = 0; k < n; ++k)
        prepared.push_back(numberedMeasurement(k));
    const qint64 c0 = cpuNs(CLOCK_THREAD_CPUTIME_ID);
    for (const QByteArray& p : prepared)
        link.handleIncomingPacket(p);
    return static_cast<double>(cpuNs(CLOCK_THREAD_CPUTIME_ID) - c0) / n;
}

// One hour of the demo instrument (about 10 packets a second) as file text.
void bytesPerHour(qint64* csv, qint64* jsonl, int* rows)
{
    DemoInstrument demo;
    demo.opened(1);
    QByteArray c = rowformat::csvHeader();
    QByteArray j;
    *rows = 0;
    for (qint64 t = 1; t <= 3600 * 1000; t += 10) {
        for (const QByteArray& p : demo.due(t)) {
            if (packet::actionableType(p) != packet::Measurement)
                continue;
            SessionRow row;
            row.elapsedMs = t;
            row.wallMs = 1797618563000 + t;
            row.values = packet::measurementValues(p);
            c.clear(); // count, do not keep
            j.clear();
            rowformat::appendCsv(c, row);
            rowformat::appendJsonLine(j, row);
            *csv += c.size();
            *jsonl += j.size();
            ++*rows;
        }
    }
    *csv += rowformat::csvHeader().size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int seconds = args.size() > 1 ? args[1].toInt() : 30;
    const int rate = args.size() > 2 ? args[2].toInt() : 1000;
    const quint32 perPhase = static_cast<quint32>(seconds) * static_cast<quint32>(rate);

    QTemporaryDir dir;
    LinkEnvironment env;
    env.documentsRoot = dir.path() + QStringLiteral("/Ampliq");
    TransportTimings timings;
    timings.initDelayMs = 0;
    timings.openDelayMs = 0;
    ampliqsim::reset();
    ampliqsim::InterfaceSpec spec;
    spec.path = kPath;
    ampliqsim::addInterface(spec);

    HidLink link(nullptr, nullptr, env, timings);
    QEventLoop wait;
    QObject::connect(&link, &HidLink::devicesStatusChanged, &wait, &QEventLoop::quit);
    QTimer::singleShot(5000, &wait, &QEventLoop::quit);
    if (!link.connected())
        wait.exec();
    if (!link.connected()) {
        std::fprintf(stderr, "bench: the simulated instrument did not open\n");
        return 1;
    }

    const Phase off = runPhase(app, link, 0, perPhase, rate);
    const double directOff = directNsPerPacket(link, 20000);

    MeasurementRecorder recorder;
    recorder.attach(link.transport());
    RecorderOptions options;
    options.path = dir.filePath(QStringLiteral("bench.csv"));
    options.sessions = true;
    if (!recorder.start(options)) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(recorder.lastError()));
        return 1;
    }
    const Phase on = runPhase(app, link, 0, perPhase, rate);
    const quint64 recordedInPhase = recorder.rowsRecorded();
    recorder.stop();
    const quint64 syncs = recorder.syncs();
    const double syncMs = recorder.syncNs() / 1e6;
    const rowformat::ParsedSession file = rowformat::readSessionFile(options.path);
    quint32 inOrder = 0;
    for (const SessionRow& r : file.rows)
        if (r.hasValues() && r.values[4] == static_cast<float>(inOrder))
            ++inOrder;

    // Direct calls with the recorder attached and recording (to a second file).
    options.path = dir.filePath(QStringLiteral("direct.csv"));
    recorder.start(options);
    const double directOn = directNsPerPacket(link, 20000);
    recorder.stop();

    qint64 csvBytes = 0;
    qint64 jsonBytes = 0;
    int hourRows = 0;
    bytesPerHour(&csvBytes, &jsonBytes, &hourRows);

    const auto us = [](qint64 ns, quint32 n) { return static_cast<double>(ns) / 1000.0 / qMax<quint32>(1, n); };
    std::printf("ampliq_bench_recording: %u packets at %d/s per phase (%d s), recording off then on\n", perPhase, rate, seconds);
    std::printf("                                   off        on\n");
    std::printf("  packets handled               %8u  %8u\n", off.handled, on.handled);
    std::printf("  wall time (s)                 %8.2f  %8.2f\n", off.wallNs / 1e9, on.wallNs / 1e9);
    std::printf("  GUI thread CPU per packet (us)%8.2f  %8.2f   added %.2f\n", us(off.guiCpuNs, off.handled),
                us(on.guiCpuNs, on.handled), us(on.guiCpuNs, on.handled) - us(off.guiCpuNs, off.handled));
    std::printf("  direct slot calls (us/packet) %8.3f  %8.3f   added %.3f\n", directOff / 1000.0, directOn / 1000.0,
                (directOn - directOff) / 1000.0);
    std::printf("  rows recorded / in file       %llu / %d (in order %u, bad lines %d)\n",
                static_cast<unsigned long long>(recordedInPhase), file.rows.size(), inOrder, file.badLines);
    std::printf("  rows lost                     %lld\n", static_cast<long long>(on.packets) - file.rows.size());
    // At most one fdatasync a second, on the writer's thread: per hour that
    // is 3600 of them at the mean cost seen here.
    const double perSyncMs = syncs ? syncMs / syncs : 0.0;
    std::printf("  fdatasync                     %llu calls in %.2f s, %.3f ms each (max 1/s)\n",
                static_cast<unsigned long long>(syncs), on.wallNs / 1e9, perSyncMs);
    std::printf("    cost per hour               %.1f ms of the writer thread (%.4f%% of its hour)\n", perSyncMs * 3600.0,
                perSyncMs * 3600.0 / 36000.0);
    std::printf("  file size                     %lld bytes (%.1f bytes/row)\n",
                static_cast<long long>(QFileInfo(dir.filePath(QStringLiteral("bench.csv"))).size()),
                file.rows.isEmpty() ? 0.0
                                    : double(QFileInfo(dir.filePath(QStringLiteral("bench.csv"))).size()) / file.rows.size());
    std::printf("  one hour of the demo instrument (%d rows, %.2f packets/s):\n", hourRows, hourRows / 3600.0);
    std::printf("    CSV                         %lld bytes/hour (%.2f MB)\n", static_cast<long long>(csvBytes), csvBytes / 1e6);
    std::printf("    JSON Lines                  %lld bytes/hour (%.2f MB)\n", static_cast<long long>(jsonBytes),
                jsonBytes / 1e6);
    return file.rows.size() == static_cast<int>(on.packets) && inOrder == on.packets ? 0 : 2;
}
