/*
 * Passes window, screen, cursor and font questions from QML on to Qt and the platform helpers.
 * Cursor, screen and font values are read anew on each call. A resize drag passes
 * resizableWindow(), then the choice of an edge, then the replaceable starter, and ends with false
 * at the first step that refuses.
 */
#include "ui_support/ScreenToolsController.h"

#include "platform/Fonts.h"

#include <QCursor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTouchDevice>
#include <QWindow>

ScreenToolsController::ScreenToolsController(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void ScreenToolsController::setWindowGeometry(int x, int y, int width, int height)
{
    // Without a focused window the first visible top-level window is moved, in the order Qt lists
    // them. If there is none, the call does nothing.
    QWindow* window = QGuiApplication::focusWindow();
    if (!window) {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        for (QWindow* candidate : windows) {
            if (candidate->isVisible()) {
                window = candidate;
                break;
            }
        }
    }
    if (window)
        window->setGeometry(x, y, width, height);
}

void ScreenToolsController::setWindowGeometryForWindow(QObject* windowObject, int x, int y, int width, int height)
{
    // The cast gives null for a null pointer as well as for an object that is not a window, so
    // both are ignored.
    if (auto* window = qobject_cast<QWindow*>(windowObject))
        window->setGeometry(x, y, width, height);
}

QVariantList ScreenToolsController::availableScreenGeometries() const
{
    QVariantList out;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        const QRect r = screen->availableGeometry();
        out << QVariantMap { { QStringLiteral("x"), r.x() },
                             { QStringLiteral("y"), r.y() },
                             { QStringLiteral("width"), r.width() },
                             { QStringLiteral("height"), r.height() } };
    }
    return out;
}

bool ScreenToolsController::startSystemResizeForWindow(QObject* windowObject, bool left, bool top, bool right, bool bottom)
{
    QWindow* window = resizableWindow(windowObject);
    if (!window)
        return false;
    const ResizeEdge edge = resizeEdgeFor(left, top, right, bottom);
    if (edge == ResizeEdge::None)
        return false;
    // An empty std::function tests false, so a cleared starter gives false here instead of
    // throwing when called.
    return m_startResize && m_startResize(window, edge);
}

QWindow* ScreenToolsController::resizableWindow(QObject* windowObject)
{
    auto* window = qobject_cast<QWindow*>(windowObject);
    if (!window)
        return nullptr;
    // The states are combined flags, so one mask test also catches a window that is maximized and
    // full-screen at once.
    if (window->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return nullptr;
    return window;
}

bool ScreenToolsController::isMacOS() const
{
#ifdef Q_OS_MACOS
    return true;
#else
    return false;
#endif
}

bool ScreenToolsController::isLinux() const
{
#ifdef Q_OS_LINUX
    return true;
#else
    return false;
#endif
}

bool ScreenToolsController::isWindows() const
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

bool ScreenToolsController::hasTouch() const
{
    return !QTouchDevice::devices().isEmpty();
}

QString ScreenToolsController::fixedFontFamily() const
{
    // The font database needs a QGuiApplication. Under a plain QCoreApplication, or with no
    // application object, the cast gives null and the platform's fallback name is used.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return platformFallbackFixedFontFamily();
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

QString ScreenToolsController::normalFontFamily() const
{
    return platformNormalFontFamily();
}

QString ScreenToolsController::boldFontFamily() const
{
    return platformBoldFontFamily();
}

int ScreenToolsController::cursorX()
{
    return QCursor::pos().x();
}

int ScreenToolsController::cursorY()
{
    return QCursor::pos().y();
}

double ScreenToolsController::fontDescent(int pointSize)
{
    QFont font(platformNormalFontFamily());
    // Qt ignores a point size of zero or less with a warning, so the descent is then that of the
    // default size.
    font.setPointSize(pointSize);
    return QFontMetrics(font).descent();
}
