/*
 * Turns JavaScript sample arrays into point lists and puts them into chart series. Each feed call
 * wraps its arrays in SampleArray, lets the wavepoints functions choose indices and build the
 * points, then replaces the series content in one step. No state is kept between calls, so the
 * caller passes arrays and view position every time.
 */
#include "SeriesFeeder.h"

#include "WavePoints.h"

#include <QXYSeries>
#include <cmath>

namespace {

QtCharts::QXYSeries* xySeries(QObject* object)
{
    return qobject_cast<QtCharts::QXYSeries*>(object);
}

// Reads single elements of a JavaScript array without converting the whole
// array: the history holds up to 3000 samples and a tick draws 60 of them.
class SampleArray
{
public:
    // The length is read once here; anything but an array counts as empty, so every read from it
    // gives 0.
    explicit SampleArray(const QJSValue& array)
        : m_array(array)
        , m_length(array.isArray() ? array.property(QStringLiteral("length")).toInt() : 0)
    {
    }
    int length() const { return m_length; }
    double operator()(int index) const
    {
        if (index < 0 || index >= m_length)
            return 0;
        const double v = m_array.property(quint32(index)).toNumber();
        // An undefined element converts to NaN. As it becomes 0 here, Extent counts it, and one
        // gap among voltages of 3.7 to 4.2 makes minVoltage 0.
        return std::isnan(v) ? 0 : v;
    }

private:
    QJSValue m_array;
    int m_length = 0;
};

} // namespace

QVariantMap SeriesFeeder::feedView(QObject* voltageSeries, QObject* currentSeries, const QJSValue& voltageSamples,
                                   const QJSValue& currentSamples, int viewStart, int viewWidth) const
{
    const SampleArray voltage(voltageSamples);
    const SampleArray current(currentSamples);
    // The voltage length alone sets the window for both series: a shorter current array is filled
    // up with zeros, a longer one is cut.
    const wavepoints::IndexRange range = wavepoints::viewWindow(voltage.length(), viewStart, viewWidth);

    wavepoints::Extent voltageExtent;
    wavepoints::Extent currentExtent;
    const QVector<QPointF> voltagePoints = wavepoints::viewPoints(range, voltage, &voltageExtent);
    const QVector<QPointF> currentPoints = wavepoints::viewPoints(range, current, &currentExtent);
    // Runs for an empty range too, since replacing with an empty list clears the old curve.
    if (auto* s = xySeries(voltageSeries))
        s->replace(voltagePoints);
    if (auto* s = xySeries(currentSeries))
        s->replace(currentPoints);

    QVariantMap answer;
    answer.insert(QStringLiteral("count"), range.count);
    if (voltageExtent.valid) {
        answer.insert(QStringLiteral("minVoltage"), voltageExtent.low);
        answer.insert(QStringLiteral("maxVoltage"), voltageExtent.high);
    }
    answer.insert(QStringLiteral("maxCurrent"), currentExtent.valid ? currentExtent.high : 0.0);
    return answer;
}

QVariantMap SeriesFeeder::feedStandard(QObject* series, const QJSValue& standardSamples, int viewStart, int viewWidth) const
{
    const SampleArray standard(standardSamples);
    // No start index goes in: the curve is read from its element 0, and viewStart only shifts x.
    const int count = wavepoints::standardPointCount(standard.length(), viewWidth);
    wavepoints::Extent extent;
    const QVector<QPointF> points = wavepoints::standardPoints(viewStart, count, standard, &extent);
    if (auto* s = xySeries(series))
        s->replace(points);

    QVariantMap answer;
    answer.insert(QStringLiteral("count"), count);
    if (extent.valid) {
        answer.insert(QStringLiteral("minVoltage"), extent.low);
        answer.insert(QStringLiteral("maxVoltage"), extent.high);
    }
    return answer;
}

int SeriesFeeder::feedPreview(QObject* voltageSeries, QObject* currentSeries, const QJSValue& voltageSamples,
                              const QJSValue& currentSamples, int maxPoints, double intervalSec) const
{
    const SampleArray voltage(voltageSamples);
    const SampleArray current(currentSamples);
    // As in feedView, voltage decides the length, so both previews share their x values.
    const int length = voltage.length();
    const QVector<QPointF> voltagePoints = wavepoints::previewPoints(length, maxPoints, intervalSec, voltage);
    const QVector<QPointF> currentPoints = wavepoints::previewPoints(length, maxPoints, intervalSec, current);
    if (auto* s = xySeries(voltageSeries))
        s->replace(voltagePoints);
    if (auto* s = xySeries(currentSeries))
        s->replace(currentPoints);
    return voltagePoints.size();
}
