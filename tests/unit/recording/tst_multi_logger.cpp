// Several testers at once, in process: the logger's run over the real
// transport code and the simulated instrument, driven by packets the test
// queues (so every count is exact and nothing waits on the wall clock), its
// tester list and identities, and its metrics server under bad clients.
#include "device/Testers.h"
#include "platform/UsbPort.h"
#include "recording/LoggerRun.h"
#include "recording/MetricsServer.h"
#include "recording/RowFormat.h"
#include "sim/SimScenario.h"
#include "tests/common/TestEnv.h"
#include "tests/unit/device/PacketBuilders.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <memory>

namespace {

// One simulated instrument: the path names its interface in the simulator, and the serial is what
// the logger uses as its identity and in the name of its file. The index in kTesters is the tester
// number the helpers take.
struct SimTester
{
    QByteArray path;
    QString serial;
};

const SimTester kTesters[] = {
    { "sim://lab/1-1:1.0", QStringLiteral("LAB-0001") },
    { "sim://lab/1-2:1.0", QStringLiteral("LAB-0002") },
    { "sim://lab/1-3:1.0", QStringLiteral("LAB-0003") },
};

// 5 V plus a tester's offset, the sequence number in the main time field,
// so a lost, repeated or misplaced row shows.
QByteArray packetOf(int tester, int sequence)
{
    // Value i sits at byte 3 + 4 * i: voltage at 3, current at 7, power at 11, main time at 19,
    // which comes back as values[4]. Tester 1 thus reads 5.25 V. Steps of 0.25 are exact in
    // binary, so the files can be compared with the same expression.
    QByteArray p = testpackets::blank(0x01);
    testpackets::putFloat(p, 3, 5.0f + 0.25f * static_cast<float>(tester));
    testpackets::putFloat(p, 7, 0.5f);
    testpackets::putFloat(p, 11, 2.5f);
    testpackets::putFloat(p, 19, static_cast<float>(sequence));
    return p;
}

// Plugs in the first count entries of kTesters; the table holds three, so count must not exceed
// that. The tests call it before building a Run, so the testers are there when the logger starts.
void addTesters(int count)
{
    for (int i = 0; i < count; ++i) {
        ampliqsim::InterfaceSpec spec;
        spec.path = kTesters[i].path;
        spec.serial = kTesters[i].serial;
        ampliqsim::addInterface(spec);
    }
}

TransportTimings fastTimings()
{
    TransportTimings t = LoggerRun::timings();
    t.pollIntervalMs = 10;
    t.reopenEveryTicks = 1;
    return t;
}

// Port 0 lets the system pick an unused port. The probe stops listening when it goes out of scope
// here, which leaves the number for the metrics server started next.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A run of the logger with its documents in a folder of the test's own.
struct Run
{
    // Declared before run, so it is destroyed after it: the logger is gone before the temporary
    // folder is deleted.
    QTemporaryDir docs;
    std::unique_ptr<LoggerRun> run;
    int exitCode = -1;

