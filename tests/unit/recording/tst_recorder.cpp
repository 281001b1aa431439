// The recorder on the real transport code over the simulated instrument,
// with virtual time: a charge profile of an hour, an unplug inside it, a
// soak of 100 unplug/replug cycles, the link and a recorder reading one
// interface side by side, the QML face, and files that fail.
#include "device/HidLink.h"
#include "device/HidTransport.h"
#include "recording/LoggerRun.h"
#include "recording/MeasurementRecorder.h"
#include "recording/RowFormat.h"
#include "recording/SessionRecorder.h"
#include "sim/SimScenario.h"
#include "tests/common/TestEnv.h"
#include "tests/common/TmpfsMount.h"
#include "tests/unit/device/LinkFixture.h"
#include "tests/unit/device/PacketBuilders.h"
#include "tests/unit/recording/RecordingHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <hidapi/hidapi.h>
#include <sys/resource.h>

namespace {

const QByteArray kA = QByteArrayLiteral("sim://recorder/a");

// 5 V, current i, power 5 i, the instrument's mAh counter, a sequence
// number in the main time field so that a lost or repeated row shows.
QByteArray packetOf(float current, float mah, int sequence)
{
    QByteArray p = testpackets::blank(0x01);
    testpackets::putFloat(p, 3, 5.0f);
    testpackets::putFloat(p, 7, current);
    testpackets::putFloat(p, 11, 5.0f * current);
    testpackets::putFloat(p, 15, mah);
    testpackets::putFloat(p, 19, static_cast<float>(sequence));
    return p;
}

TransportTimings fastTimings()
{
    TransportTimings t;
    t.initDelayMs = 0;
    t.openDelayMs = 0;
    t.pollIntervalMs = 10;
    t.reopenEveryTicks = 1;
    return t;
}

// A transport of its own on the simulated interface, as the logger has,
// and a recorder on virtual time.
struct Rig
{
    QTemporaryDir dir;
    LinkEnvironment env;
    LinkLog log { env };
    recordingtest::SteppingClock clock;
    std::unique_ptr<HidTransport> transport;
    std::unique_ptr<MeasurementRecorder> recorder;
    int sequence = 0;
    double mah = 0.0;

    explicit Rig(TransportTimings timings = fastTimings())
    {
        env.documentsRoot = dir.path();
        transport = std::make_unique<HidTransport>(log, timings);
        recorder = std::make_unique<MeasurementRecorder>(virtualClock());
        recorder->attach(transport.get());
    }
    ~Rig()
    {
        recorder.reset();
        transport.reset();
    }

    // Time as the stepping clock tells it, for the rig's recorder and any
    // other on the same transport.
    RecorderClock virtualClock()
    {
        RecorderClock c;
        c.monotonicMs = [this] { return clock.read(); };
        c.wallMs = [this] { return 1797618563000 + clock.now; };
        c.gapCheckMs = 0;
        return c;
    }

    QString path() const { return dir.filePath(QStringLiteral("session.csv")); }

    QString filePath; // empty: path()

    bool start(bool sessions = true, rowformat::Format format = rowformat::Format::Csv)
    {
        RecorderOptions o;
        o.path = filePath.isEmpty() ? path() : filePath;
        o.format = format;
        o.sessions = sessions;
        return recorder->start(o);
    }

    // n packets of current i, 100 ms apart on the instrument's counter.
    void queue(int n, float current)
    {
        for (int k = 0; k < n; ++k) {
            ampliqsim::queuePacket(kA, packetOf(current, static_cast<float>(mah), sequence++));
            mah += current * 100.0 / 3600.0;
        }
    }
};

QJsonObject readJson(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(f.readAll()).object();
}

int countEvents(const QVector<SessionRow>& rows, SessionRow::Event e)
{
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [e](const SessionRow& r) { return r.event == e; }));
}

} // namespace

class TestRecorder : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void oneHourProfileIsOneSessionOfOneAmpereHour();
    void unplugInsideASessionLeavesOneGapAndOnlyPoweredCharge();
    void reconnectSoakKeepsOneFileAndEveryRow();
    void simulatedInterfaceHandsEveryReportToEveryHandle();
    void linkAndRecorderReadTheSameInterfaceSideBySide();
    void burstIsOneAnnouncementButEveryRow();
    void burstWithinAFrameIsOneAnnouncementButEveryRow_data();
    void burstWithinAFrameIsOneAnnouncementButEveryRow();
    void jsonLinesRecordingHoldsTheSameRows();
    void qmlFaceFollowsTheLinkAndUsesTheDefaultPlace();
    void qmlFaceAnnouncesEachClosedSession();
    void folderThatCannotBeMadeIsReported();
    void vanishedFileStopsTheRecording();
    void fullDiskStopsWithAParseableFile();
    void silentLinkIsMarkedAsAGap_data();
    void silentLinkIsMarkedAsAGap();
    void writerFailureClosesTheOpenSession_data();
    void writerFailureClosesTheOpenSession();
    void dataIsSyncedAtMostOncePerSecond();
    void recordingsOfOneSecondKeepTheirOwnFiles_data();
    void recordingsOfOneSecondKeepTheirOwnFiles();
};

