// The wave page's data model without a window: sampling and trimming,
// follow and pause, zoom, drag, preview and stepping, axes, off-scale
// marks, the cursor, and which changes it announces.
#include "ui_support/WaveHistory.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Because the values are all alike, tests that fill this way can tell samples apart by index and
// count, not by value.
void fill(WaveHistory& h, int n, double voltage = 5, double current = 0.5)
{
    QVariantList v, a;
    for (int i = 0; i < n; ++i) {
        v.append(voltage);
        a.append(current);
    }
    h.appendSamples(v, a);
}

// Makes the voltage equal to the sample's index, so that after a trim voltageAt(i) reveals how
// many samples were dropped in front: 300 at index 0 means that 300 are gone.
void fillRamp(WaveHistory& h, int n)
{
    QVariantList v, a;
    for (int i = 0; i < n; ++i) {
        v.append(i);
        a.append(0.5);
    }
    h.appendSamples(v, a);
}

} // namespace

// Drives a fresh WaveHistory in each test through its public calls and checks the state and
// signals that result. Many numbers rest on a view of 60 samples spaced 0.08 s apart, so a full
// view spans 59 * 0.08 = 4.72 s. A slot ending in _data fills the table for the slot of the same
// name, which Qt Test runs once per row.
class TestWaveHistory : public QObject
{
    Q_OBJECT

private slots:
    void startsEmptyRunningWithTheStandardCurve()
    {
        WaveHistory h;
        QCOMPARE(h.count(), 0);
        QVERIFY(h.running());
        QCOMPARE(h.viewCount(), 60);
        QCOMPARE(h.standardCount(), 60);
        QCOMPARE(h.voltageAxisMax(), 6.0);
        QCOMPARE(h.currentAxisMax(), 7.0);
        QCOMPARE(h.mainTimeTicks().size(), 0);
        QCOMPARE(h.hoverIndex(), -1);
    }

    // While running, the view start is kept at count - 60: 200 samples give 140, and one more
    // gives 141. Once paused, the 202nd sample raises the count and leaves the start alone.
    void runningFollowsPausedStays()
    {
        WaveHistory h;
        fill(h, 200);
        QCOMPARE(h.viewStart(), 140);
        h.append(5, 0.5);
        QCOMPARE(h.viewStart(), 141);
        h.setRunning(false);
        h.append(5, 0.5);
        QCOMPARE(h.viewStart(), 141);
        QCOMPARE(h.count(), 202);
    }

