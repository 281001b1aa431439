/*
 * Tints icons by way of an image URL. IconTint::source() packs the colour and the encoded source
 * into the URL; requestImage() splits that id again, reads the file at the wanted size and passes
 * it to tintImage(). Both ends must agree on the layout of the id.
 */
#include "ui_support/TintedIcons.h"

#include <QImageReader>
#include <QPainter>

std::atomic<int> TintedIconProvider::s_made { 0 };

QImage tintImage(const QImage& image, const QColor& color)
{
    QImage tinted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&tinted);
    // SourceIn multiplies the fill by the alpha already there, so a half-covered edge pixel gets
    // half the colour. An image without alpha becomes a full rectangle.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(tinted.rect(), color);
    return tinted;
}

TintedIconProvider::TintedIconProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage TintedIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const int slash = id.indexOf(QLatin1Char('/'));
    if (slash <= 0)
        return QImage();
    const QColor color(QLatin1Char('#') + id.left(slash));
    const QUrl url(QUrl::fromPercentEncoding(id.mid(slash + 1).toUtf8()));
    // Only the program's own resources and local files: the id comes from
    // QML, which names its icons itself.
    const QString path = url.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + url.path() : url.toLocalFile();
    if (path.isEmpty() || !color.isValid())
        return QImage();

    QImageReader reader(path);
    const QSize natural = reader.size();
    // Both sides given: the image is fitted into the box, so 100x50 asked for at 40x40 is read at
    // 40x20.
    if (requestedSize.isValid() && !requestedSize.isEmpty()) {
        QSize scaled = natural.isValid() ? natural : requestedSize;
        scaled.scale(requestedSize, Qt::KeepAspectRatio);
        reader.setScaledSize(scaled);
    } else if (requestedSize.height() > 0 && natural.isValid() && natural.height() > 0) {
        // Only a height asked for (the icons' sourceSize.height): keep the aspect.
        reader.setScaledSize(QSize(qMax(1, natural.width() * requestedSize.height() / natural.height()), requestedSize.height()));
    } else if (requestedSize.width() > 0 && natural.isValid() && natural.width() > 0) {
        // Integer division could give zero for a flat image: 100x2 at width 20 would be 0 high, so
        // at least 1 is kept.
        reader.setScaledSize(QSize(requestedSize.width(), qMax(1, natural.height() * requestedSize.width() / natural.width())));
    }
    const QImage image = reader.read();
    if (image.isNull())
        return QImage();
    ++s_made;
    if (size)
        *size = image.size();
    return tintImage(image, color);
}

QUrl IconTint::source(const QUrl& source, const QColor& color) const
{
    if (source.isEmpty())
        return QUrl();
    // The '#' is dropped because it would start a URL fragment, and the source is encoded so that
    // its own slashes and colon stay inside one path segment.
    return QUrl(QStringLiteral("image://tinted/") + color.name(QColor::HexArgb).mid(1) + QLatin1Char('/')
                + QString::fromLatin1(QUrl::toPercentEncoding(source.toString())));
}
