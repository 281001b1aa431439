#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Which scene graph draws the windows. Under OpenGL on a software rasteriser
// (Mesa's llvmpipe: a virtual machine, a remote desktop, a machine without a
// GPU driver) Qt Quick's OpenGL renderer redraws and shades the whole window
// on the CPU every frame, so one window-sized texture already costs several
// times a bare window; Qt Quick's software renderer repaints only what
// changed. With a real GPU OpenGL stays. These are the rules only; the start
// that feeds them lives in RendererStart.
namespace renderer {

// What the user asks for (--renderer, the setting "graphics/renderer").
enum class Request
{
    Auto,
    OpenGl,
    Software
};

// "auto", "opengl", "software" (any case, blanks ignored); nothing for
// anything else.
std::optional<Request> parseRequest(const QString& text);
QString requestName(Request request);

// Whether a GL_RENDERER string names a renderer that shades on the CPU:
// Mesa's llvmpipe, softpipe, swrast ("Software Rasterizer") and SWR, and
// the same thing elsewhere (Windows' "GDI Generic" and WARP, Apple's
// software renderer). zink over lavapipe names llvmpipe too.
bool isSoftwareRasteriser(const QString& glRenderer);

// What draws: Qt's choice from QT_QUICK_BACKEND, or one of ours.
enum class Backend
{
    Environment,
    OpenGl,
    Software
};

struct Decision
{
    Backend backend = Backend::OpenGl;
    QString why; // for the log line
};

// Only "auto" with nothing in the environment looks at the renderer; the
// caller probes (or reads its cache) only then.
bool needsRenderer(const QByteArray& envBackend, std::optional<Request> option, const QString& setting);

// The rule, in this order: QT_QUICK_BACKEND wins (the benchmarks and tests
// set it); then the command-line option (any value, "auto" included, so
// that one run can undo a stored choice); then the setting (an unknown value
// counts as "auto"); then, for "auto", the renderer OpenGL has here: the
// software scene graph on a software rasteriser, OpenGL otherwise and
// whenever the renderer is unknown (the probe failed or timed out), which is
// what Qt does by itself.
Decision decide(const QByteArray& envBackend, std::optional<Request> option, const QString& setting,
                const std::optional<QString>& glRenderer);

// Whether the decision leaves contexts to share: only the OpenGL scene graph
// uses them (the software one would load the GL driver for nothing).
bool sharesOpenGlContexts(const QByteArray& envBackend, Backend backend);

// What the renderer found for one display depends on: the platform plugin,
// the display (a remote X display is another machine's) and the variables
// that steer Mesa and Qt's GL choice. A cached answer counts only under the
// same key. `env` reads one environment variable; `platformArgument` is a
// "-platform" given on the command line.
QString displayKey(const QString& platformArgument, QByteArray (*env)(const char*));

} // namespace renderer