void TestRecorder::init()
{
    ampliqsim::reset();
    ampliqsim::addInterface(simInterface(kA));
}

void TestRecorder::cleanup()
{
    ampliqsim::reset();
}

void TestRecorder::oneHourProfileIsOneSessionOfOneAmpereHour()
{
    Rig rig;
    QTRY_VERIFY(rig.transport->isConnected());
    QVERIFY(rig.start());
    rig.queue(100, 0.0f);   // 10 s idle
    rig.queue(36000, 1.0f); // 3600 s at 1.000 A
    rig.queue(200, 0.0f);   // 20 s idle: the session ends after 10 s of it
    QTRY_COMPARE_WITH_TIMEOUT(rig.recorder->rowsRecorded(), quint64(36300), 30000);
    QSignalSpy state(rig.recorder.get(), &MeasurementRecorder::stateChanged);
    rig.recorder->stop();
    QCOMPARE(rig.recorder->state(), MeasurementRecorder::State::Stopped);

    QCOMPARE(rig.recorder->sessions().size(), 1);
    const ChargeSummary& s = rig.recorder->sessions().first();
    QVERIFY2(qAbs(s.durationS() - 3600.0) <= 0.2, qPrintable(QString::number(s.durationS())));
    QVERIFY2(qAbs(s.chargeMah - 1000.0) <= 1.0, qPrintable(QString::number(s.chargeMah)));
    QVERIFY2(qAbs(s.instrumentMah - 1000.0) <= 1.0, qPrintable(QString::number(s.instrumentMah)));
    QCOMPARE(s.gaps, 0);

    const rowformat::ParsedSession file = rowformat::readSessionFile(rig.path());
    QCOMPARE(file.rows.size(), 36300);
    QCOMPARE(file.badLines, 0);
    for (int k = 0; k < file.rows.size(); ++k)
        QCOMPARE(file.rows[k].values[4], static_cast<float>(k));
    QCOMPARE(file.rows[1].elapsedMs - file.rows[0].elapsedMs, qint64(100));

    const QJsonObject summaries = readJson(rig.dir.filePath(QStringLiteral("session.sessions.json")));
    const QJsonArray list = summaries.value(QStringLiteral("sessions")).toArray();
    QCOMPARE(list.size(), 1);
    QVERIFY(qAbs(list[0].toObject().value(QStringLiteral("charge_mAh")).toDouble() - 1000.0) <= 1.0);
    QCOMPARE(summaries.value(QStringLiteral("recording")).toString(), QStringLiteral("session.csv"));
}

void TestRecorder::unplugInsideASessionLeavesOneGapAndOnlyPoweredCharge()
{
    Rig rig;
    QTRY_VERIFY(rig.transport->isConnected());
    QVERIFY(rig.start());
    rig.queue(10, 0.0f);
    rig.queue(18000, 1.0f);
    QTRY_COMPARE_WITH_TIMEOUT(rig.recorder->rowsRecorded(), quint64(18010), 20000);

    QVERIFY(ampliqsim::unplug(kA));
    QTRY_COMPARE(rig.recorder->gapMarks(), quint64(1));
    rig.clock.advance(5000); // 5 s away
    QVERIFY(ampliqsim::replug(kA));
    QTRY_VERIFY(rig.transport->isConnected());
    rig.queue(18000, 1.0f);
    rig.queue(200, 0.0f);
    QTRY_COMPARE_WITH_TIMEOUT(rig.recorder->rowsRecorded(), quint64(18010 + 1 + 18200), 20000);
    rig.recorder->stop();

    QCOMPARE(rig.recorder->sessions().size(), 1);
    const ChargeSummary& s = rig.recorder->sessions().first();
    QCOMPARE(s.gaps, 1);
    QVERIFY2(s.gapMs >= 5000 && s.gapMs <= 5300, qPrintable(QString::number(s.gapMs)));
    // Only the powered time counts: two runs of 1799.9 s and the fall.
    const double powered = 1799.9 * 2 + 0.05;
    QVERIFY2(qAbs(s.chargeMah - powered / 3.6) < 0.05, qPrintable(QString::number(s.chargeMah)));
    QVERIFY(qAbs(s.durationS() - (3600.0 + s.gapMs / 1000.0 - 0.1)) < 0.01);

    const rowformat::ParsedSession file = rowformat::readSessionFile(rig.path());
    QCOMPARE(countEvents(file.rows, SessionRow::Disconnected), 1);
    QCOMPARE(countEvents(file.rows, SessionRow::Reconnected), 1);
    QCOMPARE(file.rows[18010].event, SessionRow::Disconnected);
    QCOMPARE(file.rows[18011].event, SessionRow::Reconnected);
    QCOMPARE(file.rows[18011].values[4], 18010.0f);
}

