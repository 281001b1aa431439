// Presence of the FEL device: the sysfs scan, the "version" probe with its
// bounds, the asynchronous check with its busy flag and the device-change
// handling that starts it.
#include "FirmwareTestSupport.h"
#include "firmware/PresenceProbe.h"
#include "platform/DeviceChange.h"
#include "platform/UdevMonitor.h"
#include "tests/common/AmpliqTestMain.h"

#include <QElapsedTimer>
#include <QStandardPaths>

namespace {
// Runs with FAKE_FEL_* set and puts things back afterwards.
class EnvScope
{
public:
    // Saves the old value on the first call for a name and leaves that entry alone afterwards, so
    // setting FAKE_FEL_VERSION twice in one scope still restores what was there before the first
    // call.
    void set(const char* name, const QByteArray& value)
    {
        if (!m_saved.contains(name))
            m_saved.insert(name, qgetenv(name));
        qputenv(name, value);
    }
    ~EnvScope()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            // qgetenv() gives a null array for an unset variable and an empty, non-null one for a
            // variable set to "". Testing isNull() rather than isEmpty() keeps the two apart, so a
            // variable that did not exist is removed again instead of being left behind empty.
            if (it.value().isNull())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
    }

private:
    // Variable name to its value before the scope; a null value stands for "was not set".
    QMap<QByteArray, QByteArray> m_saved;
};

// Counts newlines, so a last line without one is not counted. A file that cannot be opened gives
// 0, which the rows expecting no tool call rely on: their log file is not created at all.
int lineCount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().count('\n');
}
} // namespace

// The tests share the sysfs folder and the tool log path, which init() replaces before each test
// function and each data row. Managers, fake tools and environment changes are local to a test and
// end with it.
class TestFirmwarePresence : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void presence_data();
    void presence();
    void hangingToolIsKilledWithinItsBound();
    void missingSysfsMeansAbsent();
    void realSunxiFelWithoutDevice();

    void asynchronousCheckDeliversOnGuiThread();
    void forcedCheckEmitsUnchangedValues();
    void threeQuickChangesStartOneCheck();
    void udevActionsMapToWindowsCodes_data();
    void udevActionsMapToWindowsCodes();
    void monitorStartsWithoutUdevd();

private:
    // Holds the trees and logs of all rounds and is deleted with the test object, so no test
    // cleans up after itself.
    QTemporaryDir m_work;
    QString m_sysfs;
    QString m_felLog;
};

// Runs once before the tests. The debug log has to be on because most tests here judge the manager
// by the lines it logs; if the QVERIFY fails, QtTest runs none of the test functions.
void TestFirmwarePresence::initTestCase()
{
    quietToolboxManager();
    setDebugLog(true);
    QVERIFY(settleToolboxManager());
}

void TestFirmwarePresence::init()
{
    // Static, so the number grows across rows: the first call uses sys1 and fel1.log, the next
    // sys2 and fel2.log. Without fresh names a device 3-1 added by one row would still be found by
    // the next, and tool calls would add up in one log.
    static int round = 0;
    ++round;
    m_sysfs = m_work.filePath(QStringLiteral("sys%1").arg(round));
    m_felLog = m_work.filePath(QStringLiteral("fel%1.log").arg(round));
    QDir().mkpath(m_sysfs);
    // Interfaces and hubs that must never count.
    QVERIFY(writeFile(m_sysfs + "/1-1:1.0/bInterfaceClass", "03\n"));
    // These two devices make "no device" mean a scan that finds entries with foreign ids, not a
    // scan of an empty folder.
    QVERIFY(addUsbDevice(m_sysfs, "usb1", "1d6b", "0002"));
    QVERIFY(addUsbDevice(m_sysfs, "1-2", "0483", "5750"));
}

