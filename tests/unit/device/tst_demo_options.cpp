// The demo's own options for the simulated instrument: the cable schedule,
// the supply's steps, and how the command line hands them over (the real
// link sees the demo tester go and come back).
#include "sim/DemoInstrument.h"
#include "sim/SimScenario.h"
#include "tests/common/TestEnv.h"
#include "tests/unit/device/LinkFixture.h"

#include <QtTest>

namespace {

QStringList g_entryArgs;
int g_entryCode = 0;
// Set by the entry that watches the link: the order in which it saw the
// demo tester's states.
QStringList g_linkStates;

// Takes the place of the program's main and notes the arguments that are left for it.
int recordingEntry(int argc, char** argv)
{
    g_entryArgs.clear();
    for (int i = 0; i < argc; ++i)
        g_entryArgs << QString::fromLocal8Bit(argv[i]);
    return g_entryCode;
}

// Runs as the program while the simulated cable schedule is active. Each wait has its own exit
// code, so a failure tells which step was missed: 2 never connected, 3 never unplugged, 4 never
// came back.
int watchingEntry(int, char**)
{
    LinkFixture f;
    HidLink* link = f.start();
    g_linkStates.clear();
    if (!QTest::qWaitFor([&] { return link->connected(); }, 20000))
        return 2;
    g_linkStates << "connected";
    if (!QTest::qWaitFor([&] { return !link->connected(); }, 20000))
        return 3;
    g_linkStates << "unplugged";
    if (!QTest::qWaitFor([&] { return link->connected(); }, 20000))
        return 4;
    g_linkStates << "connected";
    return 0;
}

// Builds a C-style argument vector and passes it through the option parser to the entry. The byte
// arrays own the text, so they must live until the call returns.
int run(const QStringList& args, int (*entry)(int, char**) = &recordingEntry)
{
    QList<QByteArray> storage { QByteArrayLiteral("ampliq-demo") };
    for (const QString& a : args)
        storage << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& a : storage)
        argv.push_back(a.data());
    // Ends the vector with a null pointer as main() receives it; argc does not count it.
    argv.push_back(nullptr);
    return ampliqsim::runWithSimOptions(static_cast<int>(storage.size()), argv.data(), entry);
}

} // namespace

// Checks the demo options at two levels: the plain functions for schedule and voltage are asked
// directly, then run() sends whole command lines through the parser to an entry function. The
// entries report through the globals above, because a plain function pointer cannot carry any
// state.
class TestDemoOptions : public QObject
{
    Q_OBJECT
private slots:
    // What run() sets outlives the call, as supplySteps shows by reading supply() afterwards. The
    // default supply and a single demo tester are put back after every row.
    void cleanup()
    {
        DemoInstrument::setSupply(DemoInstrument::Supply::Steps);
        ampliqsim::reset();
        ampliqsim::addDemoInstrument();
    }

    // Times are in milliseconds and -1 means that the step never happens. With 5000 and 2000 one
    // cycle lasts 7000: plugged up to 4999, out from 5000, back at 7000, out again at 12000 and
    // back at 14000. An unplug time of 0 leaves no plugged phase to repeat, so the cable comes
    // back once and stays.
    void pluggedAt_data()
    {
        QTest::addColumn<qint64>("unplug");
        QTest::addColumn<qint64>("replug");
        QTest::addColumn<QList<qint64>>("at");
        QTest::addColumn<QList<bool>>("plugged");
        QTest::newRow("no schedule") << qint64(-1) << qint64(-1) << QList<qint64> { 0, 100000000 } << QList<bool> { true, true };
        QTest::newRow("unplugged for good") << qint64(5000) << qint64(-1) << QList<qint64> { 0, 4999, 5000, 100000000 }
                                            << QList<bool> { true, true, false, false };
        QTest::newRow("cycle") << qint64(5000) << qint64(2000) << QList<qint64> { 0, 4999, 5000, 6999, 7000, 11999, 12000, 14000 }
                               << QList<bool> { true, true, false, false, true, true, false, true };
        QTest::newRow("starts unplugged, plugged in and kept")
            << qint64(0) << qint64(3000) << QList<qint64> { 0, 2999, 3000, 100000 } << QList<bool> { false, false, true, true };
        QTest::newRow("starts unplugged for good")
            << qint64(0) << qint64(-1) << QList<qint64> { 0, 100000 } << QList<bool> { false, false };
    }
    void pluggedAt()
    {
        QFETCH(qint64, unplug);
        QFETCH(qint64, replug);
        QFETCH(QList<qint64>, at);
        QFETCH(QList<bool>, plugged);
        for (int i = 0; i < at.size(); ++i)
            QVERIFY2(ampliqsim::demoPluggedAt(at[i], unplug, replug) == plugged[i], qPrintable(QString::number(at[i])));
    }

