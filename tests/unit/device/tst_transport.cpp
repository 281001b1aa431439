/*
 * Runs the HID link against simulated interfaces and checks how it finds, opens, loses and reopens
 * a device and how packets travel both ways. A test usually registers its interfaces, starts the
 * link through the fixture, then queues packets that a worker thread reads and hands to the link
 * on the GUI thread. Where the transport does not matter, packets go straight into
 * handleIncomingPacket(). Results are read from signals, getters, the simulator's counters and the
 * link log. Interfaces and simulated start-up failures must be in place before the event loop runs
 * the first, deferred open.
 */
#include "tests/unit/device/LinkFixture.h"
#include "tests/unit/device/PacketBuilders.h"

#include <QtTest>

using namespace testpackets;

namespace {
const QByteArray kA = QByteArrayLiteral("sim://test/a");
const QByteArray kB = QByteArrayLiteral("sim://test/b");
// A device lost just after one poll waits almost the full 2500 ms for the next, so a shorter limit
// would fail by chance.
constexpr int kReopenWithinMs = 2500 + 500; // product poll plus scheduling slack
} // namespace

// Qt Test calls init() before and cleanup() after every test slot, and for each data row too, so
// no link or simulated interface outlives its test.
class TestTransport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void singleInterfaceOpensWithoutProbing();
    void secondInterfaceWinsProbeAndItsPacketComesFirst();
    void silentInterfacesFallBackThenReopenAfterSilence();
    void readFailureClosesAndDeviceIsFoundAgain_data();
    void readFailureClosesAndDeviceIsFoundAgain();
    void staleReadErrorLeavesReopenedDeviceOpen();
    void writeFailureClosesDevice();
    void closeDeviceResetsEverythingAndPollReopens();
    void packetReadBeforeCloseIsHandledAfterIt();
    void destructionWithPacketQueuedIsSafe();
    void burstIsDeliveredCompleteAndInOrderAcrossClose();
    void initFailureOpensNothing();
    void openFailureIsReportedOnlyWhenAsked();

    void dispatchByTypeAndSize();
    void unchangedReadingIsToldLessOften();
    void unchangedReadingDueWithinAFrameIsToldWithItsHandOver();
    void uiControlPacketsAreSentAndReceived();
    void curveDataIsSentInNumberedPackets();
    void traceAndLogLinesFollowDebugFlag();
    void curveArchivesReportThroughSignals();

private:
    // Owned by this class and valid from init() to cleanup(); the tests create no fixture of their
    // own.
    LinkFixture* m_f = nullptr;
};

void TestTransport::init()
{
    // The simulator's state is global, so it is emptied before the new fixture can see it.
    ampliqsim::reset();
    m_f = new LinkFixture;
}

void TestTransport::cleanup()
{
    delete m_f; // the link first: its handles go before the interfaces do
    m_f = nullptr;
    ampliqsim::reset();
}

void TestTransport::singleInterfaceOpensWithoutProbing()
{
    ampliqsim::addInterface(simInterface(kA));
    // With an interface that sends nothing, a probe could not succeed; getting connected shows
    // that a lone candidate needs no packet.
    ampliqsim::setSilent(kA, true);
    HidLink* link = m_f->start();
    // Made after start() and still in time, because the first open is deferred to the event loop
    // that QTRY_VERIFY runs.
    QSignalSpy status(link, &HidLink::devicesStatusChanged);
    QTRY_VERIFY(link->connected());
    QCOMPARE(status.count(), 1);
    // A probe opens the path once and the final open a second time, so a total of one rules the
    // probe out.
    QCOMPARE(ampliqsim::totalOpens(kA), 1);
    QCOMPARE(ampliqsim::openHandleCount(kA), 1);
    const QString log = m_f->linkLog();
    QVERIFY(log.contains("Single HID candidate detected. Opening directly without synchronous probe. path=sim://test/a"));
    QVERIFY(log.contains("HID opened successfully. selectedPath=sim://test/a initialPacketSize=0"));
    QVERIFY(log.contains("HID report descriptor size=-1")); // no hidraw node behind a simulated path
    QVERIFY(!log.contains("HID probe"));
}

