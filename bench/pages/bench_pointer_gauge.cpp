// The pointer gauge page under a full-speed measurement stream: the program's
// own window (main.qml opens on the gauge) against the simulated instrument,
// fed 1000 measurement packets a second with a wandering current, so the
// needle and the glow move on every frame. It runs the dial in both forms,
// alternating, and prints them side by side:
//   cached   the static layers (bezel, face, scale, ticks, labels, hub) stay
//            as drawn; per frame only the glow's cells about its moving end
//            paint (each cell counts as a paint; the read-out is text and
//            the needle a pair of scene items, neither paints)
//   redrawn  one canvas draws all eleven steps on every frame
// Figures: GUI-thread CPU per second of wall time, frames per second, dial
// paints per frame and dial paint time per frame (GUI-thread CPU from the
// start of a layer's paint handler to its "painted" signal, i.e. script and
// rasterisation, which both run on the GUI thread).
//
//   ampliq_bench_pointer_gauge [seconds per phase=8] [rounds=2] [packets per second=1000]
//
// Run it under an X server (xvfb-run -a). Nothing here asserts a time.
#include "app/GenApplication.h"
#include "app/GenToolbox.h"
#include "app/RendererStart.h"
#include "bench/support/BenchSupport.h"
#include "device/HidLink.h"
#include "tests/support/SmokeSupport.h"

#include <QElapsedTimer>
#include <QJSEngine>
#include <QMap>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <cmath>
#include <cstdio>

namespace {

const QByteArray kPath = QByteArrayLiteral("sim://bench-gauge/0");

using benchsupport::threadCpuNs;
using smoke::visualChild;

// Times every dial layer paint: the script wrapper marks the start, the
// canvas's "painted" signal the end. Layers paint one after another on the
// GUI thread, so one start mark is enough.
// Both marks read the GUI thread's own CPU clock, so a busy machine that
// preempts the thread does not inflate the figure.
class PaintClock : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void start() { m_startNs = threadCpuNs(); }

    qint64 totalNs = 0;
    qint64 paints = 0;
    qint64 offThread = 0;
    QMap<QString, qint64> perLayerNs;
    QMap<QString, qint64> perLayerPaints;

public slots:
    void painted()
    {
        if (m_startNs < 0)
            return;
        if (QThread::currentThread() != thread())
            ++offThread;
        const qint64 ns = threadCpuNs() - m_startNs;
        totalNs += ns;
        ++paints;
        const QString layer = sender() ? sender()->objectName() : QString();
        perLayerNs[layer] += ns;
        ++perLayerPaints[layer];
        m_startNs = -1;
    }

private:
    qint64 m_startNs = -1;
};

struct Phase
{
    double seconds = 0;
    qint64 guiCpuNs = 0;
    qint64 frames = 0;
    qint64 paints = 0;
    qint64 paintNs = 0;
    qint64 measurements = 0;
};

