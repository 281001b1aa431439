#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

// What the GUI smoke tests and the page benchmarks share: letting the
// window draw, saving what it shows into <build>/screenshots (for targets
// that define AMPLIQ_SCREENSHOT_DIR), and finding items the way a user sees
// them.
namespace smoke {

// Frames for `ms` after a change, so that animations started by it have at
// least begun and a grab shows the new state.
inline void settle(QQuickWindow* window, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
        window->update();
        swapped.wait(100);
    }
}

#ifdef AMPLIQ_SCREENSHOT_DIR
inline bool save(QQuickWindow* window, const QString& name, QString* message)
{
    const QImage image = window->grabWindow();
    if (image.isNull() || image.width() < 100 || image.height() < 100) {
        *message = name + QStringLiteral(": empty grab");
        return false;
    }
    // Something is drawn: a frame that is one colour everywhere means the
    // scene failed to render.
    const QRgb corner = image.pixel(image.width() / 2, image.height() / 2);
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 7)
        for (int x = 0; x < image.width() && !varied; x += 7)
            varied = image.pixel(x, y) != corner;
    if (!varied) {
        *message = name + QStringLiteral(": uniform image");
        return false;
    }
    const QString path = QStringLiteral(AMPLIQ_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
    if (!image.save(path)) {
        *message = QStringLiteral("cannot write ") + path;
        return false;
    }
    qInfo("%s", qPrintable(path));
    return true;
}
#endif

// Delegates of repeaters are children of their visual parent only, so
// QObject::findChild does not reach them.
inline QQuickItem* visualChild(QQuickItem* parent, const QString& name)
{
    for (QQuickItem* child : parent->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = visualChild(child, name))
            return found;
    }
    return nullptr;
}

// The same, starting with `root` itself.
inline QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    return visualChild(root, name);
}

} // namespace smoke