void TestTransport::secondInterfaceWinsProbeAndItsPacketComesFirst()
{
    // Two candidates force the choice by probing. The first one answers with the wrong kind of
    // packet, so merely receiving something must not be enough to win.
    ampliqsim::addInterface(simInterface(kA, 0));
    ampliqsim::addInterface(simInterface(kB, 1));
    ampliqsim::queuePacket(kA, blank(0x03)); // not a protocol packet
    ampliqsim::queuePacket(kB, measurement(10.0f), 150);
    ampliqsim::queuePacket(kB, measurement(20.0f), 150);

    HidLink* link = m_f->start();
    QList<float> seen;
    // Declared after the list and so destroyed before it, also when a failed check returns early;
    // the lambda can never reach a list that is gone.
    QObject scope; // the connection ends with this function
    // Every packet as the link takes it (its announcements to the pages may
    // stand for several packets).
    connect(link->transport(), &HidTransport::packetReceived, &scope, [&](const QByteArray& packet) {
        // The value is taken from the link, not from the packet, so the link's own handler must
        // have run first. Qt calls direct connections in the order they were made.
        if (packet::actionableType(packet) == packet::Measurement)
            seen.append(link->mainInputVoltage());
    });
    QTRY_COMPARE(seen.size(), 2);
    QCOMPARE(seen, (QList<float> { 10.0f, 20.0f })); // the probe packet before any worker packet
    QVERIFY(link->connected());
    // The losing interface must be released, or other programs and a later probe could find it
    // still held.
    QCOMPARE(ampliqsim::openHandleCount(kA), 0);
    QCOMPARE(ampliqsim::openHandleCount(kB), 1);
    const QString log = m_f->linkLog();
    QVERIFY(log.contains("HID probe packet rejected as invalid protocol packet: path=sim://test/a"));
    QVERIFY(log.contains("HID probe packet: path=sim://test/b packet=len=64 00 01 40"));
    // The size is 64 here and 0 in the single-interface test: the packet that decided the probe is
    // passed on with the open, not lost.
    QVERIFY(log.contains("selectedPath=sim://test/b initialPacketSize=64"));
    QVERIFY(!log.contains("Falling back"));
}

void TestTransport::silentInterfacesFallBackThenReopenAfterSilence()
{
    ampliqsim::addInterface(simInterface(kA, 0));
    ampliqsim::addInterface(simInterface(kB, 1));
    HidLink* link = m_f->start();
    QTRY_VERIFY(link->connected());
    // Probe of A, probe of B, fallback open of A.
    QCOMPARE(ampliqsim::totalOpens(kA), 2);
    QCOMPARE(ampliqsim::totalOpens(kB), 1);
    // Two opens but one handle: the probe closes what it opened before the fallback opens the path
    // again.
    QCOMPARE(ampliqsim::openHandleCount(kA), 1);
    QVERIFY(m_f->linkLog().contains("No HID candidate produced protocol data. Falling back to first path=sim://test/a"));

    // Made after the first open, so the two changes expected below are the close and the reopen.
    QSignalSpy status(link, &HidLink::devicesStatusChanged);
    // The message speaks of 10 seconds while the wait is at most 3, so this works only with a
    // shorter watchdog time in the fixture than the text tells.
    QTRY_VERIFY_WITH_TIMEOUT(m_f->linkLog().contains("No HID packet received within 10 seconds after open. Reopening device."),
                             3000);
    // Two opens of A in each round, one for the probe and one for the fallback, make 4 after the
    // second round.
    QTRY_COMPARE(ampliqsim::totalOpens(kA), 4); // the whole procedure ran again
    QVERIFY(link->connected());
    QVERIFY(status.count() >= 2);

    // Once anything has arrived the watchdog stands down.
    ampliqsim::queuePacket(kA, measurement(1.0f));
    // Making the spy after queueing loses nothing, as the GUI thread takes the packet only inside
    // wait().
    QSignalSpy measured(link, &HidLink::measurementChanged);
    QVERIFY(measured.wait());
    const int opens = ampliqsim::totalOpens(kA);
    QSignalSpy closed(link, &HidLink::devicesStatusChanged);
    // Watches for 1900 ms (3 * 300 + 2 * 500) without a status change. The total of opens is
    // compared as well, so a reopen cannot go unnoticed.
    QVERIFY(!closed.wait(3 * 300 + 2 * 500));
    QCOMPARE(ampliqsim::totalOpens(kA), opens);
}

void TestTransport::readFailureClosesAndDeviceIsFoundAgain_data()
{
    // Qt Test calls this slot first and then runs the test of the same name once for each row,
    // with init() and cleanup() around each.
    QTest::addColumn<bool>("unplug");
    QTest::addColumn<QString>("message");
    QTest::newRow("cable pulled and replugged")
        << true << "HID read failed. hid_read_timeout: unexpected poll error (device disconnected)";
    // Here the interface stays present and just one read fails, so the device can be found again
    // without a replug.
    QTest::newRow("transfer error") << false << "HID read failed. simulated EIO";
}

void TestTransport::readFailureClosesAndDeviceIsFoundAgain()
{
    QFETCH(bool, unplug);
    QFETCH(QString, message);
    ampliqsim::addInterface(simInterface(kA));
    HidLink* link = m_f->start();
    QTRY_VERIFY(link->connected());
    ampliqsim::queuePacket(kA, measurement(5.0f));
    // A reading other than zero must be there first, or the reset to 0 checked below would prove
    // nothing.
    QTRY_COMPARE(link->mainInputVoltage(), 5.0f);

    QSignalSpy errors(link, &HidLink::errorOccurred);
    if (unplug)
        ampliqsim::unplug(kA);
    else
        ampliqsim::failNextRead(kA, QStringLiteral("simulated EIO"));
    // The failure happens on the worker thread and reaches the link through the event loop, so it
    // has to be waited for. Once the error is seen, the link is already closed and its readings
    // are cleared.
    QTRY_COMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().toString(), message);
    QVERIFY(!link->connected());
    QCOMPARE(link->mainInputVoltage(), 0.0f);
    QVERIFY(m_f->linkLog().contains("Read thread error: " + message));

    if (unplug)
        ampliqsim::replug(kA);
    QElapsedTimer back;
    back.start();
    QTRY_VERIFY_WITH_TIMEOUT(link->connected(), kReopenWithinMs);
    // The time is printed for information; the limit above is what decides.
    qInfo("found again after %lld ms", back.elapsed());
    QCOMPARE(errors.count(), 1); // the silent retries report nothing
}

