#pragma once

#include <QJSValue>
#include <QObject>
#include <QVariantMap>

// Feeds the wave page's line series. The page keeps its sample arrays in
// QML; every 80 ms it asks for the view window (and every fifth time for the
// whole history) to be drawn. Clearing a series and appending point by point
// from QML costs a signal and a repaint request per point; here each series
// gets its prepared point list in one QXYSeries::replace() call, and only
// the array elements that are drawn are read.
//
// Series arguments are the QML LineSeries items (QXYSeries underneath);
// anything else is ignored. Sample arguments are JavaScript arrays of
// numbers; a missing or non-numeric element draws as 0.
class SeriesFeeder : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The view window of both histories. Answers "count" (points per series),
    // and the extent of what was drawn: "minVoltage"/"maxVoltage" (absent
    // when nothing was drawn) and "maxCurrent" (0 when nothing was drawn).
    Q_INVOKABLE QVariantMap feedView(QObject* voltageSeries, QObject* currentSeries, const QJSValue& voltageSamples,
                                     const QJSValue& currentSamples, int viewStart, int viewWidth) const;
    // The standard curve from the view's left edge, cut to the view width.
    // Answers "count" and, when something was drawn, "minVoltage"/"maxVoltage".
    Q_INVOKABLE QVariantMap feedStandard(QObject* series, const QJSValue& standardSamples, int viewStart, int viewWidth) const;
    // The whole history thinned to at most maxPoints per series, x in
    // seconds. Answers the number of points per series.
    Q_INVOKABLE int feedPreview(QObject* voltageSeries, QObject* currentSeries, const QJSValue& voltageSamples,
                                const QJSValue& currentSamples, int maxPoints, double intervalSec) const;
};
