// What a page costs beside a bare window of the same size, in one run.
//
// Each figure comes from a child process of this program, so CPU and memory
// are the process's own (the render thread and llvmpipe's threads included):
//   bare    a frameless Qt Quick window that changes one Text ten times a
//           second: what any live window costs at the least
//   <page>  the program's own main window (the same application object,
//           toolbox and main.qml as ampliq-demo) on one page, against a
//           simulated tester that sends 10 measurement packets a second:
//             steady  a reading that barely moves (the last digit flickers)
//             sweep   the output current sweeps the needle once a second
//             silent  the tester stays connected and sends nothing
//   visit   every page visited once, then back on the gauge: the memory a
//           session that has seen everything keeps
//   shell   the main window with no page, with the bare window's ticking
//           read-out in its middle: what the window itself (frame, title
//           bar, menu, shadow) costs per frame
// With --without, each row once more for each listed item (objectName, or
// names joined by '+') hidden, to see what that item costs.
// Printed per backend: "gl" leaves QT_QUICK_BACKEND unset, and each page
// row comes twice, as users get it (the program's own choice, "auto": the
// software scene graph where OpenGL is a software rasteriser such as Xvfb's
// llvmpipe) and with "--renderer opengl"; "software" sets
// QT_QUICK_BACKEND=software. The bare window is a plain Qt Quick window with
// Qt's own default under "gl". Per row: the renderer the child drew with, CPU
// in cores, the ratio to the bare window, frames per second, CPU per frame
// and resident memory. The simulated tester's feeding thread runs in the
// page's process but stands for the instrument, which does that work outside
// the program: its CPU is left out of the page's figures and shown on its
// own ("tester").
//
//   ampliq_bench_window_cost [seconds=10] [--pages gauge,wave,...]
//                            [--scenarios steady,sweep,silent] [--backends gl,software]
//                            [--without frame,shield,titleStrip+leftMenuRect,...]
//
// Run it under an X server (xvfb-run -a -s "-screen 0 1920x1080x24").
// Nothing here asserts a time.
#include "app/GenApplication.h"
#include "app/RendererStart.h"
#include "bench/support/BenchSupport.h"
#include "tests/support/SmokeSupport.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMutex>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

using benchsupport::measurementPacket;
using benchsupport::processCpuSeconds;
using benchsupport::residentMb;
using smoke::visualChild;

const QByteArray kPath = QByteArrayLiteral("sim://bench-window/0");
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kWarmupMs = 3000;
// The child's --renderer, from the parent (the bench's own variable).
constexpr char kRendererVariable[] = "AMPLIQ_BENCH_RENDERER";

const QStringList kPages = { "gauge", "wave", "multimeter", "charge", "user", "system" };

// What changes in the bare window, ten times a second; the shell (the main
// window with no page) gets the same item, so the two differ only in the
// window around it.
const QByteArray kTicker = QByteArrayLiteral("import QtQuick 2.15\n"
                                             "Text {\n"
                                             "  anchors.centerIn: parent; color: 'white'; font.pixelSize: 40; z: 1000\n"
                                             "  property int n: 0\n"
                                             "  text: (5 + (n % 10) / 1000).toFixed(3) + ' V'\n"
                                             "  Timer { interval: 100; running: true; repeat: true; onTriggered: ++parent.n }\n"
                                             "}\n");

double threadCpuSeconds()
{
    return double(benchsupport::threadCpuNs()) / 1e9;
}

struct Figures
{
    double cores = 0;
    double guiCores = 0;
    double testerCores = 0; // left out of `cores`
    double fps = 0;
    double rssMb = 0;
    QString renderer; // what the child drew with
    bool ok = false;
};

// One measured stretch of the running event loop; prints the child's line.
// What the window draws with: "software", or "OpenGL" and the GL renderer's
// name, read on the render thread where its context is current.
struct RendererName
{
    QMutex mutex;
    QString name; //!< guarded by mutex
};

