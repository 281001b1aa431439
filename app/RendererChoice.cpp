/*
 * Works out which backend draws the window, and says why in words. The order of precedence is
 * QT_QUICK_BACKEND, the command-line option, the stored setting, then the name the OpenGL driver
 * reports. needsRenderer() tells whether that name matters at all, decide() makes the choice, and
 * sharesOpenGlContexts() derives the context attribute from it. The environment, setting and
 * driver name are passed in by the caller, so the results depend on the arguments alone.
 */
#include "app/RendererChoice.h"

#include "app/GenApplication.h"

#include <QRegularExpression>
#include <QStringList>

namespace renderer {

// Case and outer blanks are ignored, so " OpenGL " is accepted. Empty or unknown text gives
// nothing, and each caller chooses between an error and a fallback.
std::optional<Request> parseRequest(const QString& text)
{
    const QString name = text.trimmed().toLower();
    if (name == QLatin1String("auto"))
        return Request::Auto;
    if (name == QLatin1String("opengl"))
        return Request::OpenGl;
    if (name == QLatin1String("software"))
        return Request::Software;
    return std::nullopt;
}

QString requestName(Request request)
{
    switch (request) {
    case Request::OpenGl:
        return QStringLiteral("opengl");
    case Request::Software:
        return QStringLiteral("software");
    case Request::Auto:
        break;
    }
    return QStringLiteral("auto");
}

bool isSoftwareRasteriser(const QString& glRenderer)
{
    // "SWR (LLVM 11.0.1, 256 bits)" is Mesa's OpenSWR; the word alone, so
    // that no GPU name containing the letters matches.
    static const QRegularExpression pattern(QStringLiteral("llvmpipe|softpipe|swrast|software rasterizer|\\bswr\\b|"
                                                           "gdi generic|microsoft basic render driver|"
                                                           "apple software renderer"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(glRenderer).hasMatch();
}

// Has to follow the same precedence as decide(). With the setting "software" and no option the
// answer is false; with the option auto it is true, since the option hides the setting.
bool needsRenderer(const QByteArray& envBackend, std::optional<Request> option, const QString& setting)
{
    if (!envBackend.trimmed().isEmpty())
        return false;
    const Request request = option ? *option : parseRequest(setting).value_or(Request::Auto);
    return request == Request::Auto;
}

Decision decide(const QByteArray& envBackend, std::optional<Request> option, const QString& setting,
                const std::optional<QString>& glRenderer)
{
    // A variable holding only blanks counts as unset, here and in needsRenderer().
    if (!envBackend.trimmed().isEmpty())
        return { Backend::Environment, QStringLiteral("QT_QUICK_BACKEND=%1").arg(QString::fromLocal8Bit(envBackend.trimmed())) };
    // A stored "auto" or an unreadable setting leaves source empty, so the reason then starts with
    // plain "auto" and does not name the setting.
    Request request = Request::Auto;
    QString source;
    if (option) {
        request = *option;
        source = QStringLiteral("--renderer %1").arg(requestName(request));
    } else if (const std::optional<Request> stored = parseRequest(setting); stored && *stored != Request::Auto) {
        request = *stored;
        source = QStringLiteral("setting renderer=%1").arg(requestName(request));
    }
    if (request == Request::OpenGl)
        return { Backend::OpenGl, source };
    if (request == Request::Software)
        return { Backend::Software, source };
    const QString prefix = source.isEmpty() ? QStringLiteral("auto") : source;
    // Without a driver name there is no sign of a software rasteriser, so the choice stays with
    // OpenGL.
    if (!glRenderer || glRenderer->isEmpty())
        return { Backend::OpenGl, prefix + QStringLiteral(": OpenGL renderer unknown, Qt's default") };
    if (isSoftwareRasteriser(*glRenderer))
        return { Backend::Software, prefix + QStringLiteral(": OpenGL here is \"%1\", a software rasteriser").arg(*glRenderer) };
    return { Backend::OpenGl, prefix + QStringLiteral(": OpenGL here is \"%1\"").arg(*glRenderer) };
}

// envBackend counts only for Backend::Environment, where the variable's own value decides; the
// other two backends settle it by themselves.
bool sharesOpenGlContexts(const QByteArray& envBackend, Backend backend)
{
    switch (backend) {
    case Backend::Environment:
        return GenApplication::sharesOpenGlContexts(envBackend);
    case Backend::OpenGl:
        return true;
    case Backend::Software:
        break;
    }
    return false;
}

// Builds one line from the platform, its display and the OpenGL variables that are set, so equal
// surroundings give equal text. For "wayland;xcb" with WAYLAND_DISPLAY=wayland-0 and none of the
// others set, it is "wayland wayland-0".
QString displayKey(const QString& platformArgument, QByteArray (*env)(const char*))
{
    QString platform = platformArgument;
    if (platform.isEmpty())
        platform = QString::fromLocal8Bit(env("QT_QPA_PLATFORM"));
    if (platform.isEmpty())
        platform = QStringLiteral("xcb"); // Qt 5's default on Linux
    // "wayland;xcb" and "xcb:option=value": the first plugin, without options.
    platform = platform.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0).trimmed();
    // The prefix test lets variants such as "wayland-egl" use the Wayland display too.
    const char* const displayVariable = platform.startsWith(QLatin1String("wayland")) ? "WAYLAND_DISPLAY" : "DISPLAY";
    QStringList parts { platform, QString::fromLocal8Bit(env(displayVariable)) };
    for (const char* name : { "LIBGL_ALWAYS_SOFTWARE", "GALLIUM_DRIVER", "MESA_LOADER_DRIVER_OVERRIDE",
                              "__GLX_VENDOR_LIBRARY_NAME", "QT_XCB_GL_INTEGRATION", "QT_OPENGL" }) {
        // Unset and empty variables look the same in the key. The fixed order of the names keeps
        // the text comparable.
        const QByteArray value = env(name);
        if (!value.isEmpty())
            parts << QStringLiteral("%1=%2").arg(QLatin1String(name), QString::fromLocal8Bit(value));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace renderer