void TestTransport::staleReadErrorLeavesReopenedDeviceOpen()
{
    ampliqsim::addInterface(simInterface(kA));
    HidLink* link = m_f->start();
    QTRY_VERIFY(link->connected());
    QSignalSpy errors(link, &HidLink::errorOccurred);

    // The worker takes the failure and queues its error for the GUI thread,
    // which on purpose does not run its event loop here.
    ampliqsim::failNextRead(kA, QStringLiteral("simulated EIO"));
    QElapsedTimer taken;
    taken.start();
    // Plain sleeping is deliberate: a Qt wait would run the event loop and deliver the queued
    // error too early. The 5 s limit keeps a broken simulator from hanging the test.
    while (ampliqsim::readFailurePending(kA) && taken.elapsed() < 5000)
        QThread::msleep(1);
    QVERIFY(!ampliqsim::readFailurePending(kA));
    QThread::msleep(100); // lets the worker post before it is told to stop

    // Closed and opened again before the queued error is handled.
    link->closeDevice();
    QVERIFY(link->openDevice());
    QVERIFY(link->connected());
    // Two rounds, so that anything posted while the first one runs is handled as well before the
    // checks.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    // The queued error belongs to the opening that was closed. Acting on it now would report a
    // fault and close the new handle, although the new worker is in order.
    QCOMPARE(errors.count(), 0);
    QVERIFY(link->connected());
    QCOMPARE(ampliqsim::openHandleCount(kA), 1);
    // An open handle alone does not show a running worker, so a packet is sent through the
    // reopened link.
    ampliqsim::queuePacket(kA, measurement(7.0f));
    QTRY_COMPARE(link->mainInputVoltage(), 7.0f);
}

void TestTransport::writeFailureClosesDevice()
{
    ampliqsim::addInterface(simInterface(kA));
    HidLink* link = m_f->start();
    QTRY_VERIFY(link->connected());
    QSignalSpy errors(link, &HidLink::errorOccurred);
    ampliqsim::failNextWrite(kA, QStringLiteral("simulated stall"));
    // Unlike a read failure, this one happens inside the call: the error, the close and the result
    // are all there when it returns, so none of the checks wait.
    QVERIFY(!link->sendUiControlPacket(1));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().toString(), QStringLiteral("HID write failed."));
    QVERIFY(!link->connected());
    // The result of the failed write outlives the close, so a caller can still ask for it
    // afterwards.
    QCOMPARE(link->transport()->lastWriteResult(), -1);
    QCOMPARE(ampliqsim::openHandleCount(kA), 0);
    QVERIFY(ampliqsim::writtenReports(kA).isEmpty());
}

void TestTransport::closeDeviceResetsEverythingAndPollReopens()
{
    ampliqsim::addInterface(simInterface(kA));
    HidLink* link = m_f->start();
    QTRY_VERIFY(link->connected());
    // Packets are handled in the order they were queued. The measurement goes last, so once its
    // value shows, the three before it have been handled too.
    ampliqsim::queuePacket(kA, deviceInfo("APQ-7", "V1.0"));
    ampliqsim::queuePacket(kA, multimeter(1, "3.3V"));
    ampliqsim::queuePacket(kA, text(0x05, 3, "hello"));
    ampliqsim::queuePacket(kA, measurement(5.0f));
    QTRY_COMPARE(link->mainInputVoltage(), 5.0f);
    QCOMPARE(link->deviceId(), QStringLiteral("APQ-7"));
    QCOMPARE(link->multimeterMode(), 1);
    QVERIFY(!link->lastDeviceLog().isEmpty());

    // One list for all signals, because separate spies would count them but not tell their order.
    QStringList order;
    QObject scope; // the connections end with this function
    connect(link, &HidLink::devicesStatusChanged, &scope, [&] { order << "devicesStatusChanged"; });
    connect(link, &HidLink::deviceInfoChanged, &scope, [&] { order << "deviceInfoChanged"; });
    connect(link, &HidLink::measurementChanged, &scope, [&] { order << "measurementChanged"; });
    connect(link, &HidLink::multimeterChanged, &scope, [&] { order << "multimeterChanged"; });
    connect(link, &HidLink::multimeterCurrentTableChanged, &scope, [&] { order << "multimeterCurrentTableChanged"; });
    connect(link, &HidLink::deviceLogChanged, &scope, [&] { order << "deviceLogChanged"; });
    connect(link, &HidLink::packetTraceChanged, &scope, [&] { order << "packetTraceChanged"; });

    link->closeDevice();
    // The order is part of what the pages rely on, and each signal comes once. It is compared
    // right after the call, so all of them are sent before closeDevice() returns.
    QCOMPARE(order, (QStringList { "devicesStatusChanged", "deviceInfoChanged", "measurementChanged", "multimeterChanged",
                                   "multimeterCurrentTableChanged", "deviceLogChanged", "packetTraceChanged" }));
    QVERIFY(!link->connected());
    QCOMPARE(link->deviceId(), QString());
    QCOMPARE(link->deviceVersion(), QString());
    QCOMPARE(link->mainInputVoltage(), 0.0f);
    QCOMPARE(link->typeCTimeSec(), 0.0f);
    QCOMPARE(link->multimeterMode(), 0);
    QCOMPARE(link->multimeterValue(), QString());
    QCOMPARE(link->lastDeviceLog(), QString());
    QCOMPARE(link->lastRxPacket(), QString());
    QCOMPARE(link->deviceLogs().size(), 1); // lives for the whole run
    QCOMPARE(ampliqsim::openHandleCount(kA), 0);

    QElapsedTimer back;
    back.start();
    // Nobody calls openDevice() here: closing by hand does not stop the poll, which opens the
    // device again while it is still present.
    QTRY_VERIFY_WITH_TIMEOUT(link->connected(), kReopenWithinMs);
    qInfo("re-opened by the poll after %lld ms", back.elapsed());
}