void watchRenderer(QQuickWindow* window, RendererName* seen)
{
    QObject::connect(
        window, &QQuickWindow::beforeRendering, window,
        [window, seen]() {
            const QMutexLocker lock(&seen->mutex);
            if (!seen->name.isEmpty())
                return;
            QOpenGLContext* context = window->openglContext();
            const auto* gl = context ? reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER)) : nullptr;
            const QSGRendererInterface* api = window->rendererInterface();
            if (gl)
                seen->name = QStringLiteral("OpenGL:%1").arg(QString::fromUtf8(gl).section(QLatin1Char(' '), 0, 0));
            else if (api && api->graphicsApi() == QSGRendererInterface::Software)
                seen->name = QStringLiteral("software");
            else
                seen->name = QStringLiteral("api%1").arg(api ? int(api->graphicsApi()) : -1);
        },
        Qt::DirectConnection);
}

// `tester`: CPU seconds of the simulated tester's thread so far, none for
// the bare window.
void measure(QQuickWindow* window, int seconds, std::function<double()> tester = {})
{
    auto* frames = new qint64(0);
    auto* seen = new RendererName;
    watchRenderer(window, seen);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [frames]() { ++*frames; }, Qt::DirectConnection);
    QTimer::singleShot(kWarmupMs, window, [=]() {
        const double cpu0 = processCpuSeconds();
        const double gui0 = threadCpuSeconds();
        const double tester0 = tester ? tester() : 0.0;
        const qint64 frames0 = *frames;
        auto* wall = new QElapsedTimer;
        wall->start();
        QTimer::singleShot(seconds * 1000, window, [=]() {
            const double s = double(wall->nsecsElapsed()) / 1e9;
            QString name;
            {
                const QMutexLocker lock(&seen->mutex);
                name = seen->name.isEmpty() ? QStringLiteral("none") : seen->name;
            }
            const double testerCores = ((tester ? tester() : 0.0) - tester0) / s;
            std::printf("RESULT %.4f %.4f %.3f %.1f %s %.4f\n", (processCpuSeconds() - cpu0) / s - testerCores,
                        (threadCpuSeconds() - gui0) / s, double(*frames - frames0) / s, residentMb(), qPrintable(name),
                        testerCores);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    });
}

// Adds the ticking read-out to `parent` (made by `engine`).
bool addTicker(QQmlEngine* engine, QQuickItem* parent)
{
    QQmlComponent component(engine);
    component.setData(kTicker, QUrl());
    auto* ticker = qobject_cast<QQuickItem*>(component.create());
    if (!ticker) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(component.errorString()));
        return false;
    }
    ticker->setParent(parent);
    ticker->setParentItem(parent);
    return true;
}

// The X server starts with its pointer in the middle of the screen, which is
// over the window: there it hovers whatever lies under it (the wave page's
// preview pauses the view, a card lights up), and the figures would be of
// a page the user is pointing at. Measured pages are only looked at.
void movePointerAway(QQuickWindow* window)
{
    if (QScreen* screen = window->screen())
        QCursor::setPos(screen, screen->geometry().bottomRight());
}

int runBare(int argc, char** argv, int seconds)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(QByteArrayLiteral("import QtQuick 2.15\n"
                                      "import QtQuick.Window 2.15\n"
                                      "Window {\n"
                                      "  visible: true; flags: Qt.Window | Qt.FramelessWindowHint\n"
                                      "  color: '#0b1a22'\n"
                                      "}\n"));
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window || !addTicker(&engine, window->contentItem()))
        return 1;
    window->setGeometry(60, 40, kWidth, kHeight);
    movePointerAway(window);
    measure(window, seconds);
    return app.exec();
}