void TestRecorder::reconnectSoakKeepsOneFileAndEveryRow()
{
    // The logger's own transport timings when asked for (by hand: about a
    // minute), else short ones so that the entry stays quick.
    const bool loggerTimings = qEnvironmentVariableIsSet("AMPLIQ_SOAK_LOGGER_TIMINGS");
    Rig rig(loggerTimings ? LoggerRun::timings() : fastTimings());
    QTRY_VERIFY(rig.transport->isConnected());
    QVERIFY(rig.start());
    constexpr int kCycles = 100;
    constexpr int kPerCycle = 5;
    constexpr int kFirst = 30; // 3 s of current: the charge session has started
    qint64 worstResumeMs = 0;
    rig.queue(kFirst, 1.0f);
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        QTRY_COMPARE(rig.recorder->rowsRecorded(), quint64(kFirst + cycle * kPerCycle + cycle * 1));
        QVERIFY(ampliqsim::unplug(kA));
        QTRY_COMPARE(rig.recorder->gapMarks(), quint64(cycle + 1));
        QVERIFY(ampliqsim::replug(kA));
        QElapsedTimer sinceReplug;
        sinceReplug.start();
        rig.queue(kPerCycle, 1.0f);
        QTRY_VERIFY(rig.recorder->rowsRecorded() > quint64(kFirst + cycle * kPerCycle + (cycle + 1)));
        worstResumeMs = qMax(worstResumeMs, sinceReplug.elapsed());
    }
    QTRY_COMPARE(rig.recorder->rowsRecorded(), quint64(kFirst + kCycles * kPerCycle + kCycles));
    rig.recorder->stop();
    qInfo("worst replug-to-row time over %d cycles: %lld ms (%s timings)", kCycles, worstResumeMs,
          loggerTimings ? "logger" : "short test");
    // Rows resuming after every replug is checked above by the order of
    // events; how fast is the logger's timings' business, measured by hand
    // (a loaded machine stretches the short test's figure at will).
    if (loggerTimings)
        QVERIFY2(worstResumeMs < 2000, qPrintable(QString::number(worstResumeMs)));

    const rowformat::ParsedSession file = rowformat::readSessionFile(rig.path());
    QCOMPARE(file.badLines, 0);
    QCOMPARE(countEvents(file.rows, SessionRow::Disconnected), kCycles);
    QCOMPARE(countEvents(file.rows, SessionRow::Reconnected), kCycles);
    int expected = 0;
    for (const SessionRow& r : file.rows) {
        if (r.hasValues())
            QCOMPARE(r.values[4], static_cast<float>(expected++));
    }
    QCOMPARE(expected, kFirst + kCycles * kPerCycle);
    QCOMPARE(rig.recorder->sessions().size(), 1);
    QCOMPARE(rig.recorder->sessions().first().gaps, kCycles);
}

void TestRecorder::simulatedInterfaceHandsEveryReportToEveryHandle()
{
    // As hidraw does: every open handle reads every report sent while it
    // is open, in order; a handle opened later starts with the next one.
    QCOMPARE(hid_init(), 0);
    hid_device* first = hid_open_path(kA.constData());
    hid_device* second = hid_open_path(kA.constData());
    QVERIFY(first && second);
    const auto readSequence = [](hid_device* h) {
        unsigned char buffer[64] = {};
        const int n = hid_read_timeout(h, buffer, sizeof buffer, 1000);
        if (n != 64)
            return -1.0f;
        return packet::measurementValues(QByteArray(reinterpret_cast<const char*>(buffer), n))[4];
    };
    ampliqsim::queuePacket(kA, packetOf(1.0f, 0.0f, 0));
    ampliqsim::queuePacket(kA, packetOf(1.0f, 0.0f, 1));
    QCOMPARE(readSequence(first), 0.0f);
    QCOMPARE(readSequence(first), 1.0f);
    hid_device* late = hid_open_path(kA.constData());
    QVERIFY(late);
    ampliqsim::queuePacket(kA, packetOf(1.0f, 0.0f, 2));
    QCOMPARE(readSequence(second), 0.0f);
    QCOMPARE(readSequence(second), 1.0f);
    QCOMPARE(readSequence(second), 2.0f);
    QCOMPARE(readSequence(late), 2.0f);
    QCOMPARE(readSequence(first), 2.0f);
    unsigned char buffer[64] = {};
    QCOMPARE(hid_read_timeout(late, buffer, sizeof buffer, 20), 0); // nothing more for anyone
    QCOMPARE(ampliqsim::openHandleCount(kA), 3);
    hid_close(first);
    hid_close(second);
    hid_close(late);
    QCOMPARE(ampliqsim::openHandleCount(kA), 0);
}

