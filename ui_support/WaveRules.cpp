/*
 * Pure arithmetic behind a scrolling sample chart: each result depends on the arguments alone, so
 * no state is shared between calls. The functions that move the view propose a new start and pass
 * it through clampViewStart, which keeps the window inside the history. A zoom takes two calls,
 * zoomedCount for the new width and then zoomViewStart with that width; the preview band likewise
 * needs its width before its position. Time labels run through spreadTicks, which picks one
 * precision for the whole row and formats with clockText.
 */
#include "ui_support/WaveRules.h"

#include <algorithm>
#include <cmath>

namespace waverules {

// The low bound is applied last, so it wins when low exceeds high.
double clamp(double value, double low, double high)
{
    return std::max(low, std::min(high, value));
}

static int clampInt(int value, int low, int high)
{
    return std::max(low, std::min(high, value));
}

int maxViewStart(int length, int viewCount)
{
    return std::max(0, length - viewCount);
}

int clampViewStart(int start, int length, int viewCount)
{
    return clampInt(start, 0, maxViewStart(length, viewCount));
}

int visibleCount(int length, int start, int viewCount)
{
    return std::max(0, std::min(viewCount, length - start));
}

// Dropping a block makes trims rare: with maxHistory 3000 and defaultView 60, sample 3001 drops
// 300, and the next trim comes 300 samples later.
int trimAmount(int length, int maxHistory, int defaultView)
{
    if (maxHistory <= 0 || length <= maxHistory)
        return 0;
    return std::max(defaultView, int(std::floor(0.1 * maxHistory)));
}

// Only the sign of deltaSteps counts. From 60, zooming in gives 49 (49.2 rounded) and out gives
// 73.
int zoomedCount(int count, int deltaSteps, int minCount, int maxCount)
{
    const double factor = deltaSteps > 0 ? 0.82 : 1.22;
    // JavaScript's Math.round: halves go up.
    return clampInt(int(std::floor(count * factor + 0.5)), minCount, maxCount);
}

int zoomViewStart(int start, int visible, int newCount, int length)
{
    // Uses the samples actually shown, so a partly filled view zooms around its data. Start 100,
    // visible 60 and newCount 49 give centre 130 and start 106.
    const int centre = start + visible / 2;
    return clampViewStart(centre - newCount / 2, length, newCount);
}

// startIndex and startX are both from the moment of the press, so rounding does not build up over
// a drag. Moving 100 px right on a 600 px plot with 60 samples shifts the start back by 10.
int dragViewStart(int startIndex, double startX, double x, double plotWidth, int viewCount, int length)
{
    if (plotWidth <= 0)
        return clampViewStart(startIndex, length, viewCount);
    const int shift = int(std::floor((x - startX) / plotWidth * viewCount + 0.5));
    return clampViewStart(startIndex - shift, length, viewCount);
}

int previewCenterStart(double ratio, int length, int viewCount)
{
    const double r = clamp(ratio, 0, 1);
    const int centre = int(std::floor(r * std::max(length - 1, 0) + 0.5));
    return clampViewStart(centre - viewCount / 2, length, viewCount);
}

int stepSize(int viewCount)
{
    return std::max(1, viewCount / 3);
}

int steppedViewStart(int start, int delta, int viewCount, int length)
{
    return clampViewStart(start + delta * stepSize(viewCount), length, viewCount);
}

double previewSelectionWidth(double plotWidth, int length, int viewCount)
{
    if (plotWidth <= 0 || length <= 0)
        return 0;
    const int shown = std::min(viewCount, length);
    // Keeps the band at least 14 px wide unless the plot is narrower: 60 of 3000 samples on 600 px
    // would be 12 px and becomes 14.
    return std::min(plotWidth, std::max(std::min(14.0, plotWidth), plotWidth * shown / length));
}

double previewSelectionX(double plotX, double plotWidth, double bandWidth, int length, int viewCount, int start)
{
    if (plotWidth <= 0 || length <= 0 || bandWidth >= plotWidth)
        return plotX;
    const int shown = std::min(viewCount, length);
    // Scales over the travel left beside the band, not the full plot, so a widened band still ends
    // flush right at the newest view.
    return plotX + (plotWidth - bandWidth) * clamp(double(start) / std::max(length - shown, 1), 0, 1);
}

Range autoVoltageRange(double lowest, double highest, double fixedMin, double fixedMax)
{
    const double low = std::min(fixedMin, std::isnan(lowest) ? fixedMin : lowest);
    const double high = std::max(fixedMax, std::isnan(highest) ? fixedMax : highest);
    // The half-unit margin also applies to the fixed range: 0 to 6 without data yields 0 to 7.
    return { std::max(0.0, std::floor(low - 0.5)), std::max(std::ceil(high + 0.5), 1.0) };
}

// Options must be in ascending order, as the first match is taken: 1.5 among 0.7, 1.4, 3.5, 7
// gives index 2. An empty list gives 0.
int currentRangeIndexFor(double value, const QVector<double>& options)
{
    const double v = (std::isnan(value) || value < 0) ? 0 : value;
    for (int i = 0; i < options.size(); ++i) {
        if (options.at(i) >= v)
            return i;
    }
    return std::max(0, int(options.size()) - 1);
}

int clampRangeIndex(double index, int count)
{
    const int i = std::isnan(index) ? 0 : int(std::floor(index));
    return clampInt(i, 0, std::max(0, count - 1));
}

int offScale(double value, double min, double max)
{
    if (std::isnan(value))
        return 0;
    return value > max ? 1 : (value < min ? -1 : 0);
}

QVector<double> standardCurve(int count)
{
    QVector<double> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double t = count > 1 ? double(i) / (count - 1) : 0;
        out.append(4.6 + 0.35 * std::sin(2 * M_PI * t) + 0.08 * std::sin(5 * M_PI * t));
    }
    return out;
}

