// The link as the program has it: created by the toolbox, reading the real
// settings store, talking to the simulated instrument's demo interface.
#include "app/GenToolbox.h"
#include "core/GenSettings.h"
#include "device/HidLink.h"
#include "sim/SimScenario.h"
#include "tests/common/AmpliqTestMain.h"

#include <QMetaMethod>

// Qt Test runs the slots in the order they are declared, and they share the one link the toolbox
// made. Connection, readings and settings therefore carry over from test to test. Tests that need
// an open device wait for connected() themselves, so each of them can also run alone, and those
// that switch a setting on put it back to false at the end.
class TestToolboxLink : public QObject
{
    Q_OBJECT
private slots:
    void qmlSurfaceIsExactlyAsListed();
    void opensDemoInstrumentAndFollowsItsScreens();
    void debugSettingSwitchesLinkLogAtOnce();
    void debugSettingActsFromTheNextPacket();
    void historySettingIsReadFromStore();

private:
    // Both accessors ask the running application each time; the objects belong to the toolbox, so
    // nothing here may delete them.
    HidLink* link() const { return GenApplication::instance()->toolbox()->hidLink(); }
    GenSettings* settings() const { return GenApplication::instance()->toolbox()->genSettings(); }
};

void TestToolboxLink::qmlSurfaceIsExactlyAsListed()
{
    const QMetaObject* mo = link()->metaObject();
    QStringList properties;
    // Starting at propertyOffset() leaves out what QObject declares, such as objectName. A
    // property without a notify signal yields an empty name after the colon, which is why the list
    // expects "channels:" with nothing behind it. Order counts too: moving a property in the class
    // fails the comparison.
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
        properties << QString::fromLatin1(mo->property(i).name()) + QLatin1Char(':')
                          + QString::fromLatin1(mo->property(i).notifySignal().name());
    QCOMPARE(properties, (QStringList { "connected:devicesStatusChanged",
                                        "deviceId:deviceInfoChanged",
                                        "deviceVersion:deviceInfoChanged",
                                        "mainInputVoltage:measurementChanged",
                                        "mainOutputCurrent:measurementChanged",
                                        "mainPower:measurementChanged",
                                        "mainMah:measurementChanged",
                                        "mainTimeSec:measurementChanged",
                                        "typeCInputVoltage:measurementChanged",
                                        "typeCInputCurrent:measurementChanged",
                                        "typeCInputPower:measurementChanged",
                                        "typeCDPlusVoltage:measurementChanged",
                                        "typeCDMinusVoltage:measurementChanged",
                                        "typeCCC1Voltage:measurementChanged",
                                        "typeCCC2Voltage:measurementChanged",
                                        "typeCMah:measurementChanged",
                                        "typeCTimeSec:measurementChanged",
                                        "channels:",
                                        "measurementCount:measurementChanged",
                                        "multimeterMode:multimeterChanged",
                                        "multimeterValue:multimeterChanged",
                                        "multimeterNumericValue:multimeterChanged",
                                        "multimeterUnit:multimeterChanged",
                                        "multimeterCurrentTable:multimeterCurrentTableChanged",
                                        "multimeterSessionHistory:multimeterSessionHistoryChanged",
                                        "multimeterHistory:multimeterHistoryChanged",
                                        "lastDeviceLog:deviceLogChanged",
                                        "deviceLogs:deviceLogsChanged",
                                        "lastRxPacket:packetTraceChanged",
                                        "lastTxPacket:packetTraceChanged" }));
    // QML may read these properties but not assign them; changes to the link go through the
    // invokables checked below.
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
        QVERIFY2(!mo->property(i).isWritable(), mo->property(i).name());

    QStringList signalList;
    QStringList invokables;
    QStringList slotList;
    // The meta-object holds one extra entry for each default argument that can be left out.
    // Invokables are therefore gathered by name and once, while signals keep their full signature,
    // so a changed argument type shows up as well.
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        const QString sig = QString::fromLatin1(m.methodSignature());
        if (m.methodType() == QMetaMethod::Signal)
            signalList << sig;
        else if (m.methodType() == QMetaMethod::Slot)
            slotList << sig;
        else if (m.methodType() == QMetaMethod::Method && !invokables.contains(QString::fromLatin1(m.name())))
            invokables << QString::fromLatin1(m.name());
    }
    QCOMPARE(signalList,
             (QStringList { "devicesStatusChanged()", "measurementChanged()", "deviceInfoChanged()", "multimeterChanged()",
                            "multimeterCurrentTableChanged()", "multimeterSessionHistoryChanged()", "multimeterHistoryChanged()",
                            "deviceLogChanged()", "deviceLogsChanged()", "uiControlRequested(int,int,int,int,int)",
                            "errorOccurred(QString)", "packetTraceChanged()", "curveArchived(QString)",
                            "curveArchiveLoaded(QString)" }));
    QCOMPARE(invokables,
             (QStringList { "openDevice", "closeDevice", "sendCurveData", "sendUiControlPacket", "archiveCurrentCurve",
                            "loadCurveArchive", "revealPath", "clearMultimeterCurrentTable", "removeMultimeterCurrentTableRow",
                            "exportMultimeterCurrentTable", "clearMultimeterHistory", "clearTypeCMahandSec" }));
    // Slots are checked by presence only, so the link may gain others without failing here. The
    // exact signatures matter to anything that finds them by name at run time.
    QVERIFY(slotList.contains("pollDevice()"));
    QVERIFY(slotList.contains("handleIncomingPacket(QByteArray)"));
    QVERIFY(slotList.contains("handleReadError(QString)"));
}