// A thousand packets handled in one turn of the event loop (a fast tester,
// or a GUI thread that was busy): the pages get one announcement carrying the
// newest values, the recorder on the same transport every row.
void TestRecorder::burstIsOneAnnouncementButEveryRow()
{
    LinkFixture fixture;
    fixture.debug = false;
    HidLink* link = fixture.start();
    Rig rig;
    MeasurementRecorder recorder(rig.virtualClock());
    recorder.attach(link->transport());
    RecorderOptions o;
    o.path = rig.dir.filePath(QStringLiteral("burst.csv"));
    o.sessions = false;
    QVERIFY(recorder.start(o));

    QSignalSpy announced(link, &HidLink::measurementChanged);
    const quint64 before = link->measurementCount();
    for (int k = 0; k < 1000; ++k)
        link->handleIncomingPacket(packetOf(0.001f * k, 0.0f, k));
    QCOMPARE(announced.count(), 0);
    QCOMPARE(link->mainTimeSec(), 999.0f); // the values follow every packet
    QTRY_COMPARE(announced.count(), 1);
    QCOMPARE(link->measurementCount(), before + 1000);
    QCOMPARE(link->mainTimeSec(), 999.0f);
    // Nothing more is announced once the burst is told.
    QTest::qWait(50);
    QCOMPARE(announced.count(), 1);

    QCOMPARE(recorder.rowsRecorded(), quint64(1000));
    recorder.stop();
    const rowformat::ParsedSession file = rowformat::readSessionFile(o.path);
    QCOMPARE(file.rows.size(), 1000);
    QCOMPARE(file.rows.last().values[4], 999.0f);
}

void TestRecorder::burstWithinAFrameIsOneAnnouncementButEveryRow_data()
{
    QTest::addColumn<int>("packets");
    QTest::newRow("one") << 1;
    QTest::newRow("a frame's worth at 1000/s") << 16;
    QTest::newRow("a second's worth") << 1000;
}

// A burst read through the real path (simulated interface, worker thread,
// hand-over to the GUI thread) while a frame is still running: the pages
// hear of it once, when the frame ends, with the newest values and the
// count of packets the announcement stands for; the recorder on the same
// transport has every packet as a row by then. The frame lasts an hour
// here and ends when the test says so, so nothing depends on how fast
// the machine reads.
void TestRecorder::burstWithinAFrameIsOneAnnouncementButEveryRow()
{
    QFETCH(int, packets);
    LinkFixture fixture;
    fixture.debug = false;
    fixture.timings.measurementFrameMs = 3600 * 1000;
    HidLink* link = fixture.start();
    QTRY_VERIFY(link->connected());
    Rig rig;
    MeasurementRecorder recorder(rig.virtualClock());
    recorder.attach(link->transport());
    RecorderOptions o;
    o.path = rig.dir.filePath(QStringLiteral("frame.csv"));
    o.sessions = false;
    QVERIFY(recorder.start(o));

    struct Told
    {
        quint64 count;
        float current;
        float sequence;
    };
    QVector<Told> told;
    QObject listening; // goes before the link, whose close announces once more
    connect(link, &HidLink::measurementChanged, &listening, [&] {
        told.append({ link->measurementCount(), link->mainOutputCurrent(), link->mainTimeSec() });
    });

    // The first packet after a quiet spell is told at once; its frame starts.
    ampliqsim::queuePacket(kA, packetOf(0.5f, 0.0f, 0));
    QTRY_COMPARE(told.size(), 1);
    QCOMPARE(told[0].sequence, 0.0f);
    for (int k = 1; k <= packets; ++k)
        ampliqsim::queuePacket(kA, packetOf(1.0f + 0.001f * static_cast<float>(k), 0.0f, k));
    QTRY_COMPARE(recorder.rowsRecorded(), quint64(packets + 1));
    QCOMPARE(link->measurementCount(), told[0].count + static_cast<quint64>(packets));
    QCOMPARE(told.size(), 1); // still within the frame

    link->announcePendingMeasurement(); // the frame ends
    QCOMPARE(told.size(), 2);
    QCOMPARE(told[1].count - told[0].count, static_cast<quint64>(packets));
    QCOMPARE(told[1].sequence, static_cast<float>(packets));
    QCOMPARE(told[1].current, 1.0f + 0.001f * static_cast<float>(packets));
    link->announcePendingMeasurement(); // a frame without packets tells nothing
    QCOMPARE(told.size(), 2);

    recorder.stop();
    const rowformat::ParsedSession file = rowformat::readSessionFile(o.path);
    QCOMPARE(file.rows.size(), packets + 1);
    for (int k = 0; k <= packets; ++k)
        QCOMPARE(file.rows[k].values[4], static_cast<float>(k));
}

void TestRecorder::linkAndRecorderReadTheSameInterfaceSideBySide()
{
    LinkFixture fixture;
    fixture.debug = false;
    fixture.timings.pollIntervalMs = 10;
    fixture.timings.reopenEveryTicks = 1;
    HidLink* link = fixture.start();
    Rig rig;
    QTRY_VERIFY(link->connected());
    QTRY_VERIFY(rig.transport->isConnected());
    QTRY_COMPARE(ampliqsim::openHandleCount(kA), 2);
    QVERIFY(rig.start(false));

    QVector<float> seenByLink;
    QObject listening; // goes before the link, whose close emits once more
    connect(link, &HidLink::measurementChanged, &listening, [&] { seenByLink.append(link->mainTimeSec()); });
    rig.queue(500, 1.0f);
    QTRY_COMPARE(rig.recorder->rowsRecorded(), quint64(500));
    QTRY_COMPARE(link->measurementCount(), quint64(500));
    // The link announces its newest values at most once a frame; what it
    // announced came in order and ends with the last packet.
    QTRY_VERIFY(!seenByLink.isEmpty() && seenByLink.last() == 499.0f);
    QVERIFY(std::is_sorted(seenByLink.begin(), seenByLink.end()));
    rig.recorder->stop();

    const rowformat::ParsedSession file = rowformat::readSessionFile(rig.path());
    QCOMPARE(file.rows.size(), 500);
    for (int k = 0; k < 500; ++k)
        QCOMPARE(file.rows[k].values[4], static_cast<float>(k));
    // The recorder only reads.
    QVERIFY(ampliqsim::writtenReports(kA).isEmpty());
}

