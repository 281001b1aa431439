// The wave chart's rules as tables: view window, trimming, zoom, drag,
// preview, stepping, band, axes, off-scale marks, time labels, hover
// geometry, and the min/max decimation and antialiased lines the chart
// draws with.
#include "ui_support/ColumnDecimation.h"
#include "ui_support/WaveRules.h"
#include "ui_support/WaveStroke.h"

#include <QtTest>
#include <cmath>
#include <cstring>

using namespace waverules;

namespace {
// The expected column of the current row, read where it is compared.
template <typename T>
T fetched(const char* column)
{
    // qData finds the column by name in the row being run and returns an untyped pointer to its
    // value. T has to be exactly the type the column was added with, so a double column needs
    // fetched<double> even if its values are whole.
    return *static_cast<T*>(QTest::qData(column, qMetaTypeId<T>()));
}
} // namespace

// The rules are free functions of plain numbers, so a test is mostly a table from its _data slot
// and a comparison. Inside a slot that shares its name with a rule, the rule has to be called as
// waverules::name, since the member function hides the namespace's one despite the using
// directive.
class TestWaveRules : public QObject
{
    Q_OBJECT

private slots:
    // maxViewStart is len - count, at least 0: 3000 - 60 = 2940. visibleCount works from the start
    // it is given, not the clamped one, so 30 samples from start 5 show 25, and 100 from start 90
    // show 10 although the clamped start would be 40.
    void viewWindow_data()
    {
        QTest::addColumn<int>("len");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("maxStart");
        QTest::addColumn<int>("clamped");
        QTest::addColumn<int>("visible");
        QTest::newRow("empty") << 0 << 0 << 60 << 0 << 0 << 0;
        QTest::newRow("fewer than the view") << 30 << 5 << 60 << 0 << 0 << 25;
        QTest::newRow("follows the end") << 3000 << 2940 << 60 << 2940 << 2940 << 60;
        QTest::newRow("start past the end") << 100 << 90 << 60 << 40 << 40 << 10;
        QTest::newRow("negative start") << 100 << -3 << 15 << 85 << 0 << 15;
        QTest::newRow("whole history in view") << 3000 << 0 << 3000 << 0 << 0 << 3000;
    }
    void viewWindow()
    {
        QFETCH(int, len);
        QFETCH(int, start);
        QFETCH(int, count);
        QCOMPARE(maxViewStart(len, count), fetched<int>("maxStart"));
        QCOMPARE(clampViewStart(start, len, count), fetched<int>("clamped"));
        QCOMPARE(visibleCount(len, start, count), fetched<int>("visible"));
    }

    // A trim takes a tenth of the limit, but at least a view of 60: a limit of 3000 gives 300, and
    // a limit of 100 gives 10, raised to 60. The amount does not grow with the excess, as the row
    // with 5000 samples shows, so a history far over its limit needs several trims. A limit of 0
    // means no trimming.
    void trim_data()
    {
        QTest::addColumn<int>("len");
        QTest::addColumn<int>("maxHistory");
        QTest::addColumn<int>("d");
        QTest::newRow("below the limit") << 2999 << 3000 << 0;
        QTest::newRow("at the limit") << 3000 << 3000 << 0;
        QTest::newRow("3001st sample") << 3001 << 3000 << 300;
        QTest::newRow("far over") << 5000 << 3000 << 300;
        QTest::newRow("small history keeps a view") << 101 << 100 << 60;
        QTest::newRow("unbounded") << 864000 << 0 << 0;
    }
    void trim()
    {
        QFETCH(int, len);
        QFETCH(int, maxHistory);
        QCOMPARE(trimAmount(len, maxHistory, 60), fetched<int>("d"));
    }