void TestToolboxLink::opensDemoInstrumentAndFollowsItsScreens()
{
    // Out of the box the simulated instrument is the demo tester; the
    // toolbox's link opens it after its start-up delays (1.5 s + 0.3 s).
    HidLink* l = link();
    QTRY_VERIFY_WITH_TIMEOUT(l->connected(), 5000);
    QTRY_VERIFY(!l->deviceId().isEmpty());
    QTRY_VERIFY(l->mainInputVoltage() > 4.0f);
    // One reading could come from a single packet; a device time that moves on shows that packets
    // keep arriving.
    const float t0 = l->mainTimeSec();
    QTRY_VERIFY(l->mainTimeSec() > t0);

    QVERIFY(l->sendUiControlPacket(4, 1));
    QTRY_COMPARE(ampliqsim::demoScreen(ampliqsim::demoPath()), 4);
    // Compared without a wait: by the time the screen reads 4, the demo must have taken the
    // function from the same request.
    QCOMPARE(ampliqsim::demoFunction(ampliqsim::demoPath()), 1);
    QTRY_COMPARE(l->multimeterMode(), 2); // resistance readings arrive
    QTRY_VERIFY_WITH_TIMEOUT(!l->multimeterCurrentTable().isEmpty(), 15000);

    // The spy has to exist before the demo is asked, or the signal could pass unseen.
    QSignalSpy ui(l, &HidLink::uiControlRequested);
    QVERIFY(ampliqsim::demoRequestScreen(ampliqsim::demoPath(), 2));
    QVERIFY(ui.wait());
    // The first argument is the direction and the second the top layer. Both happen to be 2 here:
    // a request coming from the instrument, for screen 2.
    QCOMPARE(ui.first().at(0).toInt(), 2);
    QCOMPARE(ui.first().at(1).toInt(), 2);
}

void TestToolboxLink::debugSettingSwitchesLinkLogAtOnce()
{
    HidLink* l = link();
    QTRY_VERIFY_WITH_TIMEOUT(l->connected(), 5000);
    const QString logDir = testDocumentsFolder() + QStringLiteral("/Logs");
    const QString linkLog = logDir + QStringLiteral("/hid_link_%1.log").arg(QDate::currentDate().toString("yyyyMMdd"));
    // The flag goes off before the file is removed; the other way round, a packet handled in
    // between could create the file again.
    settings()->setValue(QStringLiteral("usbDebugEnabled"), false, QStringLiteral("sysSettings"));
    QFile::remove(linkLog);
    QSignalSpy traces(l, &HidLink::packetTraceChanged);
    // A missing file proves nothing until a packet has passed with the flag off, so one trace is
    // awaited first.
    QVERIFY(traces.wait());
    QVERIFY(!QFile::exists(linkLog));

    settings()->setValue(QStringLiteral("usbDebugEnabled"), true, QStringLiteral("sysSettings"));
    QVERIFY(traces.wait());
    QTRY_VERIFY(QFile::exists(linkLog));
    QFile f(linkLog);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The text stops after half of the second byte, so it fits a 64-byte packet of type 00 to 0F.
    // A measurement, for example, is logged as "00 01" and matches whichever kind the demo sends
    // first.
    QVERIFY(f.readAll().contains("] HID RX: len=64 00 0"));
    settings()->setValue(QStringLiteral("usbDebugEnabled"), false, QStringLiteral("sysSettings"));

    // The device log is written regardless of the setting: the demo sends a
    // line a second after the open and then every few seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!l->deviceLogs().isEmpty(), 8000);
    QVERIFY(QFile::exists(logDir + QStringLiteral("/device_log_%1.txt").arg(QDate::currentDate().toString("yyyyMMdd"))));
}

