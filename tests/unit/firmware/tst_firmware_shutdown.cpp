// A presence check or a driver action still running when the manager goes
// away: nothing may log through it, deliver to it, crash or hold the
// shut-down. Built twice: as it is and with AddressSanitizer over the
// firmware sources, where a late delivery to a freed manager is a hard error.
#include "FirmwareTestSupport.h"
#include "tests/common/AmpliqTestMain.h"

#include <QElapsedTimer>
#include <QThreadPool>

namespace {
int lineCount(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
}
} // namespace

class TestFirmwareShutdown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void presenceCheckRunning();
    void resultPostedButNotDelivered();
    void driverActionRunning();

private:
    QTemporaryDir m_work;
    QString m_sysfs;
    QString m_log;
};

void TestFirmwareShutdown::initTestCase()
{
    quietToolboxManager();
    setDebugLog(true);
    QVERIFY(settleToolboxManager());
    m_sysfs = m_work.filePath("sys");
    QVERIFY(addUsbDevice(m_sysfs, "3-1", "1f3a", "efe8"));
}

void TestFirmwareShutdown::init()
{
    static int round = 0;
    m_log = m_work.filePath(QStringLiteral("calls%1.log").arg(++round));
    qputenv("FAKE_FEL_LOG", m_log.toLocal8Bit());
    qputenv("FAKE_PKEXEC_LOG", m_log.toLocal8Bit());
}

void TestFirmwareShutdown::presenceCheckRunning()
{
    qputenv("FAKE_FEL_VERSION", "hang");
    FakeAppDir app;
    QVERIFY(app.addFelTool());
    auto m = makeManager(app.path(), m_sysfs);
    LogReader log(*m);
    m->requestConnectionStateRefresh(true);
    QTRY_COMPARE(lineCount(m_log), 1); // the FEL probe hangs now
    QElapsedTimer elapsed;
    elapsed.start();
    m.reset();
    // The probe is killed at once instead of after its 1200 ms bound.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
    const qint64 drained = elapsed.elapsed();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QStringList lines = log.lines();
    QVERIFY2(lines.endsWith(QStringLiteral("SystemManager destructing."))
                 || lines.endsWith(QStringLiteral("Native event filter removed.")),
             qPrintable(lines.join('\n')));
    QCOMPARE(log.countStartingWith("checkFelDevice:"), 0);
    QCOMPARE(log.countStartingWith("requestConnectionStateRefresh completed"), 0);
    qInfo("pool drained %lld ms after the manager went", drained);
}

void TestFirmwareShutdown::resultPostedButNotDelivered()
{
    qputenv("FAKE_FEL_VERSION", "device");
    FakeAppDir app;
    QVERIFY(app.addFelTool());
    auto m = makeManager(app.path(), m_sysfs);
    LogReader log(*m);
    QSignalSpy fel(m.get(), &SystemManager::felReadyChanged);
    m->requestConnectionStateRefresh(true);
    // Blocks without running the event loop: the result is queued, not
    // yet applied, when the manager goes.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
    QCOMPARE(fel.count(), 0);
    m.reset();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(log.countStartingWith("requestConnectionStateRefresh completed"), 0);
    QVERIFY(log.countStartingWith("checkFelDevice: program=") == 1);
}

void TestFirmwareShutdown::driverActionRunning()
{
    qputenv("FAKE_PKEXEC_MODE", "hang");
    FakeAppDir app;
    QVERIFY(app.addScript("install-fel-udev-rules.sh", "exit 0\n"));
    auto m = makeManager(app.path(), m_sysfs);
    LogReader log(*m);
    m->installFelDriver();
    QVERIFY(m->felDriverInstallBusy());
    QTRY_COMPARE(lineCount(m_log), 1); // pkexec sits in its prompt
    m.reset();
    // Without the cancel the pool would wait for the 180 s bound.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(log.countStartingWith("installFelDriver finished."), 0);
}

AMPLIQ_TEST_MAIN(TestFirmwareShutdown)
#include "tst_firmware_shutdown.moc"