void TestRecorder::jsonLinesRecordingHoldsTheSameRows()
{
    Rig rig;
    QTRY_VERIFY(rig.transport->isConnected());
    QVERIFY(rig.start(false, rowformat::Format::JsonLines));
    rig.queue(20, 0.5f);
    QTRY_COMPARE(rig.recorder->rowsRecorded(), quint64(20));
    QVERIFY(ampliqsim::unplug(kA));
    QTRY_COMPARE(rig.recorder->gapMarks(), quint64(1));
    rig.recorder->stop();
    QFile f(rig.path());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    QCOMPARE(lines.size(), 22); // 21 rows and the empty rest after the last line end
    QVERIFY(lines[0].startsWith("{\"elapsed_ms\":"));
    const rowformat::ParsedSession file = rowformat::readSessionFile(rig.path());
    QCOMPARE(file.rows.size(), 21);
    QCOMPARE(file.rows.last().event, SessionRow::Disconnected);
    QCOMPARE(file.rows[7].values[1], 0.5f);
}

void TestRecorder::qmlFaceFollowsTheLinkAndUsesTheDefaultPlace()
{
    // The product's clock and place: a file named after the wall time in
    // the documents folder, elapsed times from the monotonic clock.
    LinkFixture fixture;
    fixture.debug = false;
    HidLink* link = fixture.start();
    QTRY_VERIFY(link->connected());
    SessionRecorder control(link->transport());
    QSignalSpy state(&control, &SessionRecorder::stateChanged);
    QSignalSpy file(&control, &SessionRecorder::currentFileChanged);
    QSignalSpy sessions(&control, &SessionRecorder::sessionsChanged);
    QCOMPARE(control.state(), QStringLiteral("idle"));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QVERIFY(control.start());
    QCOMPARE(control.state(), QStringLiteral("recording"));
    QVERIFY(control.recording());
    QCOMPARE(file.count(), 1);
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QRegularExpression name(
        QStringLiteral("^%1/Ampliq/Sessions/session_(\\d{8}_\\d{6})\\.csv$").arg(QRegularExpression::escape(docs)));
    const QRegularExpressionMatch m = name.match(control.currentFile());
    QVERIFY2(m.hasMatch(), qPrintable(control.currentFile()));
    const QDateTime stamp = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMdd_HHmmss"));
    QVERIFY(stamp >= before && stamp <= QDateTime::currentDateTime());

    ampliqsim::queuePacket(kA, packetOf(1.0f, 0.0f, 0));
    ampliqsim::queuePacket(kA, packetOf(1.0f, 0.0f, 1), 300);
    QTRY_COMPARE(control.recorder()->rowsRecorded(), quint64(2));
    control.stop();
    QCOMPARE(control.state(), QStringLiteral("stopped"));
    QCOMPARE(state.count(), 2);
    QCOMPARE(sessions.count(), 0); // 0.3 s of current is no session
    QCOMPARE(control.sessionCount(), 0);
    QVERIFY(control.lastSummary().isEmpty());

    const rowformat::ParsedSession rows = rowformat::readSessionFile(control.currentFile());
    QCOMPARE(rows.rows.size(), 2);
    // The product's clocks: elapsed time from the monotonic clock, which
    // over a moment like this moves with the wall clock (the packets are
    // 300 ms apart at the instrument; a busy machine may stamp them closer).
    const qint64 step = rows.rows[1].elapsedMs - rows.rows[0].elapsedMs;
    const qint64 wallStep = rows.rows[1].wallMs - rows.rows[0].wallMs;
    QVERIFY2(step >= 0 && qAbs(step - wallStep) <= 20, qPrintable(QStringLiteral("%1 / %2").arg(step).arg(wallStep)));
    QVERIFY(rows.rows[0].elapsedMs >= 0);
    QVERIFY(qAbs(rows.rows[0].wallMs - QDateTime::currentMSecsSinceEpoch()) < 10000);
}