    // The seams come in by value so that a test may bring its own clock; the folder, timings, gap
    // check, wait and quiet settings are then overwritten whatever the caller passed.
    explicit Run(logger::Options options, LoggerRun::Seams seams = {})
    {
        seams.documentsFolder = docs.path();
        seams.timings = fastTimings();
        // These testers send only what a test queues, so on the wall clock
        // they fall silent between steps; the silence marks have their own
        // test on a virtual clock (tst_recording_recorder).
        seams.clock.gapCheckMs = 0;
        options.waitS = 0;
        options.quiet = true;
        run = std::make_unique<LoggerRun>(options, seams);
        // Connected before start, so a finish during start is not lost. The lambda holds this, so
        // a Run must stay where it was built.
        QObject::connect(run.get(), &LoggerRun::finished, [this](int code) { exitCode = code; });
        run->start();
    }
    int recordingCount() const
    {
        int n = 0;
        for (int i = 0; i < run->testerCount(); ++i)
            n += run->recorder(i)->state() == MeasurementRecorder::State::Recording ? 1 : 0;
        return n;
    }
    // Tests name a tester by identity and so need not know the order of the logger's list; -1
    // means it is not there, which rows and file turn into 0 and an empty path.
    int indexOf(const QString& identity) const
    {
        for (int i = 0; i < run->testerCount(); ++i)
            if (run->identity(i) == identity)
                return i;
        return -1;
    }
    // 0 stands for an unknown tester as well as for one without rows, so a test can poll from the
    // start. The recorder's count includes gap marks: 20 measurements and one gap make 21.
    quint64 rows(const QString& identity) const
    {
        const int i = indexOf(identity);
        return i < 0 ? 0 : run->recorder(i)->rowsRecorded();
    }
    QString file(const QString& identity) const
    {
        const int i = indexOf(identity);
        return i < 0 ? QString() : run->recorder(i)->filePath();
    }
};

logger::Options allDevices()
{
    logger::Options o;
    o.device = QStringLiteral("all");
    return o;
}

// Sequence numbers of a file's measurement rows, and its gap marks.
struct FileRows
{
    // Only rows with values add to sequence, while events gets one entry for each row, so the two
    // have different indexes once a gap is in the file.
    QVector<int> sequence;
    QVector<SessionRow::Event> events;
    rowformat::FileHeader header;
    int badLines = 0;
};

FileRows readRows(const QString& path)
{
    FileRows out;
    const rowformat::ParsedSession s = rowformat::readSessionFile(path);
    out.header = s.header;
    // An error of the whole file counts as 1000 bad lines, so one compare with 0 covers both the
    // lines and the file.
    out.badLines = s.badLines + (s.error.isEmpty() ? 0 : 1000);
    for (const SessionRow& r : s.rows) {
        out.events.append(r.event);
        if (r.hasValues())
            out.sequence.append(static_cast<int>(r.values[4]));
    }
    return out;
}

QVector<int> range(int from, int to)
{
    QVector<int> v;
    for (int i = from; i < to; ++i)
        v.append(i);
    return v;
}

// Reads resident memory from a line such as VmRSS: 12345 kB: the first six characters are cut, the
// blanks trimmed and the first word converted, giving 12345. Without procfs or that line the
// answer is -1, and the difference of two such readings is 0.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

} // namespace

// Q_DECLARE_METATYPE has to stand at global scope. It lets a QVector of this type be a QTest data
// column.
Q_DECLARE_METATYPE(testers::HidInterfaceInfo)

class TestMultiLogger : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void interfacesGroupIntoTesters_data();
    void interfacesGroupIntoTesters();
    void selectorFindsTheTester_data();
    void selectorFindsTheTester();
    void identityBecomesASafeFileName_data();
    void identityBecomesASafeFileName();
    void portComesFromSysfs();

    void allRecordsEveryTesterIntoItsOwnFile();
    void unplugLeavesOneGapInThatTestersFileOnly();
    void testerMovedToAnotherPortContinuesItsFile();
    void rowsOfAllTestersShareOneTimeBase();
    void deviceOptionRecordsOnlyThatTester_data();
    void deviceOptionRecordsOnlyThatTester();

    void metricsShowEveryTester();
    void badScrapesCostNoRow();
};

// QTest calls init before and cleanup after each test function, and again for each data row. The
// simulator's state is shared by the whole process, so testers left plugged in by one test would
// otherwise be found by the next.
void TestMultiLogger::init()
{
    ampliqsim::reset();
}

void TestMultiLogger::cleanup()
{
    ampliqsim::reset();
}

void TestMultiLogger::interfacesGroupIntoTesters_data()
{
    using testers::HidInterfaceInfo;
    QTest::addColumn<QVector<HidInterfaceInfo>>("interfaces");
    QTest::addColumn<QStringList>("identities"); // "identity=path,path"
    const auto iface = [](const char* path, const char* serial) {
        HidInterfaceInfo i;
        i.path = path;
        i.serial = QString::fromLatin1(serial);
        i.product = QStringLiteral("USB Power Tester");
        return i;
    };
    // Both interfaces carry serial A1, so they become one tester whose paths keep the order of the
    // list.
    QTest::newRow("one tester, two interfaces")
        << QVector<HidInterfaceInfo> { iface("/dev/hidraw0", "A1"), iface("/dev/hidraw1", "A1") }
        << QStringList { "A1=/dev/hidraw0,/dev/hidraw1" };
    QTest::newRow("two serials") << QVector<HidInterfaceInfo> { iface("/dev/hidraw0", "A1"), iface("/dev/hidraw1", "B2") }
                                 << QStringList { "A1=/dev/hidraw0", "B2=/dev/hidraw1" };
    // Without a serial the port names it; the fake port is the path's stem.
    QTest::newRow("no serial: by port") << QVector<HidInterfaceInfo> { iface("usb/1-2:1.0", ""), iface("usb/1-2:1.1", ""),
                                                                       iface("usb/1-3:1.0", "") }
                                        << QStringList { "usb/1-2=usb/1-2:1.0,usb/1-2:1.1", "usb/1-3=usb/1-3:1.0" };
    QTest::newRow("serial with control characters")
        << QVector<HidInterfaceInfo> { iface("/dev/hidraw4", " C3\n\r\t ") } << QStringList { "C3=/dev/hidraw4" };
    QTest::newRow("no path is no tester") << QVector<HidInterfaceInfo> { iface("", "X"), iface("/dev/hidraw2", "Y") }
                                          << QStringList { "Y=/dev/hidraw2" };
}

