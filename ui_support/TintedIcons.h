#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QUrl>
#include <atomic>

// Icons drawn in one colour. The image files only give the shape (alpha);
// the colour is painted into the image when it is made, so one SVG serves
// every theme and state and the scene graph draws a plain texture. (A
// colour overlay effect drew nothing at all under the software scene graph:
// the title bar and the menu lost their icons there.)

// The shape of `image` filled with `color`, its alpha kept.
QImage tintImage(const QImage& image, const QColor& color);

// "image://tinted/<AARRGGBB>/<source url>": the source read at the requested
// size and tinted. Images are made synchronously on the requesting thread,
// so a colour change (hover) never shows a frame without the icon.
class TintedIconProvider : public QQuickImageProvider
{
public:
    TintedIconProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // Images made by every provider of the process; tests read it.
    static int madeCount() { return s_made.load(); }

private:
    static std::atomic<int> s_made;
};

// The QML singleton "IconTint". Creating it installs the provider on its
// engine, so every engine that shows a tinted icon has one.
class IconTint : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QUrl source(const QUrl& source, const QColor& color) const;
};