void TestTransport::packetReadBeforeCloseIsHandledAfterIt()
{
    ampliqsim::addInterface(simInterface(kA));
    HidLink* link = m_f->start();
    QTRY_VERIFY(link->connected());
    ampliqsim::queuePacket(kA, measurement(7.0f));
    // The worker has read the packet, but the link has not handled it yet; that gap is what the
    // test needs.
    QVERIFY(LinkFixture::waitUntilRead(kA, 1));
    link->closeDevice();
    QCOMPARE(link->mainInputVoltage(), 0.0f);
    // Closing clears the readings but does not throw away packets already read. The value
    // therefore goes from 0 to 7 while the link stays closed.
    QTRY_COMPARE(link->mainInputVoltage(), 7.0f);
    QVERIFY(!link->connected());
}

void TestTransport::destructionWithPacketQueuedIsSafe()
{
    ampliqsim::addInterface(simInterface(kA));
    HidLink* link = m_f->start();
    QTRY_VERIFY(link->connected());
    ampliqsim::queuePacket(kA, measurement(7.0f));
    QVERIFY(LinkFixture::waitUntilRead(kA, 1));
    bool handledAfterDeath = false;
    bool destroyed = false;
    connect(link, &QObject::destroyed, this, [&] { destroyed = true; });
    // The flag takes the state of destroyed at the time of the call, so a packet delivered before
    // the link has gone leaves it false and one delivered later sets it.
    connect(link->transport(), &HidTransport::packetReceived, this, [&] { handledAfterDeath = destroyed; });
    m_f->link.reset();
    QVERIFY(destroyed);
    // Pushes out whatever is still queued; a delivery to the dead link would happen here.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(!handledAfterDeath);
    QCOMPARE(ampliqsim::openHandleCount(kA), 0);
}

void TestTransport::burstIsDeliveredCompleteAndInOrderAcrossClose()
{
    ampliqsim::addInterface(simInterface(kA));
    HidLink* link = m_f->start();
    QTRY_VERIFY(link->connected());
    QList<float> seen;
    QObject scope;
    connect(link->transport(), &HidTransport::packetReceived, &scope,
            [&](const QByteArray& p) { seen.append(packet::measurementValues(p)[0]); });
    // Read far faster than one per 2 ms: the worker holds them as a burst.
    for (int i = 0; i < 100; ++i)
        ampliqsim::queuePacket(kA, measurement(static_cast<float>(i)));
    // All 100 are with the worker before the close, so the test is about handing over and not
    // about reading.
    QVERIFY(LinkFixture::waitUntilRead(kA, 100));
    link->closeDevice(); // the tail of the burst is still with the worker
    QList<float> expected;
    for (int i = 0; i < 100; ++i)
        expected.append(static_cast<float>(i));
    // Waiting for the number first tells a lost packet from a swapped one, which the comparison of
    // the lists then shows.
    QTRY_COMPARE(seen.size(), 100);
    QCOMPARE(seen, expected);
}

void TestTransport::initFailureOpensNothing()
{
    ampliqsim::addInterface(simInterface(kA));
    // Set before start(), as the deferred open is the first to initialise the library.
    ampliqsim::failInit(true);
    HidLink* link = m_f->start();
    QTRY_VERIFY(m_f->linkLog().contains("hid_init failed."));
    // The failure at start is not the end of it: an open asked for later fails too, and again
    // without touching the interface.
    QVERIFY(!link->openDevice());
    QVERIFY(!link->connected());
    QCOMPARE(ampliqsim::totalOpens(kA), 0);
    QVERIFY(!link->sendUiControlPacket(1));
}

