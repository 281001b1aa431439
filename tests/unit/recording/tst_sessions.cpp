// Charge sessions found in rows: thresholds at their edges, gaps inside and
// beyond the limit, and what a summary adds up.
#include "recording/ChargeSessions.h"
#include "tests/unit/recording/RecordingHelpers.h"

#include <QJsonObject>
#include <QtTest>
#include <optional>

using recordingtest::gap;
using recordingtest::row;

namespace {

struct Segment
{
    qint64 ms; // how long this current lasts
    float current;
};

// Rows every 100 ms at 5 V through the segments; closed sessions collected,
// the open one closed at the end when `finish`.
QVector<ChargeSummary> run(const QVector<Segment>& segments, bool finish = true, SessionThresholds t = {})
{
    ChargeSessionTracker tracker(t);
    QVector<ChargeSummary> out;
    qint64 now = 0;
    for (const Segment& s : segments) {
        for (qint64 end = now + s.ms; now < end; now += 100) {
            if (auto c = tracker.addRow(row(now, 5.0f, s.current)))
                out.append(*c);
        }
    }
    if (finish) {
        if (auto c = tracker.finish())
            out.append(*c);
    }
    return out;
}

} // namespace

Q_DECLARE_METATYPE(QVector<Segment>)

class TestSessions : public QObject
{
    Q_OBJECT
private slots:
    void thresholdEdges_data();
    void thresholdEdges();
    void oneHourAtOneAmpere();
    void shortGapStaysOneSessionAndAddsNoCharge();
    void gapBeyondTheLimitEndsTheSession();
    void longGapIsNoticedWithoutRows();
    void summaryFigures();
};

void TestSessions::thresholdEdges_data()
{
    QTest::addColumn<QVector<Segment>>("segments");
    QTest::addColumn<int>("sessions");
    QTest::addColumn<qint64>("durationMs"); // of the first session; -1: none

    QTest::newRow("1.9 s spike starts nothing")
        << QVector<Segment> { { 1000, 0 }, { 1900, 1.0f }, { 20000, 0 } } << 0 << qint64(-1);
    QTest::newRow("2.0 s starts a session") << QVector<Segment> { { 1000, 0 }, { 2100, 1.0f }, { 20000, 0 } } << 1
                                            << qint64(2100);
    QTest::newRow("at the start threshold counts") << QVector<Segment> { { 3000, 0.05f }, { 20000, 0 } } << 1 << qint64(3000);
    QTest::newRow("just below it does not") << QVector<Segment> { { 3000, 0.0499f }, { 20000, 0 } } << 0 << qint64(-1);
    QTest::newRow("between the thresholds keeps it going")
        << QVector<Segment> { { 5000, 1.0f }, { 30000, 0.03f }, { 20000, 0 } } << 1 << qint64(35000);
    QTest::newRow("9.9 s below stop does not end it")
        << QVector<Segment> { { 5000, 1.0f }, { 9900, 0.0f }, { 5000, 1.0f }, { 20000, 0 } } << 1 << qint64(19900);
    QTest::newRow("10 s below stop ends it")
        << QVector<Segment> { { 5000, 1.0f }, { 10100, 0.0f }, { 5000, 1.0f }, { 20000, 0 } } << 2 << qint64(5000);
}

void TestSessions::thresholdEdges()
{
    QFETCH(QVector<Segment>, segments);
    QFETCH(int, sessions);
    QFETCH(qint64, durationMs);
    const QVector<ChargeSummary> found = run(segments);
    QCOMPARE(found.size(), sessions);
    if (durationMs >= 0) {
        QCOMPARE(found.first().endElapsedMs - found.first().startElapsedMs, durationMs);
        QCOMPARE(found.first().endReason, QStringLiteral("current below stop threshold"));
    }
}

void TestSessions::oneHourAtOneAmpere()
{
    const QVector<ChargeSummary> found = run({ { 10000, 0 }, { 3600000, 1.0f }, { 20000, 0 } });
    QCOMPARE(found.size(), 1);
    const ChargeSummary& s = found.first();
    QVERIFY2(qAbs(s.durationS() - 3600.0) <= 0.2, qPrintable(QString::number(s.durationS())));
    QVERIFY2(qAbs(s.chargeMah - 1000.0) <= 1.0, qPrintable(QString::number(s.chargeMah)));
    QVERIFY(qAbs(s.energyWh - 5.0) <= 0.01);
    QCOMPARE(s.startElapsedMs, qint64(10000));
}

