// Several testers at a high report rate, recorded by the logger's run with
// its metrics served and scraped every second, as a lab would run it:
//
//   ampliq_bench_testers [testers=8] [reports/s each=1000] [seconds=30]
//
// Every report is queued in the simulated instrument on a fixed schedule
// (each tester its own, the same rate), so the offered load is exact and
// "lost" means queued but not in the files. Prints rows lost, the process's
// CPU time per tester per 1000 reports, and the scrape latencies. Asserts
// nothing.
#include "recording/LoggerRun.h"
#include "recording/MetricsServer.h"
#include "recording/RowFormat.h"
#include "sim/SimScenario.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

QByteArray measurement(int tester, int sequence)
{
    QByteArray p(64, '\0');
    p[1] = 0x01;
    p[2] = 0x40;
    const float values[14] = { 5.0f + 0.01f * tester, 1.0f, 5.0f, 0, static_cast<float>(sequence) };
    for (int i = 0; i < 14; ++i) {
        quint32 bits = 0;
        std::memcpy(&bits, &values[i], sizeof bits);
        qToLittleEndian<quint32>(bits, p.data() + 3 + 4 * i);
    }
    return p;
}

double cpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// CPU seconds of the process's threads, summed by thread name.
std::map<std::string, double> cpuByThread()
{
    std::map<std::string, double> out;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    for (const QString& tid : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const int open = line.indexOf('(');
        const int close = line.lastIndexOf(')');
        const std::string name = line.mid(open + 1, close - open - 1).toStdString();
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
        if (fields.size() > 12)
            out[name] += (fields[11].toDouble() + fields[12].toDouble()) / tick;
    }
    return out;
}

