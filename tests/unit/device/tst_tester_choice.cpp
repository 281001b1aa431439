// The window keeps one tester: the one "--device" names, else the first.
// The real link over three simulated demo testers, and the command line
// that hands the choice over.
#include "app/CommandLine.h"
#include "tests/common/TestEnv.h"
#include "tests/unit/device/LinkFixture.h"

#include <QtTest>

class TestTesterChoice : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each data row, so the open counters checked below start afresh with three
    // testers.
    void init()
    {
        ampliqsim::reset();
        ampliqsim::addDemoInstruments(3);
    }
    void cleanup()
    {
        // The requested tester is static and would outlive the link, so it is cleared for the next
        // row.
        HidLink::setRequestedTester(QString());
        ampliqsim::reset();
    }
    void linkOpensTheRequestedTester_data();
    void linkOpensTheRequestedTester();
    void commandLineNamesTheTester_data();
    void commandLineNamesTheTester();
};

// The tester column is an index from zero: the serial ending in 419 belongs to the third tester,
// index 2.
void TestTesterChoice::linkOpensTheRequestedTester_data()
{
    QTest::addColumn<QString>("selector");
    QTest::addColumn<int>("tester");
    QTest::newRow("default: the first") << "" << 0;
    QTest::newRow("by serial") << "APQ-SIM-000419" << 2;
    QTest::newRow("by path") << QString::fromLatin1(ampliqsim::demoPath(1)) << 1;
}

void TestTesterChoice::linkOpensTheRequestedTester()
{
    QFETCH(QString, selector);
    QFETCH(int, tester);
    // The choice is made before the fixture starts the link, so the first open already follows it.
    HidLink::setRequestedTester(selector);
    LinkFixture f;
    HidLink* link = f.start();
    // The demo's device information packet names it by its serial.
    QTRY_COMPARE_WITH_TIMEOUT(link->deviceId(), ampliqsim::demoSerial(tester), 10000);
    QVERIFY(link->connected());
    QCOMPARE(ampliqsim::openHandleCount(ampliqsim::demoPath(tester)), 1);
    // Without a selector the link may open several interfaces while probing, so the counts of the
    // others are checked just for a named tester.
    if (!selector.isEmpty()) {
        // The others were never touched, not even probed.
        for (int other = 0; other < 3; ++other)
            if (other != tester)
                QCOMPARE(ampliqsim::totalOpens(ampliqsim::demoPath(other)), 0);
    }
}

void TestTesterChoice::commandLineNamesTheTester_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode"); // -1: the program starts
    QTest::addColumn<QString>("requested");
    QTest::newRow("none") << QStringList {} << -1 << "";
    QTest::newRow("serial") << QStringList { "--device", "APQ-SIM-000418" } << -1 << "APQ-SIM-000418";
    QTest::newRow("with equals") << QStringList { "--device=1-2.3" } << -1 << "1-2.3";
    // Both refused forms end with exit code 1 and leave no requested tester behind.
    QTest::newRow("all is for the logger") << QStringList { "--device", "all" } << 1 << "";
    QTest::newRow("empty") << QStringList { "--device", "" } << 1 << "";
}

void TestTesterChoice::commandLineNamesTheTester()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, requested);
    // This list owns the bytes that argv points into. It is filled completely before any pointer
    // is taken and lives past the call.
    QList<QByteArray> storage { QByteArrayLiteral("ampliq") };
    for (const QString& a : args)
        storage << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& a : storage)
        argv.push_back(a.data());
    // argv ends with a null pointer as in a real main, but the count passed on leaves it out:
    // "--device all" gives 3 arguments and 4 pointers.
    argv.push_back(nullptr);
    const std::optional<int> code = handleCommandLine(static_cast<int>(storage.size()), argv.data());
    // An empty optional means the program goes on to start; it is mapped to -1 so that one integer
    // column covers both outcomes.
    QCOMPARE(code.value_or(-1), exitCode);
    QCOMPARE(HidLink::requestedTester(), requested);
}

int main(int argc, char** argv)
{
    isolateUserFolders();
    QCoreApplication app(argc, argv);
    TestTesterChoice tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_tester_choice.moc"
