// Time from process start to the first frame on screen, in fresh processes:
//   app          the real main window (no instrument attached)
//   app-nomipmap the same, with mipmapping switched off on every image
//                before the first frame
//   bare         an empty Qt Quick window of the main window's size
// Without arguments it runs the three kinds alternately (5 rounds by
// default, or the number given), prints every figure and the medians, and
// compares the grabbed title bar and menu of "app" and "app-nomipmap" pixel
// by pixel. Run under a display: xvfb-run -a -s "-screen 0 1920x1080x24".
#include "app/GenApplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

QElapsedTimer g_sinceStart;
// Start of the first frame's scene-graph work (synchronising and rendering,
// where textures are uploaded and mipmaps generated), on the render thread.
std::atomic<qint64> g_firstSyncMs { -1 };

qint64 cpuMs()
{
    return static_cast<qint64>(std::clock() * 1000.0 / CLOCKS_PER_SEC);
}

// One line for the driver: wall time to the first frame, the part of it
// spent in the first frame's scene-graph work, and the process's CPU time.
void reportFirstFrame()
{
    const qint64 now = g_sinceStart.elapsed();
    std::printf("first-frame-ms %lld %lld %lld\n", static_cast<long long>(now),
                static_cast<long long>(now - g_firstSyncMs.load()), static_cast<long long>(cpuMs()));
    std::fflush(stdout);
}

void watchFirstSync(QQuickWindow* window)
{
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [] {
            qint64 unset = -1;
            g_firstSyncMs.compare_exchange_strong(unset, g_sinceStart.elapsed());
        },
        Qt::DirectConnection);
}

QQuickItem* findItem(QObject* root, const char* name)
{
    return root ? root->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
}

// The title strip and the menu, cut from the window once it has settled.
QImage chrome(QQuickWindow* window)
{
    const QImage whole = window->grabWindow();
    QImage out(whole.width(), whole.height(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const qreal dpr = window->devicePixelRatio();
    for (const char* name : { "titleStrip", "leftMenuRect" }) {
        QQuickItem* item = findItem(window, name);
        if (!item)
            continue;
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QRect px(qRound(r.x() * dpr), qRound(r.y() * dpr), qRound(r.width() * dpr), qRound(r.height() * dpr));
        for (int y = px.top(); y <= px.bottom() && y < whole.height(); ++y)
            for (int x = px.left(); x <= px.right() && x < whole.width(); ++x)
                out.setPixel(x, y, whole.pixel(x, y));
    }
    return out;
}

int runApp(int argc, char** argv, bool mipmaps, const QString& grabPath)
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    GenApplication app(argc, argv);
    GenApplication::registerTypes();
    app.init();
    auto* window = qobject_cast<QQuickWindow*>(app.mainWindow());
    if (!window)
        return 2;
    watchFirstSync(window);
    // Visual children: items made by repeaters and loaders have no QObject
    // parent.
    int mipmapped = 0;
    std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        if (item->property("mipmap").toBool()) {
            ++mipmapped;
            if (!mipmaps)
                item->setProperty("mipmap", false);
        }
        for (QQuickItem* child : item->childItems())
            visit(child);
    };
    visit(window->contentItem());
    std::fprintf(stderr, "images with mipmaps at load: %d%s\n", mipmapped, mipmaps ? "" : " (switched off)");
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
        static bool first = true;
        if (first)
            reportFirstFrame();
        first = false;
    });
    // After the deferred page (120 ms) and effects (650 ms) have loaded.
    QTimer::singleShot(2000, &app, [&] {
        if (!grabPath.isEmpty())
            chrome(window).save(grabPath);
        app.quit();
    });
    const int rc = app.exec();
    app.shutdown();
    return rc;
}

int runBare(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.setFlags(Qt::FramelessWindowHint | Qt::Window);
    window.resize(qEnvironmentVariableIntValue("BENCH_WIDTH"), qEnvironmentVariableIntValue("BENCH_HEIGHT"));
    watchFirstSync(&window);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&] {
        reportFirstFrame();
        app.quit();
    });
    window.show();
    return app.exec();
}

double median(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    if (v.isEmpty())
        return 0;
    const int n = v.size();
    return n % 2 ? v.at(n / 2) : (v.at(n / 2 - 1) + v.at(n / 2)) / 2.0;
}