void wait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char** argv)
{
    // The program object chooses the renderer as ampliq does, by running
    // this executable as its probe.
    if (const std::optional<int> exitCode = RendererStart::runProbeIfAsked(argc, argv))
        return *exitCode;
    const int seconds = argc > 1 ? qMax(1, atoi(argv[1])) : 8;
    const int rounds = argc > 2 ? qMax(1, atoi(argv[2])) : 2;
    const int rate = argc > 3 ? qMax(1, atoi(argv[3])) : 1000;

    benchsupport::Program program(argc, argv, kPath, benchsupport::measurementPacket(5.0f, 0.0f, 0.0f));
    if (!program.init())
        return 1;
    GenApplication& app = program.app();
    QQuickWindow* window = program.window();
    HidLink* link = app.toolbox()->hidLink();
    QQuickItem* dial = nullptr;
    QElapsedTimer startup;
    startup.start();
    while ((!link->connected() || !(dial = visualChild(window->contentItem(), QStringLiteral("gaugeCanvas"))))
           && startup.elapsed() < 20000)
        wait(20);
    if (!dial) {
        std::fprintf(stderr, "bench: no gauge page (connected=%d)\n", link->connected());
        return 1;
    }
    // The same range all the time: Auto would also repaint the scale layer
    // whenever the current crosses a step, which is a different figure.
    QQuickItem* page = dial;
    while (page && page->objectName() != QLatin1String("pointerGaugePage"))
        page = page->parentItem();
    if (page)
        QMetaObject::invokeMethod(page, "selectRange", Q_ARG(QVariant, 1));

    PaintClock clock;
    const QStringList layerNames = { "dialBaseLayer", "dialGlowLayer", "dialScaleLayer", "dialHubLayer", "dialFullLayer" };
    QList<QQuickItem*> layers;
    for (const QString& name : layerNames) {
        QQuickItem* layer = visualChild(dial, name);
        if (!layer) {
            std::fprintf(stderr, "bench: layer %s missing\n", qPrintable(name));
            return 1;
        }
        QObject::connect(layer, SIGNAL(painted()), &clock, SLOT(painted()), Qt::DirectConnection);
        layers << layer;
    }
    QJSEngine* js = app.engine();
    QJSValue jsClock = js->newQObject(&clock);
    QQmlEngine::setObjectOwnership(&clock, QQmlEngine::CppOwnership);
    // Marks the start of each paint in front of the layer's own drawing.
    QJSValue wrap
        = js->evaluate(QStringLiteral("(function (layer, clock) { var inner = layer.painter;"
                                      "  layer.painter = function (ctx) { clock.start(); if (inner) inner(ctx); }; })"));
    auto wrapAll = [&]() {
        for (QQuickItem* layer : layers)
            wrap.call({ js->newQObject(layer), jsClock });
    };

    // A load that swings between 0.2 and 2.2 A about once a second, with a
    // little ripple on top.
    benchsupport::Feeder feeder(kPath, rate, [rate](qint64 n) {
        const double t = static_cast<double>(n) / rate;
        const float current = static_cast<float>(1.2 + std::sin(t * 6.0) + 0.02 * std::sin(t * 377.0));
        return benchsupport::measurementPacket(5.0f, current, static_cast<float>(t));
    });

    qint64 frames = 0;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&frames]() { ++frames; }, Qt::DirectConnection);
    qint64 measurements = 0;
    QObject::connect(link, &HidLink::measurementChanged, link, [&measurements]() { ++measurements; });

    auto runPhase = [&](bool cached) {
        dial->setProperty("staticLayersCached", cached);
        wait(300);
        wrapAll();
        wait(1000); // settle: every layer painted in the new form
        Phase p;
        const qint64 cpu0 = threadCpuNs();
        const qint64 frames0 = frames;
        const qint64 paints0 = clock.paints;
        const qint64 paintNs0 = clock.totalNs;
        const qint64 meas0 = measurements;
        QElapsedTimer wall;
        wall.start();
        wait(seconds * 1000);
        p.seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        p.guiCpuNs = threadCpuNs() - cpu0;
        p.frames = frames - frames0;
        p.paints = clock.paints - paints0;
        p.paintNs = clock.totalNs - paintNs0;
        p.measurements = measurements - meas0;
        return p;
    };

    Phase cachedSum;
    Phase fullSum;
    auto add = [](Phase& sum, const Phase& p) {
        sum.seconds += p.seconds;
        sum.guiCpuNs += p.guiCpuNs;
        sum.frames += p.frames;
        sum.paints += p.paints;
        sum.paintNs += p.paintNs;
        sum.measurements += p.measurements;
    };
    for (int r = 0; r < rounds; ++r) {
        add(cachedSum, runPhase(true));
        add(fullSum, runPhase(false));
    }
    feeder.stop();

    auto perSecond = [](const Phase& p, double v) { return p.seconds > 0 ? v / p.seconds : 0.0; };
    auto perFrame = [](const Phase& p, double v) { return p.frames > 0 ? v / static_cast<double>(p.frames) : 0.0; };
    std::printf("pointer gauge, %d packets/s offered, %d x %d s per form, window %dx%d, dial %.0fx%.0f\n", rate, rounds, seconds,
                window->width(), window->height(), dial->width(), dial->height());
    std::printf("%-34s %12s %12s\n", "", "cached", "redrawn");
    std::printf("%-34s %12.0f %12.0f\n", "measurements handled per s", perSecond(cachedSum, cachedSum.measurements),
                perSecond(fullSum, fullSum.measurements));
    std::printf("%-34s %12.1f %12.1f\n", "frames per s", perSecond(cachedSum, cachedSum.frames),
                perSecond(fullSum, fullSum.frames));
    std::printf("%-34s %12.1f %12.1f\n", "GUI-thread CPU ms per s", perSecond(cachedSum, cachedSum.guiCpuNs / 1e6),
                perSecond(fullSum, fullSum.guiCpuNs / 1e6));
    std::printf("%-34s %12.2f %12.2f\n", "dial layer paints per frame", perFrame(cachedSum, cachedSum.paints),
                perFrame(fullSum, fullSum.paints));
    std::printf("%-34s %12.3f %12.3f\n", "dial paint ms per frame", perFrame(cachedSum, cachedSum.paintNs / 1e6),
                perFrame(fullSum, fullSum.paintNs / 1e6));
    std::printf("%-34s %12.3f %12.3f\n", "dial paint ms per s", perSecond(cachedSum, cachedSum.paintNs / 1e6),
                perSecond(fullSum, fullSum.paintNs / 1e6));
    const double cachedFrame = perFrame(cachedSum, cachedSum.paintNs / 1e6);
    if (cachedFrame > 0)
        std::printf("%-34s %12.2f\n", "redrawn / cached paint per frame", perFrame(fullSum, fullSum.paintNs / 1e6) / cachedFrame);
    std::printf("per layer, whole run (GUI-thread CPU per paint):\n");
    for (auto it = clock.perLayerNs.constBegin(); it != clock.perLayerNs.constEnd(); ++it) {
        const qint64 n = clock.perLayerPaints.value(it.key());
        std::printf("  %-20s %8lld paints %9.3f ms each\n", qPrintable(it.key()), static_cast<long long>(n),
                    n > 0 ? static_cast<double>(it.value()) / 1e6 / static_cast<double>(n) : 0.0);
    }
    if (clock.offThread)
        std::printf("note: %lld paints finished off the GUI thread\n", static_cast<long long>(clock.offThread));
    std::fflush(stdout);
    return 0;
}

#include "bench_pointer_gauge.moc"
