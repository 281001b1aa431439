/*
 * Settles before the first window whether Qt Quick draws with OpenGL or its software scene graph,
 * and keeps the knowledge behind that choice up to date. choose() gathers environment, option and
 * setting, takes the renderer's name from the cache or from a child that runs this same executable
 * into runProbeIfAsked(), and leaves the result in one process-wide State. Later calls read that
 * State, so setRequested() has to come before choose(), and started() after it. started() writes a
 * fresh probe's answer to the cache and then uses the first frames to correct the cache for the
 * next start; the running scene graph is not switched.
 */
#include "app/RendererStart.h"

#include "core/GenSettings.h"
#include "core/LogCategories.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

namespace RendererStart {
namespace {

// The start's state, written by choose() before any other thread exists.
struct State
{
    bool chosen = false;
    std::optional<renderer::Request> requested;
    renderer::Decision decision;
    // Kept because sharesOpenGlContexts() has to judge by the same value the decision was made
    // from.
    QByteArray envBackend;
    // The key that later cache writes go under; started() and recheck() reuse it rather than work
    // it out again.
    QString displayKey;
    QString program; // this executable, for the probes
    QStringList probeArguments;
    bool probedNow = false; // the answer below is new and not stored yet
    bool fromCache = false; // the renderer came from the cache
    // Unset when the rule needed no renderer, empty when the probe failed, otherwise the
    // GL_RENDERER text.
    std::optional<QString> glRenderer;
};
// A function-local static is built on first use, so setRequested() and choose() can reach it
// before the application object exists.
State& state()
{
    static State s;
    return s;
}

// The background probe waits for the window to be up and the first pages to
// have loaded, so it does not compete with the start.
constexpr int recheckDelayMs = 10000;

QByteArray readEnv(const char* name)
{
    return qgetenv(name);
}

// Picks the answer out of whatever else the child printed: lines without the prefix are skipped
// and the first match counts. "GL_RENDERER llvmpipe" loses its 12-character prefix, trailing space
// included, and gives "llvmpipe". Null when no line matches.
QString readProbeAnswer(const QByteArray& output)
{
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith(ProbeAnswer))
            return QString::fromUtf8(line.mid(int(std::strlen(ProbeAnswer)))).trimmed();
    }
    return QString();
}

// The Qt options a probe needs to reach the same display.
QStringList displayArguments(int argc, char** argv, QString* platform)
{
    QStringList arguments;
    // Stops one short of the end, because an option in last place has no value to pass on. With
    // "app -platform xcb --renderer auto", i=1 takes the pair "-platform xcb" and the extra step
    // below moves past "xcb", so a value is not itself read as an option.
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-platform" || arg == "--platform" || arg == "-display" || arg == "--display") {
            arguments << QString::fromLocal8Bit(argv[i]) << QString::fromLocal8Bit(argv[i + 1]);
            // Both spellings of the platform option end this way and those of the display option
            // do not; a repeated platform option overwrites the earlier one.
            if (arg.endsWith("platform"))
                *platform = QString::fromLocal8Bit(argv[i + 1]);
            ++i;
        }
    }
    return arguments;
}

QString executablePath(const char* argv0)
{
    // The link names this very file even when argv[0] is a bare name
    // found on PATH or a relative path.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists())
        return self.canonicalFilePath();
    // Without a /proc file system the name the program was called by has to do.
    return QString::fromLocal8Bit(argv0);
}

// The cache's two values: the display the renderer was found for, and its
// name (empty when the probe failed).
const QString kCachedDisplay = QStringLiteral("probe/display");
const QString kCachedRenderer = QStringLiteral("probe/renderer");

// Replaces the single cached answer, so a start on another display overwrites it. An empty
// glRenderer is stored as well and records a failed probe. Without a cache folder nothing is
// written, and the next start that needs the renderer probes again.
void storeAnswer(const QString& key, const QString& glRenderer)
{
    const QString path = cacheFilePath();
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).path()))
        return;
    QSettings cache(path, QSettings::IniFormat);
    cache.setValue(kCachedDisplay, key);
    cache.setValue(kCachedRenderer, glRenderer);
    // Writes the file now, so that the status read next covers this write.
    cache.sync();
    if (cache.status() != QSettings::NoError)
        qCWarning(lcApp) << "scene graph: cannot write" << path;
}

// Lets started() leave the file alone when the name drawn with is the one already cached for this
// display.
bool isStored(const QString& key, const QString& glRenderer)
{
    const QSettings cache(cacheFilePath(), QSettings::IniFormat);
    return cache.value(kCachedDisplay).toString() == key && cache.value(kCachedRenderer).toString() == glRenderer;
}