void TestMultiLogger::interfacesGroupIntoTesters()
{
    QFETCH(QVector<testers::HidInterfaceInfo>, interfaces);
    QFETCH(QStringList, identities);
    // Cuts at the last colon, so usb/1-2:1.1 gives usb/1-2 and both interfaces of a device share a
    // port. A path with no colon is its own port. Passing the lookup in keeps group off the real
    // sysfs.
    const auto portOf = [](const QByteArray& path) {
        const int colon = path.lastIndexOf(':');
        return QString::fromLatin1(colon > 0 ? path.left(colon) : path);
    };
    QStringList got;
    for (const testers::TesterInfo& t : testers::group(interfaces, portOf)) {
        QStringList paths;
        for (const QByteArray& p : t.paths)
            paths << QString::fromLatin1(p);
        got << t.identity + QLatin1Char('=') + paths.join(QLatin1Char(','));
        QCOMPARE(t.product, QStringLiteral("USB Power Tester"));
    }
    QCOMPARE(got, identities);
}

void TestMultiLogger::selectorFindsTheTester_data()
{
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("identity");
    QTest::newRow("serial") << "B2"
                            << "B2";
    // /dev/hidraw3 is the second path of B2, so every path of a tester must be searched, not just
    // the first.
    QTest::newRow("interface path") << "/dev/hidraw3"
                                    << "B2";
    QTest::newRow("port of a tester without serial") << "3-1"
                                                     << "3-1";
    QTest::newRow("port of a tester with serial") << "2-4"
                                                  << "A1";
    QTest::newRow("nothing") << "Z9"
                             << "";
    // The third tester has an empty serial, so a plain comparison of serials would match the empty
    // selector to it; nothing must be found instead.
    QTest::newRow("empty") << ""
                           << "";
}

void TestMultiLogger::selectorFindsTheTester()
{
    QFETCH(QString, selector);
    QFETCH(QString, identity);
    QVector<testers::TesterInfo> list(3);
    list[0].identity = list[0].serial = QStringLiteral("A1");
    list[0].port = QStringLiteral("2-4");
    list[0].paths = { "/dev/hidraw0" };
    list[1].identity = list[1].serial = QStringLiteral("B2");
    list[1].port = QStringLiteral("2-5");
    list[1].paths = { "/dev/hidraw2", "/dev/hidraw3" };
    list[2].identity = list[2].port = QStringLiteral("3-1");
    list[2].paths = { "/dev/hidraw5" };
    const testers::TesterInfo* found = testers::find(list, selector);
    QCOMPARE(found ? found->identity : QString(), identity);
}

void TestMultiLogger::identityBecomesASafeFileName_data()
{
    QTest::addColumn<QString>("identity");
    QTest::addColumn<QString>("part");
    QTest::newRow("serial") << "APQ-SIM-000417"
                            << "APQ-SIM-000417";
    QTest::newRow("port") << "1-2.3"
                          << "1-2.3";
    // Slashes turn into underscores, so the identity stays one file name and cannot lead into
    // another folder; the dots may stay.
    QTest::newRow("slashes") << "../../etc/passwd"
                             << ".._.._etc_passwd";
    QTest::newRow("sim path") << "sim://ampliq-demo/0"
                              << "sim___ampliq-demo_0";
    // Two dots alone would name the parent folder, and an empty part would name nothing; both
    // become tester.
    QTest::newRow("dot dot") << ".."
                             << "tester";
    QTest::newRow("empty") << ""
                           << "tester";
    // One underscore per replaced character: two spaces and the ü give the three in Lab_A__.
    QTest::newRow("spaces and unicode") << "Lab A ü"
                                        << "Lab_A__";
    QTest::newRow("long") << QString(100, QLatin1Char('x')) << QString(64, QLatin1Char('x'));
}

void TestMultiLogger::identityBecomesASafeFileName()
{
    QFETCH(QString, identity);
    QFETCH(QString, part);
    QCOMPARE(testers::fileNamePart(identity), part);
}

