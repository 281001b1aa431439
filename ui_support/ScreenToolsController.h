#pragma once

#include "platform/WindowResize.h"

#include <QQuickItem>
#include <QString>
#include <QVariantList>
#include <functional>

class QWindow;

// What the QML side of the frameless window cannot do or know by itself:
// cursor position, window geometry, the system resize drag, platform flags
// and font families. Created by the QML engine as the singleton
// "ScreenToolsController"; keeps no state of its own.
class ScreenToolsController : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool isAndroid READ isAndroid CONSTANT)
    Q_PROPERTY(bool isiOS READ isiOS CONSTANT)
    Q_PROPERTY(bool isMobile READ isMobile CONSTANT)
    Q_PROPERTY(bool isDebug READ isDebug CONSTANT)
    Q_PROPERTY(bool isMacOS READ isMacOS CONSTANT)
    Q_PROPERTY(bool isLinux READ isLinux CONSTANT)
    Q_PROPERTY(bool isWindows READ isWindows CONSTANT)
    Q_PROPERTY(bool isSerialAvailable READ isSerialAvailable CONSTANT)
    Q_PROPERTY(bool hasTouch READ hasTouch CONSTANT)
    Q_PROPERTY(QString iOSDevice READ iOSDevice CONSTANT)
    Q_PROPERTY(QString fixedFontFamily READ fixedFontFamily CONSTANT)
    Q_PROPERTY(QString normalFontFamily READ normalFontFamily CONSTANT)
    Q_PROPERTY(QString boldFontFamily READ boldFontFamily CONSTANT)

public:
    using ResizeStarter = std::function<bool(QWindow*, ResizeEdge)>;

    explicit ScreenToolsController(QQuickItem* parent = nullptr);

    Q_INVOKABLE int mouseX() const { return cursorX(); }
    Q_INVOKABLE int mouseY() const { return cursorY(); }
    Q_INVOKABLE void setWindowGeometry(int x, int y, int width, int height);
    Q_INVOKABLE void setWindowGeometryForWindow(QObject* windowObject, int x, int y, int width, int height);
    Q_INVOKABLE bool startSystemResizeForWindow(QObject* windowObject, bool left, bool top, bool right, bool bottom);
    Q_INVOKABLE double defaultFontDescent(int pointSize) const { return fontDescent(pointSize); }
    // The available area (without panels and docks) of every screen, in
    // virtual desktop coordinates: a list of {x, y, width, height}.
    Q_INVOKABLE QVariantList availableScreenGeometries() const;

    // The platform the program was built for.
    bool isAndroid() const { return false; }
    bool isiOS() const { return false; }
    bool isMobile() const { return false; }
    bool isDebug() const { return false; }
    bool isMacOS() const;
    bool isLinux() const;
    bool isWindows() const;
    bool isSerialAvailable() const { return true; }
    bool hasTouch() const;
    QString iOSDevice() const { return QString(); }
    QString fixedFontFamily() const;
    QString normalFontFamily() const;
    QString boldFontFamily() const;

    // Shared with the ScreenTools tool, which answers the same questions.
    static int cursorX();
    static int cursorY();
    static double fontDescent(int pointSize);

    // The window a resize drag may start on: null for anything that is not a
    // window and for a maximized or full-screen one, which has no edges.
    static QWindow* resizableWindow(QObject* windowObject);

    // Seam for tests: what actually hands the drag to the system.
    void setResizeStarter(ResizeStarter starter) { m_startResize = std::move(starter); }

private:
    ResizeStarter m_startResize = startSystemResize;
};