    // The rows fit a factor of 0.82 per step in and 1.22 per step out, rounded: 60 * 0.82 = 49.2
    // gives 49, and 15 * 1.22 = 18.3 gives 18. A step that would pass 15 or the row's max stops
    // there.
    void zoomSteps_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("max");
        QTest::addColumn<QVector<int>>("steps");
        QTest::newRow("in from 60") << 1 << 60 << 60 << QVector<int> { 49, 40, 33, 27, 22, 18, 15, 15 };
        QTest::newRow("out from 15") << -1 << 15 << 60 << QVector<int> { 18, 22, 27, 33, 40, 49, 60, 60 };
        // The same rule over a recording's whole history.
        QTest::newRow("out to 3000") << -1 << 2000 << 3000 << QVector<int> { 2440, 2977, 3000 };
        QTest::newRow("in from 3000") << 1 << 3000 << 3000 << QVector<int> { 2460, 2017, 1654 };
    }
    void zoomSteps()
    {
        QFETCH(int, direction);
        QFETCH(int, from);
        QFETCH(int, max);
        QFETCH(QVector<int>, steps);
        QVector<int> got;
        int count = from;
        for (int i = 0; i < steps.size(); ++i)
            got.append(count = zoomedCount(count, direction, 15, max));
        QCOMPARE(got, steps);
    }

    void zoomKeepsTheCentre_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("len");
        QTest::addColumn<int>("expected");
        // View 1000..1059, centre 1030; 49 wide around it starts at 1006.
        QTest::newRow("middle") << 1000 << 60 << 3000 << 1006;
        QTest::newRow("clamped at the end") << 2940 << 60 << 2960 << 2911;
        QTest::newRow("clamped at the start") << 0 << 60 << 3000 << 6;
    }
    void zoomKeepsTheCentre()
    {
        QFETCH(int, start);
        QFETCH(int, visible);
        QFETCH(int, len);
        QCOMPARE(zoomViewStart(start, visible, 49, len), fetched<int>("expected"));
    }

    // The pointer went down at 300 px, the fixed second argument of the call below. The move is
    // scaled by view over plot width, so x = 1300 is 1000 px to the right, a whole view: 500 - 60
    // = 440. The far rows are held between 0 and 1000 - 60 = 940. A plot of width 0 cannot scale
    // anything and leaves the start unchanged.
    void drag_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("start");
        QTest::addColumn<double>("plotWidth");
        QTest::addColumn<int>("expected");
        // plot 1000 px wide, view 60: 100 px = 6 samples
        QTest::newRow("no move") << 300.0 << 500 << 1000.0 << 500;
        QTest::newRow("right shows older") << 400.0 << 500 << 1000.0 << 494;
        QTest::newRow("left shows newer") << 200.0 << 500 << 1000.0 << 506;
        QTest::newRow("by the plot width") << 1300.0 << 500 << 1000.0 << 440;
        QTest::newRow("clamped at 0") << 5000.0 << 10 << 1000.0 << 0;
        QTest::newRow("clamped at the end") << -20000.0 << 10 << 1000.0 << 940;
        QTest::newRow("no plot") << 400.0 << 500 << 0.0 << 500;
    }
    void drag()
    {
        QFETCH(double, x);
        QFETCH(int, start);
        QFETCH(double, plotWidth);
        QCOMPARE(dragViewStart(start, 300, x, plotWidth, 60, 1000), fetched<int>("expected"));
    }

    // The ratio is applied to the last index: 0.5 * 999 = 499.5 rounds to 500, and half a view
    // less is 470. At 1.0 the sum is 999 - 30 = 969, held at the largest start, 940. Ratios
    // outside 0 to 1 end at the same limits.
    void previewCentre_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("expected");
        QTest::newRow("left edge") << 0.0 << 0;
        QTest::newRow("before the plot") << -0.3 << 0;
        QTest::newRow("middle") << 0.5 << 470;
        QTest::newRow("right edge") << 1.0 << 940;
        QTest::newRow("past the plot") << 1.9 << 940;
    }
    void previewCentre()
    {
        QFETCH(double, ratio);
        QCOMPARE(previewCenterStart(ratio, 1000, 60), fetched<int>("expected"));
    }

    // A step moves by a third of the view: 60 gives 20 and 15 gives 5. For a view of 2 that would
    // be 0 and the view would not move, so the step is at least 1.
    void stepping_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        QTest::newRow("right") << 100 << 1 << 60 << 120;
        QTest::newRow("left") << 100 << -1 << 60 << 80;
        QTest::newRow("left at the start stays") << 0 << -1 << 60 << 0;
        QTest::newRow("right at the end stays") << 940 << 1 << 60 << 940;
        QTest::newRow("narrow view") << 100 << 1 << 15 << 105;
        QTest::newRow("tiny view steps 1") << 100 << 1 << 2 << 101;
    }
    void stepping()
    {
        QFETCH(int, start);
        QFETCH(int, delta);
        QFETCH(int, count);
        QCOMPARE(steppedViewStart(start, delta, count, 1000), fetched<int>("expected"));
    }

    // The width is the plot times count / len: 500 * 60 / 600 = 50. The position spreads start /
    // maxStart over the 450 px left beside the band, so start 270 of 540 gives 10 + 225 = 235, and
    // the last start puts the band's right edge on the plot's end. 500 * 15 / 3000 = 2.5 px is
    // raised to 14, but not past the plot, so a 10 px plot gets 10.
    void band_data()
    {
        QTest::addColumn<double>("plotWidth");
        QTest::addColumn<int>("len");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("x");
        QTest::newRow("no plot") << 0.0 << 100 << 60 << 0 << 0.0 << 10.0;
        QTest::newRow("no samples") << 500.0 << 0 << 60 << 0 << 0.0 << 10.0;
        QTest::newRow("fills while short") << 500.0 << 40 << 60 << 0 << 500.0 << 10.0;
        QTest::newRow("proportional at the start") << 500.0 << 600 << 60 << 0 << 50.0 << 10.0;
        QTest::newRow("proportional at the end") << 500.0 << 600 << 60 << 540 << 50.0 << 460.0;
        QTest::newRow("half way") << 500.0 << 600 << 60 << 270 << 50.0 << 235.0;
        QTest::newRow("never below 14 px") << 500.0 << 3000 << 15 << 0 << 14.0 << 10.0;
        QTest::newRow("narrow plot") << 10.0 << 3000 << 15 << 0 << 10.0 << 10.0;
    }
    void band()
    {
        QFETCH(double, plotWidth);
        QFETCH(int, len);
        QFETCH(int, count);
        QFETCH(int, start);
        const double w = previewSelectionWidth(plotWidth, len, count);
        QCOMPARE(w, fetched<double>("width"));
        QCOMPARE(previewSelectionX(10, plotWidth, w, len, count, start), fetched<double>("x"));
    }

    // In these rows the axis starts at 0 whatever the low value, and ends at the next whole volt
    // above the larger of the high and the fixed 6 V, so a sample of exactly 6 V gets 7. With
    // nothing drawn the extremes are NaN, and the result must still be a usable 0 to 7.
    void autoVoltageRange_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::newRow("4.5 to 5.2 V") << 4.5 << 5.2 << 0.0 << 7.0;
        QTest::newRow("a 9.2 V sample") << 4.5 << 9.2 << 0.0 << 10.0;
        QTest::newRow("exactly 6 V") << 0.0 << 6.0 << 0.0 << 7.0;
        QTest::newRow("12.4 V") << 11.9 << 12.4 << 0.0 << 13.0;
        QTest::newRow("nothing drawn") << double(NAN) << double(NAN) << 0.0 << 7.0;
    }
    void autoVoltageRange()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        const Range r = waverules::autoVoltageRange(low, high, 0, 6);
        QCOMPARE(r.min, fetched<double>("min"));
        QCOMPARE(r.max, fetched<double>("max"));
    }

    // The index is that of the first range that holds the value, the limit itself included: 0.7
    // stays in range 0, 0.71 moves to 1.4 and 2 moves to 3.5. Above the largest range there is
    // nothing to move to, so 7.5 gets index 3. Negative values and NaN give 0.
    void currentRange_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("index");
        QTest::newRow("0 A") << 0.0 << 0;
        QTest::newRow("0.7 A") << 0.7 << 0;
        QTest::newRow("0.71 A") << 0.71 << 1;
        QTest::newRow("1.4 A") << 1.4 << 1;
        QTest::newRow("2 A") << 2.0 << 2;
        QTest::newRow("7 A") << 7.0 << 3;
        QTest::newRow("7.5 A is the largest") << 7.5 << 3;
        QTest::newRow("negative") << -1.0 << 0;
        QTest::newRow("not a number") << double(NAN) << 0;
    }
    void currentRange()
    {
        QFETCH(double, value);
        QCOMPARE(currentRangeIndexFor(value, { 0.7, 1.4, 3.5, 7 }), fetched<int>("index"));
    }

    // The stored index arrives as a double, so it can be out of range or NaN. NaN has to be caught
    // before a conversion to int, which C++ leaves undefined for it; here it becomes 0.
    void storedRangeClamped_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("in range") << 2.0 << 2;
        QTest::newRow("below") << -4.0 << 0;
        QTest::newRow("above") << 9.0 << 3;
        QTest::newRow("garbage") << double(NAN) << 0;
    }
    void storedRangeClamped()
    {
        QFETCH(double, stored);
        QCOMPARE(clampRangeIndex(stored, 4), fetched<int>("index"));
    }

    void offScale_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("mark");
        QTest::newRow("9 V above 6") << 9.0 << 1;
        QTest::newRow("exactly 6 V is on the plot") << 6.0 << 0;
        QTest::newRow("5 V") << 5.0 << 0;
        QTest::newRow("below 0") << -0.2 << -1;
        QTest::newRow("not a number") << double(NAN) << 0;
    }
    void offScale()
    {
        QFETCH(double, value);
        QCOMPARE(waverules::offScale(value, 0, 6), fetched<int>("mark"));
    }

    void standardCurve()
    {
        const QVector<double> curve = waverules::standardCurve(60);
        QCOMPARE(curve.size(), 60);
        QCOMPARE(curve.first(), 4.6);
        // t = 1: sin(2 pi) = 0 and sin(5 pi) = 0.
        QVERIFY(std::abs(curve.last() - 4.6) < 1e-9);
        // Point 15 has t = 15 / 59, where neither sine vanishes, so a wrong amplitude shows up
        // here though it would pass at both ends.
        QVERIFY(std::abs(curve.at(15) - (4.6 + 0.35 * std::sin(2 * M_PI * 15 / 59) + 0.08 * std::sin(5 * M_PI * 15 / 59)))
                < 1e-12);
    }

    // The count grows with the number of units that fit, 256 / 8 = 32 giving 3 and 512 / 8 = 64
    // giving 5, and lies between the 3 passed below and the row's max. A unit of 0 must still give
    // a usable count, 6 here.
    void responsiveTickCount_data()
    {
        QTest::addColumn<double>("px");
        QTest::addColumn<int>("max");
        QTest::addColumn<double>("unit");
        QTest::addColumn<int>("count");
        QTest::newRow("tiny") << 10.0 << 6 << 8.0 << 3;
        QTest::newRow("256 px") << 256.0 << 6 << 8.0 << 3;
        QTest::newRow("512 px") << 512.0 << 6 << 8.0 << 5;
        QTest::newRow("wide, capped") << 1600.0 << 6 << 8.0 << 6;
        QTest::newRow("preview cap 8") << 1600.0 << 8 << 8.0 << 8;
        QTest::newRow("zero unit") << 5.0 << 8 << 0.0 << 6;
    }
    void responsiveTickCount()
    {
        QFETCH(double, px);
        QFETCH(int, max);
        QFETCH(double, unit);
        QCOMPARE(waverules::responsiveTickCount(px, max, 3, unit), fetched<int>("count"));
    }

    // Digits are cut, not rounded, so 59.999 with two decimals reads 59.99 and the clock does not
    // show a minute before it is over. Hours are not wrapped and may take three digits. 0.1 * 3 is
    // not exactly 0.3 in binary and still has to read .3.
    void clockText_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << 0 << "00:00:00";
        QTest::newRow("fraction cut") << 4.72 << 0 << "00:00:04";
        QTest::newRow("minutes") << 75.0 << 0 << "00:01:15";
        QTest::newRow("hours") << 3 * 3600 + 7 * 60 + 9.9 << 0 << "03:07:09";
        QTest::newRow("over 99 hours") << 100 * 3600.0 << 0 << "100:00:00";
        QTest::newRow("negative is zero") << -5.0 << 0 << "00:00:00";
        QTest::newRow("not a number") << double(NAN) << 0 << "00:00:00";
        QTest::newRow("tenths") << 4.72 << 1 << "00:00:04.7";
        QTest::newRow("tenths of 0.3 s") << 0.1 * 3 << 1 << "00:00:00.3";
        QTest::newRow("hundredths") << 59.999 << 2 << "00:00:59.99";
        QTest::newRow("whole with tenths") << 61.0 << 1 << "00:01:01.0";
    }
    void clockText()
    {
        QFETCH(double, seconds);
        QFETCH(int, decimals);
        QCOMPARE(waverules::clockText(seconds, decimals), fetched<QString>("text"));
    }

    // No two neighbouring labels read the same, whatever the span: the
    // old rule cut 4.72 s over six labels to 00, 00, 01, 02, 03, 04.
    void neighbouringLabelsDiffer_data()
    {
        // The decimals follow from the step between labels, span / (count - 1). 4.72 / 5 = 0.944 s
        // is under a second and takes tenths; 4.72 / 2 = 2.36 s can do with whole seconds; 0.08 /
        // 7 = 0.011 s takes hundredths. When the step is at least one unit of the last digit,
        // neighbours cut to that digit cannot read the same.
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("span");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("one sample, 4.72 s, 6 labels") << 0.0 << 4.72 << 6 << "00:00:00.0"
                                                      << "00:00:04.7";
        QTest::newRow("view of 15, 1.12 s") << 0.0 << 1.12 << 6 << "00:00:00.0"
                                            << "00:00:01.1";
        QTest::newRow("view of 15, later") << 17.04 << 1.12 << 6 << "00:00:17.0"
                                           << "00:00:18.1";
        QTest::newRow("view of 60, 3 labels") << 0.0 << 4.72 << 3 << "00:00:00"
                                              << "00:00:04";
        QTest::newRow("view of 60 paused at 120 s") << 120.0 << 4.72 << 5 << "00:02:00"
                                                    << "00:02:04";
        QTest::newRow("preview of 2 samples") << 0.0 << 0.08 << 8 << "00:00:00.00"
                                              << "00:00:00.08";
        QTest::newRow("preview of 3000") << 0.0 << 239.92 << 8 << "00:00:00"
                                         << "00:03:59";
        QTest::newRow("a day") << 0.0 << 86400.0 << 8 << "00:00:00"
                               << "24:00:00";
    }
    void neighbouringLabelsDiffer()
    {
        QFETCH(double, start);
        QFETCH(double, span);
        QFETCH(int, count);
        const QVector<Tick> ticks = spreadTicks(start, span, count);
        QCOMPARE(ticks.size(), count);
        for (int k = 1; k < ticks.size(); ++k)
            QVERIFY2(ticks.at(k).label != ticks.at(k - 1).label, qPrintable(ticks.at(k).label));
        QCOMPARE(ticks.first().label, fetched<QString>("first"));
        QCOMPARE(ticks.last().label, fetched<QString>("last"));
        QCOMPARE(ticks.last().ratio, 1.0);
    }

    // Every view width the zoom can reach, everywhere in a full history.
    void labelsDifferAtEveryZoom()
    {
        for (int count : { 60, 49, 40, 33, 27, 22, 18, 15 }) {
            for (int n = 3; n <= 6; ++n) {
                // The starts are 37 samples or 2.96 s apart, so they fall on changing fractions of
                // a second, where cutting could make neighbours collide. They also run on past
                // 2940, the last full view of 60.
                for (int start = 0; start < 3000; start += 37) {
                    const QVector<Tick> ticks = mainTimeTicks(3000, start, count, n, 0.08);
                    for (int k = 1; k < ticks.size(); ++k)
                        QVERIFY2(ticks.at(k).label != ticks.at(k - 1).label,
                                 qPrintable(QStringLiteral("%1 samples, %2 labels, start %3: %4")
                                                .arg(count)
                                                .arg(n)
                                                .arg(start)
                                                .arg(ticks.at(k).label)));
                }
            }
        }
    }

    void mainAndPreviewTicks()
    {
        QCOMPARE(mainTimeTicks(0, 0, 60, 6, 0.08).size(), 0);
        const QVector<Tick> later = mainTimeTicks(3000, 1500, 15, 3, 0.08);
        QCOMPARE(later.at(0).label, QStringLiteral("00:02:00.0"));
        QCOMPARE(later.at(1).ratio, 0.5);
        QCOMPARE(previewTimeTicks(1, 8, 0.08).size(), 0);
        QCOMPARE(previewTimeTicks(0, 8, 0.08).size(), 0);
        const QVector<Tick> full = previewTimeTicks(3000, 3, 0.08);
        QCOMPARE(full.size(), 3);
        QCOMPARE(full.at(2).label, QStringLiteral("00:03:59"));
        // The whole preview spans 2999 * 0.08 = 239.92 s, and its half, 119.96 s, is cut to 1:59
        // rather than rounded to 2:00.
        QCOMPARE(full.at(1).label, QStringLiteral("00:01:59"));
    }

    // A label 72 px wide is centred on its tick and then held inside the plot, 10 to 1010. At
    // ratio 0 centring gives 10 - 36 = -26, so it moves to 10; at ratio 1 it gives 974, so it
    // moves to 938.
    void labelKeptInsideThePlot_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("x");
        QTest::newRow("left end") << 0.0 << 10.0;
        QTest::newRow("middle") << 0.5 << 10.0 + 500 - 36;
        QTest::newRow("right end") << 1.0 << 10.0 + 1000 - 72;
    }
    void labelKeptInsideThePlot()
    {
        QFETCH(double, ratio);
        QCOMPARE(labelX(10, 1000, ratio, 72), fetched<double>("x"));
    }

    void hoverGeometry()
    {
        // 60 samples have 59 gaps, 590 / 59 = 10 px each, so the last one lands on the right edge,
        // 600. A single sample has no gap to divide by and goes to the left edge.
        QCOMPARE(hoverChartX(10, 590, 0, 60), 10.0);
        QCOMPARE(hoverChartX(10, 590, 59, 60), 600.0);
        QCOMPARE(hoverChartX(10, 590, 0, 1), 10.0);
        // Time counts back from the newest sample, index 99, at 100 s: index 89 is 10 * 0.08 = 0.8
        // s older. With the newest at 0.5 s, index 0 would be at 0.5 - 7.92, below zero, and is
        // held at 0.
        QVERIFY(std::abs(hoverTimeSec(100, 100, 99, 0.08) - 100) < 1e-9);
        QVERIFY(std::abs(hoverTimeSec(100, 100, 89, 0.08) - 99.2) < 1e-9);
        QCOMPARE(hoverTimeSec(0.5, 100, 0, 0.08), 0.0);
    }

    // The tip's corner goes 14 px right of and below the pointer, then is held so that the tip,
    // 160 by 112, keeps 8 px to the edges of the 1000 by 600 chart. 980 + 14 = 994 is too far, so
    // x becomes 832.
    void tipStaysInside_data()
    {
        QTest::addColumn<double>("ax");
        QTest::addColumn<double>("ay");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("open space") << 100.0 << 100.0 << 114.0 << 114.0;
        QTest::newRow("near the right edge") << 980.0 << 100.0 << 1000.0 - 160 - 8 << 114.0;
        QTest::newRow("near the bottom edge") << 100.0 << 590.0 << 114.0 << 600.0 - 112 - 8;
        QTest::newRow("corner") << 999.0 << 599.0 << 832.0 << 480.0;
        QTest::newRow("left of the chart") << -50.0 << -50.0 << 8.0 << 8.0;
    }
    void tipStaysInside()
    {
        QFETCH(double, ax);
        QFETCH(double, ay);
        const Point p = tipPosition(ax, ay, 160, 112, 1000, 600, 8);
        QCOMPARE(p.x, fetched<double>("x"));
        QCOMPARE(p.y, fetched<double>("y"));
    }

    // --- decimation ------------------------------------------------------------

    void decimation_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<double>("plotWidth");
        QTest::addColumn<int>("maxPoints");
        QTest::newRow("fewer than the pixels: every sample") << 60 << 600.0 << 60;
        QTest::newRow("3000 into 300 px") << 3000 << 300.0 << 2 * 300 + 2;
        QTest::newRow("a day into 1400 px") << 864000 << 1400.0 << 2 * 1400 + 2;
    }
    void decimation()
    {
        QFETCH(int, samples);
        QFETCH(double, plotWidth);
        QFETCH(int, maxPoints);
        std::vector<double> data(size_t(samples), 1.0);
        // The spike lies away from both ends, at 2000 of 3000, with one sample high and the next
        // one low. Thinning by taking every n-th sample or by averaging could lose it.
        const int spike = samples * 2 / 3;
        data[size_t(spike)] = 9;
        data[size_t(spike + 1)] = -3;
        decimation::Mapping map;
        map.xMin = 0;
        map.xMax = samples - 1;
        map.yMin = 0;
        map.yMax = 10;
        map.plot = QRectF(0, 0, plotWidth, 100);
        const QVector<QPointF> points = decimation::polyline(data.data(), samples, 0, map);
        QVERIFY2(points.size() <= maxPoints, qPrintable(QString::number(points.size())));
        double top = 1e9, bottom = -1e9;
        for (const QPointF& p : points) {
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
        // The one-sample highs and lows are kept, whatever the thinning.
        QCOMPARE(top, map.y(9));
        QCOMPARE(bottom, map.y(-3));
        // x never goes back.
        for (int i = 1; i < points.size(); ++i)
            QVERIFY(points.at(i).x() >= points.at(i - 1).x());
    }

    void decimationOrderAndWindow()
    {
        // Within a column the extremes keep the order they came in.
        const double data[] = { 5, 9, 1, 5, 5, 5, 5, 5 };
        // The extremes are 9 at index 1 and 1 at index 2. Sorting them low before high would draw
        // the fall from 9 to 1 as a rise.
        decimation::Mapping map;
        map.xMin = 0;
        map.xMax = 7;
        map.yMin = 0;
        map.yMax = 10;
        map.plot = QRectF(0, 0, 1, 10); // one column, two points at most
        QVector<QPointF> points = decimation::polyline(data, 8, 0, map);
        QCOMPARE(points.size(), 2);
        QCOMPARE(points.at(0).y(), map.y(9));
        QCOMPARE(points.at(1).y(), map.y(1));
        // Only the samples in the x window (and one past each edge) are read;
        // NaN samples are left out.
        const double gaps[] = { 1, NAN, 3, 4, 5, 6, 7, 8, 9, 10 };
        map.xMin = 2.5;
        map.xMax = 5.5;
        map.plot = QRectF(0, 0, 600, 10);
        // Samples 3, 4 and 5 lie between 2.5 and 5.5. Taking 2 and 6 as well lets the line run
        // into both edges of the plot instead of stopping short, which makes 5 points.
        const decimation::IndexSpan span = decimation::visibleSpan(10, 0, map);
        QCOMPARE(span.first, 2);
        QCOMPARE(span.last, 6);
        points = decimation::polyline(gaps, 10, 0, map);
        QCOMPARE(points.size(), 5);
        // A curve that starts at the view's edge (the standard curve).
        QCOMPARE(decimation::visibleSpan(60, 2.5, map).first, 0);
        // Both samples lie left of the window, and the nearer one, which could count as one past
        // the edge, is NaN. No point is left, so the line is empty.
        QCOMPARE(decimation::polyline(gaps, 2, 0, map).size(), 0);
    }

    // The pyramid's polyline against the scan's, point for point: the same
    // extremes per column (first of equals), for runs that start and end
    // off the block edges, with NaN gaps and plateaus of equal values.
    void pyramidMatchesScan_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<double>("xMin");
        QTest::addColumn<double>("xMax");
        QTest::addColumn<double>("plotWidth");
        QTest::addColumn<int>("capacity");
        // A capacity of 0 leaves the pyramid unbounded; 3001 is a ring that holds the 3000 samples
        // without wrapping. The load per column varies from 3 samples (4800 over 1600 px) to all
        // 3000 in one.
        QTest::newRow("a day into 1600 px") << 864000 << 0.0 << 863999.0 << 1600.0 << 0;
        QTest::newRow("a day, zoomed off the block edges") << 864000 << 123457.3 << 401234.9 << 1600.0 << 0;
        QTest::newRow("a day, 3 samples a column") << 864000 << 500001.0 << 504801.0 << 1600.0 << 0;
        QTest::newRow("3000 into 300 px") << 3000 << 0.0 << 2999.0 << 300.0 << 3001;
        QTest::newRow("3000, odd width and range") << 3000 << 17.0 << 2890.5 << 333.7 << 3001;
        QTest::newRow("3000 into 7 px") << 3000 << 0.0 << 2999.0 << 7.0 << 3001;
        QTest::newRow("3000 into one column") << 3000 << 0.0 << 2999.0 << 1.0 << 3001;
        QTest::newRow("past both ends") << 3000 << -500.0 << 3500.0 << 211.0 << 0;
    }
    void pyramidMatchesScan()
    {
        QFETCH(int, samples);
        QFETCH(int, capacity);
        std::vector<double> data(static_cast<size_t>(samples));
        // Rounding down makes runs of equal values, where picking the last of equals instead of
        // the first would move a point. The gaps of eleven NaN begin at index 0, so the data
        // itself opens with one.
        for (int i = 0; i < samples; ++i) {
            // Steps of equal values (ties), a slow wave, NaN gaps.
            data[size_t(i)] = std::floor(4 * std::sin(i / 97.0) + 3 * std::sin(i / 5.3));
            if (i % 1013 < 11)
                data[size_t(i)] = NAN;
        }
        decimation::MinMaxPyramid pyramid(capacity);
        // Both ways of filling it: sample by sample, and all at once.
        for (int i = 0; i < samples / 2; ++i)
            pyramid.append(data[size_t(i)]);
        // The bulk pyramid takes the first half through rebuild and the second through append, so
        // whatever rebuild leaves half full has to be carried on correctly sample by sample.
        decimation::MinMaxPyramid bulk(capacity);
        bulk.rebuild(data.data(), samples / 2);
        for (int i = samples / 2; i < samples; ++i) {
            pyramid.append(data[size_t(i)]);
            bulk.append(data[size_t(i)]);
        }
        decimation::Mapping map;
        map.xMin = fetched<double>("xMin");
        map.xMax = fetched<double>("xMax");
        map.yMin = -8;
        map.yMax = 8;
        map.plot = QRectF(10, 5, fetched<double>("plotWidth"), 200);
        const QVector<QPointF> scanned = decimation::polyline(data.data(), samples, 0, map);
        QVERIFY(scanned.size() > 1);
        QCOMPARE(decimation::polyline(data.data(), samples, 0, map, pyramid), scanned);
        QCOMPARE(decimation::polyline(data.data(), samples, 0, map, bulk), scanned);
    }

    // A ring of 500 fed 5000 samples, the data trimmed as the history trims
    // it: after every round of the ring the extremes of any run of the kept
    // samples are those a scan finds.
    void pyramidAcrossWrap()
    {
        // One more than the 500 kept, because a sample is appended before the trim: for a moment
        // 501 are in use.
        const int capacity = 501;
        decimation::MinMaxPyramid pyramid(capacity);
        std::vector<double> kept;
        // The pyramid numbers samples in the order they were appended, and a trim does not
        // renumber them. This is the number of kept[0], so sample j of the kept data has number
        // firstNumber + j.
        int64_t firstNumber = 0;
        for (int n = 0; n < 5000; ++n) {
            // The values repeat after 211 samples, so a full history holds each value at least
            // twice and ties come up too. 7919 shares no factor with 211, so the values cover -100
            // to 110.
            const double v = (n * 7919) % 211 - 100.0;
            kept.push_back(v);
            pyramid.append(v);
            if (kept.size() > 500) {
                kept.erase(kept.begin(), kept.begin() + 50);
                firstNumber += 50;
            }
            if (n % 97 != 0)
                continue;
            const int size = int(kept.size());
            QCOMPARE(pyramid.appended(), firstNumber + size);
            // Runs are half-open, from first up to but not including second. Those that do not fit
            // yet are skipped: with one sample kept only 0 to 1 is left.
            for (const auto& run :
                 { std::pair<int, int> { 0, size }, { 3, size - 5 }, { 8, 16 }, { 1, 2 }, { size / 3, size / 2 } }) {
                if (run.first >= run.second || run.second > size)
                    continue;
                decimation::Extremes scan;
                for (int j = run.first; j < run.second; ++j)
                    scan.take({ kept[size_t(j)], kept[size_t(j)], firstNumber + j, firstNumber + j });
                const decimation::Extremes e
                    = pyramid.extremes(kept.data(), size, firstNumber + run.first, firstNumber + run.second);
                QCOMPARE(e.low, scan.low);
                QCOMPARE(e.high, scan.high);
                QCOMPARE(e.lowAt, scan.lowAt);
                QCOMPARE(e.highAt, scan.highAt);
            }
        }
        // Emptied, it starts numbering again.
        pyramid.reset();
        QCOMPARE(pyramid.appended(), int64_t(0));
        QVERIFY(pyramid.extremes(kept.data(), 0, 0, 10).empty());
    }

    void featherStroke_data()
    {
        QTest::addColumn<bool>("dashed");
        QTest::addColumn<int>("vertices");
        QTest::addColumn<int>("indices");
        // Two 30 px segments, 2 px wide: three points of two vertices, two
        // segments of one quad. Dashed, 8 on 4 off: dashes at 0-8, 12-20,
        // 24-30-32 (a joint at 30), 36-44, 48-56.
        QTest::newRow("solid") << false << 3 * 2 << 2 * 6;
        // Four dashes have one quad and two vertex pairs each, and the one across the joint has
        // two quads and three pairs: 4 * 2 + 3 = 11 pairs and 4 + 2 = 6 quads of 6 indices.
        QTest::newRow("dashed") << true << 11 * 2 << 6 * 6;
    }
    void featherStroke()
    {
        QFETCH(bool, dashed);
        wavestroke::FeatherStroke stroke;
        stroke.reset(2, dashed);
        stroke.append(QVector<QPointF> { { 0, 0 }, { 30, 0 } });
        const QVector<wavestroke::FeatherVertex> before = stroke.vertices();
        stroke.append(QPointF(60, 0));
        const QVector<wavestroke::FeatherVertex>& v = stroke.vertices();
        QCOMPARE(v.size(), fetched<int>("vertices"));
        QCOMPARE(stroke.indices().size(), fetched<int>("indices"));
        for (quint32 i : stroke.indices())
            QVERIFY(int(i) < v.size());
        // The strip reaches half a pixel past the line on each side, and
        // each vertex says how far across it is; along the line nothing
        // goes past the ends.
        QCOMPARE(stroke.edge(), 1.5f);
        QCOMPARE(stroke.coverage(), 1.0f);
        for (int i = 0; i < v.size(); ++i) {
            QCOMPARE(v[i].y, i % 2 == 0 ? 1.5f : -1.5f);
            QCOMPARE(v[i].across, v[i].y);
            QVERIFY(v[i].x >= 0 && v[i].x <= 60);
        }
        // The point appended moved only the vertices of the point before
        // it (an end that became a joint): the rest stayed as they were.
        const int keep = before.size() - 2;
        // A negative value would turn into a huge length in the cast below. Solid, the 4 vertices
        // of the first segment leave 2 to compare; dashed, 3 dashes with 12 vertices leave 10.
        QVERIFY(keep >= 0);
        QVERIFY(std::memcmp(before.constData(), v.constData(), size_t(keep) * sizeof(wavestroke::FeatherVertex)) == 0);

        // Thinner than a pixel: a pixel-wide strip at the share of a pixel
        // the line covers. No width: nothing.
        stroke.reset(0.5, false);
        // The strip is still made one pixel wide plus half a pixel on each side, so the edge is
        // 0.5 + 0.5 = 1, and the missing width is made up by a coverage of 0.5.
        stroke.append(QVector<QPointF> { { 0, 0 }, { 10, 10 } });
        QCOMPARE(stroke.coverage(), 0.5f);
        QCOMPARE(stroke.edge(), 1.0f);
        stroke.reset(0, false);
        stroke.append(QVector<QPointF> { { 0, 0 }, { 10, 10 } });
        QVERIFY(stroke.indices().isEmpty());
    }

    void featherStrokeMitre()
    {
        // A right-angle turn: the joint's vertices lie on the bisector, a
        // mitre of sqrt(2) times the strip's half width.
        wavestroke::FeatherStroke stroke;
        stroke.reset(3, false);
        stroke.append(QVector<QPointF> { { 0, 0 }, { 10, 0 }, { 10, 10 } });
        QCOMPARE(stroke.vertices().size(), 6);
        // Vertex pairs follow the points, so index 2 is the first of the joint's pair. The edge of
        // a 3 px line is 1.5 + 0.5 = 2, and a right angle puts the corner 2 * sqrt(2) = 2.83 px
        // from the point (10, 0).
        const wavestroke::FeatherVertex joint = stroke.vertices().at(2);
        QVERIFY(std::abs(std::hypot(joint.x - 10, joint.y) - 2 * std::sqrt(2.0)) < 1e-4);
        // A turn back on itself breaks the line at the joint: the segment
        // after it has its own vertices there, its full width across it.
        stroke.reset(3, false);
        // The line returns at about 5.7 degrees to itself, where a mitre would stick out some 20
        // times the half width, about 40 px. Two separate pairs at the joint make 8 vertices
        // instead of 6.
        stroke.append(QVector<QPointF> { { 0, 0 }, { 10, 0 }, { 0, 1 } });
        QCOMPARE(stroke.vertices().size(), 8);
        const QVector<wavestroke::FeatherVertex>& v = stroke.vertices();
        const QPointF back = QPointF(-10, 1) / std::hypot(10, 1);
        const QPointF across(-back.y(), back.x());
        // Vertices 4 and 5 open the second segment. Their difference should measure 4 px, twice
        // the edge of 2, along the normal and 0 along the segment; the sign is dropped because
        // either side may come first.
        const QPointF width(v.at(4).x - v.at(5).x, v.at(4).y - v.at(5).y);
        QVERIFY(std::abs(std::abs(width.x() * across.x() + width.y() * across.y()) - 4) < 1e-4);
        QVERIFY(std::abs(width.x() * back.x() + width.y() * back.y()) < 1e-4);
    }
};

QTEST_APPLESS_MAIN(TestWaveRules)
#include "tst_WaveRules.moc"