// The rows vary three things independently: the ids in sysfs, the answer of the tool and whether
// the tool exists. A matching device alone gives usb=true; fel=true also needs the marker in the
// tool's output.
void TestFirmwarePresence::presence_data()
{
    QTest::addColumn<QString>("vid"); // empty: no FEL device in sysfs
    QTest::addColumn<QString>("pid");
    QTest::addColumn<QByteArray>("felMode"); // fake tool's answer to "version"
    QTest::addColumn<bool>("withTool");
    QTest::addColumn<bool>("usb");
    QTest::addColumn<bool>("fel");
    QTest::addColumn<int>("toolCalls");
    QTest::addColumn<QString>("felLine"); // start of the checkFelDevice line, empty: none

    // The tool would answer "device" here, so toolCalls 0 proves that the sysfs result alone stops
    // the probe.
    QTest::newRow("no device: tool never started") << ""
                                                   << "" << QByteArray("device") << true << false << false << 0 << "";
    QTest::newRow("device, FEL answers") << "1f3a"
                                         << "efe8" << QByteArray("device") << true << true << true << 1
                                         << "checkFelDevice: program=";
    // The match ignores case: 1F3A/EFE8 is the same device as 1f3a/efe8 in the row above.
    QTest::newRow("upper-case ids") << "1F3A"
                                    << "EFE8" << QByteArray("device") << true << true << true << 1 << "checkFelDevice: program=";
    QTest::newRow("device, no FEL answer") << "1f3a"
                                           << "efe8" << QByteArray("none") << true << true << false << 1
                                           << "checkFelDevice: program=";
    // The marker decides, not the exit code.
    QTest::newRow("exit 0 without marker") << "1f3a"
                                           << "efe8" << QByteArray("silent") << true << true << false << 1
                                           << "checkFelDevice: program=";
    QTest::newRow("marker with exit 1") << "1f3a"
                                        << "efe8" << QByteArray("marker-fail") << true << true << true << 1
                                        << "checkFelDevice: program=";
    // The vendor matches and the product does not; both are needed, so the tool is not asked.
    QTest::newRow("other product") << "1f3a"
                                   << "1234" << QByteArray("device") << true << false << false << 0 << "";
    // A tool that cannot be started leaves usb=true and costs only felReady. The log line then
    // begins with "failed to start" instead of the plain program line.
    QTest::newRow("tool missing") << "1f3a"
                                  << "efe8" << QByteArray("device") << false << true << false << 0
                                  << "checkFelDevice: failed to start program=";
}

// Runs the synchronous path: updateConnectionStates() has set both states, emitted its signals and
// written its log lines by the time it returns, so no event loop is needed before the checks.
void TestFirmwarePresence::presence()
{
    QFETCH(QString, vid);
    QFETCH(QString, pid);
    QFETCH(QByteArray, felMode);
    QFETCH(bool, withTool);
    QFETCH(bool, usb);
    QFETCH(bool, fel);
    QFETCH(int, toolCalls);
    QFETCH(QString, felLine);

    if (!vid.isEmpty())
        QVERIFY(addUsbDevice(m_sysfs, "3-1", vid, pid));
    FakeAppDir app;
    if (withTool)
        QVERIFY(app.addFelTool());
    EnvScope env;
    // The environment is set before the manager exists and stays until env is destroyed at the end
    // of the row, so the tool process inherits it.
    env.set("FAKE_FEL_LOG", m_felLog.toLocal8Bit());
    env.set("FAKE_FEL_VERSION", felMode);
    // Without the bundled tool the lookup falls back to PATH; an empty one
    // makes the tool really missing.
    if (!withTool)
        env.set("PATH", m_work.filePath("empty-path").toLocal8Bit());

    auto m = makeManager(app.path(), m_sysfs);
    LogReader log(*m);
    QSignalSpy usbSpy(m.get(), &SystemManager::usbConnectedChanged);
    QSignalSpy felSpy(m.get(), &SystemManager::felReadyChanged);
    m->updateConnectionStates(false);

    QCOMPARE(m->usbConnected(), usb);
    QCOMPARE(m->felReady(), fel);
    // Both states start as false and an unforced update reports changes only, so a state that
    // becomes true gives one signal and a state that stays false gives none.
    QCOMPARE(usbSpy.count(), usb ? 1 : 0);
    QCOMPARE(felSpy.count(), fel ? 1 : 0);
    QCOMPARE(lineCount(m_felLog), toolCalls);

    const QStringList lines = log.lines();
    // The key names the ids being looked for, in upper case, and is the same whether or not a
    // device was found; only result= changes with the row.
    const QString usbLine
        = QStringLiteral("checkUsbDevice(vid,pid) PowerShell result=%1 detail=ok=1 exitCode=0 key=VID_1F3A&PID_EFE8 stdout=")
              .arg(int(usb));
    QVERIFY2(lines.value(0).startsWith(usbLine), qPrintable(lines.join('\n')));
    if (usb)
        QVERIFY2(lines.value(0).contains(QStringLiteral("3-1 VID_1F3A&PID_EFE8")), qPrintable(lines.value(0)));
    // Position of the next expected line. With a tool line the order is 0 USB, 1 tool, 2 summary;
    // without one the summary moves up to 1. This also proves that no unexpected line comes in
    // between.
    int next = 1;
    if (!felLine.isEmpty())
        QVERIFY2(lines.value(next++).startsWith(felLine), qPrintable(lines.join('\n')));
    QCOMPARE(lines.value(next),
             QStringLiteral("updateConnectionStates: usbConnected=%1 felReady=%2").arg(int(usb)).arg(int(fel)));
    QVERIFY(!m->connectionCheckBusy());
}