void TestTransport::openFailureIsReportedOnlyWhenAsked()
{
    HidLink* link = m_f->start(); // no interface at all
    QSignalSpy errors(link, &HidLink::errorOccurred);
    // The spy comes after start() and still catches the error, because that open waits for the
    // event loop.
    QTRY_COMPARE(errors.count(), 1); // the first, deferred open reports
    QCOMPARE(errors.first().first().toString(), QStringLiteral("Failed to open HID device: VID=0x0483 PID=0x5750"));
    // An open asked for by the caller reports within the call, so the count is already 2 on the
    // next line.
    QVERIFY(!link->openDevice());
    QCOMPARE(errors.count(), 2);
    // The poll's attempts every 2.5 s stay silent but are logged.
    const int before = m_f->linkLog().count("tryOpenDevice failed: no HID handle opened.");
    // One poll period is 2.5 s, so 3.5 s leaves room for at least one more silent attempt.
    QTRY_VERIFY_WITH_TIMEOUT(m_f->linkLog().count("tryOpenDevice failed: no HID handle opened.") > before, 3500);
    QCOMPARE(errors.count(), 2);
}

void TestTransport::dispatchByTypeAndSize()
{
    // No interface is needed: the packets are given to the handler directly, and it works without
    // an open device.
    HidLink* link = m_f->start();
    QSignalSpy measured(link, &HidLink::measurementChanged);
    QSignalSpy info(link, &HidLink::deviceInfoChanged);
    QSignalSpy ui(link, &HidLink::uiControlRequested);
    QSignalSpy logs(link, &HidLink::deviceLogsChanged);
    QSignalSpy meter(link, &HidLink::multimeterChanged);

    // A measurement is three header bytes and fourteen floats: 3 + 14 * 4 = 59. One byte less
    // would cut the last value, so the packet is dropped whole and not even counted.
    link->handleIncomingPacket(measurement(3.0f, 58));
    QCOMPARE(link->measurementCount(), quint64(0));
    link->handleIncomingPacket(measurement(3.0f, 59));
    link->handleIncomingPacket(measurement(3.0f, 59));
    QCOMPARE(link->measurementCount(), quint64(2)); // also when nothing changed
    // Both packets came in one turn of the event loop: one announcement.
    QTRY_COMPARE(measured.count(), 1);
    measured.clear();
    // The builder counts up from the value it is given: 3 is the first float, 4 the second, 14 the
    // twelfth and 16 the fourteenth. A shifted offset in the decoder would show here.
    QCOMPARE(link->mainInputVoltage(), 3.0f);
    QCOMPARE(link->mainOutputCurrent(), 4.0f);
    QCOMPARE(link->typeCCC2Voltage(), 14.0f);
    QCOMPARE(link->typeCTimeSec(), 16.0f);
    // Clears the charge and the time of the Type-C side and leaves the other values alone. It
    // announces at once, without waiting for the event loop as packets do.
    link->clearTypeCMahandSec();
    QCOMPARE(measured.count(), 1);
    QCOMPARE(link->typeCMah(), 0.0f);
    QCOMPARE(link->typeCTimeSec(), 0.0f);
    QCOMPARE(link->typeCCC2Voltage(), 14.0f);

    // 35 bytes is the least for device information. The blanks around the text are removed, so "
    // APQ-9 " becomes "APQ-9".
    link->handleIncomingPacket(deviceInfo("  APQ-9 ", "V2").left(34));
    QCOMPARE(info.count(), 0);
    link->handleIncomingPacket(deviceInfo("  APQ-9 ", "V2").left(35));
    QCOMPARE(info.count(), 1);
    QCOMPARE(link->deviceId(), QStringLiteral("APQ-9"));
    QCOMPARE(link->deviceVersion(), QStringLiteral("V2"));

    // Three header bytes, the direction and four layers make 8; with 7 the last layer would be
    // missing. Layers that were not given arrive as 255.
    link->handleIncomingPacket(uiControl(2, 4, 1).left(7));
    QCOMPARE(ui.count(), 0);
    link->handleIncomingPacket(uiControl(2, 4, 1).left(8));
    QCOMPARE(ui.count(), 1);
    QCOMPARE(ui.first(), (QList<QVariant> { 2, 4, 1, 255, 255 }));

    // Blank text makes no log entry, and neither does text behind a zero byte, since the zero ends
    // the string before it starts.
    link->handleIncomingPacket(text(0x05, 3, "   "));
    link->handleIncomingPacket(text(0x05, 4, "after zero"));
    QCOMPARE(logs.count(), 0);
    link->handleIncomingPacket(text(0x05, 3, "calibrated"));
    QCOMPARE(logs.count(), 1);
    QVERIFY(link->lastDeviceLog().endsWith(QStringLiteral("] calibrated")));

    link->handleIncomingPacket(multimeter(2, "1.234 kOhm").left(23));
    QCOMPARE(meter.count(), 0);
    // Every multimeter packet is announced, even when it repeats the last. The table gets one row
    // from the five equal readings.
    for (int i = 0; i < 5; ++i)
        link->handleIncomingPacket(multimeter(2, "1.234 kOhm"));
    QCOMPARE(meter.count(), 5);
    // The ending "Ohm" is turned into the sign, and the text is then split into number and unit,
    // giving "1.234" and "kΩ".
    QCOMPARE(link->multimeterValue(), QString::fromUtf8("1.234 kΩ"));
    QCOMPARE(link->multimeterNumericValue(), QStringLiteral("1.234"));
    QCOMPARE(link->multimeterUnit(), QString::fromUtf8("kΩ"));
    QCOMPARE(link->multimeterCurrentTable().size(), 1);

    // Unknown kinds and fragments change nothing and do not crash.
    const quint64 handled = link->measurementCount();
    // Every length from 0 to 64 is tried twice, as all 0xFF and as a type the link does not act
    // on, so each length check in the dispatcher meets packets just below and at its limit.
    for (int size = 0; size <= 64; ++size) {
        link->handleIncomingPacket(QByteArray(size, '\xFF'));
        link->handleIncomingPacket(blank(0x03, size));
    }
    QCOMPARE(link->measurementCount(), handled);
    // Announcements may wait for the event loop, so it runs once before the count is trusted. The
    // one signal counted is from clearTypeCMahandSec().
    QCoreApplication::processEvents();
    QCOMPARE(measured.count(), 1);
}