void TestRecorder::qmlFaceAnnouncesEachClosedSession()
{
    // The QML face on its own recorder, beside the rig's (which is not
    // started), on the rig's virtual time.
    Rig rig;
    SessionRecorder control(rig.transport.get(), rig.virtualClock());
    QTRY_VERIFY(rig.transport->isConnected());
    QSignalSpy changed(&control, &SessionRecorder::sessionsChanged); // sessionCount's and lastSummary's NOTIFY
    QSignalSpy closed(&control, &SessionRecorder::sessionClosed);
    QVERIFY(control.start(rig.path(), QStringLiteral("csv"), true));
    QCOMPARE(changed.count(), 0);

    // 5 s of charge, then 20 s idle: the session ends 10 s into the idle
    // time, while the recording goes on.
    rig.queue(50, 1.0f);
    rig.queue(200, 0.0f);
    QTRY_COMPARE(control.recorder()->rowsRecorded(), quint64(250));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(control.sessionCount(), 1);
    const QVariantMap first = closed.at(0).at(0).toMap();
    QCOMPARE(first.value(QStringLiteral("index")).toInt(), 1);
    QCOMPARE(control.lastSummary(), first);

    // A second one, closed by the stop.
    rig.queue(50, 1.0f);
    QTRY_COMPARE(control.recorder()->rowsRecorded(), quint64(300));
    QCOMPARE(changed.count(), 1);
    control.stop();
    QCOMPARE(changed.count(), 2);
    QCOMPARE(closed.count(), 2);
    QCOMPARE(control.sessionCount(), 2);
    const QVariantMap second = closed.at(1).at(0).toMap();
    QCOMPARE(second.value(QStringLiteral("index")).toInt(), 2);
    QCOMPARE(second.value(QStringLiteral("end_reason")).toString(), QStringLiteral("recording stopped"));
    QVERIFY(first.value(QStringLiteral("end_reason")).toString() != QStringLiteral("recording stopped"));
    QCOMPARE(control.lastSummary(), second);
}

void TestRecorder::folderThatCannotBeMadeIsReported()
{
    Rig rig;
    QFile blocker(rig.dir.filePath(QStringLiteral("not-a-folder")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSignalSpy errors(rig.recorder.get(), &MeasurementRecorder::errorOccurred);
    RecorderOptions o;
    o.path = blocker.fileName() + QStringLiteral("/Sessions/s.csv");
    QVERIFY(!rig.recorder->start(o));
    QCOMPARE(rig.recorder->state(), MeasurementRecorder::State::Failed);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().toString(), QStringLiteral("Cannot create the folder %1/Sessions").arg(blocker.fileName()));
}

void TestRecorder::vanishedFileStopsTheRecording()
{
    Rig rig;
    QTRY_VERIFY(rig.transport->isConnected());
    QVERIFY(rig.start(false));
    QSignalSpy errors(rig.recorder.get(), &MeasurementRecorder::errorOccurred);
    rig.queue(5, 1.0f);
    QTRY_COMPARE(rig.recorder->rowsWritten(), quint64(5));
    QVERIFY(QFile::remove(rig.path()));
    rig.queue(5, 1.0f);
    QTRY_COMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().toString(),
             QStringLiteral("The session file vanished: %1. Recording stopped.").arg(rig.path()));
    QCOMPARE(rig.recorder->state(), MeasurementRecorder::State::Failed);
    rig.queue(5, 1.0f);
    QTest::qWait(50); // nothing may be recorded any more; nothing to wait for either
    QCOMPARE(rig.recorder->rowsRecorded(), quint64(10));
}

void TestRecorder::fullDiskStopsWithAParseableFile()
{
    // The file size limit stands in for a full disk here (the logger's test
    // fills a real tmpfs): the write fails part way, as on a full disk.
    Rig rig;
    QTRY_VERIFY(rig.transport->isConnected());
    QVERIFY(rig.start(false));
    QSignalSpy errors(rig.recorder.get(), &MeasurementRecorder::errorOccurred);
    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 8192;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    rig.queue(200, 1.0f); // ~36 kB
    QTRY_COMPARE(errors.count(), 1);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    QVERIFY2(errors.first().first().toString().startsWith(QStringLiteral("Cannot write to %1: ").arg(rig.path())),
             qPrintable(errors.first().first().toString()));
    QCOMPARE(rig.recorder->state(), MeasurementRecorder::State::Failed);
    const rowformat::ParsedSession file = rowformat::readSessionFile(rig.path());
    QVERIFY(file.error.isEmpty());
    QCOMPARE(file.badLines, 0);
    QCOMPARE(quint64(file.rows.size()), rig.recorder->rowsWritten());
    QVERIFY(QFileInfo(rig.path()).size() <= 8192);
}

void TestRecorder::silentLinkIsMarkedAsAGap_data()
{
    QTest::addColumn<qint64>("quietMs"); // on the recorder's clock, after the last packet
    QTest::addColumn<bool>("unplugged");
    QTest::addColumn<QVector<int>>("events"); // of the rows after the first five
    const int m = SessionRow::Measurement;
    QTest::newRow("a second is not yet silence") << qint64(1000) << false << QVector<int> { m };
    QTest::newRow("just over a second") << qint64(1001) << false << QVector<int> { SessionRow::Silent, SessionRow::Reconnected };
    QTest::newRow("five seconds, one mark") << qint64(5000) << false
                                            << QVector<int> { SessionRow::Silent, SessionRow::Reconnected };
    QTest::newRow("unplugged: the gap is a disconnect")
        << qint64(5000) << true << QVector<int> { SessionRow::Disconnected, SessionRow::Reconnected };
}