void TestMultiLogger::portComesFromSysfs()
{
    // The layout of a hidraw node on a hub port, as the kernel links it.
    QTemporaryDir sys;
    // The folder 1-2.3 is the device on port 3 of the hub at 1-2, and 1-2.3:1.0 is its interface.
    // The expected port is the device folder's name, which is the interface's without :1.0.
    const QString usb = sys.filePath(QStringLiteral("devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2.3/1-2.3:1.0"));
    const QString hid = usb + QStringLiteral("/0003:0483:5750.0007");
    QVERIFY(QDir().mkpath(hid + QStringLiteral("/hidraw/hidraw3")));
    QVERIFY(QDir().mkpath(sys.filePath(QStringLiteral("class/hidraw/hidraw3"))));
    // This link is how the lookup gets from the node's name to its place in the device tree, where
    // the port can be read off the folders.
    QVERIFY(QFile::link(hid, sys.filePath(QStringLiteral("class/hidraw/hidraw3/device"))));
    QCOMPARE(usbPortOfHidPath("/dev/hidraw3", sys.path()), QStringLiteral("1-2.3"));
    // No such node in sysfs, or no hidraw path at all: the path is the port.
    QCOMPARE(usbPortOfHidPath("/dev/hidraw9", sys.path()), QStringLiteral("/dev/hidraw9"));
    QCOMPARE(usbPortOfHidPath("sim://lab/1-1:1.0", sys.path()), QStringLiteral("sim://lab/1-1:1.0"));
}

void TestMultiLogger::allRecordsEveryTesterIntoItsOwnFile()
{
    addTesters(3);
    // All packets are queued before the logger starts, so 50 rows per tester are due whatever
    // order the testers are read in.
    for (int t = 0; t < 3; ++t)
        for (int k = 0; k < 50; ++k)
            QVERIFY(ampliqsim::queuePacket(kTesters[t].path, packetOf(t, k)));
    Run run(allDevices());
    for (const SimTester& t : kTesters)
        QTRY_COMPARE_WITH_TIMEOUT(run.rows(t.serial), quint64(50), 20000);
    run.run->stop();
    // No events run between stop and this line, so finished must have been emitted by the time
    // stop returned.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.run->testerCount(), 3);

    // The folder is listed as well, so a fourth file, from a tester split in two, would be
    // noticed.
    const QStringList files = QDir(run.docs.filePath(QStringLiteral("Ampliq/Sessions"))).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 3);
    for (int t = 0; t < 3; ++t) {
        const QString path = run.file(kTesters[t].serial);
        QVERIFY2(QFileInfo(path).fileName().endsWith(QLatin1Char('_') + kTesters[t].serial + QStringLiteral(".csv")),
                 qPrintable(path));
        QVERIFY(files.contains(QFileInfo(path).fileName()));
        const FileRows rows = readRows(path);
        QCOMPARE(rows.badLines, 0);
        QCOMPARE(rows.header.device, kTesters[t].serial);
        // A sim path has no hidraw node, so the port in the header is the path itself.
        QCOMPARE(rows.header.port, QString::fromLatin1(kTesters[t].path));
        QCOMPARE(rows.header.product, QStringLiteral("USB Power Tester"));
        // Every packet once, in order, and only this tester's.
        QCOMPARE(rows.sequence, range(0, 50));
        const rowformat::ParsedSession s = rowformat::readSessionFile(path);
        for (const SessionRow& r : s.rows)
            QCOMPARE(r.values[0], 5.0f + 0.25f * static_cast<float>(t));
    }
}

