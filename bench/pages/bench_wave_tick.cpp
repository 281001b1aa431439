// The wave page's 80 ms tick with a full history (3000 samples, view 60,
// preview rebuilt on every fifth tick), fed two ways in one run:
//   append  - each series cleared and appended point by point from QML
//   native  - the page's own rebuild, one QXYSeries::replace() per series
// Prints the GUI-thread CPU time of the rebuild call per tick and the ratio.
//
//   bench_wave_tick [ticks]        (default 500 per way)
//   bench_wave_tick --cpu [sec]    the whole program (main window, demo
//                                  instrument) with the wave page shown:
//                                  GUI-thread CPU share over sec (default 60)
//
// Needs a display (run under xvfb-run).
#include "app/GenApplication.h"
#include "tests/common/TestEnv.h"

#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <vector>

namespace {

double threadCpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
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

void drain()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

int tickBench(int ticks)
{
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qml"));
    engine.rootContext()->setContextProperty(QStringLiteral("GenApp"), GenApplication::instance());
    engine.load(QUrl::fromLocalFile(QStringLiteral(AMPLIQ_BENCH_DIR "/wave_tick_bench.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    QObject* host = engine.rootObjects().constFirst();
    QVariant ok;
    QMetaObject::invokeMethod(host, "load", Q_RETURN_ARG(QVariant, ok));
    if (!ok.toBool())
        return 1;
    QMetaObject::invokeMethod(host, "fill", Q_ARG(QVariant, 3000));

    // Both ways in alternating rounds, so a busy machine weighs on both alike.
    std::vector<double> append;
    std::vector<double> native;
    const int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        for (const bool useNative : { false, true }) {
            for (int t = 0; t < ticks / rounds; ++t) {
                const bool preview = (t + 1) % 5 == 0;
                const double before = threadCpuMs();
                QMetaObject::invokeMethod(host, useNative ? "nativeTick" : "appendTick", Q_ARG(QVariant, preview));
                const double spent = threadCpuMs() - before;
                (useNative ? native : append).push_back(spent);
                drain();
            }
        }
    }
    const Stats a = stats(append);
    const Stats n = stats(native);
    std::printf("wave tick, 3000 samples, view 60, preview every 5th tick, %zu ticks per way\n", append.size());
    std::printf("  clear+append from QML : mean %.3f ms  median %.3f ms  p95 %.3f ms per tick\n", a.mean, a.median, a.p95);
    std::printf("  native replace        : mean %.3f ms  median %.3f ms  p95 %.3f ms per tick\n", n.mean, n.median, n.p95);
    std::printf("  ratio (mean)          : %.1fx\n", n.mean > 0 ? a.mean / n.mean : 0.0);
    return 0;
}

QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

int cpuShare(int seconds)
{
    GenApplication* app = GenApplication::instance();
    if (!app->init())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(app->mainWindow());
    if (!window)
        return 1;
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 2500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QObject* menu = window->findChild<QObject*>(QStringLiteral("menuTool"));
    if (!menu || !QMetaObject::invokeMethod(menu, "selectIndex", Q_ARG(QVariant, 1), Q_ARG(QVariant, true)))
        return 1;
    QQuickItem* page = nullptr;
    while (!(page = findItem(window->contentItem(), QStringLiteral("powerAnalys"))) && wait.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!page)
        return 1;
    // Let the first samples and the first preview in before measuring.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    const int samplesBefore = page->property("_voltageSamples").toList().size();
    const double cpuBefore = threadCpuMs();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, &QCoreApplication::quit);
    QCoreApplication::exec();
    const double cpu = threadCpuMs() - cpuBefore;
    const double ms = wall.elapsed();
    const int samples = page->property("_voltageSamples").toList().size() - samplesBefore;
    std::printf("whole program, wave page shown, demo instrument, %.1f s\n", ms / 1000);
    std::printf("  GUI thread CPU %.0f ms = %.1f %% of one core; %d samples taken (%.1f per s)\n", cpu, 100.0 * cpu / ms, samples,
                samples * 1000.0 / ms);
    std::printf("  GUI thread CPU per sample %.2f ms\n", samples > 0 ? cpu / samples : 0.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    isolateUserFolders();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    GenApplication app(argc, argv);
    GenApplication::registerTypes();
    const QStringList args = app.arguments();
    if (args.size() > 1 && args.at(1) == QLatin1String("--cpu"))
        return cpuShare(args.size() > 2 ? args.at(2).toInt() : 60);
    return tickBench(args.size() > 1 ? std::max(10, args.at(1).toInt()) : 500);
}