void TestRecorder::silentLinkIsMarkedAsAGap()
{
    QFETCH(qint64, quietMs);
    QFETCH(bool, unplugged);
    QFETCH(QVector<int>, events);
    Rig rig;
    QTRY_VERIFY(rig.transport->isConnected());
    QVERIFY(rig.start(true));
    rig.queue(5, 1.0f);
    QTRY_COMPARE(rig.recorder->rowsRecorded(), quint64(5));
    // From here time moves only when the test says so, starting from the
    // reading that stamped the last packet.
    rig.clock.now -= rig.clock.step;
    rig.clock.step = 0;
    if (unplugged) {
        ampliqsim::unplug(kA);
        QTRY_VERIFY(!rig.transport->isConnected());
    }
    rig.clock.advance(quietMs);
    rig.recorder->poll();
    rig.recorder->poll(); // a second look marks nothing more
    if (unplugged) {
        ampliqsim::replug(kA);
        QTRY_VERIFY(rig.transport->isConnected());
    }
    const quint64 before = rig.recorder->rowsRecorded();
    rig.queue(1, 1.0f);
    QTRY_COMPARE(rig.recorder->rowsRecorded(), before + 1);
    rig.recorder->stop();

    const rowformat::ParsedSession file = rowformat::readSessionFile(rig.path());
    QVERIFY(file.error.isEmpty());
    QVector<int> got;
    for (int k = 5; k < file.rows.size(); ++k)
        got.append(file.rows[k].event);
    QCOMPARE(got, events);
    QCOMPARE(rig.recorder->gapMarks(), quint64(events.size() - 1));
    if (events.first() == SessionRow::Silent)
        QCOMPARE(file.rows[5].elapsedMs - file.rows[4].elapsedMs, quietMs);
}

void TestRecorder::writerFailureClosesTheOpenSession_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full disk (tmpfs)") << QStringLiteral("tmpfs") << QStringLiteral("disk full");
    QTest::newRow("file size limit") << QStringLiteral("fsize") << QStringLiteral("write failed");
    QTest::newRow("file removed") << QStringLiteral("removed") << QStringLiteral("write failed");
}

void TestRecorder::writerFailureClosesTheOpenSession()
{
    QFETCH(QString, failure);
    QFETCH(QString, reason);
    Rig rig;
    std::unique_ptr<TmpfsMount> disk;
    if (failure == QLatin1String("tmpfs")) {
        disk = std::make_unique<TmpfsMount>(rig.dir.filePath(QStringLiteral("disk")), 16);
        if (!disk->isMounted())
            QSKIP(qPrintable(disk->reason()));
        rig.filePath = rig.dir.filePath(QStringLiteral("disk/session.csv"));
    }
    QTRY_VERIFY(rig.transport->isConnected());
    QVERIFY(rig.start(true));
    const QString file = rig.recorder->filePath();
    QSignalSpy errors(rig.recorder.get(), &MeasurementRecorder::errorOccurred);
    QSignalSpy closed(rig.recorder.get(), &MeasurementRecorder::sessionClosed);
    rig.queue(30, 1.0f); // 3 s at 1 A: a session is open
    QTRY_COMPARE(rig.recorder->rowsWritten(), quint64(30));
    QVERIFY(rig.recorder->inSession());

    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    if (failure == QLatin1String("fsize")) {
        rlimit small = saved;
        small.rlim_cur = static_cast<rlim_t>(QFileInfo(file).size() + 1000);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    } else if (failure == QLatin1String("removed")) {
        QVERIFY(QFile::remove(file));
    }
    rig.queue(300, 1.0f); // ~54 kB: more than the tmpfs holds
    QTRY_COMPARE(errors.count(), 1);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    QCOMPARE(rig.recorder->state(), MeasurementRecorder::State::Failed);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(rig.recorder->sessions().size(), 1);
    const ChargeSummary s = rig.recorder->sessions().first();
    QCOMPARE(s.endReason, reason);
    QVERIFY(s.durationS() >= 2.0);
    // The summary is there when the disk took it, and said to be only then.
    const QString summaries = rig.recorder->summaryPath();
    QCOMPARE(rig.recorder->summaryWritten(), QFileInfo::exists(summaries));
    if (failure != QLatin1String("tmpfs"))
        QVERIFY(rig.recorder->summaryWritten());
    if (rig.recorder->summaryWritten()) {
        const QJsonArray list = readJson(summaries).value(QStringLiteral("sessions")).toArray();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().toObject().value(QStringLiteral("end_reason")).toString(), reason);
    }
    if (failure == QLatin1String("tmpfs")) {
        const rowformat::ParsedSession rows = rowformat::readSessionFile(file);
        QVERIFY(rows.error.isEmpty());
        QCOMPARE(rows.badLines, 0);
    }
}

