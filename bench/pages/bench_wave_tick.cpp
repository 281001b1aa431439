// The wave page's cost per sample, and the chart with a day of samples.
//
// Per sample, from the new sample to the frame that shows it: the GUI
// thread's CPU and the whole process's (render thread and llvmpipe too;
// QSG_RENDER_LOOP=basic moves the drawing onto the GUI thread), with a
// 3000-sample history and the preview every fifth sample, in one run and in
// alternating rounds so a busy machine weighs on all alike:
//   page            today's page (scene-graph chart, C++ model), view 60
//   page, view 3000 the same page with the whole history in the main chart
//   qtcharts        the page's charts as it built them with Qt Charts,
//                   fed by QXYSeries::replace() with the axes assigned
//   qtcharts append the same charts rebuilt the literal way: clear and
//                   append point by point
// Then a 24-hour history (864,000 samples) in one chart: the first frame,
// the decimation alone (scanning every sample, and through the pyramid),
// and zoom steps in and out (wall time and GUI CPU to the frame).
//
//   ampliq_bench_wave_tick [ticks per way = 300]
//
// Run under an X server (xvfb-run -a -s "-screen 0 1920x1080x24"), once as
// is (OpenGL, llvmpipe there) and once with QT_QUICK_BACKEND=software.
// Nothing here asserts a time.
#include "SeriesFeeder.h"
#include "app/GenApplication.h"
#include "tests/common/TestEnv.h"
#include "ui_support/ColumnDecimation.h"
#include "ui_support/WaveHistory.h"

#include <QElapsedTimer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <numeric>
#include <vector>