int responsiveTickCount(double pixelWidth, int maxCount, int minCount, double unit)
{
    // The added one counts the label at the left end; the floor of 1 px avoids dividing by zero
    // when unit is 0.
    return clampInt(int(std::floor(pixelWidth / std::max(1.0, 16 * unit))) + 1, minCount, maxCount);
}

static QString pad2(long long n)
{
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

QString clockText(double seconds, int decimals)
{
    if (std::isnan(seconds))
        seconds = 0;
    const double scale = std::pow(10.0, decimals);
    // The small allowance keeps 0.3 * 10 (2.9999999...) from reading 0.2.
    const long long units = (long long)std::floor(std::max(0.0, seconds) * scale + 1e-6);
    const long long whole = units / (long long)scale;
    QString text = pad2(whole / 3600) + QLatin1Char(':') + pad2((whole % 3600) / 60) + QLatin1Char(':') + pad2(whole % 60);
    if (decimals > 0) {
        const long long fraction = units % (long long)scale;
        text += QLatin1Char('.') + QString::number(fraction).rightJustified(decimals, QLatin1Char('0'));
    }
    return text;
}

int labelDecimals(double gap)
{
    int decimals = 0;
    double unit = 1;
    // Neighbours at least one display unit apart never cut to the same text.
    while (decimals < 3 && gap + 1e-9 < unit) {
        ++decimals;
        unit /= 10;
    }
    return decimals;
}

QVector<Tick> spreadTicks(double start, double span, int count)
{
    QVector<Tick> out;
    if (count <= 0)
        return out;
    const int decimals = count > 1 ? labelDecimals(span / (count - 1)) : 0;
    out.reserve(count);
    for (int k = 0; k < count; ++k) {
        const double r = count > 1 ? double(k) / (count - 1) : 0;
        out.append({ r, clockText(start + span * r, decimals) });
    }
    return out;
}

QVector<Tick> mainTimeTicks(int length, int start, int viewCount, int count, double interval)
{
    if (length <= 0)
        return {};
    // The span covers viewCount - 1 intervals, first sample to last; a one-sample view falls back
    // to one interval so its labels still advance.
    return spreadTicks(start * interval, std::max((viewCount - 1) * interval, interval), count);
}

QVector<Tick> previewTimeTicks(int length, int count, double interval)
{
    const double span = std::max(0.0, (length - 1) * interval);
    if (span <= 0)
        return {};
    return spreadTicks(0, span, count);
}

double labelX(double plotX, double plotWidth, double ratio, double labelWidth)
{
    const double x = plotX + plotWidth * ratio - labelWidth / 2;
    // A label wider than the plot starts at the plot's left edge.
    return clamp(x, plotX, std::max(plotX, plotX + plotWidth - labelWidth));
}

double hoverChartX(double plotX, double plotWidth, int local, int viewCount)
{
    return plotX + plotWidth * local / std::max(viewCount - 1, 1);
}

double hoverTimeSec(double mainTimeSec, int length, int index, double interval)
{
    const double t = std::isnan(mainTimeSec) ? 0 : mainTimeSec;
    // The newest sample has age zero; at 0.08 s per sample, one 50 places older reads 4 s earlier.
    return std::max(0.0, t - ((length - 1) - index) * interval);
}

Point tipPosition(double anchorX, double anchorY, double tipWidth, double tipHeight, double chartWidth, double chartHeight,
                  double margin)
{
    const double x = std::min(anchorX + 14, chartWidth - tipWidth - margin);
    const double y = std::min(anchorY + 14, chartHeight - tipHeight - margin);
    // The top-left margin is applied last, so a tip too large for the chart overflows right or
    // down.
    return { std::max(margin, x), std::max(margin, y) };
}

} // namespace waverules
