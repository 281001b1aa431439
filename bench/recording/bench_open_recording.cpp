// Opening a day's recording in the view: 864,000 rows (24 h at 10 rows a
// second, ~100 MB of CSV) generated into a temporary folder, then
//   - read: every row through the project's reader, nothing kept;
//   - open: the same file into the column store (arrays, gaps, sessions);
//   - draw: the lines of V, I and P over the whole recording at a plot
//     1600 px wide (min/max per pixel column);
//   - window: the recording chart in a window, from setting its path to
//     the first frame that shows the lines (load on the thread pool, build,
//     render, swap);
// with the resident memory each step added to this program's own (the
// window's with no recording open, for the last). Every read comes from
// the page cache (one untimed pass first). Needs a display (xvfb-run -a).
//
//   ampliq_bench_open_recording [rows=864000] [existing session file]
//
// AMPLIQ_BENCH_KEEP=1 keeps the generated file (its path is printed).
#include "recording/RecordingColumns.h"
#include "recording/RowFormat.h"
#include "recording/SessionReader.h"
#include "ui_support/RecordingChart.h"
#include "ui_support/RecordingData.h"
#include "ui_support/TimedDecimation.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

long statusKiB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return 0;
}

double since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// A charge every two hours (2 A for 90 minutes, then 0.01 A), a 3 s
// unplug every 50,000 rows, values with all their digits as the
// instrument sends them.
bool generate(const QString& path, qint64 rows)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out = rowformat::csvHeader();
    const qint64 wall0 = 1797618563000;
    quint64 noise = 88172645463325252ULL;
    QByteArray secondText;
    qint64 second = -1;
    qint64 shift = 0;
    for (qint64 k = 0; k < rows; ++k) {
        SessionRow r;
        r.elapsedMs = k * 100 + (k % 7) + shift;
        r.wallMs = wall0 + r.elapsedMs;
        const bool charging = (r.elapsedMs / 60000) % 120 < 90;
        for (int c = 0; c < 14; ++c) {
            noise = noise * 6364136223846793005ULL + 1442695040888963407ULL;
            r.values[std::size_t(c)] = 0.5f + 0.731f * c + float((noise >> 40) % 2001) * 1e-5f;
        }
        r.values[0] = 5.1f + r.values[0] * 0.01f;
        r.values[1] = charging ? 2.0f + r.values[1] * 0.01f : 0.01f;
        r.values[2] = r.values[0] * r.values[1];
        if (k % 50000 == 49999) {
            r.event = SessionRow::Disconnected;
            shift += 3000;
        }
        const qint64 sec = r.wallMs / 1000;
        if (sec != second) {
            second = sec;
            secondText = rowformat::wallTimeText(sec * 1000).toLatin1();
        }
        QByteArray t = secondText;
        const int ms = int(r.wallMs % 1000);
        t[20] = char('0' + ms / 100);
        t[21] = char('0' + ms / 10 % 10);
        t[22] = char('0' + ms % 10);
        out += QByteArray::number(r.elapsedMs) + ',' + t;
        for (const float v : r.values) {
            out += ',';
            if (r.hasValues())
                rowformat::appendFloat(out, v);
        }
        out += ',' + rowformat::eventText(r.event).toLatin1() + "\r\n";
        if (out.size() > (8 << 20)) {
            f.write(out);
            out.clear();
        }
    }
    return f.write(out) == out.size();
}

struct WindowRun
{
    double seconds = -1;
    long baseKiB = 0;
    long heldKiB = 0;
    long peakKiB = 0;
    int points = 0;
};

