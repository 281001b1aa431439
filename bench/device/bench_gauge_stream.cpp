// A full-speed tester beside the pointer gauge page: the program's own
// window (main.qml opens on the gauge) against the simulated tester, read
// through the real hidapi path (worker thread, queued hand-over, GUI-thread
// handling), with the title bar's recorder running. Per reading it prints
// what the GUI thread paid per packet (its own CPU clock over the phase,
// divided by the packets sent), the same with the idle window's cost taken
// off, how many property notifications the link gave QML per second, the
// frames drawn, and whether the recorder got every packet.
//
//   ampliq_bench_gauge_stream [seconds per phase=10] [packets per second=1000] [readings=silent,steady,ripple]
//                             [--no-record]
//
// --no-record leaves the recorder off, which shows its share.
//
// Readings: "steady" sends the same values in every packet;
// "ripple" adds a milliampere of noise to the current, so the read-out's
// last digit changes but the needle moves by less than a pixel; "silent"
// sends nothing (what the window costs by itself). Run it under an X server
// (xvfb-run -a); QT_QUICK_BACKEND=software works too. Nothing here asserts
// a time.
#include "app/GenApplication.h"
#include "app/GenToolbox.h"
#include "bench/support/BenchSupport.h"
#include "device/HidLink.h"
#include "recording/RowFormat.h"
#include "recording/SessionRecorder.h"
#include "sim/SimScenario.h"
#include "tests/support/SmokeSupport.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

const QByteArray kPath = QByteArrayLiteral("sim://bench-gauge-stream/0");

using benchsupport::threadCpuNs;

// Sleeps in the event loop: a loop that polls processEvents() would be
// the GUI thread's biggest cost by itself.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The sequence number goes into bytes 59..62, which the protocol leaves
// unused: in a value field it would make every packet differ.
QByteArray packetFor(quint32 seq, bool ripple)
{
    const float current = ripple ? 1.2f + 0.001f * static_cast<float>(seq % 7) : 1.2f;
    QByteArray p = benchsupport::measurementPacket(5.0f, current, 100.0f);
    const quint32 le = qToLittleEndian(seq);
    p.replace(59, sizeof le, reinterpret_cast<const char*>(&le), sizeof le);
    return p;
}

// Notifications of the link's properties, by signal, while a phase runs.
struct Notifications
{
    qint64 measurement = 0;
    qint64 packetTrace = 0;
    qint64 other = 0;
};