QString backendName(renderer::Backend backend)
{
    switch (backend) {
    case renderer::Backend::Software:
        return QStringLiteral("software");
    case renderer::Backend::OpenGl:
        return QStringLiteral("OpenGL");
    case renderer::Backend::Environment:
        break;
    }
    return QStringLiteral("Qt's choice");
}

// Names the API a window reports; one other than these two is logged by its enum number.
QString apiName(QSGRendererInterface::GraphicsApi api)
{
    switch (api) {
    case QSGRendererInterface::Software:
        return QStringLiteral("software");
    case QSGRendererInterface::OpenGL:
        return QStringLiteral("OpenGL");
    default:
        return QStringLiteral("API %1").arg(int(api));
    }
}

// The background probe: its answer goes into the cache for the next start.
void recheck()
{
    const State& s = state();
    auto* child = new QProcess(qApp);
    child->setProcessChannelMode(QProcess::SeparateChannels);
    // Owned by the child process object, so deleting that also ends the timeout.
    auto* timeout = new QTimer(child);
    timeout->setSingleShot(true);
    QObject::connect(timeout, &QTimer::timeout, child, [child]() {
        qCWarning(lcApp) << "scene graph: the renderer re-check did not answer within" << probeTimeoutMs << "ms";
        child->kill();
    });
    // Copied for the handler, which runs after this function has returned and when State may hold
    // a newer name.
    const QString key = s.displayKey;
    const QString before = s.glRenderer.value_or(QString());
    // Also runs after the timeout's kill(), which ends as a crash exit. A failed, killed or silent
    // child leaves the cached answer as it was, unlike the probe in choose(), which records its
    // failure.
    QObject::connect(child, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), child,
                     [child, key, before](int code, QProcess::ExitStatus status) {
                         child->deleteLater();
                         if (status != QProcess::NormalExit || code != 0)
                             return;
                         const QString found = readProbeAnswer(child->readAllStandardOutput());
                         if (found.isEmpty())
                             return;
                         storeAnswer(key, found);
                         if (found != before)
                             qCInfo(lcApp).noquote() << QStringLiteral("scene graph: OpenGL here is now \"%1\" (was \"%2\"); "
                                                                       "applies at the next start")
                                                            .arg(found, before);
                     });
    timeout->start(probeTimeoutMs);
    // The probe option has to be the first argument, because runProbeIfAsked() looks at argv[1]
    // and nowhere else.
    child->start(s.program, QStringList { QString::fromLatin1(ProbeOption) } + s.probeArguments);
}

} // namespace

// Nothing returned means a normal start. Otherwise the exit code tells the parent how it went: 0
// with a name, 2 without a usable context, 3 when the driver gave no name. The parent reads the
// printed line only after a 0.
std::optional<int> runProbeIfAsked(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], ProbeOption) != 0)
        return std::nullopt;
    QGuiApplication app(argc, argv);
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface)) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 2;
    }
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    std::printf("%s%s\n", ProbeAnswer, name ? name : "");
    std::fflush(stdout);
    context.doneCurrent();
    return name ? 0 : 3;
}

void setRequested(std::optional<renderer::Request> request)
{
    state().requested = request;
}

void choose(int argc, char** argv)
{
    State& s = state();
    s.chosen = true;
    s.envBackend = qgetenv("QT_QUICK_BACKEND");
    QString platform;
    s.probeArguments = displayArguments(argc, argv, &platform);
    s.program = executablePath(argc > 0 ? argv[0] : "");
    s.displayKey = renderer::displayKey(platform, &readEnv);

    // The user's setting, read-only and before the application object (the
    // store itself is made with the toolbox).
    QString setting = QString::fromLatin1(SettingsKeys::Renderer.defaultValue);
    const QString path = GenSettings::defaultFilePath();
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        const QSettings file(path, QSettings::IniFormat);
        // The default passed in stays in force when the file lacks this key.
        setting = file.value(SettingsKeys::Renderer.groupName() + QLatin1Char('/') + SettingsKeys::Renderer.keyName(), setting)
                      .toString();
    }

    QString how;
    if (renderer::needsRenderer(s.envBackend, s.requested, setting)) {
        const QSettings cache(cacheFilePath(), QSettings::IniFormat);
        // An empty cached name is a hit too, which is how a failed probe avoids being repeated at
        // each start on this display.
        if (cache.value(kCachedDisplay).toString() == s.displayKey) {
            s.glRenderer = cache.value(kCachedRenderer).toString();
            s.fromCache = true;
            how = QStringLiteral("cached for %1").arg(s.displayKey);
        } else {
            QElapsedTimer clock;
            clock.start();
            // waitForFinished() works without an event loop, and there is none yet.
            QProcess child;
            child.setProcessChannelMode(QProcess::SeparateChannels);
            child.start(s.program, QStringList { QString::fromLatin1(ProbeOption) } + s.probeArguments);
            const bool finished = child.waitForFinished(probeTimeoutMs);
            if (!finished) {
                child.kill();
                // Collects the killed child, waiting up to one more second, before the QProcess
                // goes out of scope.
                child.waitForFinished(1000);
            }
            const qint64 ms = clock.elapsed();
            if (finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0) {
                s.glRenderer = readProbeAnswer(child.readAllStandardOutput());
                how = QStringLiteral("probed in %1 ms").arg(ms);
            } else {
                // Stored as unknown, so the next start does not wait again;
                // drawing with OpenGL then names the renderer.
                s.glRenderer = QString();
                how = finished ? QStringLiteral("probe failed in %1 ms (exit %2)").arg(ms).arg(child.exitCode())
                               : QStringLiteral("probe gave no answer within %1 ms").arg(ms);
            }
            // The answer stays in memory until started() stores it; a run that ends before that
            // leaves the cache untouched.
            s.probedNow = true;
        }
    }
    s.decision = renderer::decide(s.envBackend, s.requested, setting, s.glRenderer);
    // Has to happen before the first QQuickWindow. The other two backends need no call: Qt follows
    // its environment variable or its default.
    if (s.decision.backend == renderer::Backend::Software)
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    qCInfo(lcApp).noquote() << QStringLiteral("scene graph: %1 renderer (%2%3)")
                                   .arg(backendName(s.decision.backend), s.decision.why,
                                        how.isEmpty() ? QString() : QStringLiteral("; ") + how);
}

