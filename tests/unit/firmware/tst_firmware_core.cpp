// The manager as a whole: settings read at construction, the log channel
// with its progress parser, and the behaviour without a toolbox.
#include "FirmwareTestSupport.h"
#include "tests/common/AmpliqTestMain.h"

#include <QQmlEngine>

// Checks SystemManager as a whole: the host and ports it takes from the settings, the logMessage
// signal that feeds both the log file and the progress value, and construction with null pointers.
// initTestCase runs first and brings the toolbox's own manager to rest. Most tests then make a
// separate manager, watch it with QSignalSpy and LogReader, and put back the settings they
// changed. Log lines are expected only while the debug log setting is on.
class TestFirmwareCore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void settingsAtConstruction_data();
    void settingsAtConstruction();
    void logMessageDropsCarriageReturnsAndFeedsProgress();
    void withoutToolbox();
    void registeredForQml();
    void productEnvironment();
};

// The debug log has to be on before the settling: settleToolboxManager recognises the end of the
// start-up by its log lines and would otherwise give up after 10 seconds.
void TestFirmwareCore::initTestCase()
{
    quietToolboxManager();
    setDebugLog(true);
    QVERIFY(settleToolboxManager());
}

void TestFirmwareCore::settingsAtConstruction_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("docs");
    QTest::addColumn<int>("api");
    QTest::addColumn<QString>("expectedHost");
    QTest::addColumn<int>("expectedDocs");
    QTest::addColumn<int>("expectedApi");
    // The loopback address only: a manager asks its host at once, and a name
    // would go out to DNS. https tells the stored host from the default.
    QTest::newRow("valid") << " https://127.0.0.1/ " << 8123 << 9000 << "https://127.0.0.1" << 8123 << 9000;
    // An empty host and ports outside the range fall back one by one: 0 gives docs port 8000, and
    // 70000, above 65535, gives API port 8078.
    QTest::newRow("out of range") << "" << 0 << 70000 << "http://127.0.0.1" << 8000 << 8078;
    QTest::newRow("negative") << "https://127.0.0.1//" << -1 << -5 << "https://127.0.0.1" << 8000 << 8078;
}

void TestFirmwareCore::settingsAtConstruction()
{
    QFETCH(QString, host);
    QFETCH(int, docs);
    QFETCH(int, api);
    GenSettings* s = testToolbox()->genSettings();
    // Stored before the manager is made, because the constructor is what reads them.
    s->setValue("serverHost", host, "sysSettings");
    s->setValue("docsPort", docs, "sysSettings");
    s->setValue("apiPort", api, "sysSettings");
    auto m = makeManager(QString(), QString());
    QTEST(m->serverHost(), "expectedHost");
    QTEST(m->docsPort(), "expectedDocs");
    QTEST(m->apiPort(), "expectedApi");
    // The store belongs to the toolbox and outlives the data row, so the defaults go back in for
    // the managers made later.
    s->setValue("serverHost", "http://127.0.0.1", "sysSettings");
    s->setValue("apiPort", 8078, "sysSettings");
    s->setValue("docsPort", 8000, "sysSettings");
}

void TestFirmwareCore::logMessageDropsCarriageReturnsAndFeedsProgress()
{
    auto m = makeManager(QString(), QString());
    LogReader log(*m);
    QSignalSpy progress(m.get(), &SystemManager::progressChanged);
    emit m->logMessage(QStringLiteral("\r 45% [####]\r"));
    // A text without a percentage must not raise progressChanged, so two messages give a count of
    // 1.
    emit m->logMessage(QStringLiteral("no number here"));
    QVERIFY(log.lines().contains(QStringLiteral("logMessage:  45% [####]")));
    // No write step runs: a percentage reads as 0.
    QCOMPARE(progress.count(), 1);
    QCOMPARE(progress.at(0).at(0).toInt(), 0);
    QVERIFY(QFileInfo(m->systemLogFilePath()).fileName().startsWith("system_manager_"));

    // Switched off while the manager exists: the setting must take effect at the next message,
    // which leaves the file size as it was.
    setDebugLog(false);
    const qint64 size = QFileInfo(m->systemLogFilePath()).size();
    emit m->logMessage(QStringLiteral("not written"));
    QCOMPARE(QFileInfo(m->systemLogFilePath()).size(), size);
    setDebugLog(true);
}

void TestFirmwareCore::withoutToolbox()
{
    SystemManager m(nullptr, nullptr);
    QCOMPARE(m.serverHost(), QStringLiteral("http://127.0.0.1"));
    QSignalSpy host(&m, &SystemManager::serverHostChanged);
    QSignalSpy docs(&m, &SystemManager::docsPortChanged);
    m.setServerHost("https://127.0.0.1");
    m.setDocsPort(70000); // stays 8000: no change
    m.setDocsPort(8001);
    QCOMPARE(host.count(), 1);
    QCOMPARE(docs.count(), 1);
    QCOMPARE(m.docsEnUrl(), QStringLiteral("https://127.0.0.1:8001/en/"));
    const qint64 size = QFileInfo(m.systemLogFilePath()).size();
    m.writeSystemLog("nothing is logged without a settings store");
    QCOMPARE(QFileInfo(m.systemLogFilePath()).size(), size);
}

void TestFirmwareCore::registeredForQml()
{
    QVERIFY(qmlTypeId("GenTool.SystemManager", 1, 0, "SystemManager") >= 0);
    // With CppOwnership the QML engine never garbage-collects the manager, whose lifetime stays
    // with the C++ side.
    QCOMPARE(QQmlEngine::objectOwnership(testToolbox()->systemManager()), QQmlEngine::CppOwnership);
}

// The places and intervals every other test replaces, as the product has them.
void TestFirmwareCore::productEnvironment()
{
    const FirmwareEnvironment env = FirmwareEnvironment::product();
    QCOMPARE(env.applicationDir, QCoreApplication::applicationDirPath());
    QCOMPARE(env.usbSysfsRoot, QStringLiteral("/sys/bus/usb/devices"));
    // findExecutable returns an empty string where pkexec is not installed, so the comparison
    // holds on such machines too.
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    QCOMPARE(env.elevationProgram, pkexec);
    QCOMPARE(env.statusIntervalMs, 10000);
    QCOMPARE(env.startupCheckDelayMs, 1500);
    QCOMPARE(env.waitBeforeDownloadMs, 1000);
    QCOMPARE(env.waitAfterFlashMs, 2000);
    QVERIFY(!env.logClock);
    QCOMPARE(env.bounds.image.maxBytes, FirmwareTransferBounds::kFlashBytes);
    QCOMPARE(env.felProbe.startMs, 800);
    QCOMPARE(env.felProbe.finishMs, 1200);

    // A manager made without an environment takes the product's.
    SystemManager m(GenApplication::instance(), testToolbox());
    // testEnvironment() changes both paths and the start-up delay, so these values tell the
    // product's environment from a test's.
    const FirmwareEnvironment own = m.environment();
    QCOMPARE(own.applicationDir, env.applicationDir);
    QCOMPARE(own.usbSysfsRoot, env.usbSysfsRoot);
    QCOMPARE(own.statusIntervalMs, 10000);
    QCOMPARE(own.startupCheckDelayMs, 1500);
}

AMPLIQ_TEST_MAIN(TestFirmwareCore)
#include "tst_firmware_core.moc"