// Runs the event loop (without spinning: its CPU is the program's) until
// done() holds or timeoutMs have passed.
void runUntil(const std::function<bool()>& done, int timeoutMs)
{
    QEventLoop loop;
    QTimer check;
    QElapsedTimer elapsed;
    elapsed.start();
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || elapsed.elapsed() >= timeoutMs)
            loop.quit();
    });
    check.start(20);
    loop.exec();
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int testers = argc > 1 ? std::max(1, atoi(argv[1])) : 8;
    const int rate = argc > 2 ? std::max(1, atoi(argv[2])) : 1000;
    const int seconds = argc > 3 ? std::max(1, atoi(argv[3])) : 30;
    const int perTester = rate * seconds;

    ampliqsim::reset();
    std::vector<QByteArray> paths;
    for (int t = 0; t < testers; ++t) {
        ampliqsim::InterfaceSpec spec;
        spec.path = "sim://bench/" + QByteArray::number(t);
        spec.serial = QStringLiteral("BENCH-%1").arg(t, 2, 10, QLatin1Char('0'));
        ampliqsim::addInterface(spec);
        paths.push_back(spec.path);
    }

    QTemporaryDir docs;
    logger::Options options;
    options.device = QStringLiteral("all");
    options.waitS = 0;
    options.quiet = true;
    // Port 0 is refused on the command line; the bench picks a free one.
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        options.metrics = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
    }
    LoggerRun::Seams seams;
    seams.documentsFolder = docs.path();
    LoggerRun run(options, seams);
    run.start();

    // Wait until every tester records, then queue the whole schedule.
    const auto recording = [&] {
        int n = 0;
        for (int i = 0; i < run.testerCount(); ++i)
            n += run.recorder(i)->state() == MeasurementRecorder::State::Recording ? 1 : 0;
        return n;
    };
    runUntil([&] { return recording() == testers; }, 20000);
    if (recording() < testers) {
        std::fprintf(stderr, "only %d of %d testers recording\n", recording(), testers);
        return 1;
    }
    // Queued in slices of a second, so the queue never holds more than
    // about a second of reports per tester.
    int queuedSeconds = 0;
    const auto queueSecond = [&](int second) {
        for (int t = 0; t < testers; ++t)
            for (int k = 0; k < rate; ++k) {
                const int sequence = second * rate + k;
                const int delay = static_cast<int>(static_cast<qint64>(sequence) * 1000 / rate) - second * 1000 + 1000;
                ampliqsim::queuePacket(paths[static_cast<std::size_t>(t)], measurement(t, sequence), delay);
            }
    };
    const quint16 port = run.metricsServer()->port();
    const double cpuStart = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    queueSecond(queuedSeconds++);

    // The scraper, on a thread of its own with blocking sockets, once a second.
    std::vector<double> latencies;
    std::mutex latencyMutex;
    std::atomic<bool> scraping { true };
    std::atomic<int> failedScrapes { 0 };
    std::thread scraper([&] {
        while (scraping.load()) {
            QElapsedTimer t;
            t.start();
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port);
            QByteArray answer;
            if (s.waitForConnected(5000)) {
                s.write("GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
                while (s.waitForReadyRead(5000))
                    answer += s.readAll();
            }
            const double ms = t.nsecsElapsed() / 1e6;
            if (answer.startsWith("HTTP/1.1 200 OK")) {
                std::lock_guard<std::mutex> lock(latencyMutex);
                latencies.push_back(ms);
            } else {
                ++failedScrapes;
            }
            for (int i = 0; i < 100 && scraping.load(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });

    QTimer feeder;
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        // One second ahead of the schedule.
        while (queuedSeconds < seconds && clock.elapsed() >= (queuedSeconds - 1) * 1000)
            queueSecond(queuedSeconds++);
    });
    feeder.start(100);
    const auto rows = [&] {
        quint64 n = 0;
        for (int i = 0; i < run.testerCount(); ++i)
            n += run.recorder(i)->rowsRecorded();
        return n;
    };
    const quint64 expected = static_cast<quint64>(perTester) * static_cast<quint64>(testers);
    // The schedule runs for `seconds` from the first report; a little more
    // to drain, then stop.
    runUntil([&] { return queuedSeconds == seconds && rows() >= expected; }, (seconds + 2) * 1000);
    const double elapsedS = clock.elapsed() / 1000.0;
    scraping = false;
    scraper.join();
    feeder.stop();
    const quint64 recorded = rows();
    const std::map<std::string, double> threads = cpuByThread();
    run.stop();
    const double cpu = cpuSeconds() - cpuStart;

    quint64 written = 0;
    quint64 inFiles = 0;
    int badLines = 0;
    for (int i = 0; i < run.testerCount(); ++i) {
        written += run.recorder(i)->rowsWritten();
        const rowformat::ParsedSession s = rowformat::readSessionFile(run.recorder(i)->filePath());
        inFiles += static_cast<quint64>(s.rows.size());
        badLines += s.badLines;
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("testers %d, %d reports/s each, %d s schedule (%.1f s run)\n", testers, rate, seconds, elapsedS);
    std::printf("reports queued %llu, rows recorded %llu, written %llu, in the files %llu (bad lines %d)\n",
                static_cast<unsigned long long>(expected), static_cast<unsigned long long>(recorded),
                static_cast<unsigned long long>(written), static_cast<unsigned long long>(inFiles), badLines);
    std::printf("rows lost: %lld\n", static_cast<long long>(expected) - static_cast<long long>(inFiles));
    std::printf("CPU: %.2f s in all, %.2f ms per tester per 1000 reports (%.1f %% of one core)\n", cpu,
                cpu * 1000.0 / (static_cast<double>(expected) / 1000.0), 100.0 * cpu / elapsedS);
    for (const auto& [name, seconds] : threads)
        std::printf("  thread %-16s %.2f s CPU\n", name.c_str(), seconds);
    std::printf("scrapes: %zu answered, %d failed; latency p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", latencies.size(),
                failedScrapes.load(), percentile(latencies, 0.5), percentile(latencies, 0.99),
                latencies.empty() ? 0.0 : latencies.back());
    ampliqsim::reset();
    return 0;
}