// `page` is one of kPages, "visit" (every page once, then the gauge) or
// "shell" (the main window with no page, and the bare window's ticking
// read-out in its middle). `hidden`: objectNames of the main window's items
// to hide, joined by '+', to see what each costs.
int runPage(int argc, char** argv, const QString& page, const QString& scenario, int seconds, const QStringList& hidden)
{
    // As "--renderer" on the program's command line.
    if (const std::optional<renderer::Request> request = renderer::parseRequest(qEnvironmentVariable(kRendererVariable)))
        RendererStart::setRequested(request);
    benchsupport::Program program(argc, argv, kPath, measurementPacket(5.02f, 1.234f, 0.0f));
    if (!program.init())
        return 1;
    QQuickWindow* window = program.window();

    std::unique_ptr<benchsupport::Feeder> feeder;
    if (scenario != QLatin1String("silent")) {
        const bool sweep = scenario == QLatin1String("sweep");
        auto noise = std::make_shared<std::uint32_t>(12345);
        feeder = std::make_unique<benchsupport::Feeder>(kPath, 10, [sweep, noise](qint64 n) {
            const double t = double(n + 1) / 10.0;
            *noise = *noise * 1103515245u + 12345u;
            const float flicker = float(int(*noise >> 16) % 3 - 1) * 0.0001f; // the last digit of a real reading
            const float current = sweep ? float(1.2 + 1.0 * std::sin(t * 2.0 * M_PI)) : 1.234f + flicker;
            return measurementPacket(5.02f + flicker, current, float(t));
        });
    }

    const std::function<double()> tester = [&feeder]() { return feeder ? feeder->cpuSeconds() : 0.0; };
    const bool shell = page == QLatin1String("shell");
    const int target = page == QLatin1String("visit") || shell ? 0 : qMax(0, int(kPages.indexOf(page)));
    QTimer::singleShot(1500, window, [&]() {
        window->setGeometry(60, 40, kWidth, kHeight);
        movePointerAway(window);
        QQuickItem* menu = visualChild(window->contentItem(), QStringLiteral("menuTool"));
        if (!menu) {
            std::fprintf(stderr, "bench: no navigation menu\n");
            QCoreApplication::exit(1);
            return;
        }
        // Hidden once the page has loaded (within the warm-up), so a page's
        // own items can be named too.
        QTimer::singleShot(kWarmupMs / 2, window, [window, hidden]() {
            for (const QString& name : hidden) {
                QQuickItem* item = visualChild(window->contentItem(), name);
                if (!item) {
                    std::fprintf(stderr, "bench: no item %s\n", qPrintable(name));
                    QCoreApplication::exit(1);
                    return;
                }
                item->setVisible(false);
            }
        });
        if (shell) {
            // No page loader is selected any more: the loaded page goes.
            window->setProperty("_loadInitialPage", false);
            if (!addTicker(program.app().engine(), window->contentItem()))
                QCoreApplication::exit(1);
            measure(window, seconds, tester);
            return;
        }
        // As a click on the menu entry: the page loads and the tester's
        // screen follows.
        auto select = [menu](int index) {
            QMetaObject::invokeMethod(menu, "selectIndex", Q_ARG(QVariant, index), Q_ARG(QVariant, true));
        };
        if (page == QLatin1String("visit")) {
            for (int i = 0; i < kPages.size(); ++i)
                QTimer::singleShot(1500 * i, window, [select, i]() { select(i); });
            QTimer::singleShot(1500 * kPages.size(), window, [=]() {
                select(target);
                measure(window, seconds, tester);
            });
        } else {
            select(target);
            measure(window, seconds, tester);
        }
    });
    return program.exec();
}

// `renderer`: the page's --renderer ("auto", "opengl"), empty for none.
Figures runChild(const QString& self, const QStringList& args, const QString& backend, const QString& renderer = QString())
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (backend == QLatin1String("software"))
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    else
        env.remove(QStringLiteral("QT_QUICK_BACKEND"));
    env.remove(QString::fromLatin1(kRendererVariable));
    if (!renderer.isEmpty())
        env.insert(QString::fromLatin1(kRendererVariable), renderer);
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(self, args);
    Figures f;
    if (!child.waitForFinished(600000))
        return f;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("RESULT "))
            continue;
        const QList<QByteArray> v = line.mid(7).split(' ');
        if (v.size() < 4)
            continue;
        f.cores = v[0].toDouble();
        f.guiCores = v[1].toDouble();
        f.fps = v[2].toDouble();
        f.rssMb = v[3].toDouble();
        f.renderer = v.size() > 4 ? QString::fromUtf8(v[4]) : QString();
        f.testerCores = v.size() > 5 ? v[5].toDouble() : 0.0;
        f.ok = true;
    }
    if (!f.ok)
        std::fprintf(stderr, "bench: child %s failed: %s\n", qPrintable(args.join(' ')),
                     child.readAllStandardError().right(400).constData());
    return f;
}