void TestRecorder::dataIsSyncedAtMostOncePerSecond()
{
    // The writer's own clock is the test's: each step says when the batch
    // was written, and how many fdatasync calls there must be by then.
    QTemporaryDir dir;
    std::atomic<qint64> now { 0 };
    RowWriter writer(rowformat::Format::Csv, nullptr, 5);
    writer.setSyncClock([&now] { return now.load(); });
    QString error;
    QVERIFY(writer.open(dir.filePath(QStringLiteral("s.csv")), &error));
    struct Step
    {
        qint64 atMs;
        quint64 syncs;
    };
    const Step steps[] = { { 0, 0 }, { 999, 0 }, { 1000, 1 }, { 1500, 1 }, { 1999, 1 }, { 2000, 2 }, { 7000, 3 }, { 7001, 3 } };
    quint64 rows = 0;
    for (const Step& step : steps) {
        now = step.atMs;
        writer.append(recordingtest::row(step.atMs, 5.0f, 1.0f));
        ++rows;
        QTRY_COMPARE(writer.rowsWritten(), rows);
        QCOMPARE(writer.syncs(), step.syncs);
    }
    // Closing syncs what the last second left.
    writer.close();
    QCOMPARE(writer.syncs(), quint64(4));
    // The product's clock: the steady clock, seen to move the syncs too.
    RowWriter plain(rowformat::Format::Csv, nullptr, 5);
    QVERIFY(plain.open(dir.filePath(QStringLiteral("t.csv")), &error));
    plain.append(recordingtest::row(0, 5.0f, 1.0f));
    QTRY_COMPARE(plain.rowsWritten(), quint64(1));
    plain.close();
    QCOMPARE(plain.syncs(), quint64(1));
}

int main(int argc, char** argv)
{
    isolateUserFolders();
    QCoreApplication app(argc, argv);
    TestRecorder tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_recorder.moc"

void TestRecorder::recordingsOfOneSecondKeepTheirOwnFiles_data()
{
    QTest::addColumn<int>("firstFormat");
    QTest::addColumn<int>("secondFormat");
    QTest::addColumn<bool>("firstStillRecording");
    const int csv = int(rowformat::Format::Csv);
    const int jsonl = int(rowformat::Format::JsonLines);
    QTest::newRow("csv after csv") << csv << csv << false;
    QTest::newRow("csv beside a running csv") << csv << csv << true;
    QTest::newRow("json lines after csv") << csv << jsonl << false;
    QTest::newRow("csv after json lines") << jsonl << csv << false;
}

// Two recordings started in the same wall-clock second (the file name has
// whole seconds): the second must neither overwrite the first's rows nor
// write its summaries over the first's, whatever their formats.
void TestRecorder::recordingsOfOneSecondKeepTheirOwnFiles()
{
    QFETCH(int, firstFormat);
    QFETCH(int, secondFormat);
    QFETCH(bool, firstStillRecording);
    QTemporaryDir docs;
    recordingtest::SteppingClock clock;
    RecorderClock c;
    c.monotonicMs = [&clock] { return clock.read(); };
    c.wallMs = [] { return qint64(1797618563000); };
    c.gapCheckMs = 0;
    const auto feed = [&clock](MeasurementRecorder& recorder, float current) {
        // 5 s of the current: one charge session.
        for (int k = 0; k < 50; ++k) {
            packet::MeasurementValues v {};
            v[0] = 5.0f;
            v[1] = current;
            v[2] = 5.0f * current;
            recorder.recordMeasurement(v, clock.read());
        }
    };
    const auto options = [&docs](int format) {
        RecorderOptions o;
        o.documentsFolder = docs.path();
        o.format = rowformat::Format(format);
        o.sessions = true;
        return o;
    };
    MeasurementRecorder first(c);
    MeasurementRecorder second(c);
    QVERIFY(first.start(options(firstFormat)));
    feed(first, 1.0f);
    if (!firstStillRecording)
        first.stop();
    QVERIFY(second.start(options(secondFormat)));
    feed(second, 2.0f);
    second.stop();
    first.stop();

    QVERIFY2(first.filePath() != second.filePath(), qPrintable(first.filePath()));
    QVERIFY2(first.summaryPath() != second.summaryPath(), qPrintable(first.summaryPath()));
    for (const auto& [recorder, current] : { std::pair<MeasurementRecorder*, float>(&first, 1.0f), { &second, 2.0f } }) {
        const rowformat::ParsedSession rows = rowformat::readSessionFile(recorder->filePath());
        QCOMPARE(rows.rows.size(), 50);
        for (const SessionRow& r : rows.rows)
            QCOMPARE(r.values[1], current);
        const QJsonObject summary = readJson(recorder->summaryPath());
        QCOMPARE(summary.value(QStringLiteral("recording")).toString(), QFileInfo(recorder->filePath()).fileName());
        const QJsonArray sessions = summary.value(QStringLiteral("sessions")).toArray();
        QCOMPARE(sessions.size(), 1);
        QCOMPARE(sessions.at(0).toObject().value(QStringLiteral("current_A")).toObject().value(QStringLiteral("mean")).toDouble(),
                 double(current));
    }
}
