#pragma once

#include <QString>
#include <QVector>

// The navigation and read-out rules of the power wave chart as plain
// functions of numbers: view window, trimming, zoom, drag, preview band,
// stepping, axis ranges, time labels and hover geometry. WaveHistory applies
// them; the tests check them as tables without a window.
namespace waverules {

double clamp(double value, double low, double high);

// --- view window -------------------------------------------------------------

int maxViewStart(int length, int viewCount);
int clampViewStart(int start, int length, int viewCount);
int visibleCount(int length, int start, int viewCount);
// Samples to drop from the front: none up to maxHistory, then
// max(defaultView, 10 % of maxHistory). maxHistory 0 keeps everything.
int trimAmount(int length, int maxHistory, int defaultView);

// Wheel up (+1) narrows the view by 18 %, wheel down (-1) widens it by 22 %.
int zoomedCount(int count, int deltaSteps, int minCount, int maxCount);
// The view start that keeps the centre of the old view in the middle.
int zoomViewStart(int start, int visible, int newCount, int length);
// Dragging to the right shows older samples.
int dragViewStart(int startIndex, double startX, double x, double plotWidth, int viewCount, int length);
// The view centred on a fraction (0..1) of the whole history.
int previewCenterStart(double ratio, int length, int viewCount);
int stepSize(int viewCount);
int steppedViewStart(int start, int delta, int viewCount, int length);

// --- preview band ------------------------------------------------------------

double previewSelectionWidth(double plotWidth, int length, int viewCount);
double previewSelectionX(double plotX, double plotWidth, double bandWidth, int length, int viewCount, int start);

// --- axes --------------------------------------------------------------------

struct Range
{
    double min = 0;
    double max = 0;
};
// The automatic voltage range: the tracking starts from the fixed range, so
// it is never narrower than it. NaN bounds mean nothing was drawn.
Range autoVoltageRange(double lowest, double highest, double fixedMin, double fixedMax);
// The first option at least as large as value; the last when none is.
int currentRangeIndexFor(double value, const QVector<double>& options);
int clampRangeIndex(double index, int count);
// +1 when value lies above max, -1 below min, 0 inside (or not a number).
int offScale(double value, double min, double max);

QVector<double> standardCurve(int count);

// --- time labels -------------------------------------------------------------

struct Tick
{
    double ratio = 0;
    QString label;
    bool operator==(const Tick& o) const { return ratio == o.ratio && label == o.label; }
};

int responsiveTickCount(double pixelWidth, int maxCount, int minCount, double unit);
// "hh:mm:ss", with `decimals` tenths/hundredths appended; seconds are cut,
// not rounded, so a label never shows a time that has not yet come.
QString clockText(double seconds, int decimals = 0);
// Decimals the labels need so that neighbours spaced `gap` seconds apart
// never read the same: 0 from a second up, then 1, 2, at most 3.
int labelDecimals(double gap);
// `count` labels spread evenly over [start, start + span].
QVector<Tick> spreadTicks(double start, double span, int count);
// Labels under the main chart: they follow the view width, not the data.
QVector<Tick> mainTimeTicks(int length, int start, int viewCount, int count, double interval);
QVector<Tick> previewTimeTicks(int length, int count, double interval);

// Left edge of a label centred at ratio along the plot, kept inside it.
double labelX(double plotX, double plotWidth, double ratio, double labelWidth);

// --- hover -------------------------------------------------------------------

double hoverChartX(double plotX, double plotWidth, int local, int viewCount);
// The device's elapsed time minus the age of the sample.
double hoverTimeSec(double mainTimeSec, int length, int index, double interval);
// Tip offset 14 px from its anchor, but at least margin px inside the chart.
struct Point
{
    double x = 0;
    double y = 0;
};
Point tipPosition(double anchorX, double anchorY, double tipWidth, double tipHeight, double chartWidth, double chartHeight,
                  double margin);

} // namespace waverules