void TestTransport::uiControlPacketsAreSentAndReceived()
{
    ampliqsim::addInterface(simInterface(kA));
    HidLink* link = m_f->start();
    QTRY_VERIFY(link->connected());
    QVERIFY(link->sendUiControlPacket(3));
    // A layer is sent as one byte, so 300 goes out as 300 - 256 = 44. The last argument is the
    // direction; left out, it is 1, and left-out layers are 255.
    QVERIFY(link->sendUiControlPacket(300, 0, 0, 0, 0));
    const QList<QByteArray> written = ampliqsim::writtenReports(kA);
    QCOMPARE(written.size(), 2);
    // One byte for the report number goes in front of the 64 bytes of the packet. The trace text
    // leaves it out and so speaks of len=64.
    QCOMPARE(written[0].size(), 65);
    QCOMPARE(written[0].left(9), bytes({ 0, 0, 0x10, 0x40, 1, 3, 255, 255, 255 }));
    QCOMPARE(written[1].left(9), bytes({ 0, 0, 0x10, 0x40, 0, 44, 0, 0, 0 }));
    QCOMPARE(link->transport()->lastWriteResult(), 65);
    QVERIFY(link->lastTxPacket().startsWith(QStringLiteral("len=64 00 10 40 00 2C 00 00 00")));

    QSignalSpy ui(link, &HidLink::uiControlRequested);
    ampliqsim::queuePacket(kA, uiControl(2, 4, 3));
    QVERIFY(ui.wait());
    QCOMPARE(ui.first(), (QList<QVariant> { 2, 4, 3, 255, 255 }));
    QVERIFY(m_f->linkLog().contains("UI control packet received. direction=2 layer0=4 layer1=3 layer2=255 layer3=255"));
}

void TestTransport::curveDataIsSentInNumberedPackets()
{
    ampliqsim::addInterface(simInterface(kA));
    HidLink* link = m_f->start();
    QTRY_VERIFY(link->connected());
    QSignalSpy errors(link, &HidLink::errorOccurred);

    // No points means success with nothing written, not an error.
    QVERIFY(link->sendCurveData({}));
    QVERIFY(ampliqsim::writtenReports(kA).isEmpty());

    QVariantList points;
    // One packet carries 14 points and the packet count is a single byte, so 255 * 14 = 3570 is
    // the most that fits. Point 3571 would need packet 256.
    for (int i = 0; i < 3571; ++i)
        points << i;
    QVERIFY(!link->sendCurveData(points));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().toString(), QStringLiteral("Curve packet count exceeds protocol limit."));
    // The limit is checked before the first write, so the device never gets part of a curve.
    QVERIFY(ampliqsim::writtenReports(kA).isEmpty());

    // Fifteen points are one more than a packet holds, so the last one travels alone in the second
    // packet.
    QVariantList fifteen;
    for (int i = 0; i < 14; ++i)
        fifteen << 0.5 * i;
    fifteen << QStringLiteral("not a number");
    QVERIFY(link->sendCurveData(fifteen));
    const QList<QByteArray> written = ampliqsim::writtenReports(kA);
    QCOMPARE(written.size(), 2);
    // Behind the report number come the three header bytes, the number of packets (2) and the
    // index of this one, counted from 0.
    QCOMPARE(written[0].mid(1, 5), bytes({ 0, 0x03, 0x40, 2, 0 }));
    QCOMPARE(written[1].mid(1, 5), bytes({ 0, 0x03, 0x40, 2, 1 }));
    QCOMPARE(written[1].mid(6, 4), QByteArray(4, '\0')); // the non-number went as 0
    // Checks the last place in a full packet: point 13 is 0.5 * 13 = 6.5 and starts at byte 5 + 4
    // * 13 = 57. The written report has it one byte later, behind the report number.
    QByteArray expected = blank(0x03);
    putFloat(expected, 5 + 4 * 13, 6.5f);
    QCOMPARE(written[0].mid(1 + 5 + 4 * 13, 4), expected.mid(5 + 4 * 13, 4));

    // Comes last because the failed write closes the link.
    ampliqsim::failNextWrite(kA, QStringLiteral("stall"));
    QVERIFY(!link->sendCurveData(fifteen));
    QCOMPARE(ampliqsim::writtenReports(kA).size(), 2); // nothing after the failed first packet
    QVERIFY(!link->connected());
}

