// Which samples the wave page draws (pure index rules, as a table) and the
// feeder that hands them to real Qt Charts series in one replace() each.
#include "ui_support/SeriesFeeder.h"
#include "ui_support/WavePoints.h"

#include <QJSEngine>
#include <QLineSeries>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>

using namespace wavepoints;

namespace {

// The array belongs to the engine passed in, so that engine has to outlive every value made here.
// The tests declare it first for that reason.
QJSValue jsArray(QJSEngine& engine, const QVector<double>& values)
{
    QJSValue array = engine.newArray(quint32(values.size()));
    for (int i = 0; i < values.size(); ++i)
        array.setProperty(quint32(i), values.at(i));
    return array;
}

// Each value is start + i * step and not a running sum, so no rounding error builds up. That lets
// a test compare sample 14 of ramp(3000, 4, 0.001) with 4 + 14 * 0.001.
QVector<double> ramp(int n, double start = 0, double step = 1)
{
    QVector<double> out;
    for (int i = 0; i < n; ++i)
        out.append(start + i * step);
    return out;
}

} // namespace

// Each slot ending in _data() fills the table for the slot of the same name, which Qt Test then
// runs once per row. Slots without such a partner run once.
class TestSeriesFeeder : public QObject
{
    Q_OBJECT

private slots:
    void viewWindow_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("empty history") << 0 << 0 << 60 << 0 << 0;
        QTest::newRow("one sample") << 1 << 0 << 60 << 0 << 1;
        QTest::newRow("fewer than the view") << 42 << 0 << 60 << 0 << 42;
        QTest::newRow("newest 60 of 3000") << 3000 << 2940 << 60 << 2940 << 60;
        QTest::newRow("zoomed to 15") << 3000 << 100 << 15 << 100 << 15;
        // Only samples 90 to 99 exist from this start on, so the count drops to 10 and the start
        // stays where it was asked for.
        QTest::newRow("start near the end is cut") << 100 << 90 << 60 << 90 << 10;
        // The start is pulled back to the length, 100, and the count is 0, so first + count still
        // stays within the history.
        QTest::newRow("start past the end") << 100 << 150 << 60 << 100 << 0;
        // The start moves up to 0 and the width is kept whole: 60 samples, not the 55 that would
        // remain if the part before 0 were cut off.
        QTest::newRow("negative start") << 100 << -5 << 60 << 0 << 60;
        QTest::newRow("zero width") << 100 << 0 << 0 << 0 << 0;
    }
    void viewWindow()
    {
        QFETCH(int, length);
        QFETCH(int, start);
        QFETCH(int, width);
        QFETCH(int, first);
        QFETCH(int, count);
        // The qualified name is needed: inside the class the test slot of the same name hides the
        // function that the using directive brings in.
        const IndexRange r = wavepoints::viewWindow(length, start, width);
        QCOMPARE(r.first, first);
        QCOMPARE(r.count, count);
    }

    void preview_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("points");
        QTest::newRow("empty") << 0 << 1 << 0;
        QTest::newRow("one") << 1 << 1 << 1;
        QTest::newRow("320 drawn whole") << 320 << 1 << 320;
        // One sample over the limit of 320 doubles the step. Samples 0, 2, up to 320 are then
        // drawn, which makes 161 points.
        QTest::newRow("321 halves") << 321 << 2 << 161;
        QTest::newRow("2700 after a trim") << 2700 << 9 << 300;
        QTest::newRow("3000 full history") << 3000 << 10 << 300;
        // 2999 / 320 is 9.4, rounded up to a step of 10. Samples 0, 10, up to 2990 give 300
        // points, as many as the full 3000.
        QTest::newRow("2999") << 2999 << 10 << 300;
    }
    void preview()
    {
        QFETCH(int, length);
        QFETCH(int, step);
        QFETCH(int, points);
        QCOMPARE(previewStep(length, 320), step);
        QCOMPARE(previewPointCount(length, 320), points);
        // The getter returns its own index, so the y of each built point tells which sample it was
        // read from.
        const QVector<QPointF> built = previewPoints(length, 320, 0.08, [](int i) { return double(i); });
        QCOMPARE(built.size(), points);
        for (int k = 0; k < built.size(); ++k) {
            QCOMPARE(built.at(k).y(), double(k * step));
            // qFuzzyCompare() works relative to its arguments and is no use against 0, which is
            // the x of the first point. Adding 1 to both sides avoids that.
            QVERIFY(qFuzzyCompare(1 + built.at(k).x(), 1 + k * step * 0.08));
        }
    }

    void standardIsCutToTheView_data()
    {
        QTest::addColumn<int>("standardLength");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::newRow("generated 60 in a 60 view") << 60 << 60 << 60;
        QTest::newRow("generated 60 zoomed to 15") << 60 << 15 << 15;
        QTest::newRow("imported 3000") << 3000 << 60 << 60;
        QTest::newRow("imported 7") << 7 << 60 << 7;
        QTest::newRow("none") << 0 << 60 << 0;
    }
    void standardIsCutToTheView()
    {
        QFETCH(int, standardLength);
        QFETCH(int, width);
        QFETCH(int, count);
        QCOMPARE(standardPointCount(standardLength, width), count);
        // The curve starts at the view's left edge, whatever the view start.
        const QVector<QPointF> points = standardPoints(500, count, [](int j) { return 4.0 + j; });
        QCOMPARE(points.size(), count);
        if (count > 0) {
            QCOMPARE(points.first(), QPointF(500, 4.0));
            QCOMPARE(points.last(), QPointF(500 + count - 1, 4.0 + count - 1));
        }
    }

    void extentSkipsNaN()
    {
        Extent e;
        QVERIFY(!e.valid);
        e.include(std::nan(""));
        QVERIFY(!e.valid);
        // The NaN comes after the lowest value and before the highest, so the low end has to
        // survive it and the high end still has to move afterwards.
        for (double v : { 5.1, 4.5, std::nan(""), 9.2 })
            e.include(v);
        QVERIFY(e.valid);
        QCOMPARE(e.low, 4.5);
        QCOMPARE(e.high, 9.2);
    }

    // The page's arrays go in as JavaScript arrays; each series gets the view
    // window in a single replace (one pointsReplaced, no pointAdded).
    void feedViewReplacesOnce()
    {
        QJSEngine engine;
        QtCharts::QLineSeries voltage;
        QtCharts::QLineSeries current;
        voltage.append(1, 1); // stale points from the last tick
        // The spies start after the stale point was appended, so the counts below hold only what
        // feedView() emits.
        QSignalSpy replaced(&voltage, &QtCharts::QXYSeries::pointsReplaced);
        QSignalSpy added(&voltage, &QtCharts::QXYSeries::pointAdded);
        SeriesFeeder feeder;
        const QVector<double> v = ramp(100, 4.5, 0.01);
        QVector<double> a = ramp(100, 0.1, 0.001);
        // A peak inside the window, where the ramp itself ends at 0.199. Sample 95 with a view
        // start of 40 becomes point 55 of the series.
        a[95] = 0.71;
        const QVariantMap answer = feeder.feedView(&voltage, &current, jsArray(engine, v), jsArray(engine, a), 40, 60);
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(added.count(), 0);
        QCOMPARE(voltage.count(), 60);
        QCOMPARE(current.count(), 60);
        QCOMPARE(voltage.at(0), QPointF(40, v[40]));
        QCOMPARE(voltage.at(59), QPointF(99, v[99]));
        QCOMPARE(current.at(55), QPointF(95, 0.71));
        QCOMPARE(answer.value("count").toInt(), 60);
        // The ramp rises, so the lowest drawn voltage is the first one in the window, 4.9 V. The
        // 4.5 V at sample 0 lies outside the view and must not count.
        QCOMPARE(answer.value("minVoltage").toDouble(), v[40]);
        QCOMPARE(answer.value("maxVoltage").toDouble(), v[99]);
        QCOMPARE(answer.value("maxCurrent").toDouble(), 0.71);
    }

    void feedViewOfNothing()
    {
        QJSEngine engine;
        QtCharts::QLineSeries voltage;
        QtCharts::QLineSeries current;
        voltage.append(3, 3);
        current.append(3, 3);
        SeriesFeeder feeder;
        const QVariantMap answer = feeder.feedView(&voltage, &current, engine.newArray(), engine.newArray(), 0, 60);
        QCOMPARE(voltage.count(), 0);
        QCOMPARE(current.count(), 0);
        QVERIFY(!answer.contains("minVoltage"));
        QCOMPARE(answer.value("maxCurrent").toDouble(), 0.0);
        // Not an array, not a series: nothing drawn, nothing crashes.
        QObject notASeries;
        feeder.feedView(&notASeries, nullptr, QJSValue(5), QJSValue(), 0, 60);
    }

    // Missing or non-numeric elements draw as 0 rather than as NaN, which
    // would break the line.
    void badElementsDrawAsZero()
    {
        QJSEngine engine;
        QtCharts::QLineSeries voltage;
        QtCharts::QLineSeries current;
        QJSValue v = engine.evaluate(QStringLiteral("[5, 'x', 5.2]"));
        // One current sample against three voltages: the voltage array sets the number of points,
        // and currents 1 and 2 are the missing ones.
        QJSValue a = engine.evaluate(QStringLiteral("[1]"));
        // The feeder is a temporary that is gone after this statement, while the points stay in
        // the series.
        SeriesFeeder().feedView(&voltage, &current, v, a, 0, 60);
        QCOMPARE(voltage.count(), 3);
        QCOMPARE(voltage.at(1), QPointF(1, 0));
        QCOMPARE(current.count(), 3);
        QCOMPARE(current.at(2), QPointF(2, 0));
    }

    void feedStandardAndPreview()
    {
        QJSEngine engine;
        QtCharts::QLineSeries standard;
        SeriesFeeder feeder;
        // The curve is read from its own sample 0 and only shifted in x: samples 0 to 14 land at
        // 120 to 134, so the maximum is sample 14.
        const QVariantMap s = feeder.feedStandard(&standard, jsArray(engine, ramp(3000, 4, 0.001)), 120, 15);
        QCOMPARE(standard.count(), 15);
        QCOMPARE(standard.at(0), QPointF(120, 4));
        QCOMPARE(s.value("count").toInt(), 15);
        QCOMPARE(s.value("maxVoltage").toDouble(), 4 + 14 * 0.001);

        QtCharts::QLineSeries pv;
        QtCharts::QLineSeries pa;
        QSignalSpy replaced(&pv, &QtCharts::QXYSeries::pointsReplaced);
        // 3000 samples at a limit of 320 give a step of 10, so point 1 is sample 10. The current
        // array ends at sample 9, and only its point 0 has a real value behind it.
        const int n = feeder.feedPreview(&pv, &pa, jsArray(engine, ramp(3000)), jsArray(engine, ramp(10)), 320, 0.08);
        QCOMPARE(n, 300);
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(pv.count(), 300);
        QCOMPARE(pv.at(1), QPointF(10 * 0.08, 10));
        // The current history is shorter here: its missing samples are 0.
        QCOMPARE(pa.count(), 300);
        QCOMPARE(pa.at(1).y(), 0.0);
    }
};

// QTEST_MAIN creates the application object before the tests run. QJSEngine cannot be constructed
// without one.
QTEST_MAIN(TestSeriesFeeder)
#include "tst_SeriesFeeder.moc"