    // Entry i is the voltage at i * 5000 ms, so a change falls on the first sample of the new
    // step: "steps" gives 9 at index 4, which is 20 s. "quick" starts over after three samples, at
    // 15 s.
    void supplySteps_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QList<float>>("everyFiveSeconds"); // at 0, 5, 10, ... 45 s
        QTest::newRow("steps") << QByteArray("steps") << QList<float> { 5, 5, 5, 5, 9, 9, 9, 9, 12, 12 };
        QTest::newRow("steady") << QByteArray("steady") << QList<float> { 5, 5, 5, 5, 5, 5, 5, 5, 5, 5 };
        QTest::newRow("quick") << QByteArray("quick") << QList<float> { 5, 9, 12, 5, 9, 12, 5, 9, 12, 5 };
        QTest::newRow("pd") << QByteArray("pd") << QList<float> { 5, 5, 9, 9, 12, 12, 15, 15, 20, 20 };
    }
    void supplySteps()
    {
        QFETCH(QByteArray, name);
        QFETCH(QList<float>, everyFiveSeconds);
        DemoInstrument::Supply supply;
        QVERIFY(DemoInstrument::supplyFromName(name, &supply));
        for (int i = 0; i < everyFiveSeconds.size(); ++i)
            QCOMPARE(DemoInstrument::supplyVoltage(supply, i * 5000), everyFiveSeconds[i]);
        // The option sets it for the demo testers.
        QCOMPARE(run({ "--scenario", QString::fromLatin1(name) }), 0);
        QCOMPARE(DemoInstrument::supply(), supply);
    }

    // An empty passedOn means that the entry is never called, since even a call without options
    // passes the program name. Options for the simulator are taken out, in both the "--name value"
    // and the "--name=value" form, and the rest keeps its order.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("passedOn"); // what the program itself sees
        QTest::newRow("none") << QStringList {} << 0 << QStringList { "ampliq-demo" };
        QTest::newRow("program options pass")
            << QStringList { "--device", "x", "--scenario=pd" } << 0 << QStringList { "ampliq-demo", "--device", "x" };
        QTest::newRow("seconds with a fraction")
            << QStringList { "--unplug-after", "0.5", "--replug-after=1" } << 0 << QStringList { "ampliq-demo" };
        QTest::newRow("unknown scenario") << QStringList { "--scenario", "solar" } << 1 << QStringList {};
        QTest::newRow("scenario missing") << QStringList { "--scenario" } << 1 << QStringList {};
        QTest::newRow("seconds not a number") << QStringList { "--unplug-after", "soon" } << 1 << QStringList {};
        // A valid unplug time is given as well, so that only the negative value can be the reason
        // for the refusal.
        QTest::newRow("negative seconds") << QStringList { "--replug-after=-2", "--unplug-after", "1" } << 1 << QStringList {};
        QTest::newRow("replug without unplug") << QStringList { "--replug-after", "2" } << 1 << QStringList {};
        QTest::newRow("bad device count") << QStringList { "--sim-devices", "65" } << 1 << QStringList {};
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QStringList, passedOn);
        // A refused command line does not reach the entry, so arguments from an earlier row would
        // still be here.
        g_entryArgs.clear();
        g_entryCode = 0;
        QCOMPARE(run(args), code);
        QCOMPARE(g_entryArgs, passedOn);
    }

    // The schedule acts on the real sim: the link loses the tester and finds
    // it again, in that order.
    void linkSeesTheCablePulledAndPluggedBack()
    {
        // The cable is in for one second, out for one, then in again. run() returns the entry's
        // own code, so a number other than 0 names the wait that failed.
        QCOMPARE(run({ "--unplug-after", "1", "--replug-after", "1" }, &watchingEntry), 0);
        QCOMPARE(g_linkStates, (QStringList { "connected", "unplugged", "connected" }));
    }
};

int main(int argc, char** argv)
{
    // Comes before the application and the test object, so that paths looked up later lie in the
    // throw-away home.
    isolateUserFolders();
    QCoreApplication app(argc, argv);
    TestDemoOptions tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_demo_options.moc"