// The link keeps the store's answer for the flag; each write of the key (and
// only of that key in its group) is seen by the very next packet.
void TestToolboxLink::debugSettingActsFromTheNextPacket()
{
    HidLink* l = link();
    QTRY_VERIFY_WITH_TIMEOUT(l->connected(), 5000);
    const QString linkLog
        = testDocumentsFolder() + QStringLiteral("/Logs/hid_link_%1.log").arg(QDate::currentDate().toString("yyyyMMdd"));
    const QString key = QStringLiteral("usbDebugEnabled");
    struct Step
    {
        const char* group;
        bool value;
        bool logged; // the packet after the write is in the link log
    };
    // The group decides. Step 3 writes false to "system" while "sysSettings" is still true, so the
    // packet is logged; step 5 writes true to "system" while "sysSettings" is false, so it is not.
    // Step 7 repeats the value of step 6 and must change nothing.
    const Step steps[] = {
        { "sysSettings", false, false }, { "sysSettings", true, true },
        { "system", false, true }, // the same name in another group is another key
        { "sysSettings", false, false }, { "system", true, false },
        { "sysSettings", true, true },   { "sysSettings", true, true },
        { "sysSettings", false, false },
    };
    // Numbering the packets gives each its own marker; the log keeps earlier lines, and an old one
    // must not pass for the current step.
    int n = 0;
    for (const Step& step : steps) {
        settings()->setValue(key, step.value, QString::fromLatin1(step.group));
        // A packet of no known type, told apart from the demo's by bytes
        // the instrument leaves zero.
        QByteArray p(64, '\0');
        p[60] = char(0xD1);
        p[61] = char(0xE5);
        p[62] = char(++n);
        // Called directly on this thread, the handler has finished when it returns, so the file
        // can be read at once without waiting for an event.
        l->handleIncomingPacket(p);
        // A file that does not exist yet counts as empty text, which is a valid outcome for a step
        // that expects no logging.
        QFile f(linkLog);
        const QByteArray text = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        // The dump is upper-case hex with two digits a byte, so packet 1 is looked for as "D1 E5
        // 01".
        const QByteArray marker = QByteArrayLiteral("D1 E5 ") + QByteArray::number(n, 16).rightJustified(2, '0').toUpper();
        QVERIFY2(text.contains(marker) == step.logged,
                 qPrintable(QStringLiteral("step %1: %2/%3=%4").arg(n).arg(step.group, key).arg(step.value)));
    }
    // The steps end with "sysSettings" at false but leave "system" at true from step 5, so that
    // one is reset here.
    settings()->setValue(key, false, QStringLiteral("system"));
}

void TestToolboxLink::historySettingIsReadFromStore()
{
    HidLink* l = link();
    QTRY_VERIFY_WITH_TIMEOUT(l->connected(), 5000);
    const QString history = testDocumentsFolder() + QStringLiteral("/Database/multimeter_history.json");
    // Switched on before the first reading, because the file is expected as soon as the entry is
    // made.
    settings()->setValue(QStringLiteral("saveMultimeterHistoryToFile"), true, QStringLiteral("sysSettings"));
    QSignalSpy changed(l, &HidLink::multimeterHistoryChanged);
    // The same reading is given five times to make one settled value. The text overwrites six zero
    // bytes from byte 4 on, so the packet stays 64 bytes long and a zero ends the text.
    for (int i = 0; i < 5; ++i) {
        QByteArray p(64, '\0');
        p[1] = 0x04;
        p[2] = 0x40;
        p[3] = 3;
        p.replace(4, 6, "47.0uF");
        l->handleIncomingPacket(p);
    }
    // Five equal readings make one entry and one signal, not five. The size check further down
    // also needs the history to be empty before this test, so readings taken earlier with the
    // setting off must not have entered it.
    QCOMPARE(changed.count(), 1);
    QVERIFY(QFile::exists(history));
    QCOMPARE(l->multimeterHistory().size(), 1);
    settings()->setValue(QStringLiteral("saveMultimeterHistoryToFile"), false, QStringLiteral("sysSettings"));
}

AMPLIQ_TEST_MAIN(TestToolboxLink)
#include "tst_toolbox_link.moc"