renderer::Decision decision()
{
    return state().decision;
}

bool chosen()
{
    return state().chosen;
}

// Before choose() there is no recorded environment or decision, so the variable is read directly
// and the backend counts as Qt's choice.
bool sharesOpenGlContexts()
{
    const State& s = state();
    return renderer::sharesOpenGlContexts(s.chosen ? s.envBackend : qgetenv("QT_QUICK_BACKEND"),
                                          s.chosen ? s.decision.backend : renderer::Backend::Environment);
}

QString cacheFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/Ampliq/renderer-probe.ini");
}

void started(QQuickWindow* window)
{
    State& s = state();
    if (!s.chosen)
        return;
    if (s.probedNow) {
        storeAnswer(s.displayKey, s.glRenderer.value_or(QString()));
        // Cleared so that a second call does not write this answer over a newer one.
        s.probedNow = false;
    }
    if (!window)
        return;

    // What the first frame was drawn with, whatever decided it.
    // (frameSwapped comes from the render thread, queued: more than one may
    // be on its way before the disconnect.)
    auto firstFrame = std::make_shared<QMetaObject::Connection>();
    *firstFrame = QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, firstFrame]() {
        if (!*firstFrame)
            return;
        QObject::disconnect(*firstFrame);
        *firstFrame = QMetaObject::Connection();
        const QSGRendererInterface* api = window->rendererInterface();
        qCInfo(lcApp).noquote() << "scene graph: first frame drawn with"
                                << (api ? apiName(api->graphicsApi()) : QStringLiteral("unknown"));
        const State& now = state();
        // A cached software answer is the one case that drawing cannot correct, since no OpenGL
        // context exists to name the renderer. A fresh probe needs no second look, and an OpenGL
        // window reports its renderer through the handler below.
        if (now.fromCache && now.decision.backend == renderer::Backend::Software)
            QTimer::singleShot(recheckDelayMs, qApp, &recheck);
    });

    // Drawing with OpenGL, the window's context names the renderer: read on
    // the render thread (its context is current there), stored on this one.
    auto glFrame = std::make_shared<QMetaObject::Connection>();
    *glFrame = QObject::connect(
        window, &QQuickWindow::beforeRendering, window,
        [window, glFrame]() {
            // One frame is enough, and disconnecting first holds on the early returns too, as with
            // the software scene graph, where there is no context.
            QObject::disconnect(*glFrame);
            QOpenGLContext* context = window->openglContext();
            if (!context)
                return;
            const auto* name = reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
            if (!name)
                return;
            // Copies the driver's text while the context is current; the queued call below runs
            // later on the application's thread, where State is read and changed.
            const QString found = QString::fromUtf8(name);
            QMetaObject::invokeMethod(
                qApp,
                [found]() {
                    State& now = state();
                    // After a failed probe the stored name is empty and differs from the one
                    // found, so the real name replaces it and the next start can decide by it.
                    if (isStored(now.displayKey, found))
                        return;
                    storeAnswer(now.displayKey, found);
                    qCInfo(lcApp).noquote() << QStringLiteral("scene graph: OpenGL here is \"%1\"%2")
                                                   .arg(found,
                                                        renderer::isSoftwareRasteriser(found) ? QStringLiteral(
                                                            ", a software rasteriser; the next start in auto draws with software")
                                                                                              : QString());
                    now.glRenderer = found;
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

} // namespace RendererStart