void TestMultiLogger::unplugLeavesOneGapInThatTestersFileOnly()
{
    addTesters(3);
    for (int t = 0; t < 3; ++t)
        for (int k = 0; k < 10; ++k)
            ampliqsim::queuePacket(kTesters[t].path, packetOf(t, k));
    Run run(allDevices());
    for (const SimTester& t : kTesters)
        QTRY_COMPARE_WITH_TIMEOUT(run.rows(t.serial), quint64(10), 20000);

    // Tester 2 away; the others go on sending meanwhile.
    QVERIFY(ampliqsim::unplug(kTesters[1].path));
    const MeasurementRecorder* second = run.run->recorder(run.indexOf(kTesters[1].serial));
    // Waiting for the gap mark makes sure the outage was noticed before the tester returns; a
    // replug too soon might leave no gap to count.
    QTRY_COMPARE_WITH_TIMEOUT(second->gapMarks(), quint64(1), 20000);
    for (int t : { 0, 2 })
        for (int k = 10; k < 20; ++k)
            ampliqsim::queuePacket(kTesters[t].path, packetOf(t, k));
    QTRY_COMPARE_WITH_TIMEOUT(run.rows(kTesters[0].serial), quint64(20), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(run.rows(kTesters[2].serial), quint64(20), 20000);
    QVERIFY(ampliqsim::replug(kTesters[1].path));
    for (int k = 10; k < 20; ++k)
        ampliqsim::queuePacket(kTesters[1].path, packetOf(1, k));
    QTRY_COMPARE_WITH_TIMEOUT(run.rows(kTesters[1].serial), quint64(21), 20000); // 20 rows and the gap mark
    run.run->stop();

    // Still three files: the tester came back into its own.
    QCOMPARE(QDir(run.docs.filePath(QStringLiteral("Ampliq/Sessions"))).entryList(QDir::Files).size(), 3);
    for (int t = 0; t < 3; ++t) {
        const FileRows rows = readRows(run.file(kTesters[t].serial));
        QCOMPARE(rows.badLines, 0);
        QCOMPARE(rows.sequence, range(0, 20));
        const int gaps = int(std::count(rows.events.cbegin(), rows.events.cend(), SessionRow::Disconnected));
        QCOMPARE(gaps, t == 1 ? 1 : 0);
        if (t == 1) {
            // Rows 0 to 9 are the first packets, row 10 is the gap mark, and row 11, with sequence
            // 10, is the first measurement afterwards, marked reconnected.
            QCOMPARE(rows.events.at(10), SessionRow::Disconnected);
            QCOMPARE(rows.events.at(11), SessionRow::Reconnected);
        }
    }
}

void TestMultiLogger::testerMovedToAnotherPortContinuesItsFile()
{
    addTesters(2);
    for (int k = 0; k < 5; ++k)
        ampliqsim::queuePacket(kTesters[1].path, packetOf(1, k));
    // Chosen by its path: after the move it is followed by its serial.
    logger::Options options;
    options.device = QString::fromLatin1(kTesters[1].path);
    Run run(options);
    QTRY_COMPARE_WITH_TIMEOUT(run.rows(kTesters[1].serial), quint64(5), 20000);
    QCOMPARE(run.run->testerCount(), 1);
    const QByteArray newPort = "sim://lab/2-7:1.0";
    QVERIFY(ampliqsim::moveToPort(kTesters[1].path, newPort));
    // The gap mark shows that the move was noticed; only then is another device put in the old
    // port.
    QTRY_COMPARE_WITH_TIMEOUT(run.run->recorder(0)->gapMarks(), quint64(1), 20000);
    // Something else now sits in the old port: not ours.
    ampliqsim::InterfaceSpec stranger;
    stranger.path = kTesters[1].path;
    stranger.serial = QStringLiteral("STRANGER");
    ampliqsim::addInterface(stranger);
    // Sequence 999 and 7.25 V would stand out if this packet got into the file.
    ampliqsim::queuePacket(kTesters[1].path, packetOf(9, 999));
    for (int k = 5; k < 10; ++k)
        ampliqsim::queuePacket(newPort, packetOf(1, k));
    QTRY_COMPARE_WITH_TIMEOUT(run.rows(kTesters[1].serial), quint64(11), 20000);
    run.run->stop();
    const FileRows rows = readRows(run.file(kTesters[1].serial));
    QCOMPARE(rows.sequence, range(0, 10));
    QCOMPARE(int(std::count(rows.events.cbegin(), rows.events.cend(), SessionRow::Disconnected)), 1);
    QCOMPARE(rows.header.device, kTesters[1].serial);
    // The moved tester was opened under this very path before, so the 0 expected here counts for
    // the interface now in the port: the logger must not have opened it.
    QCOMPARE(ampliqsim::totalOpens(stranger.path), 0);
}

void TestMultiLogger::rowsOfAllTestersShareOneTimeBase()
{
    // A clock the test moves: packets queued at one instant are read while
    // the clock stands there, and the GUI thread gets to them only after
    // the clock has moved on. Their rows must all carry the instant of the
    // read, whichever tester and however late the GUI thread came.
    std::atomic<qint64> now { 100000 };
    // Readings of the clock off this thread: the workers stamping a read.
    std::atomic<int> stamps { 0 };
    QThread* const testThread = QThread::currentThread();
    LoggerRun::Seams seams;
    // Called from several threads, which is why the time and the counter are atomic. Both are
    // declared before run and so outlive the logger that reads them.
    seams.clock.monotonicMs = [&now, &stamps, testThread] {
        if (QThread::currentThread() != testThread)
            ++stamps;
        return now.load();
    };
    seams.clock.wallMs = [&now] { return 1797618563000 + now.load(); };
    seams.clock.gapCheckMs = 0;
    seams.clock.stampsAtRead = true;
    addTesters(3);
    Run run(allDevices(), seams);
    // All three must be recording before the clock moves, so that elapsedMs counts from 100000 for
    // each of them.
    QTRY_COMPARE_WITH_TIMEOUT(run.recordingCount(), 3, 20000);

    for (int round = 1; round <= 5; ++round) {
        now = 100000 + round * 1000;
        // Taken after the clock has moved and before packets are queued, so the three readings to
        // come belong to this round's packets.
        const int before = stamps.load();
        for (int t = 0; t < 3; ++t)
            ampliqsim::queuePacket(kTesters[t].path, packetOf(t, round));
        // The workers read and stamp while this thread runs no events.
        QDeadlineTimer deadline(20000);
        while (stamps.load() < before + 3 && !deadline.hasExpired())
            QThread::msleep(1);
        // Exactly one reading per packet: a worker that asked the clock twice for one read would
        // fail here.
        QCOMPARE(stamps.load(), before + 3);
        // Round 1 is read at 101000 and handled at 101700: a row stamped when handled would show
        // 1700 ms, not the 1000 expected.
        now += 700;
        for (const SimTester& t : kTesters)
            QTRY_COMPARE_WITH_TIMEOUT(run.rows(t.serial), quint64(round), 20000);
    }
    run.run->stop();
    for (const SimTester& t : kTesters) {
        const rowformat::ParsedSession s = rowformat::readSessionFile(run.file(t.serial));
        QCOMPARE(s.rows.size(), 5);
        for (int round = 1; round <= 5; ++round) {
            // One origin, the start of the run; the instant of the read.
            QCOMPARE(s.rows[round - 1].elapsedMs, qint64(round * 1000));
            QCOMPARE(s.rows[round - 1].wallMs, 1797618563000 + 100000 + round * 1000);
        }
    }
}

void TestMultiLogger::deviceOptionRecordsOnlyThatTester_data()
{
    QTest::addColumn<QString>("device");
    QTest::newRow("by serial") << kTesters[2].serial;
    QTest::newRow("by path") << QString::fromLatin1(kTesters[2].path);
}

void TestMultiLogger::deviceOptionRecordsOnlyThatTester()
{
    QFETCH(QString, device);
    addTesters(3);
    for (int t = 0; t < 3; ++t)
        for (int k = 0; k < 8; ++k)
            ampliqsim::queuePacket(kTesters[t].path, packetOf(t, k));
    logger::Options options;
    options.device = device;
    Run run(options);
    QTRY_COMPARE_WITH_TIMEOUT(run.rows(kTesters[2].serial), quint64(8), 20000);
    run.run->stop();
    QCOMPARE(run.run->testerCount(), 1);
    // The testers not chosen must not even be opened, which asks for more than leaving their rows
    // out.
    QCOMPARE(ampliqsim::totalOpens(kTesters[0].path), 0);
    QCOMPARE(ampliqsim::totalOpens(kTesters[1].path), 0);
    const QString file = run.file(kTesters[2].serial);
    QVERIFY2(QFileInfo(file).fileName().endsWith(QStringLiteral("_LAB-0003.csv")), qPrintable(file));
    const FileRows rows = readRows(file);
    QCOMPARE(rows.header.device, kTesters[2].serial);
    QCOMPARE(rows.sequence, range(0, 8));
}

namespace {

// One plain HTTP GET on loopback, answered in full or failed.
QByteArray scrape(quint16 port, const QByteArray& request = "GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // An empty answer stands for a failed connection; the callers' checks on its first bytes or
    // its contents then fail.
    if (!socket.waitForConnected(10000))
        return QByteArray();
    socket.write(request);
    QByteArray answer;
    // Works without an event loop. The server closes after its answer, so the loop reads until the
    // connection ends or 10 seconds bring nothing.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
        answer += socket.readAll();
    answer += socket.readAll();
    return answer;
}

// Skips the head and the four characters that end it; the answer has to contain that blank line.
QByteArray body(const QByteArray& answer)
{
    return answer.mid(answer.indexOf("\r\n\r\n") + 4);
}

} // namespace

void TestMultiLogger::metricsShowEveryTester()
{
    addTesters(2);
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 3; ++k)
            ampliqsim::queuePacket(kTesters[t].path, packetOf(t, k));
    logger::Options options = allDevices();
    const quint16 port = freePort();
    options.metrics = QStringLiteral("127.0.0.1:%1").arg(port);
    Run run(options);
    // The page is read only when all three rows are in: the counter expected is then 3 and the
    // last main time 2, as the sequence starts at 0.
    for (int t = 0; t < 2; ++t)
        QTRY_COMPARE_WITH_TIMEOUT(run.rows(kTesters[t].serial), quint64(3), 20000);
    QVERIFY(run.run->metricsServer());
    QCOMPARE(run.run->metricsServer()->port(), port);

    QByteArray answer;
    // The server thread answers while this one runs no events at all.
    answer = scrape(port);
    QVERIFY2(answer.startsWith("HTTP/1.1 200 OK\r\n"), answer.constData());
    QVERIFY(answer.contains("Content-Type: text/plain; version=0.0.4; charset=utf-8\r\n"));
    QVERIFY(answer.contains("Connection: close\r\n"));
    const QByteArray page = body(answer);
    for (const char* line :
         { "# HELP ampliq_voltage_volts ", "# TYPE ampliq_voltage_volts gauge\n", "ampliq_voltage_volts{device=\"LAB-0001\"} 5\n",
           "ampliq_voltage_volts{device=\"LAB-0002\"} 5.25\n", "ampliq_current_amperes{device=\"LAB-0001\"} 0.5\n",
           "ampliq_power_watts{device=\"LAB-0002\"} 2.5\n", "# TYPE ampliq_rows_recorded_total counter\n",
           "ampliq_rows_recorded_total{device=\"LAB-0001\"} 3\n", "ampliq_gaps_total{device=\"LAB-0002\"} 0\n",
           "ampliq_link_up{device=\"LAB-0001\"} 1\n", "ampliq_instrument_time_seconds{device=\"LAB-0002\",counter=\"main\"} 2\n",
           "ampliq_typec_line_voltage_volts{device=\"LAB-0001\",line=\"cc1\"} 0\n",
           "ampliq_charge_session_active{device=\"LAB-0001\"} 0\n" })
        QVERIFY2(page.contains(line), line);
    // Every sample line belongs to a family announced above it.
    QSet<QByteArray> typed;
    // One pass from the top: a TYPE line puts its third word, the family name, into the set, and a
    // sample's name is what stands before the brace. A sample above its TYPE line therefore fails.
    for (const QByteArray& line : page.split('\n')) {
        if (line.startsWith("# TYPE "))
            typed.insert(line.split(' ').at(2));
        else if (!line.isEmpty() && !line.startsWith('#'))
            QVERIFY2(typed.contains(line.left(line.indexOf('{'))), line.constData());
    }

    // The tester goes away: link down, one gap, its last values stay.
    ampliqsim::unplug(kTesters[1].path);
    // Once the gap mark is counted, the scrape below runs no more events on this thread, so the
    // page must already show the outage.
    QTRY_COMPARE_WITH_TIMEOUT(run.run->recorder(run.indexOf(kTesters[1].serial))->gapMarks(), quint64(1), 20000);
    const QByteArray after = body(scrape(port));
    QVERIFY2(after.contains("ampliq_link_up{device=\"LAB-0002\"} 0\n"), after.constData());
    QVERIFY(after.contains("ampliq_gaps_total{device=\"LAB-0002\"} 1\n"));
    QVERIFY(after.contains("ampliq_link_up{device=\"LAB-0001\"} 1\n"));

    // Each bad request gets its own status: 404 for an unknown path, 405 for a method other than
    // GET, 400 for text that is no HTTP request.
    for (const auto& [request, status] : { std::pair<QByteArray, QByteArray> { "GET /other HTTP/1.1\r\n\r\n", "404" },
                                           { "POST /metrics HTTP/1.1\r\n\r\n", "405" },
                                           { "nonsense\r\n\r\n", "400" } })
        QVERIFY2(scrape(port, request).startsWith("HTTP/1.1 " + status), request.constData());
    run.run->stop();
}