// A tool that does not return must cost a bounded time and leave felReady false, while the USB
// state found before it stays true.
void TestFirmwarePresence::hangingToolIsKilledWithinItsBound()
{
    QVERIFY(addUsbDevice(m_sysfs, "3-1", "1f3a", "efe8"));
    FakeAppDir app;
    QVERIFY(app.addFelTool());
    EnvScope env;
    env.set("FAKE_FEL_VERSION", "hang");
    auto m = makeManagerWithProductFelLimits(app.path(), m_sysfs);
    LogReader log(*m);
    QElapsedTimer elapsed;
    elapsed.start();
    m->updateConnectionStates(false);
    // Taken directly after the call, so the checks and log reads below do not count towards the
    // limit.
    const qint64 ms = elapsed.elapsed();
    QVERIFY(m->usbConnected());
    QVERIFY(!m->felReady());
    // contains() on a string list compares whole lines, so the log must name the full path of the
    // bundled tool and nothing after it.
    QVERIFY2(log.lines().contains(QStringLiteral("checkFelDevice: timeout program=") + app.path()
                                  + QStringLiteral("/plugins/sunxi-tools/sunxi-fel")),
             qPrintable(log.lines().join('\n')));
    // 1200 ms to finish and 300 ms after the kill, plus the start; far
    // below the 60 s the fake tool would hang.
    QVERIFY2(ms >= 1200 && ms < 4000, qPrintable(QString::number(ms)));
}

// A sysfs folder that does not exist reads as "no device", not as an error: the log line still
// says ok=1 exitCode=0, with result=0.
void TestFirmwarePresence::missingSysfsMeansAbsent()
{
    auto m = makeManager(QString(), m_work.filePath("no/such/sys"));
    LogReader log(*m);
    m->updateConnectionStates(true);
    QVERIFY(!m->usbConnected());
    QVERIFY(log.lines().value(0).startsWith(
        QStringLiteral("checkUsbDevice(vid,pid) PowerShell result=0 detail=ok=1 exitCode=0 key=VID_1F3A&PID_EFE8")));
}