// A fast tester whose reading stands still: its packets are neither handed
// over nor announced each frame, and the first packet that differs is told
// within a frame, carrying every packet since the last announcement in the
// count. The unchanged wait is an hour here, so the hold does not depend
// on the machine's speed; the frame is the product's.
void TestTransport::unchangedReadingIsToldLessOften()
{
    m_f->debug = false;
    m_f->timings.unchangedMeasurementMs = 3600 * 1000;
    ampliqsim::addInterface(simInterface(kA));
    HidLink* link = m_f->start();
    QTRY_VERIFY(link->connected());
    QVector<quint64> counts;
    QObject listening; // goes before the link, whose close announces once more
    // Noting the count at each announcement lets the differences below tell how many packets each
    // one stands for.
    connect(link, &HidLink::measurementChanged, &listening, [&] { counts.append(link->measurementCount()); });

    ampliqsim::queuePacket(kA, measurement(2.0f));
    QTRY_COMPARE(counts.size(), 1);
    for (int k = 0; k < 20; ++k)
        ampliqsim::queuePacket(kA, measurement(2.0f));
    // The first packet and its 20 repeats make 21 read. After that, the event loop gets a chance
    // to deliver anything that was handed over.
    QVERIFY(LinkFixture::waitUntilRead(kA, 21, 20000));
    QCoreApplication::processEvents();
    QCOMPARE(counts.size(), 1);

    ampliqsim::queuePacket(kA, measurement(2.5f));
    QTRY_COMPARE(counts.size(), 2);
    // The 20 held repeats and the packet that differs: 20 + 1 = 21. Held packets are delayed, not
    // dropped.
    QCOMPARE(counts[1] - counts[0], quint64(21));
    QCOMPARE(link->mainInputVoltage(), 2.5f);

    // Handed over, an unchanged packet waits too; it is told, with its
    // count, when the wait ends.
    link->handleIncomingPacket(measurement(2.5f));
    QCoreApplication::processEvents();
    QCOMPARE(counts.size(), 2);
    // Called by hand in place of the timer, since the wait set above is an hour.
    link->announcePendingMeasurement();
    QCOMPARE(counts.size(), 3);
    QCOMPARE(counts[2] - counts[1], quint64(1));
}

// The worker hands over a burst of unchanged packets about when their
// announcement is due; one due within a frame is told at the end of that
// hand-over, not by a wake-up of its own a little later.
void TestTransport::unchangedReadingDueWithinAFrameIsToldWithItsHandOver()
{
    m_f->debug = false;
    // Both times are far longer than the product needs, so that delays of the machine stay small
    // beside them.
    m_f->timings.measurementFrameMs = 3000;
    m_f->timings.unchangedMeasurementMs = 6000;
    ampliqsim::addInterface(simInterface(kA));
    HidLink* link = m_f->start();
    QTRY_VERIFY(link->connected());
    QCoreApplication::processEvents();
    // Counts are taken relative to this, so the texts below start at 1.
    const quint64 c0 = link->measurementCount();
    QStringList events;
    QObject listening; // goes before the link, whose close announces once more
    connect(link, &HidLink::measurementChanged, &listening,
            [&] { events << QStringLiteral("told %1").arg(link->measurementCount() - c0); });
    // Connected after the link's own handler: runs once the link has dealt
    // with the hand-over.
    connect(link->transport(), &HidTransport::delivered, &listening,
            [&] { events << QStringLiteral("handed over %1").arg(link->measurementCount() - c0); });

    // The first is handed over at once, the repeat right behind it is held
    // by the worker for the unchanged interval from its read. The GUI thread
    // takes the first a little after the repeat was read, so the repeat's
    // hand-over comes less than the interval after the first announcement,
    // but well within a frame of it.
    const qint64 read0 = ampliqsim::packetsRead(kA);
    ampliqsim::queuePacket(kA, measurement(2.0f));
    ampliqsim::queuePacket(kA, measurement(2.0f));
    QVERIFY(LinkFixture::waitUntilRead(kA, read0 + 2, 20000));
    // Holds up the GUI thread so the gap is sure. With the repeat read at 0 ms, the first is told
    // at about 200 and the next announcement is due at about 6200. The repeat is handed over at
    // about 6000, some 200 ms early and well within the 3000 ms frame.
    QThread::msleep(200);
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 4, 30000);
    // "told 2" has to stand before "handed over 2"; a timer of its own would put it after.
    QCOMPARE(events, (QStringList { "told 1", "handed over 1", "told 2", "handed over 2" }));
}