struct Phase
{
    const char* name = "";
    double seconds = 0;
    quint32 sent = 0;
    qint64 guiCpuNs = 0;
    qint64 frames = 0;
    quint64 handled = 0; // measurement packets the link took
    quint64 recorded = 0;
    Notifications notes;
};

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    bool record = true;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--no-record") == 0)
            record = false;
        else
            args << QString::fromLocal8Bit(argv[i]);
    }
    const int seconds = args.size() > 0 ? qMax(1, args[0].toInt()) : 10;
    const int rate = args.size() > 1 ? qMax(1, args[1].toInt()) : 1000;
    const QStringList readings
        = (args.size() > 2 ? args[2] : QStringLiteral("silent,steady,ripple")).split(QLatin1Char(','), Qt::SkipEmptyParts);

    benchsupport::Program program(argc, argv, kPath, packetFor(0, false));
    if (!program.init())
        return 1;
    GenApplication& app = program.app();
    QQuickWindow* window = program.window();
    HidLink* link = app.toolbox()->hidLink();
    QQuickItem* page = nullptr;
    QElapsedTimer startup;
    startup.start();
    while ((!link->connected() || !(page = smoke::visualChild(window->contentItem(), QStringLiteral("pointerGaugePage"))))
           && startup.elapsed() < 20000)
        wait(20);
    QQuickItem* recordControl = smoke::visualChild(window->contentItem(), QStringLiteral("recordControl"));
    if (!page || !recordControl) {
        std::fprintf(stderr, "bench: no gauge page or no record control (connected=%d)\n", link->connected());
        return 1;
    }
    // One range all the time, as a user who picked one would have it.
    QMetaObject::invokeMethod(page, "selectRange", Q_ARG(QVariant, 1));
    // The title bar's record button, as a user presses it.
    if (record)
        QMetaObject::invokeMethod(recordControl, "toggle");
    wait(200);
    // The recorder singleton the control drives.
    auto* recorder = app.engine()->singletonInstance<SessionRecorder*>(qmlTypeId("Ampliq.Recording", 1, 0, "SessionRecorder"));
    if (!recorder || recorder->recording() != record) {
        std::fprintf(stderr, "bench: the title bar's recorder did not start\n");
        return 1;
    }
    auto rowsRecorded = [recorder] { return static_cast<quint64>(recorder->rowsRecorded()); };

    qint64 frames = 0;
    bool renderOnGui = false;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&frames, &renderOnGui, gui = QThread::currentThread()]() {
            ++frames;
            renderOnGui = QThread::currentThread() == gui;
        },
        Qt::DirectConnection);
    Notifications notes;
    QObject::connect(link, &HidLink::measurementChanged, link, [&notes] { ++notes.measurement; });
    QObject::connect(link, &HidLink::packetTraceChanged, link, [&notes] { ++notes.packetTrace; });
    for (auto sig : { &HidLink::devicesStatusChanged, &HidLink::deviceInfoChanged, &HidLink::multimeterChanged,
                      &HidLink::deviceLogChanged, &HidLink::deviceLogsChanged })
        QObject::connect(link, sig, link, [&notes] { ++notes.other; });

    quint32 nextSeq = 1; // the first packet went with the open
    auto runPhase = [&](const char* name, bool send, bool ripple) {
        wait(1500); // settle: what the last phase started has ended
        Phase p;
        p.name = name;
        const quint32 total = send ? static_cast<quint32>(seconds) * static_cast<quint32>(rate) : 0;
        const quint64 handled0 = link->measurementCount();
        const quint64 rows0 = rowsRecorded();
        const Notifications notes0 = notes;
        const qint64 frames0 = frames;
        const qint64 cpu0 = threadCpuNs();
        QElapsedTimer wall;
        wall.start();
        std::atomic<bool> done { !send };
        std::thread feeder;
        if (send) {
            const quint32 first = nextSeq;
            feeder = std::thread([&done, total, first, rate, ripple] {
                const auto start = std::chrono::steady_clock::now();
                for (quint32 k = 0; k < total; ++k) {
                    std::this_thread::sleep_until(start + std::chrono::nanoseconds(1000000000LL * k / rate));
                    ampliqsim::queuePacket(kPath, packetFor(first + k, ripple));
                }
                done = true;
            });
            nextSeq += total;
        }
        wait(seconds * 1000);
        // Until the last packet has reached the recorder (or clearly never will).
        QElapsedTimer drain;
        drain.start();
        while ((!done || (record ? rowsRecorded() - rows0 : link->measurementCount() - handled0) < total)
               && drain.elapsed() < 5000)
            wait(20);
        p.seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        p.guiCpuNs = threadCpuNs() - cpu0;
        if (feeder.joinable())
            feeder.join();
        p.sent = total;
        p.frames = frames - frames0;
        p.handled = link->measurementCount() - handled0;
        p.recorded = rowsRecorded() - rows0;
        p.notes.measurement = notes.measurement - notes0.measurement;
        p.notes.packetTrace = notes.packetTrace - notes0.packetTrace;
        p.notes.other = notes.other - notes0.other;
        return p;
    };

    QVector<Phase> phases;
    for (const QString& r : readings) {
        if (r == QLatin1String("silent"))
            phases << runPhase("silent", false, false);
        else if (r == QLatin1String("steady"))
            phases << runPhase("steady", true, false);
        else if (r == QLatin1String("ripple"))
            phases << runPhase("ripple", true, true);
    }
    Phase idle;
    for (const Phase& p : phases) {
        if (p.sent == 0)
            idle = p;
    }

    // The file the recorder wrote: every packet a row.
    const QString file = recorder->currentFile();
    if (record)
        QMetaObject::invokeMethod(recordControl, "toggle");
    wait(500);
    const rowformat::ParsedSession session = rowformat::readSessionFile(file);
    qint64 rowsInFile = 0;
    for (const SessionRow& row : session.rows)
        rowsInFile += row.hasValues() ? 1 : 0;
    quint64 sentInAll = 1; // the packet of the open
    for (const Phase& p : phases)
        sentInAll += p.sent;

    const double idleCpuPerS = idle.seconds > 0 ? static_cast<double>(idle.guiCpuNs) / idle.seconds : 0;
    auto perS = [](const Phase& p, double v) { return p.seconds > 0 ? v / p.seconds : 0.0; };
    auto usPerPacket = [](const Phase& p, double ns) { return p.sent > 0 ? ns / 1000.0 / p.sent : 0.0; };
    std::printf("gauge page, %d packets/s for %d s per reading, window %dx%d, backend %s, rendering on the %s thread\n", rate,
                seconds, window->width(), window->height(),
                qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") ? "default (OpenGL)" : qPrintable(qgetenv("QT_QUICK_BACKEND")),
                renderOnGui ? "GUI" : "render");
    std::printf("%-38s", "");
    for (const Phase& p : phases)
        std::printf(" %12s", p.name);
    std::printf("\n");
    auto row = [&](const char* label, const char* fmt, auto f) {
        std::printf("%-38s", label);
        for (const Phase& p : phases) {
            char cell[64];
            std::snprintf(cell, sizeof cell, fmt, f(p));
            std::printf(" %12s", cell);
        }
        std::printf("\n");
    };
    row("packets sent", "%.0f", [](const Phase& p) { return static_cast<double>(p.sent); });
    row("packets handled by the link", "%.0f", [](const Phase& p) { return static_cast<double>(p.handled); });
    row("rows recorded", "%.0f", [](const Phase& p) { return static_cast<double>(p.recorded); });
    row(record ? "packets lost (sent - recorded)" : "packets lost (sent - handled)", "%.0f",
        [record](const Phase& p) { return static_cast<double>(p.sent) - static_cast<double>(record ? p.recorded : p.handled); });
    row("GUI-thread CPU ms per s", "%.1f", [&](const Phase& p) { return perS(p, static_cast<double>(p.guiCpuNs) / 1e6); });
    row("GUI-thread CPU us per packet", "%.2f", [&](const Phase& p) { return usPerPacket(p, static_cast<double>(p.guiCpuNs)); });
    row("  over the silent window (if measured)", "%.2f",
        [&](const Phase& p) { return usPerPacket(p, static_cast<double>(p.guiCpuNs) - idleCpuPerS * p.seconds); });
    row("measurementChanged per s", "%.1f", [&](const Phase& p) { return perS(p, static_cast<double>(p.notes.measurement)); });
    row("packetTraceChanged per s", "%.1f", [&](const Phase& p) { return perS(p, static_cast<double>(p.notes.packetTrace)); });
    row("other link notifications per s", "%.1f", [&](const Phase& p) { return perS(p, static_cast<double>(p.notes.other)); });
    row("frames per s", "%.1f", [&](const Phase& p) { return perS(p, static_cast<double>(p.frames)); });
    if (record)
        std::printf("recording file: %lld rows with values for %llu packets sent (the first before the recording), %d unreadable "
                    "lines\n",
                    static_cast<long long>(rowsInFile), static_cast<unsigned long long>(sentInAll), session.badLines);
    std::printf("resident memory %.0f MB\n", benchsupport::residentMb());
    std::fflush(stdout);
    return 0;
}