void TestMultiLogger::badScrapesCostNoRow()
{
    addTesters(2);
    logger::Options options = allDevices();
    const quint16 port = freePort();
    options.metrics = QStringLiteral("127.0.0.1:%1").arg(port);
    Run run(options);
    QTRY_COMPARE_WITH_TIMEOUT(run.recordingCount(), 2, 20000);
    // Measured once both recorders run, so the cost of starting up is not counted as growth.
    const qint64 rssBefore = residentKiB();

    // Packets keep coming through the whole attack: 400 per tester, one
    // every 10 ms.
    constexpr int kPackets = 400;
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < kPackets; ++k)
            ampliqsim::queuePacket(kTesters[t].path, packetOf(t, k), k * 10);

    // A slow-loris client: a byte now and then, never the end of the head.
    QTcpSocket loris;
    loris.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(loris.waitForConnected(10000));
    loris.write("GET /metr");
    // The timer needs this thread's event loop, which runs inside the QTRY macros; during a
    // blocking scrape no byte is sent.
    QTimer trickle;
    connect(&trickle, &QTimer::timeout, &loris, [&loris] { loris.write("i"); });
    trickle.start(100);

    // A request of 1 MiB.
    QTcpSocket huge;
    huge.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(huge.waitForConnected(10000));
    // No blank line ends this head either: the server has to refuse it for its size rather than
    // wait for the rest.
    huge.write("GET /metrics HTTP/1.1\r\nX-Filler: " + QByteArray(1024 * 1024, 'a'));
    QByteArray hugeAnswer;
    connect(&huge, &QTcpSocket::readyRead, &huge, [&] { hugeAnswer += huge.readAll(); });

    // 200 scrapes at once.
    std::vector<std::unique_ptr<QTcpSocket>> crowd;
    QVector<QByteArray> answers(200);
    for (int i = 0; i < 200; ++i) {
        crowd.push_back(std::make_unique<QTcpSocket>());
        QTcpSocket* s = crowd.back().get();
        // s and i are captured by value because both change on the next turn of the loop; the
        // socket itself stays alive in crowd.
        connect(s, &QTcpSocket::connected, s, [s] { s->write("GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"); });
        connect(s, &QTcpSocket::readyRead, s, [s, &answers, i] { answers[i] += s->readAll(); });
        s->connectToHost(QHostAddress::LocalHost, port);
    }
    // Counts the answers that are whole: the bytes behind the blank line must equal
    // Content-Length, where 16 is the length of that header's name with its colon and space. Half
    // an answer does not count, so polling goes on until all 200 are in.
    const auto complete = [&answers] {
        int n = 0;
        for (const QByteArray& a : answers) {
            const int end = a.indexOf("\r\n\r\n");
            const int length = a.mid(a.indexOf("Content-Length: ") + 16).split('\r').first().toInt();
            n += end > 0 && a.size() - end - 4 == length && a.startsWith("HTTP/1.1 200 OK") ? 1 : 0;
        }
        return n;
    };
    QTRY_COMPARE_WITH_TIMEOUT(complete(), 200, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(hugeAnswer.startsWith("HTTP/1.1 431"), 30000);
    // While the loris still holds its connection, an honest scrape is answered.
    QVERIFY(loris.state() == QAbstractSocket::ConnectedState || run.run->metricsServer()->stats().timedOut == 1);
    QVERIFY(body(scrape(port)).contains("ampliq_voltage_volts{device=\"LAB-0001\"}"));
    // The server cuts the loris off however busy it keeps the line.
    QTRY_COMPARE_WITH_TIMEOUT(loris.state(), QAbstractSocket::UnconnectedState, 30000);
    // The connection is closed by now, so the timer must not go on writing to it while the rows
    // are awaited.
    trickle.stop();

    for (int t = 0; t < 2; ++t)
        QTRY_COMPARE_WITH_TIMEOUT(run.rows(kTesters[t].serial), quint64(kPackets), 30000);
    const MetricsServer::Stats stats = run.run->metricsServer()->stats();
    run.run->stop();
    for (int t = 0; t < 2; ++t)
        QCOMPARE(readRows(run.file(kTesters[t].serial)).sequence, range(0, kPackets));

    // One timeout, the loris, and one oversized request, the 1 MiB head: none of the 200 scrapes
    // may have run into either limit.
    QCOMPARE(stats.timedOut, quint64(1));
    QCOMPARE(stats.tooLarge, quint64(1));
    // 200 from the crowd and one from the scrape made beside the loris.
    QVERIFY(stats.answered >= 201);
    // What was held of requests stays within the per-connection cap.
    QVERIFY2(stats.peakBufferedBytes <= qint64(stats.peakConnections) * (MetricsServer::kMaxRequestBytes + 1),
             qPrintable(QString::number(stats.peakBufferedBytes)));
    QVERIFY(stats.peakConnections <= MetricsServer::kMaxConnections);
    // The growth allowed below, 64 * 1024 KiB, is 64 MiB; 200 copies of 1 MiB would be well above
    // it.
    const qint64 rssAfter = residentKiB();
    qInfo("resident memory %lld KiB before, %lld KiB after the attack; peak %d connections, %lld request bytes held", rssBefore,
          rssAfter, stats.peakConnections, stats.peakBufferedBytes);
    // The 1 MiB body went nowhere: the process grew by far less than a
    // copy of it per connection would cost.
    QVERIFY2(rssAfter - rssBefore < 64 * 1024, qPrintable(QString::number(rssAfter - rssBefore)));
}

int main(int argc, char** argv)
{
    // Runs before the application object and the tests, so that no user folder has been looked up
    // here yet.
    isolateUserFolders();
    QCoreApplication app(argc, argv);
    TestMultiLogger tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_multi_logger.moc"