void TestTransport::traceAndLogLinesFollowDebugFlag()
{
    m_f->debug = false;
    ampliqsim::addInterface(simInterface(kA));
    HidLink* link = m_f->start();
    QTRY_VERIFY(link->connected());
    QSignalSpy traces(link, &HidLink::packetTraceChanged);
    // Three bytes are too few for a measurement, but the trace shows what came in, whether or not
    // it can be used.
    ampliqsim::queuePacket(kA, bytes({ 0, 0x01, 0x40 }));
    QVERIFY(traces.wait());
    QCOMPARE(link->lastRxPacket(), QStringLiteral("len=3 00 01 40"));
    QVERIFY(m_f->linkLog().isEmpty());

    m_f->debug = true; // read for every line
    // The third byte is 3E where the packets above carry 40, which is enough for the link to
    // reject it as unknown.
    ampliqsim::queuePacket(kA, bytes({ 0, 0x01, 0x3E, 0 }));
    QVERIFY(traces.wait());
    link->sendUiControlPacket(1);
    const QString log = m_f->linkLog();
    QVERIFY(log.contains("HID RX: len=4 00 01 3E 00"));
    QVERIFY(log.contains("Received invalid/unknown HID packet: len=4 00 01 3E 00"));
    QVERIFY(log.contains("HID TX: len=64 00 10 40 01 01 FF FF FF"));
    // Switching the flag on does not bring back earlier packets: the one traced while it was off
    // stays out of the log.
    QVERIFY(!log.contains("len=3 00 01 40"));
}

void TestTransport::curveArchivesReportThroughSignals()
{
    HidLink* link = m_f->start();
    // The archive stores the device it was taken from, so the id has to be known before the curve
    // is saved.
    link->handleIncomingPacket(deviceInfo("APQ-3", "V9"));
    QSignalSpy archived(link, &HidLink::curveArchived);
    QSignalSpy loaded(link, &HidLink::curveArchiveLoaded);
    QSignalSpy errors(link, &HidLink::errorOccurred);

    // Three voltages but two currents, to show that the longer list sets the number of rows.
    const QString path = link->archiveCurrentCurve({ 1, 2, 3 }, { 0.5, 0.5 }, 0.08);
    QVERIFY(!path.isEmpty());
    QCOMPARE(archived.count(), 1);
    QCOMPARE(archived.first().first().toString(), path);
    const QVariantMap m = link->loadCurveArchive(path);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(m.value("deviceId").toString(), QStringLiteral("APQ-3"));
    QCOMPARE(m.value("voltageSamples").toList(), (QVariantList { 1.0, 2.0, 3.0 }));
    QFile csv(QString(path).replace(QStringLiteral(".json"), QStringLiteral(".csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // The time is the index times the interval, so row 2 is at 2 * 0.08 = 0.16 s. The current
    // missing there is written as 0.
    QCOMPARE(csv.readAll(), QByteArray("index,time_sec,voltage,current\r\n0,0,1,0.5\r\n1,0.08,2,0.5\r\n2,0.16,3,0\r\n"));
    QVERIFY(errors.isEmpty());

    QVERIFY(link->loadCurveArchive(path + QStringLiteral(".missing")).isEmpty());
    // takeFirst() also removes the error from the spy, so each later check sees just its own.
    QCOMPARE(errors.takeFirst().first().toString(), QStringLiteral("Failed to open curve archive: %1.missing").arg(path));
    // An empty path is refused quietly, while a path to a file that is not there reports an error.
    QVERIFY(!link->revealPath(QString()));
    QVERIFY(errors.isEmpty());
    QVERIFY(!link->revealPath(path + QStringLiteral(".missing")));
    QCOMPARE(errors.takeFirst().first().toString(), QStringLiteral("File does not exist: %1.missing").arg(path));

    // The documents folder cannot take the archive folder: an error, no path.
    QVERIFY(QDir(m_f->env.curveFolder()).removeRecursively());
    QFile blocker(m_f->env.curveFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QCOMPARE(link->archiveCurrentCurve({ 1 }, { 1 }, 1.0), QString());
    QCOMPARE(errors.takeFirst().first().toString(),
             QStringLiteral("Failed to create archive directory: %1").arg(m_f->env.curveFolder()));
    // Still one each: the failed attempts were reported as errors and not also as results.
    QCOMPARE(archived.count(), 1);
    QCOMPARE(loaded.count(), 1);
}

int main(int argc, char** argv)
{
    // The application object must exist before the test runs, because queued packets and timers
    // need its event loop. The exit code is not zero when a check has failed.
    QCoreApplication app(argc, argv);
    TestTransport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_transport.moc"