void TestSessions::shortGapStaysOneSessionAndAddsNoCharge()
{
    ChargeSessionTracker tracker;
    qint64 t = 0;
    QVector<ChargeSummary> out;
    float mah = 0.0f;
    const auto feed = [&](qint64 until, float current) {
        for (; t < until; t += 100, mah += current / 36.0f)
            if (auto c = tracker.addRow(row(t, 5.0f, current, mah)))
                out.append(*c);
    };
    feed(1800000, 1.0f); // 30 min
    QVERIFY(!tracker.addRow(gap(t)));
    t += 5000; // 5 s away; the instrument's counter starts again
    mah = 0.0f;
    feed(t + 1800000, 1.0f);
    feed(t + 20000, 0.0f);
    QCOMPARE(out.size(), 1);
    const ChargeSummary& s = out.first();
    QCOMPARE(s.gaps, 1);
    QCOMPARE(s.gapMs, qint64(5100)); // last row before to first row after
    // Powered: two runs of 1799.9 s plus the 0.1 s fall at the end.
    QCOMPARE(s.poweredMs, qint64(1799900 * 2 + 100));
    QVERIFY2(qAbs(s.chargeMah - (1799.9 * 2 + 0.05) / 3.6) < 0.01, qPrintable(QString::number(s.chargeMah)));
    // Its counter, taken per stretch, agrees with ours (float steps add a little).
    QVERIFY2(qAbs(s.instrumentMah - (1799.9 * 2) / 3.6) < 0.5, qPrintable(QString::number(s.instrumentMah)));
}

void TestSessions::gapBeyondTheLimitEndsTheSession()
{
    ChargeSessionTracker tracker;
    for (qint64 t = 0; t < 10000; t += 100)
        QVERIFY(!tracker.addRow(row(t, 5.0f, 1.0f)));
    tracker.addRow(gap(10000));
    const auto closed = tracker.addRow(row(9900 + 60100, 5.0f, 1.0f));
    QVERIFY(closed);
    QCOMPARE(closed->endElapsedMs, qint64(9900));
    QCOMPARE(closed->endReason, QStringLiteral("gap longer than limit"));
    QVERIFY(!tracker.inSession()); // the new rise has to hold for 2 s again
}

void TestSessions::longGapIsNoticedWithoutRows()
{
    ChargeSessionTracker tracker;
    for (qint64 t = 0; t < 10000; t += 100)
        tracker.addRow(row(t, 5.0f, 1.0f));
    tracker.disconnected(10000);
    QVERIFY(!tracker.tick(9900 + 60000)); // exactly the limit: still open
    const auto closed = tracker.tick(9900 + 60001);
    QVERIFY(closed);
    QCOMPARE(closed->endElapsedMs, qint64(9900));
    QVERIFY(!tracker.finish());
}

void TestSessions::summaryFigures()
{
    ChargeSessionTracker tracker;
    // 4 V / 2 A, then 6 V / 1 A, each value sent twice (the instrument's own
    // rate is half the packet rate); the mAh counter runs from 10 to 12.5.
    qint64 t = 0;
    for (int i = 0; i < 100; ++i, t += 100)
        tracker.addRow(row(t, i < 50 ? 4.0f : 6.0f, i < 50 ? 2.0f : 1.0f, 10.0f + (i / 2) * 0.05f));
    const auto s = tracker.finish();
    QVERIFY(s);
    QCOMPARE(s->rows, 100);
    QCOMPARE(s->repeatedRows, 50);
    QCOMPARE(s->voltage.peak, 6.0);
    QCOMPARE(s->current.peak, 2.0);
    QCOMPARE(s->power.peak, 8.0);
    // Time-weighted: 4.9 s at 4 V, 0.1 s ramp, 4.9 s at 6 V.
    QVERIFY(qAbs(s->voltage.mean - 5.0) < 1e-9);
    QVERIFY(qAbs(s->instrumentMah - 2.45) < 1e-4);
    QVERIFY(qAbs(s->packetRateHz() - 10.0) < 1e-9);
    QVERIFY(qAbs(s->updateRateHz() - 49.0 / 9.9) < 1e-9);
    const QJsonObject o = s->toJson();
    for (const char* key : { "start", "end", "duration_s", "charge_mAh", "energy_Wh", "instrument_mAh", "voltage_V", "current_A",
                             "power_W", "packet_rate_hz", "repeated_rows", "end_reason" })
        QVERIFY2(o.contains(QLatin1String(key)), key);
    QCOMPARE(o.value(QStringLiteral("repeated_rows")).toInt(), 50);
    QCOMPARE(o.value(QStringLiteral("end_reason")).toString(), QStringLiteral("recording stopped"));
}

QTEST_GUILESS_MAIN(TestSessions)
#include "tst_sessions.moc"
