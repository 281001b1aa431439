#include "recording/ReportChart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace reportchart {

namespace {

const QColor kFrame(0xB0, 0xB8, 0xC0);
const QColor kGrid(0xE4, 0xE8, 0xEC);
const QColor kLabel(0x50, 0x5A, 0x64);

// A step of 1, 2 or 5 times a power of ten that gives about `count` lines.
double niceStep(double span, int count)
{
    const double raw = span / std::max(1, count);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : { 1.0, 2.0, 5.0, 10.0 }) {
        if (m * magnitude >= raw)
            return m * magnitude;
    }
    return 10.0 * magnitude;
}

int decimalsFor(double step)
{
    return step >= 1.0 ? 0 : std::min(4, static_cast<int>(std::ceil(-std::log10(step))));
}

QString clockText(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// The vertical grid of the time steps inside plot, with their labels under it.
void drawTimeGrid(QPainter& p, const QRectF& plot, double spanS, bool labels);

std::vector<Column> columns(const Series& series, double fromS, double toS, int width)
{
    std::vector<Column> cols(static_cast<std::size_t>(std::max(1, width)));
    const std::vector<double>& t = *series.seconds;
    const std::vector<float>& v = *series.values;
    const std::vector<int>& starts = *series.stretchStarts;
    const auto first = static_cast<std::size_t>(std::lower_bound(t.begin(), t.end(), fromS) - t.begin());
    const auto end
        = static_cast<std::size_t>(std::upper_bound(t.begin() + static_cast<std::ptrdiff_t>(first), t.end(), toS) - t.begin());
    const double span = std::max(1e-9, toS - fromS);
    const int last = static_cast<int>(cols.size()) - 1;
    // The next stretch's first row after `first`.
    auto nextStart = std::upper_bound(starts.begin(), starts.end(), static_cast<int>(first));
    bool pendingBreak = false;
    for (std::size_t r = first; r < end; ++r) {
        if (nextStart != starts.end() && static_cast<std::size_t>(*nextStart) == r) {
            pendingBreak = r > first;
            ++nextStart;
        }
        const float value = v[r];
        if (std::isnan(value)) {
            pendingBreak = true;
            continue;
        }
        const int x = std::clamp(static_cast<int>((t[r] - fromS) / span * cols.size()), 0, last);
        Column& c = cols[static_cast<std::size_t>(x)];
        if (!c.used) {
            c.used = true;
            c.breakBefore = pendingBreak;
            c.first = c.low = c.high = value;
        } else {
            c.low = std::min(c.low, value);
            c.high = std::max(c.high, value);
        }
        c.last = value;
        pendingBreak = false;
    }
    return cols;
}

void valueRange(const std::vector<Column>& cols, double* low, double* high)
{
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const Column& c : cols) {
        if (c.used && std::isfinite(c.low) && std::isfinite(c.high)) {
            lo = std::min(lo, double(c.low));
            hi = std::max(hi, double(c.high));
        }
    }
    if (!std::isfinite(lo)) {
        lo = 0.0;
        hi = 1.0;
    }
    // Readings start at zero on a charger: show it unless the values are far
    // from it, then keep some room at both ends.
    if (lo > 0 && lo < 0.5 * hi)
        lo = 0.0;
    // A steady value with noise on it: at least a tenth of its size from
    // top to bottom, so that it reads as a line with a little noise, not as
    // a band of noise filling the strip.
    const double magnitude = std::max(std::abs(lo), std::abs(hi));
    const double least = magnitude > 0.0 ? 0.1 * magnitude : 1.0;
    if (hi - lo < least) {
        const double middle = (hi + lo) / 2.0;
        lo = middle - least / 2.0;
        hi = middle + least / 2.0;
    }
    const double pad = (hi - lo) * 0.06;
    *low = lo == 0.0 ? 0.0 : lo - pad;
    *high = hi + pad;
}

void drawStrip(QPainter& p, const QRectF& plot, const Series& series, double fromS, double toS, bool labelTimes)
{
    const std::vector<Column> cols = columns(series, fromS, toS, static_cast<int>(std::floor(plot.width())));
    double low = 0.0;
    double high = 1.0;
    valueRange(cols, &low, &high);
    const double step = niceStep(high - low, 4);
    const int decimals = decimalsFor(step);
    auto yOf = [&](double value) { return plot.bottom() - (value - low) / (high - low) * plot.height(); };

    p.save();
    drawTimeGrid(p, plot, toS - fromS, labelTimes);
    QFont font = p.font();
    font.setPixelSize(13);
    p.setFont(font);
    for (double g = std::ceil(low / step) * step; g <= high + 1e-9; g += step) {
        const double y = yOf(g);
        p.setPen(QPen(kGrid, 1));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(kLabel);
        p.drawText(QRectF(plot.left() - 64, y - 9, 58, 18), Qt::AlignRight | Qt::AlignVCenter, QString::number(g, 'f', decimals));
    }
    p.setPen(QPen(kFrame, 1));
    p.drawRect(plot);

    // Inside the frame by a pixel, so the pen never paints over the border.
    p.setClipRect(plot.adjusted(1, 1, -1, -1));
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    bool open = false;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const Column& c = cols[i];
        if (!c.used)
            continue;
        const double x = plot.left() + i + 0.5;
        if (open && !c.breakBefore)
            path.lineTo(x, yOf(c.first));
        else
            path.moveTo(x, yOf(c.first));
        if (c.high > c.low) {
            path.lineTo(x, yOf(c.low));
            path.lineTo(x, yOf(c.high));
        }
        path.lineTo(x, yOf(c.last));
        open = true;
    }
    p.setPen(QPen(series.colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);

    // The title on a plate of its own in the corner, above the curve.
    p.setRenderHint(QPainter::Antialiasing, false);
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    const QRectF title(plot.left() + 1, plot.top() + 1, QFontMetricsF(font).horizontalAdvance(series.title) + 16, 22);
    p.fillRect(title, QColor(255, 255, 255, 230));
    p.setPen(series.colour);
    p.drawText(title, Qt::AlignCenter, series.title);
    p.restore();
}

qint64 timeStep(qint64 spanMs)
{
    // Steps of whole seconds, minutes or hours, at most 8 in the span.
    static const qint64 steps[] = { 1000,   2000,   5000,    10000,   15000,   30000,    60000,    120000,   300000,
                                    600000, 900000, 1800000, 3600000, 7200000, 10800000, 21600000, 43200000, 86400000 };
    for (const qint64 s : steps) {
        if (spanMs / s <= 8)
            return s;
    }
    return steps[std::size(steps) - 1];
}

void drawTimeGrid(QPainter& p, const QRectF& plot, double spanS, bool labels)
{
    const qint64 span = std::max<qint64>(1, std::llround(spanS * 1000.0));
    const qint64 step = timeStep(span);
    p.save();
    QFont font = p.font();
    font.setPixelSize(13);
    p.setFont(font);
    for (qint64 t = 0; t <= span; t += step) {
        const double x = plot.left() + double(t) / span * plot.width();
        p.setPen(QPen(kGrid, 1));
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        if (labels) {
            p.setPen(kLabel);
            p.drawText(QRectF(x - 50, plot.bottom() + 4, 100, 18), Qt::AlignHCenter | Qt::AlignTop, clockText(t));
        }
    }
    p.restore();
}

} // namespace reportchart