namespace {

double threadCpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Every thread of the process: the render thread and llvmpipe's included.
double processCpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Stats
{
    double mean = 0;
    double median = 0;
    double p95 = 0;
};

Stats stats(std::vector<double> v)
{
    Stats s;
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    s.mean = std::accumulate(v.begin(), v.end(), 0.0) / v.size();
    s.median = v[v.size() / 2];
    s.p95 = v[std::min(v.size() - 1, size_t(v.size() * 0.95))];
    return s;
}

// Runs the event loop until the window has shown a new frame (or 500 ms
// passed: nothing changed). Answers whether a frame came.
bool waitFrame(QQuickWindow* window)
{
    bool swapped = false;
    const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    QElapsedTimer t;
    t.start();
    while (!swapped && t.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(c);
    return swapped;
}

struct Way
{
    const char* name = "";
    std::unique_ptr<QQuickView> view;
    QObject* target = nullptr;  // the page's history, or the Qt Charts host
    const char* tick = nullptr; // Qt Charts: the host's function
    std::vector<double> cpu;
    std::vector<double> all;
    std::vector<double> call; // the sample's own call, before any frame
    int frames = 0;
};

QVariantList wave(int n, double base, double swing, double period)
{
    QVariantList out;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.append(base + swing * std::sin(i / period));
    return out;
}

std::unique_ptr<QQuickView> makeView(QQmlEngine* engine, const QUrl& source)
{
    auto view = std::make_unique<QQuickView>(engine, nullptr);
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->resize(1600, 1000);
    view->setSource(source);
    view->show();
    return view;
}

const char* backendName(QQuickWindow* w)
{
    return w->rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software" : "OpenGL";
}

int run(int ticks)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qml"));
    engine.rootContext()->setContextProperty(QStringLiteral("GenApp"), GenApplication::instance());

    std::vector<Way> ways(5);
    ways[0].name = "page (scene graph), view 60";
    ways[1].name = "page (scene graph), view 3000";
    ways[2].name = "Qt Charts, replace + axes";
    ways[3].name = "Qt Charts, clear + append";
    ways[4].name = "bare window, one Text";
    for (int i = 0; i < 2; ++i) {
        Way& w = ways[size_t(i)];
        w.view = makeView(&engine, QUrl(QStringLiteral("qrc:/qml/toolsUI/PoweWaveAnalysis.qml")));
        QObject* page = w.view->rootObject();
        if (!page)
            return 1;
        page->setProperty("sampling", false);
        w.target = page->property("history").value<QObject*>();
        if (i == 1) {
            w.target->setProperty("defaultViewCount", 3000);
            QMetaObject::invokeMethod(w.target, "resetViewToLatest");
        }
        QMetaObject::invokeMethod(w.target, "appendSamples", Q_ARG(QVariantList, wave(3000, 5, 0.2, 17)),
                                  Q_ARG(QVariantList, wave(3000, 1, 0.5, 23)));
    }
    for (int i = 2; i < 4; ++i) {
        Way& w = ways[size_t(i)];
        w.view = makeView(&engine, QUrl::fromLocalFile(QStringLiteral(AMPLIQ_BENCH_DIR "/qtcharts/QtChartsWave.qml")));
        w.target = w.view->rootObject();
        if (!w.target)
            return 1;
        QMetaObject::invokeMethod(w.target, "fill", Q_ARG(QVariant, 3000));
        w.tick = i == 2 ? "replaceTick" : "appendTick";
    }
    {
        // What any frame of a window this size costs: one text changes.
        Way& w = ways[4];
        QQmlComponent bare(&engine);
        bare.setData("import QtQuick 2.15\n"
                     "Rectangle { color: '#101820'; property int serial: 0\n"
                     "  function tick(s) { serial = s }\n"
                     "  Text { x: 40; y: 40; color: 'white'; font.pixelSize: 20; text: 'sample ' + parent.serial } }\n",
                     QUrl());
        w.view = std::make_unique<QQuickView>(&engine, nullptr);
        w.view->setResizeMode(QQuickView::SizeRootObjectToView);
        w.view->resize(1600, 1000);
        auto* item = qobject_cast<QQuickItem*>(bare.create());
        if (!item)
            return 1;
        item->setParentItem(w.view->contentItem());
        item->setSize(QSizeF(1600, 1000));
        w.view->show();
        w.target = item;
        w.tick = "bareTick";
    }
    for (Way& w : ways)
        waitFrame(w.view.get());

    const int rounds = 5;
    int serial = 3000;
    for (int round = 0; round < rounds; ++round) {
        for (Way& w : ways) {
            for (int t = 0; t < ticks / rounds; ++t) {
                ++serial;
                const double before = threadCpuMs();
                const double beforeAll = processCpuMs();
                if (w.tick && std::strcmp(w.tick, "bareTick") == 0) {
                    QMetaObject::invokeMethod(w.target, "tick", Q_ARG(QVariant, serial));
                } else if (w.tick) {
                    QMetaObject::invokeMethod(w.target, w.tick, Q_ARG(QVariant, serial), Q_ARG(QVariant, serial % 5 == 0));
                } else {
                    QMetaObject::invokeMethod(w.target, "append", Q_ARG(double, 5 + 0.2 * std::sin(serial / 17.0)),
                                              Q_ARG(double, 1 + 0.5 * std::sin(serial / 23.0)));
                }
                w.call.push_back(threadCpuMs() - before);
                w.frames += waitFrame(w.view.get()) ? 1 : 0;
                w.cpu.push_back(threadCpuMs() - before);
                w.all.push_back(processCpuMs() - beforeAll);
            }
        }
    }
    std::printf("wave page per sample, from the new sample to its frame (%s, %s render loop), 3000 samples, "
                "preview every 5th, %d samples per way\n",
                backendName(ways[0].view.get()), qEnvironmentVariableIsSet("QSG_RENDER_LOOP") ? "basic" : "default",
                int(ways[0].cpu.size()));
    std::printf("  %-32s %-42s %-20s %-16s %s\n", "", "GUI thread CPU to the frame", "all threads CPU", "the call alone",
                "frames");
    // Against the bare window: what the page adds to any frame.
    const double reference = stats(ways[4].cpu).mean;
    for (const Way& w : ways) {
        const Stats s = stats(w.cpu);
        const Stats a = stats(w.all);
        const Stats c = stats(w.call);
        std::printf("  %-32s mean %7.3f ms  p95 %7.3f ms  %5.1fx bare   mean %7.3f ms     mean %6.3f ms   %d\n", w.name, s.mean,
                    s.p95, reference > 0 ? s.mean / reference : 0.0, a.mean, c.mean, w.frames);
    }
    ways.clear();

    // --- a day of samples ------------------------------------------------------
    const int daySamples = 864000;
    WaveHistory day;
    day.setMaxSamples(0);
    day.appendSamples(wave(daySamples, 5, 0.3, 900), wave(daySamples, 1, 0.8, 1300));
    engine.rootContext()->setContextProperty(QStringLiteral("dayHistory"), &day);
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\n"
                      "import Ampliq.Wave 1.0\n"
                      "WaveChart { width: 1600; height: 600; source: dayHistory; xMin: 0; xMax: 863999\n"
                      "  leftMin: 0; leftMax: 6; rightMin: 0; rightMax: 7; leftSuffix: ' V'; rightSuffix: ' A'\n"
                      "  plotColor: '#0D1319'\n"
                      "  WaveCurve { channel: WaveHistory.Voltage; color: 'cyan'; width: 1.4 }\n"
                      "  WaveCurve { channel: WaveHistory.Current; axis: WaveCurve.Right; color: '#ff4952'; width: 1.4 }\n"
                      "}\n",
                      QUrl());
    QQuickView view(&engine, nullptr);
    view.resize(1600, 600);
    view.show();
    waitFrame(&view);
    QElapsedTimer wall;
    wall.start();
    double cpu = threadCpuMs();
    auto* chart = qobject_cast<QQuickItem*>(component.create());
    if (!chart) {
        std::printf("%s\n", qPrintable(component.errorString()));
        return 1;
    }
    chart->setParentItem(view.contentItem());
    waitFrame(&view);
    std::printf("24-hour history, %d samples, one chart 1600 x 600 (%s)\n", daySamples, backendName(&view));
    std::printf("  first frame             %7.1f ms wall, %7.1f ms GUI CPU\n", double(wall.elapsed()), threadCpuMs() - cpu);
    // The decimation alone: every sample of the day into 1600 columns.
    {
        decimation::Mapping map;
        map.xMin = 0;
        map.xMax = daySamples - 1;
        map.yMax = 6;
        map.plot = QRectF(0, 0, 1600, 600);
        QElapsedTimer t;
        t.start();
        const int repeats = 20;
        int points = 0;
        for (int r = 0; r < repeats; ++r)
            points += decimation::polyline(day.channelData(WaveHistory::Voltage), daySamples, 0, map).size();
        std::printf("  min/max decimation      %7.2f ms per curve (%d points from %d samples)\n",
                    double(t.nsecsElapsed()) / 1e6 / repeats, points / repeats, daySamples);
        // The same through the history's min/max pyramid, as the chart does.
        t.restart();
        points = 0;
        const decimation::MinMaxPyramid* pyramid = day.channelPyramid(WaveHistory::Voltage);
        for (int r = 0; r < repeats; ++r)
            points += decimation::polyline(day.channelData(WaveHistory::Voltage), daySamples, 0, map, *pyramid).size();
        std::printf("  through the pyramid     %7.2f ms per curve (%d points)\n", double(t.nsecsElapsed()) / 1e6 / repeats,
                    points / repeats);
    }
    std::vector<double> zoomWall, zoomCpu;
    double lo = 0, hi = daySamples - 1;
    // Three rounds of ten steps in and ten out: a p95 of twenty steps is
    // the second slowest, one busy moment of the machine.
    const int zoomSteps = 60;
    for (int step = 0; step < zoomSteps; ++step) {
        const double centre = (lo + hi) / 2;
        const double half = (hi - lo) / 2 * (step % 20 < 10 ? 0.82 : 1 / 0.82);
        lo = std::max(0.0, centre - half);
        hi = std::min(daySamples - 1.0, centre + half);
        wall.restart();
        cpu = threadCpuMs();
        chart->setProperty("xMin", lo);
        chart->setProperty("xMax", hi);
        waitFrame(&view);
        zoomWall.push_back(double(wall.elapsed()));
        zoomCpu.push_back(threadCpuMs() - cpu);
    }
    const Stats zw = stats(zoomWall), zc = stats(zoomCpu);
    std::printf("  zoom step (%d, in and out) mean %6.1f ms wall (p95 %6.1f), %6.1f ms GUI CPU (p95 %6.1f)\n", zoomSteps, zw.mean,
                zw.p95, zc.mean, zc.p95);
    delete chart;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    isolateUserFolders();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    GenApplication app(argc, argv);
    GenApplication::registerTypes();
    qmlRegisterType<SeriesFeeder>("GenControl.SeriesFeeder", 1, 0, "SeriesFeeder");
    const QStringList args = app.arguments();
    return run(args.size() > 1 ? std::max(10, args.at(1).toInt()) : 300);
}