void TestFirmwarePresence::realSunxiFelWithoutDevice()
{
    const QString real = QStandardPaths::findExecutable(QStringLiteral("sunxi-fel"));
    if (real.isEmpty())
        QSKIP("sunxi-fel (Debian package sunxi-tools) is not installed");
    // The USB identity is faked so that the real tool gets asked; no real
    // FEL device is attached here.
    QVERIFY(addUsbDevice(m_sysfs, "3-1", "1f3a", "efe8"));
    FakeAppDir app; // no bundled tool: the lookup takes the one on PATH
    auto m = makeManager(app.path(), m_sysfs);
    LogReader log(*m);
    // Asks the tool directly first, without the sysfs scan in front; the update below then takes
    // the complete path through both.
    QVERIFY(!m->checkFelDevice());
    m->updateConnectionStates(true);
    QVERIFY(m->usbConnected());
    QVERIFY(!m->felReady());
    // The empty text after "output=" is part of the comparison: the line matches only if the tool
    // ended with 1 and the manager logged no output for it.
    QVERIFY2(log.lines().contains(QStringLiteral("checkFelDevice: program=%1 exitCode=1 output=").arg(real)),
             qPrintable(log.lines().join('\n')));
}

// Covers the path a running program takes: the request returns at once with the busy flag set, and
// states, signals and log lines follow while the event loop runs.
void TestFirmwarePresence::asynchronousCheckDeliversOnGuiThread()
{
    QVERIFY(addUsbDevice(m_sysfs, "3-1", "1f3a", "efe8"));
    FakeAppDir app;
    QVERIFY(app.addFelTool());
    auto m = makeManager(app.path(), m_sysfs);
    LogReader log(*m);
    QThread* guiThread = QThread::currentThread();
    QThread* deliveredOn = nullptr;
    connect(m.get(), &SystemManager::felReadyChanged, this, [&] { deliveredOn = QThread::currentThread(); });
    m->requestConnectionStateRefresh(false);
    // The flag must already be set when the request returns; a second request made right
    // afterwards depends on that to be skipped.
    QVERIFY(m->connectionCheckBusy());
    // QTRY_VERIFY processes events while it waits, so queued results can arrive; a blocking wait
    // would hold them back.
    QTRY_VERIFY(!m->connectionCheckBusy());
    QVERIFY(m->usbConnected());
    QVERIFY(m->felReady());
    QCOMPARE(deliveredOn, guiThread);
    const QStringList lines = log.lines();
    QVERIFY(lines.contains(QStringLiteral("requestConnectionStateRefresh completed: usbConnected=1 felReady=1")));
    QVERIFY(lines.contains(QStringLiteral("usbConnectedChanged emitted. newValue=1")));
    QVERIFY(lines.contains(QStringLiteral("felReadyChanged emitted. newValue=1")));
}

// Force decides whether an unchanged state is reported. The same false/false result is silent in
// the first round and gives one signal for each state in the second.
void TestFirmwarePresence::forcedCheckEmitsUnchangedValues()
{
    auto m = makeManager(QString(), m_sysfs); // nothing present: both stay false
    LogReader log(*m);
    QSignalSpy usbSpy(m.get(), &SystemManager::usbConnectedChanged);
    QSignalSpy felSpy(m.get(), &SystemManager::felReadyChanged);
    m->requestConnectionStateRefresh(false);
    // The first check has to end before the next request, because a request made during a running
    // check is skipped and its force flag would have no effect here.
    QTRY_VERIFY(!m->connectionCheckBusy());
    QCOMPARE(usbSpy.count() + felSpy.count(), 0);
    m->requestConnectionStateRefresh(true);
    QTRY_VERIFY(!m->connectionCheckBusy());
    // The spies count both rounds, so 1 means that the signal comes from the forced one.
    QCOMPARE(usbSpy.count(), 1);
    QCOMPARE(felSpy.count(), 1);
    QCOMPARE(log.count(QStringLiteral("usbConnectedChanged emitted. newValue=0")), 1);
    QCOMPARE(log.count(QStringLiteral("felReadyChanged emitted. newValue=0")), 1);
}