// The chart in a window of its own: the time from setting the path to the
// swap of the first frame whose lines hold points.
WindowRun windowRun(const QString& path)
{
    WindowRun run;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport Ampliq.Recording 1.0\n"
                      "Window { width: 1700; height: 700; visible: true\n"
                      "  property alias rec: d\n property alias chart: c\n"
                      "  RecordingData { id: d }\n"
                      "  RecordingChart { id: c; anchors.fill: parent; recording: d; xMin: d.startS; xMax: d.endS\n"
                      "    leftMax: 12; rightMax: 3; voltageColor: 'cyan'; currentColor: 'red'; powerColor: 'yellow' } }",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(component.errorString()));
        return run;
    }
    auto* data = root->property("rec").value<RecordingData*>();
    auto* chart = root->property("chart").value<RecordingChart*>();
    QEventLoop loop;
    // Settle: a few frames of the empty chart first.
    int frames = 0;
    auto settle = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (++frames == 3)
            loop.quit();
    });
    window->update();
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(settle);
    run.baseKiB = statusKiB("VmRSS:");
    const long hwmBefore = statusKiB("VmHWM:");
    const auto t0 = Clock::now();
    bool drawnSeen = false;
    QObject::connect(chart, &RecordingChart::drawn, &loop, [&] { drawnSeen = chart->drawnPoints() > 0; });
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        // The frame after the build whose lines have points is on screen.
        if (drawnSeen && run.seconds < 0) {
            run.seconds = since(t0);
            loop.quit();
        }
    });
    QObject::connect(data, &RecordingData::statusChanged, &loop, [&] {
        if (data->status() == RecordingData::Failed)
            loop.quit();
    });
    data->setPath(path);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    run.points = chart->drawnPoints();
    run.heldKiB = statusKiB("VmRSS:") - run.baseKiB;
    run.peakKiB = std::max(0L, statusKiB("VmHWM:") - std::max(hwmBefore, run.baseKiB));
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    qmlRegisterType<RecordingData>("Ampliq.Recording", 1, 0, "RecordingData");
    qmlRegisterType<RecordingChart>("Ampliq.Recording", 1, 0, "RecordingChart");
    const QStringList args = app.arguments();
    const qint64 rows = args.size() > 1 ? args[1].toLongLong() : 864000;
    QTemporaryDir dir;
    dir.setAutoRemove(!qEnvironmentVariableIsSet("AMPLIQ_BENCH_KEEP"));
    const QString path = args.size() > 2 ? args[2] : dir.filePath(QStringLiteral("day.csv"));
    if (args.size() <= 2) {
        std::printf("generating %lld rows into %s ...\n", static_cast<long long>(rows), qPrintable(path));
        std::fflush(stdout);
        if (!generate(path, rows)) {
            std::fprintf(stderr, "bench: cannot write %s\n", qPrintable(path));
            return 1;
        }
        // Measured in a fresh process, whose resident memory the
        // generator's buffers have not touched.
        std::fflush(stdout);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(app.applicationFilePath(), { QString::number(rows), path });
        child.waitForFinished(-1);
        return child.exitCode();
    }
    {
        QFile warm(path);
        warm.open(QIODevice::ReadOnly);
        while (!warm.read(1 << 20).isEmpty()) { }
    }
    const long base = statusKiB("VmRSS:");

    // The plain read.
    auto t0 = Clock::now();
    qint64 readRows = 0;
    {
        rowformat::SessionReader reader;
        if (!reader.open(path)) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(reader.error()));
            return 1;
        }
        SessionRow row;
        while (reader.next(&row))
            ++readRows;
    }
    const double readS = since(t0);
    const long readPeak = statusKiB("VmHWM:");

    // Open and first draw.
    t0 = Clock::now();
    RecordingColumns columns;
    if (!columns.load(path)) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(columns.error()));
        return 1;
    }
    const double openS = since(t0);
    const auto t1 = Clock::now();
    decimation::Mapping map;
    map.xMin = columns.seconds().front();
    map.xMax = columns.seconds().back();
    map.plot = QRectF(60, 10, 1600, 600);
    int points = 0;
    int lines = 0;
    const std::vector<float>* channels[] = { &columns.voltage(), &columns.current(), &columns.power() };
    for (const std::vector<float>* c : channels) {
        map.yMin = 0;
        map.yMax = 12;
        timeddecimation::Rows r { columns.seconds().data(), c->data(), columns.rowCount(), &columns.stretchStarts(), 0 };
        for (const QVector<QPointF>& line : timeddecimation::polylines(r, map)) {
            points += line.size();
            ++lines;
        }
    }
    const double drawS = since(t1);
    const long after = statusKiB("VmRSS:");
    const long peak = statusKiB("VmHWM:");

    const double mb = double(QFileInfo(path).size()) / 1e6;
    std::printf("ampliq_bench_open_recording: %.1f MB, %lld rows read, %d kept, %d gaps, %d sessions\n", mb,
                static_cast<long long>(readRows), columns.rowCount(), int(columns.gaps().size()), int(columns.sessions().size()));
    std::printf("                         time (s)   vs read\n");
    std::printf("  read (SessionReader)   %8.3f\n", readS);
    std::printf("  open (column store)    %8.3f   %6.2fx\n", openS, openS / readS);
    std::printf("  first draw (3 lines)   %8.3f   (%d lines, %d points at 1600 px)\n", drawS, lines, points);
    std::printf("  open + first draw      %8.3f   %6.2fx   target <= 2 s, <= 1.5x\n", openS + drawS, (openS + drawS) / readS);
    std::printf(
        "  RSS: program %.1f MB; read peak +%.1f MB; open held +%.1f MB, peak +%.1f MB (arrays %.1f MB); target <= 120 MB\n",
        base / 1024.0, (readPeak - base) / 1024.0, (after - base) / 1024.0, (peak - base) / 1024.0,
        columns.memoryBytes() / 1048576.0);
    columns.clear();
    const WindowRun w = windowRun(path);
    std::printf("  window: path set to first frame with the lines   %8.3f s   %6.2fx   (%d points)\n", w.seconds,
                w.seconds / readS, w.points);
    std::printf("  window RSS: program with the empty chart %.1f MB; recording open +%.1f MB held, peak +%.1f MB above it\n",
                w.baseKiB / 1024.0, w.heldKiB / 1024.0, w.peakKiB / 1024.0);
    return w.seconds >= 0 ? 0 : 2;
}