struct Child
{
    qint64 ms = -1;       // process start to first frame
    qint64 renderMs = -1; // first frame's synchronise + render
    qint64 cpu = -1;      // CPU time to the first frame
};

Child runChild(const QString& self, const QString& mode, const QString& grab, const QSize& size)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("BENCH_WIDTH"), QString::number(size.width()));
    env.insert(QStringLiteral("BENCH_HEIGHT"), QString::number(size.height()));
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(self, { QStringLiteral("--mode"), mode, grab });
    p.waitForFinished(60000);
    Child child;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 4 && f.at(0) == "first-frame-ms") {
            child.ms = f.at(1).toLongLong();
            child.renderMs = f.at(2).toLongLong();
            child.cpu = f.at(3).toLongLong();
        }
    }
    return child;
}

int differingPixels(const QString& a, const QString& b)
{
    const QImage ia(a), ib(b);
    if (ia.isNull() || ib.isNull() || ia.size() != ib.size())
        return -1;
    int n = 0;
    for (int y = 0; y < ia.height(); ++y)
        for (int x = 0; x < ia.width(); ++x)
            n += ia.pixel(x, y) != ib.pixel(x, y) ? 1 : 0;
    return n;
}

// Pixels of the title bar and menu in a grab (the rest is transparent).
int chromePixels(const QString& path)
{
    const QImage image(path);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) ? 1 : 0;
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    g_sinceStart.start();
    if (argc >= 3 && qstrcmp(argv[1], "--mode") == 0) {
        const QString mode = QString::fromLatin1(argv[2]);
        const QString grab = argc >= 4 ? QString::fromLocal8Bit(argv[3]) : QString();
        int one = 1;
        if (mode == QLatin1String("bare"))
            return runBare(one, argv);
        return runApp(one, argv, mode == QLatin1String("app"), grab);
    }

    const int rounds = argc >= 2 ? std::max(1, atoi(argv[1])) : 5;
    const QString self = QString::fromLocal8Bit(argv[0]);
    QTemporaryDir grabs;
    // The bare window gets the main window's size; the main window reports
    // its own through the grabbed image.
    QSize size(1790, 1000);
    QList<qint64> app, noMip, bare, appRender, noMipRender, bareRender, appCpu, noMipCpu, bareCpu;
    for (int r = 0; r < rounds; ++r) {
        const QString gA = grabs.filePath(QStringLiteral("app%1.png").arg(r));
        const QString gN = grabs.filePath(QStringLiteral("nomip%1.png").arg(r));
        const Child a = runChild(self, QStringLiteral("app"), gA, size);
        const QImage shot(gA);
        if (!shot.isNull())
            size = shot.size();
        const Child n = runChild(self, QStringLiteral("app-nomipmap"), gN, size);
        const Child b = runChild(self, QStringLiteral("bare"), QString(), size);
        app << a.ms;
        noMip << n.ms;
        bare << b.ms;
        appRender << a.renderMs;
        noMipRender << n.renderMs;
        bareRender << b.renderMs;
        appCpu << a.cpu;
        noMipCpu << n.cpu;
        bareCpu << b.cpu;
        std::printf("round %d (%dx%d): app %lld ms (frame %lld, cpu %lld), app-nomipmap %lld ms (frame %lld, cpu %lld), "
                    "bare %lld ms (frame %lld, cpu %lld); title bar and menu pixels differing: %d of %d\n",
                    r + 1, size.width(), size.height(), static_cast<long long>(a.ms), static_cast<long long>(a.renderMs),
                    static_cast<long long>(a.cpu), static_cast<long long>(n.ms), static_cast<long long>(n.renderMs),
                    static_cast<long long>(n.cpu), static_cast<long long>(b.ms), static_cast<long long>(b.renderMs),
                    static_cast<long long>(b.cpu), differingPixels(gA, gN), chromePixels(gA));
        std::fflush(stdout);
    }
    std::printf("median to first frame: app %.0f ms, app-nomipmap %.0f ms, bare %.0f ms\n", median(app), median(noMip),
                median(bare));
    std::printf("median first frame's sync+render: app %.0f ms, app-nomipmap %.0f ms, bare %.0f ms\n", median(appRender),
                median(noMipRender), median(bareRender));
    std::printf("median CPU to first frame: app %.0f ms, app-nomipmap %.0f ms, bare %.0f ms\n", median(appCpu), median(noMipCpu),
                median(bareCpu));
    return 0;
}