void TestFirmwarePresence::threeQuickChangesStartOneCheck()
{
    QVERIFY(addUsbDevice(m_sysfs, "3-1", "1f3a", "efe8"));
    FakeAppDir app;
    QVERIFY(app.addFelTool());
    EnvScope env;
    env.set("FAKE_FEL_LOG", m_felLog.toLocal8Bit());
    auto m = makeManager(app.path(), m_sysfs);
    LogReader log(*m);
    // Actions are handed to the monitor directly, so the test needs neither udevd nor a real
    // device.
    UdevMonitor* monitor = m->udevMonitor();
    monitor->handleAction(QStringLiteral("bind")); // not a device change
    QVERIFY(!m->connectionCheckBusy());
    // The three calls follow each other without a return to the event loop. "add" starts the
    // check; "change" and "remove" find the busy flag set, which gives the two skipped lines and
    // the single tool call counted below.
    monitor->handleAction(QStringLiteral("add"));
    monitor->handleAction(QStringLiteral("change"));
    monitor->handleAction(QStringLiteral("remove"));
    // 0x0018 is 24 in decimal, the value whose log line must be absent further down.
    m->handleDeviceChange(0x0018); // configuration changed: ignored
    QTRY_VERIFY(!m->connectionCheckBusy());

    QCOMPARE(log.count(QStringLiteral("requestConnectionStateRefresh skipped: check already in progress.")), 2);
    QCOMPARE(log.countStartingWith(QStringLiteral("requestConnectionStateRefresh completed:")), 1);
    QCOMPARE(lineCount(m_felLog), 1);
    const QStringList lines = log.lines();
    QCOMPARE(lines.value(0), QStringLiteral("udev event received. action=add"));
    // The log prints the codes in decimal: 32768 is 0x8000 for "add", 7 is for "change" and 32772
    // is 0x8004 for "remove". The udev line comes first because the monitor logs the action before
    // the manager handles the code.
    QCOMPARE(lines.value(1), QStringLiteral("WM_DEVICECHANGE received. wParam=32768"));
    QVERIFY(lines.contains(QStringLiteral("WM_DEVICECHANGE received. wParam=7")));
    QVERIFY(lines.contains(QStringLiteral("WM_DEVICECHANGE received. wParam=32772")));
    QVERIFY(!lines.contains(QStringLiteral("WM_DEVICECHANGE received. wParam=24")));
    QVERIFY(!lines.contains(QStringLiteral("udev event received. action=bind")));
}

// 0 stands for "no device change" and is the answer to any action in this table other than add,
// remove and change, including an empty one.
void TestFirmwarePresence::udevActionsMapToWindowsCodes_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<quint64>("code");
    QTest::newRow("add") << "add" << quint64(DeviceChange::arrival);
    QTest::newRow("remove") << "remove" << quint64(DeviceChange::removeComplete);
    QTest::newRow("change") << "change" << quint64(DeviceChange::nodesChanged);
    QTest::newRow("bind") << "bind" << quint64(0);
    QTest::newRow("unbind") << "unbind" << quint64(0);
    QTest::newRow("empty") << "" << quint64(0);
}

void TestFirmwarePresence::udevActionsMapToWindowsCodes()
{
    QFETCH(QString, action);
    QFETCH(quint64, code);
    QCOMPARE(quint64(UdevMonitor::codeForAction(action)), code);
    // Ties the two functions together: a code that the mapping returns must also be accepted by
    // the handler, and the 0 of an ignored action must not be.
    QCOMPARE(DeviceChange::isHandledCode(quintptr(code)), code != 0);
}

void TestFirmwarePresence::monitorStartsWithoutUdevd()
{
    // In a container without udevd the monitor opens and stays silent; on
    // a machine where it cannot open, the manager carries on without it.
    UdevMonitor monitor;
    const bool started = monitor.start();
    // Either outcome of start() is accepted; what must hold is that isActive() agrees with it and
    // that a second start() gives the same answer as the first.
    QCOMPARE(monitor.isActive(), started);
    QCOMPARE(monitor.start(), started);
    quint32 id = 0;
    quintptr wParam = 0;
    int dummy = 0;
    // A native event of another type must be refused without being decoded; the pointer only has
    // to be valid, since an int is no such event.
    QVERIFY(!DeviceChange::decodeNativeMessage("xcb_generic_event_t", &dummy, &id, &wParam));
}

AMPLIQ_TEST_MAIN(TestFirmwarePresence)
#include "tst_firmware_presence.moc"