QStringList listOption(const QStringList& args, const QString& name, const QStringList& fallback)
{
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].split(',', Qt::SkipEmptyParts) : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    // A page child chooses its renderer as ampliq does, by running this
    // executable as its probe.
    if (const std::optional<int> exitCode = RendererStart::runProbeIfAsked(argc, argv))
        return *exitCode;
    if (argc >= 3 && std::strcmp(argv[1], "--bare") == 0)
        return runBare(argc, argv, atoi(argv[2]));
    if (argc >= 5 && std::strcmp(argv[1], "--child") == 0)
        return runPage(argc, argv, QString::fromLatin1(argv[2]), QString::fromLatin1(argv[3]), atoi(argv[4]),
                       argc >= 6 ? QString::fromLatin1(argv[5]).split('+', Qt::SkipEmptyParts) : QStringList());

    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const int seconds = argc > 1 && argv[1][0] != '-' ? qMax(2, atoi(argv[1])) : 10;
    const QStringList pages = listOption(args, QStringLiteral("--pages"), QStringList { "shell" } + kPages);
    const QStringList scenarios = listOption(args, QStringLiteral("--scenarios"), { "steady", "sweep", "silent" });
    const QStringList backends = listOption(args, QStringLiteral("--backends"), { "gl", "software" });
    // Rows of the shell with one item (or items joined by '+') hidden.
    const QStringList without = listOption(args, QStringLiteral("--without"), {});
    const QString self = QString::fromLocal8Bit(argv[0]);
    const QString secs = QString::number(seconds);

    std::printf("window %dx%d, %d s measured after %d ms of warm-up per figure, 10 packets/s\n", kWidth, kHeight, seconds,
                kWarmupMs);
    for (const QString& backend : backends) {
        const Figures bare = runChild(self, { "--bare", secs }, backend);
        std::printf("\nbackend %s: bare window (%s) %.3f cores, %.1f frames/s, %.2f ms CPU per frame, %.0f MB\n",
                    qPrintable(backend), qPrintable(bare.renderer), bare.cores, bare.fps,
                    bare.fps > 0 ? bare.cores * 1000 / bare.fps : 0.0, bare.rssMb);
        std::printf("%-18s %-7s %-8s %-16s %7s %7s %6s %7s %9s %9s %7s %7s %7s\n", "page", "reading", "asked", "drawn with",
                    "cores", "x bare", "GUI", "frames/s", "ms/frame", "x bare/f", "RSS MB", "+bare", "tester");
        // Under "gl" every page row as users get it and with OpenGL forced.
        const QStringList modes = backend == QLatin1String("gl") ? QStringList { "auto", "opengl" } : QStringList { QString() };
        QString mode;
        auto row = [&](const QString& page, const QString& scenario, const Figures& f) {
            const QString asked = mode.isEmpty() ? QStringLiteral("-") : mode;
            if (!f.ok) {
                std::printf("%-18s %-7s %-8s  (failed)\n", qPrintable(page), qPrintable(scenario), qPrintable(asked));
                return;
            }
            const double perFrame = f.fps > 0 ? f.cores * 1000 / f.fps : 0.0;
            const double barePerFrame = bare.fps > 0 ? bare.cores * 1000 / bare.fps : 0.0;
            std::printf("%-18s %-7s %-8s %-16s %7.3f %7.1f %6.3f %7.1f %9.2f %9.1f %7.0f %+7.0f %7.4f\n", qPrintable(page),
                        qPrintable(scenario), qPrintable(asked), qPrintable(f.renderer), f.cores,
                        bare.cores > 0 ? f.cores / bare.cores : 0.0, f.guiCores, f.fps, perFrame,
                        barePerFrame > 0 && f.fps > 0 ? perFrame / barePerFrame : 0.0, f.rssMb, f.rssMb - bare.rssMb,
                        f.testerCores);
            std::fflush(stdout);
        };
        for (const QString& page : pages) {
            const QStringList pageScenarios = page == QLatin1String("shell") ? QStringList { "steady" } : scenarios;
            for (const QString& scenario : pageScenarios) {
                for (const QString& m : modes) {
                    mode = m;
                    row(page, scenario, runChild(self, { "--child", page, scenario, secs }, backend, mode));
                    for (const QString& hide : without)
                        row(QStringLiteral(" -") + hide, scenario,
                            runChild(self, { "--child", page, scenario, secs, hide }, backend, mode));
                }
            }
        }
        for (const QString& m : modes) {
            mode = m;
            row(QStringLiteral("visit->gauge"), QStringLiteral("steady"),
                runChild(self, { "--child", "visit", "steady", secs }, backend, mode));
        }
    }
    return 0;
}