    // The 3001st sample makes the history drop its oldest 300, and a paused view must move back by
    // the same amount to keep showing the same samples: 2900 becomes 2600. A start of 100 would
    // become -200 and is held at 0, as its samples are gone.
    void trimAtThe3001stSample_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("expectedStart");
        QTest::newRow("paused near the end") << 2900 << 2600;
        QTest::newRow("paused near the start") << 100 << 0;
    }
    void trimAtThe3001stSample()
    {
        QFETCH(int, start);
        QFETCH(int, expectedStart);
        WaveHistory h;
        fillRamp(h, 3000);
        h.setRunning(false);
        // centerOn takes a fraction of the history's length. With 2999 as the last index, this
        // fraction lands on sample start + 30, and half a view is taken off that to reach start.
        h.centerOn(double(start + 30) / 2999);
        QCOMPARE(h.viewStart(), start);
        QSignalSpy changed(&h, &WaveSeriesSource::changed);
        h.append(7, 1);
        QCOMPARE(h.count(), 2701);
        QCOMPARE(h.voltageAt(0), 300.0);
        QCOMPARE(h.voltageAt(2700), 7.0);
        QCOMPARE(h.viewStart(), expectedStart);
        // Every index moved: a chart must redraw from the first sample.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(h.firstChanged(WaveHistory::Voltage), 0);
    }

    void appendMarksOnlyTheNewSample()
    {
        WaveHistory h;
        fill(h, 10);
        h.append(1, 1);
        // The new sample's index, 10, is the first one to redraw. The standard curve did not
        // change, which shows as a value far beyond its 60 points instead of a valid index.
        QCOMPARE(h.firstChanged(WaveHistory::Voltage), 10);
        QVERIFY(h.firstChanged(WaveHistory::Standard) > 1000000);
    }

    // The preview is redrawn every fifth sample.
    void previewEveryFifthSample()
    {
        WaveHistory h;
        QSignalSpy preview(&h, &WaveHistory::previewChanged);
        QVector<int> refreshedAt;
        for (int i = 1; i <= 12; ++i) {
            const int before = h.previewRevision();
            h.append(5, 0.5);
            if (h.previewRevision() != before)
                refreshedAt.append(h.sampleSerial());
        }
        // Twelve appends refresh at serials 5 and 10, so the preview still covers 10 samples while
        // the history holds 12. Its last label belongs to sample 9: 9 * 0.08 = 0.72 s, cut to 0.7.
        QCOMPARE(refreshedAt, (QVector<int> { 5, 10 }));
        QCOMPARE(preview.count(), 2);
        QCOMPARE(h.previewCount(), 10);
        QCOMPARE(h.previewTimeTicks().last().toMap().value("label").toString(), QStringLiteral("00:00:00.7"));
        h.clear();
        QCOMPARE(h.previewCount(), 0);
        QCOMPARE(h.previewTimeTicks().size(), 0);
    }

    void zoomWithTheWheel()
    {
        WaveHistory h;
        h.zoom(1);
        QCOMPARE(h.viewCount(), 60);
        QVERIFY2(h.running(), "nothing to zoom without samples");
        fill(h, 500);
        QVector<int> steps;
        for (int i = 0; i < 8; ++i) {
            h.zoom(1);
            steps.append(h.viewCount());
        }
        // The lower bound of 15 stops the eighth step. Going back out, six steps pass 18, 22, 27,
        // 33 and 40 to 49, still paused; the seventh reaches 60, which resumes running and puts
        // the view back at 500 - 60 = 440.
        QCOMPARE(steps, (QVector<int> { 49, 40, 33, 27, 22, 18, 15, 15 }));
        QVERIFY(!h.running());
        QCOMPARE(h.visibleCount(), 15);
        // The cursor sits on the middle sample of the view.
        QVERIFY(h.hoverActive());
        QCOMPARE(h.hoverIndex(), h.viewStart() + 7);
        for (int i = 0; i < 6; ++i)
            h.zoom(-1);
        QCOMPARE(h.viewCount(), 49);
        QVERIFY(!h.running());
        h.zoom(-1);
        QCOMPARE(h.viewCount(), 60);
        QVERIFY2(h.running(), "zooming fully out resumes running");
        QCOMPARE(h.viewStart(), 440);
        QVERIFY(!h.hoverActive());
    }

    // With 30 samples in a view of 60 there is nothing to move to, so beginDrag refuses and must
    // not pause as a side effect. With 500 it accepts, pauses, and the drag sets out from view
    // start 440.
    void dragNeedsMoreSamplesThanTheView()
    {
        WaveHistory h;
        fill(h, 30);
        QVERIFY(!h.beginDrag(400));
        QVERIFY2(h.running(), "no drag, no pause");
        fill(h, 470);
        QVERIFY(h.beginDrag(400));
        QVERIFY(h.dragging());
        QVERIFY(!h.running());
        // A tenth of a 1000 px plot to the right: six samples older.
        h.dragTo(500, 1000);
        QCOMPARE(h.viewStart(), 434);
        QSignalSpy view(&h, &WaveHistory::viewChanged);
        // One more pixel is worth 0.06 of a sample, which rounds away. The start stays the same,
        // so viewChanged must stay silent.
        h.dragTo(501, 1000);
        QCOMPARE(view.count(), 0);
        h.endDrag();
        QVERIFY(!h.dragging());
        h.dragTo(900, 1000);
        QCOMPARE(h.viewStart(), 434);
    }

    void previewAndStepping()
    {
        WaveHistory h;
        fill(h, 1000);
        h.centerOn(0.25);
        QVERIFY(!h.running());
        QCOMPARE(h.viewStart(), 250 - 30);
        // A step is a third of the view, 20 samples, and takes the cursor along to the view's
        // middle: 200 + 30 = 230.
        h.step(-1);
        QCOMPARE(h.viewStart(), 200);
        QCOMPARE(h.hoverIndex(), 230);
        // Ten steps reach 0 and the other ten must stay there. On the way up 47 steps cover 940,
        // and the remaining 13 stay at the maximum start.
        for (int i = 0; i < 20; ++i)
            h.step(-1);
        QCOMPARE(h.viewStart(), 0);
        for (int i = 0; i < 60; ++i)
            h.step(1);
        QCOMPARE(h.viewStart(), h.maxViewStart());
        // Stepping does nothing while running.
        h.togglePlayback();
        QVERIFY(h.running());
        const int start = h.viewStart();
        h.step(-1);
        QCOMPARE(h.viewStart(), start);
    }

    void pauseCursorAndClear()
    {
        WaveHistory h;
        fill(h, 200);
        h.togglePlayback();
        QVERIFY(!h.running());
        // Pausing puts the cursor on the newest sample. setHoverLocal counts from the view's first
        // sample, here 140, and clamps to the view: 500 becomes local 59, index 199, and -3
        // becomes local 0, index 140.
        QCOMPARE(h.hoverIndex(), 199);
        h.setHoverLocal(500);
        QCOMPARE(h.hoverIndex(), 199);
        h.setHoverLocal(-3);
        QCOMPARE(h.hoverIndex(), 140);
        h.clear();
        QCOMPARE(h.count(), 0);
        QCOMPARE(h.viewStart(), 0);
        QCOMPARE(h.sampleSerial(), 0);
        QVERIFY(!h.hoverActive());
        QVERIFY2(!h.running(), "clearing keeps the pause");
    }

    // The automatic voltage top in these rows is the next whole volt above the larger of the peak
    // and the fixed 6 V, so 5.2 V still gives 7. The current axis takes the smallest range that
    // holds the peak: 0.7 fits exactly, 0.71 needs 1.4, and 7.5 exceeds them all and gets the
    // largest, 7.
    void autoScale_data()
    {
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("vmax");
        QTest::addColumn<double>("amax");
        QTest::newRow("4.5 to 5.2 V, 0.7 A") << 5.2 << 0.7 << 7.0 << 0.7;
        QTest::newRow("9.2 V, 0.71 A") << 9.2 << 0.71 << 10.0 << 1.4;
        QTest::newRow("7.5 A") << 5.2 << 7.5 << 7.0 << 7.0;
    }
    void autoScale()
    {
        QFETCH(double, high);
        QFETCH(double, current);
        WaveHistory h;
        QVariantList v, a;
        for (int i = 0; i < 60; ++i) {
            v.append(i == 30 ? high : 4.5);
            a.append(i == 10 ? current : 0.1);
        }
        h.appendSamples(v, a);
        QCOMPARE(h.voltageAxisMax(), 6.0);
        QCOMPARE(h.currentAxisMax(), 7.0);
        QSignalSpy axes(&h, &WaveHistory::axesChanged);
        h.setAutoScale(true);
        QCOMPARE(axes.count(), 1);
        QCOMPARE(h.voltageAxisMin(), 0.0);
        QFETCH(double, vmax);
        QFETCH(double, amax);
        QCOMPARE(h.voltageAxisMax(), vmax);
        QCOMPARE(h.currentAxisMax(), amax);
        // The range picked for the data is not the user's range.
        QCOMPARE(h.currentRangeIndex(), 3);
        h.setAutoScale(false);
        QCOMPARE(h.currentAxisMax(), 7.0);
    }

    void axesAnnouncedOnlyWhenTheyChange()
    {
        WaveHistory h;
        fill(h, 100);
        // Three labels 2.36 s apart show whole seconds.
        h.setMainTickCount(3);
        QSignalSpy axes(&h, &WaveHistory::axesChanged);
        QSignalSpy ticks(&h, &WaveHistory::mainTicksChanged);
        QSignalSpy view(&h, &WaveHistory::viewChanged);
        for (int i = 0; i < 25; ++i)
            h.append(5, 0.5);
        QCOMPARE(axes.count(), 0);
        QCOMPARE(view.count(), 25);
        // 25 samples = 2 s: the labels' texts change on some ticks only.
        QVERIFY2(ticks.count() > 0 && ticks.count() < 25, qPrintable(QString::number(ticks.count())));
        // Paused, new samples change neither the view nor its labels.
        h.setRunning(false);
        view.clear();
        ticks.clear();
        for (int i = 0; i < 5; ++i)
            h.append(5, 0.5);
        QCOMPARE(view.count(), 5); // the view's maximum start moves on
        QCOMPARE(ticks.count(), 0);
        h.setCurrentRangeIndex(1);
        QCOMPARE(axes.count(), 1);
        QCOMPARE(h.currentAxisMax(), 1.4);
        h.setCurrentRangeIndex(9);
        QCOMPARE(h.currentRangeIndex(), 3);
        h.setCurrentRangeIndex(-2);
        QCOMPARE(h.currentRangeIndex(), 0);
    }

    // The fixed 0-6 V axis and a 9 V supply: a mark at the top edge with
    // the value, gone again at 5 V.
    void offScaleMarks_data()
    {
        // A mark is 1 above the axis top, -1 below its bottom and 0 on the plot. The fixed axes
        // end at 6 V and 7 A, so 12 V with 8 A marks both.
        QTest::addColumn<double>("voltage");
        QTest::addColumn<double>("current");
        QTest::addColumn<int>("voltageMark");
        QTest::addColumn<int>("currentMark");
        QTest::newRow("9 V") << 9.0 << 0.5 << 1 << 0;
        QTest::newRow("12 V and 8 A") << 12.0 << 8.0 << 1 << 1;
        QTest::newRow("5 V") << 5.0 << 0.5 << 0 << 0;
        QTest::newRow("below 0") << -0.5 << 0.5 << -1 << 0;
    }
    void offScaleMarks()
    {
        QFETCH(double, voltage);
        QFETCH(double, current);
        WaveHistory h;
        fill(h, 20);
        QSignalSpy marks(&h, &WaveHistory::marksChanged);
        h.append(voltage, current);
        QFETCH(int, voltageMark);
        QFETCH(int, currentMark);
        QCOMPARE(h.voltageOffScale(), voltageMark);
        QCOMPARE(h.currentOffScale(), currentMark);
        QCOMPARE(h.markVoltage(), voltage);
        // marksChanged follows a change of the marks. The 20 samples before were on the plot, so a
        // 5 V sample changes nothing and emits nothing. Two marks that change together make one
        // signal.
        QCOMPARE(marks.count(), voltage == 5 ? 0 : 1);
        h.append(5, 0.5);
        QCOMPARE(h.voltageOffScale(), 0);
        QCOMPARE(h.currentOffScale(), 0);
        // Auto-scaling takes the value in: no mark.
        h.append(voltage, current);
        h.setAutoScale(true);
        // Scaling raises the top of the axis but leaves its bottom at 0, so a sample of -0.5 V
        // keeps its mark.
        QCOMPARE(h.voltageOffScale(), voltage < 0 ? -1 : 0);
    }

    void standardCurveImportAndReset()
    {
        WaveHistory h;
        QVERIFY(!h.setStandardCurve({}));
        QVariantList curve;
        for (int i = 0; i < 90; ++i)
            curve.append(4 + i / 100.0);
        QVERIFY(h.setStandardCurve(curve));
        QCOMPARE(h.standardCount(), 90);
        QVERIFY(h.standardImported());
        fill(h, 10);
        QCOMPARE(h.standardCount(), 90);
        h.resetStandardCurve();
        QCOMPARE(h.standardCount(), 60);
        QCOMPARE(h.standardAt(0), 4.6);
        QVERIFY(h.setStandardCurve(curve));
        h.clear();
        QVERIFY(!h.standardImported());
    }

    void hoverTime()
    {
        WaveHistory h;
        fill(h, 100);
        h.togglePlayback();
        h.setHoverLocal(29); // index 69 of 100: 30 samples old
        QCOMPARE(h.hoverIndex(), 69);
        // The argument is the newest sample's time. Index 69 is 30 samples older than index 99,
        // and 30 * 0.08 = 2.4 s before 100 is 97.6.
        QVERIFY(std::abs(h.hoverTimeSec(100) - (100 - 30 * 0.08)) < 1e-9);
    }

    // The history's pyramids follow its samples through trims, a lowered
    // and a raised maxSamples, a clear and an imported standard curve: the
    // chart's polyline through them is the one a scan of the data gives.
    void pyramidsFollowTheSamples()
    {
        WaveHistory h;
        h.setMaxSamples(400);
        decimation::Mapping map;
        map.yMin = -2;
        map.yMax = 12;
        map.plot = QRectF(0, 0, 37, 100);
        auto check = [&](int channel, const char* when) {
            const int size = h.channelSize(channel);
            map.xMin = 0;
            map.xMax = size - 1;
            const double* data = h.channelData(channel);
            const QVector<QPointF> scanned = decimation::polyline(data, size, 0, map);
            QVERIFY2(!scanned.isEmpty(), when);
            QVERIFY2(h.channelPyramid(channel), when);
            // It holds the samples (else the polyline would scan instead).
            const decimation::MinMaxPyramid& pyramid = *h.channelPyramid(channel);
            // A capacity of 0 means unbounded; otherwise the ring must be at least as long as the
            // data. Without this check a pyramid that fell behind would go unnoticed, as the
            // fallback scan gives the same line.
            QVERIFY2(pyramid.appended() >= size && (pyramid.capacity() == 0 || pyramid.capacity() >= size), when);
            QVERIFY2(decimation::polyline(data, size, 0, map, *h.channelPyramid(channel)) == scanned, when);
        };
        for (int n = 0; n < 2500; ++n) {
            h.append(5 + std::sin(n / 7.0) * (n % 13), (n * 31) % 17 / 3.0);
            if (n % 250 == 249) {
                check(WaveHistory::Voltage, "appending past trims");
                check(WaveHistory::Current, "appending past trims");
            }
            if (n == 1000)
                h.setMaxSamples(150); // the history shrinks over several trims
            if (n == 1800)
                h.setMaxSamples(0);
        }
        check(WaveHistory::Voltage, "unbounded");
        QVariantList many;
        for (int i = 0; i < 900; ++i)
            many.append(i % 41 / 4.0);
        h.clear();
        h.appendSamples(many, many);
        check(WaveHistory::Current, "cleared and filled at once");
        // A long fill builds the pyramids once, from what is kept, and
        // samples appended after it go on from there.
        QVariantList longer;
        for (int i = 0; i < 20000; ++i)
            longer.append((i * 37) % 101 / 10.0);
        h.setMaxSamples(6000);
        h.appendSamples(longer, longer);
        check(WaveHistory::Voltage, "a long fill, trimmed");
        for (int i = 0; i < 40; ++i)
            h.append(i % 7, 11 - i % 5);
        check(WaveHistory::Current, "appending after a long fill");
        QVERIFY(h.setStandardCurve(many));
        check(WaveHistory::Standard, "imported standard curve");
        // A number that names no channel gives a null pointer, so callers have to test the result
        // before using it.
        QCOMPARE(h.channelPyramid(7), nullptr);
    }
};

QTEST_APPLESS_MAIN(TestWaveHistory)
#include "tst_WaveHistory.moc"
