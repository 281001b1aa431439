#include "ui_support/WindowShadow.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <vector>

namespace {

// A box of half-width `reach` pixels, its two end taps weighted by the
// fraction of a pixel they cover.
std::vector<float> boxKernel(qreal reach, int extent)
{
    std::vector<float> kernel(2 * extent + 1);
    float sum = 0;
    for (int i = -extent; i <= extent; ++i) {
        const float v = float(qBound<qreal>(0, reach + 0.5 - qAbs(i), 1));
        kernel[i + extent] = v;
        sum += v;
    }
    for (float& v : kernel)
        v /= sum;
    return kernel;
}

// Separable blur of the alpha channel of a premultiplied black image.
void blurAlpha(QImage& image, qreal reach, int extent)
{
    const int w = image.width();
    const int h = image.height();
    const std::vector<float> kernel = boxKernel(reach, extent);
    std::vector<float> alpha(size_t(w) * h), tmp(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * w + x] = qAlpha(line[x]) / 255.0f;
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int k = -extent; k <= extent; ++k) {
                const int sx = x + k;
                if (sx >= 0 && sx < w)
                    acc += kernel[k + extent] * alpha[size_t(y) * w + sx];
            }
            tmp[size_t(y) * w + x] = acc;
        }
    }
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int k = -extent; k <= extent; ++k) {
                const int sy = y + k;
                if (sy >= 0 && sy < h)
                    acc += kernel[k + extent] * tmp[size_t(sy) * w + x];
            }
            line[x] = qRgba(0, 0, 0, qBound(0, qRound(acc * 255), 255));
        }
    }
}

} // namespace

WindowShadowPatch makeWindowShadowPatch(qreal blurRadius, qreal cornerRadius, int offset)
{
    WindowShadowPatch patch;
    const qreal radius = qMax<qreal>(0, blurRadius);
    // The Graphical Effects shadow of these settings (10 samples over the
    // radius) falls off almost linearly from the outline to nothing at about
    // one radius beyond it, darker at the outline than a Gaussian. Measured
    // beside it, a box blur of half-width 0.66 r over an outline grown by
    // 0.34 r gives the same fall-off within about 15 levels of alpha.
    const qreal reach = 0.66 * radius;
    const qreal grow = 0.34 * radius;
    const int extent = qCeil(reach);
    const int corner = qCeil(qMax<qreal>(0, cornerRadius));
    patch.pad = extent + qCeil(grow) + 2;
    // The edges are stretched from one row or column, so the corner part must
    // reach past the rounding and past the blur's reach from the far corner.
    patch.border = patch.pad + corner + extent + 1;
    const int side = 2 * patch.border + 1;

    patch.image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    patch.image.fill(Qt::transparent);
    const QRectF frame(patch.pad, patch.pad, side - 2 * patch.pad, side - 2 * patch.pad);
    {
        QPainter p(&patch.image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(frame.translated(offset, offset).adjusted(-grow, -grow, grow, grow), cornerRadius + grow,
                          cornerRadius + grow);
    }
    if (extent > 0)
        blurAlpha(patch.image, reach, extent);
    {
        // Inside the frame nothing is drawn: a see-through frame must not
        // darken over its own shadow.
        QPainter p(&patch.image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(frame, cornerRadius, cornerRadius);
    }
    return patch;
}

QVariantMap WindowShadow::ninePatch(qreal blurRadius, qreal cornerRadius)
{
    const QString key = QString::number(blurRadius) + QLatin1Char('/') + QString::number(cornerRadius);
    const auto found = m_cache.constFind(key);
    if (found != m_cache.constEnd())
        return *found;

    const WindowShadowPatch patch = makeWindowShadowPatch(blurRadius, cornerRadius);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    patch.image.save(&buffer, "PNG");
    QVariantMap entry {
        { QStringLiteral("source"), QString(QLatin1String("data:image/png;base64,") + QLatin1String(png.toBase64())) },
        { QStringLiteral("pad"), patch.pad },
        { QStringLiteral("border"), patch.border },
    };
    m_cache.insert(key, entry);
    ++m_generated;
    emit generatedCountChanged();
    return entry;
}
