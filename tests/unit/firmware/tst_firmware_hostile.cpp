// The system manager against a server that cannot be trusted: bodies that
// never end, drip a byte at a time, inflate from a few KiB to gigabytes, are
// cut off before their last chunk, or point at local files. Every request
// must end within its bound, memory must stay bounded, nothing incomplete
// may reach the FEL tool, and the next normal request must work.
#include "FirmwareTestSupport.h"
#include "tests/common/AmpliqTestMain.h"
#include "tests/common/HttpFixture.h"
#include "tests/support/ProcessMemory.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

namespace {
// The status probe asks for this same path, so a route set here decides both what
// requestMcuTypes() is given and how requestServerStatus() fares. Setting it for one replaces it
// for the other.
const QString kCatalogue = QStringLiteral("/api/mcu/firmware_list");

QJsonObject file(const QString& url, const QString& name)
{
    return QJsonObject { { "url", url }, { "name", name } };
}

// The catalogue is serialised first and then placed in the route as a string, so the fixture's own
// JSON and the JSON sent to the manager stay separate layers.
QJsonObject catalogueRoute(const QJsonArray& firmware)
{
    return QJsonObject { { "body", QString::fromUtf8(QJsonDocument(QJsonObject { { "firmware", firmware } }).toJson()) } };
}

using processmemory::peakKb;

// Nothing a hostile case does may take this much memory: the bounds are
// 4 MiB for the catalogue and a few MiB for the images of these tests.
constexpr qint64 kMemoryAllowanceKb = 192 * 1024;

// Hidden files are listed too, so a leftover partial file with a dot name would also show up. A
// missing directory gives an empty list, the same as an emptied cache, and sorting by name makes
// comparison with a literal list stable.
QStringList cacheFiles()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/firmware";
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
} // namespace

// One fixture server and one work directory serve the whole run, while the fake application
// directory, the tool log and the cache start anew for each data row. Managers are locals of the
// test functions, so they are gone before cleanup() deletes the application directory they point
// at.
class TestFirmwareHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaultBounds();
    void probe_data();
    void probe();
    void catalogue_data();
    void catalogue();
    void image_data();
    void image();
    void imageAtTheBound_data();
    void imageAtTheBound();
    void catalogueAtTheBound_data();
    void catalogueAtTheBound();
    void progressStaysInRange();
    void cutOffImageIsNeverFlashed();
    void cacheForgetsEveryStoredName();

private:
    // Returns null when the manager's start-up requests do not end within 10 s, so callers check
    // the pointer before using it.
    std::unique_ptr<SystemManager> manager();
    // Loads a catalogue with type "T" (boot.bin from bootUrl, then logo.bin
    // and f1c100s.bin of the fixture) into m.
    bool loadCatalogue(SystemManager& m, const QString& bootUrl, const QString& bootName = QStringLiteral("boot.bin"));
    // The sunxi-fel calls that wrote to the flash.
    int flashWrites() const;
    // A normal upgrade of type "T" with good images succeeds.
    bool normalUpgradeWorks(SystemManager& m);
    QString url(const QString& path) const { return m_server.url(path); }

    HttpFixture m_server;
    QTemporaryDir m_work;
    // Replaced in init() and dropped in cleanup(). manager() passes its path on, so a manager must
    // not be made outside a running case.
    std::unique_ptr<FakeAppDir> m_app;
    QString m_sysfs;
    // Path of the current case's tool log, written by the fake tool and read back by
    // flashWrites().
    QString m_felLog;
    // Peak memory in KiB at the end of init(). A peak does not fall again, so the later difference
    // tells how far this case pushed it beyond everything that ran before, not what the case used
    // in total.
    qint64 m_peakBefore = 0;
};

void TestFirmwareHostile::initTestCase()
{
    quietToolboxManager();
    setDebugLog(true);
    QVERIFY(settleToolboxManager());
    QVERIFY2(m_server.isRunning(), qPrintable(m_server.errorString()));
    m_sysfs = m_work.filePath("sys");
    QVERIFY(addUsbDevice(m_sysfs, "3-1", "1f3a", "efe8"));
}

// Runs before every data row, not just every test function, so each row begins with default
// settings, an empty cache and the good routes below.
void TestFirmwareHostile::init()
{
    static int round = 0;
    QVERIFY(m_server.reset());
    m_app = std::make_unique<FakeAppDir>();
    QVERIFY(m_app->addFelTool());
    // The counter gives each case its own log file. flashWrites() therefore starts at 0 without
    // any old log having to be deleted.
    m_felLog = m_work.filePath(QStringLiteral("fel%1.log").arg(++round));
    qputenv("FAKE_FEL_LOG", m_felLog.toLocal8Bit());
    qputenv("FAKE_FEL_PROGRESS", "0,100");
    // Managers read host and port at construction: each case starts from
    // the defaults, so that pointing a manager at the fixture changes them.
    GenSettings* settings = testToolbox()->genSettings();
    settings->setValue("serverHost", "http://127.0.0.1", "sysSettings");
    settings->setValue("apiPort", 8078, "sysSettings");
    // The cache lies outside the work directory and would survive from case to case. Images left
    // by an earlier failed upgrade would break the checks that compare cacheFiles() with an empty
    // list.
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/firmware").removeRecursively();
    // The good boot image has a path of its own, apart from /fw/boot.bin. Cases put their hostile
    // answer on /fw/boot.bin, and normalUpgradeWorks() can still fetch an intact image without
    // restoring that route.
    QVERIFY(m_server.setRoutes(QJsonObject { { "/good/boot.bin", QJsonObject { { "size", 3000 } } },
                                             { "/fw/logo.bin", QJsonObject { { "size", 2000 } } },
                                             { "/fw/f1c100s.bin", QJsonObject { { "size", 5000 } } } }));
    m_peakBefore = peakKb();
}

void TestFirmwareHostile::cleanup()
{
    const qint64 peak = peakKb();
    qInfo("peak resident memory %lld KiB (%+lld KiB in this case)", peak, peak - m_peakBefore);
    m_app.reset();
}

std::unique_ptr<SystemManager> TestFirmwareHostile::manager()
{
    // Short bounds so that the cases finish quickly; the defaults are
    // checked in defaultBounds().
    FirmwareEnvironment env = testEnvironment(m_app->path(), m_sysfs);
    // A reference into env, so the assignments below change the environment that makeManager()
    // receives.
    FirmwareTransferBounds& b = env.bounds;
    // Both probe limits are equal, so whichever fires first, the log names 1500 ms, which is what
    // the held-back row of probe_data() looks for.
    b.probe.silenceMs = b.probe.deadlineMs = 1500;
    b.catalogue.silenceMs = 1000;
    b.catalogue.deadlineMs = 2500;
    // 1 MiB gives the 1048576 in the refusals expected by image_data(). The catalogue's size bound
    // is left at its default, as catalogueAtTheBound() checks.
    b.image.maxBytes = 1024 * 1024;
    // Silence must be shorter than the deadline for the two to be told apart: a server that stops
    // sending trips 1000 ms, one that keeps dripping gets past that and trips 2500 ms.
    b.image.silenceMs = 1000;
    b.image.deadlineMs = 2500;
    auto m = makeManager(env);
    // Every request of the manager, those of its deferred start included,
    // goes to the fixture; wait for the start's to end, so that none of its
    // answers lands in a case.
    m->setServerHost(QStringLiteral("http://127.0.0.1"));
    // Attached before the port is set, so that the finish lines of the requests this causes are
    // not missed.
    LogReader log(*m);
    m->setApiPort(m_server.port());
    // The cases wait for the first finish line that a new reader sees. A start-up request still
    // running here could supply that line and end their wait with the wrong answer.
    if (!QTest::qWaitFor(
            [&] {
                return log.countStartingWith("requestMcuTypes finished.") >= 2
                       && log.countStartingWith("requestServerStatus finished.") >= 2;
            },
            10000))
        return nullptr;
    return m;
}

// Replaces whatever route the catalogue path had, so it also ends a hostile catalogue. It succeeds
// when a change signal arrives within 5 s and the list is exactly "T". image() reaches it twice
// with the same type, so it counts on mcuTypesChanged being emitted even when the list stays the
// same.
bool TestFirmwareHostile::loadCatalogue(SystemManager& m, const QString& bootUrl, const QString& bootName)
{
    const QJsonArray firmware { QJsonObject {
        { "type", "T" },
        { "files", QJsonArray { file(bootUrl, bootName), file(url("/fw/logo.bin"), "logo.bin"),
                                file(url("/fw/f1c100s.bin"), "f1c100s.bin") } } } };
    if (!m_server.setRoute(kCatalogue, catalogueRoute(firmware)))
        return false;
    // The spy has to exist before the request is made, or a quick answer could be missed.
    QSignalSpy changed(&m, &SystemManager::mcuTypesChanged);
    m.requestMcuTypes(url(kCatalogue));
    return changed.wait(5000) && m.mcuTypes() == QStringList { "T" };
}

// Counts over the whole log of the case, so the number grows with each upgrade. A log that cannot
// be opened counts as 0, which covers a tool that was never started.
int TestFirmwareHostile::flashWrites() const
{
    QFile log(m_felLog);
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return log.readAll().count("spiflash-write");
}

bool TestFirmwareHostile::normalUpgradeWorks(SystemManager& m)
{
    // Taken first because the log may already hold writes from this case. Success means exactly
    // three more, one for each of boot.bin, logo.bin and f1c100s.bin.
    const int before = flashWrites();
    if (!loadCatalogue(m, url("/good/boot.bin")))
        return false;
    QSignalSpy finished(&m, &SystemManager::upgradeFinished);
    m.startUpgrade("T");
    return finished.wait(40000) && finished.at(0).at(0).toBool() && flashWrites() == before + 3;
}

void TestFirmwareHostile::defaultBounds()
{
    const FirmwareTransferBounds b = FirmwareTransferBounds::defaults();
    // With the headers alone deciding, an endless or dripping body does not matter to the probe.
    // The first four rows of probe_data() rest on this.
    QVERIFY(b.probe.headersOnly);
    QVERIFY(b.probe.deadlineMs > 0 && b.probe.deadlineMs < 10000); // within one probe period
    QCOMPARE(b.catalogue.maxBytes, qint64(4 * 1024 * 1024));
    QCOMPARE(b.catalogue.deadlineMs, 30000);
    QVERIFY(b.catalogue.silenceMs > 0 && b.catalogue.silenceMs <= 30000);
    QCOMPARE(b.image.maxBytes, qint64(16 * 1024 * 1024));
    // The image deadline is derived from the size bound, so a change to one has to be matched by
    // the other.
    QCOMPARE(b.image.deadlineMs, TransferLimits::deadlineFor(16 * 1024 * 1024));
    // If silence were allowed to last as long as the deadline, the deadline would end every
    // stalled download and the silence bound would have no effect.
    QVERIFY(b.image.silenceMs > 0 && b.image.silenceMs < b.image.deadlineMs);
    // The product starts with them.
    QCOMPARE(FirmwareEnvironment::product().bounds.image.maxBytes, b.image.maxBytes);
    QCOMPARE(FirmwareEnvironment::product().bounds.probe.deadlineMs, b.probe.deadlineMs);
}

void TestFirmwareHostile::probe_data()
{
    QTest::addColumn<QJsonObject>("route");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("reason"); // part of the log line
    QTest::newRow("endless body") << QJsonObject { { "endless", true } } << true << "error=0(";
    QTest::newRow("endless chunked body") << QJsonObject { { "endless", true }, { "chunked", true } } << true << "error=0(";
    QTest::newRow("gzip bomb") << QJsonObject { { "gzipBomb", 64 * 1024 * 1024 } } << true << "error=0(";
    // One byte each 500 ms would take 500 s for the 1000 bytes, yet the server counts as connected
    // because its headers came at once.
    QTest::newRow("drip") << QJsonObject { { "size", 1000 }, { "drip", 500 } } << true << "error=0(";
    // Nothing arrives for 20 s, well past the 1500 ms bound, so this is the one row that must end
    // as not connected.
    QTest::newRow("status line held back") << QJsonObject { { "delayMs", 20000 } } << false << "1500 ms)";
}

void TestFirmwareHostile::probe()
{
    QFETCH(QJsonObject, route);
    QFETCH(bool, connected);
    QFETCH(QString, reason);
    auto m = manager();
    QVERIFY(m);
    QVERIFY(m_server.setRoute(kCatalogue, route));
    LogReader log(*m);
    m->requestServerStatus();
    QElapsedTimer elapsed;
    elapsed.start();
    QTRY_VERIFY_WITH_TIMEOUT(log.countStartingWith("requestServerStatus finished.") >= 1, 10000);
    qInfo("probe ended after %lld ms", elapsed.elapsed());
    // The wait above guarantees a matching line, so first() has an element to return.
    const QString line = log.lines().filter("requestServerStatus finished.").first();
    // The flag is logged as a digit, so true is compared as "connected=1" and false as
    // "connected=0".
    QVERIFY2(line.contains(reason) && line.endsWith(QStringLiteral("connected=%1").arg(int(connected))), qPrintable(line));
    QCOMPARE(m->serverConnected(), connected);
    QVERIFY(peakKb() - m_peakBefore < kMemoryAllowanceKb);

    // The next normal probe gets through.
    QVERIFY(m_server.setRoute(kCatalogue, QJsonObject { { "body", "{}" } }));
    // A second reader counts from zero. The first already holds a finish line and would satisfy
    // the wait at once.
    LogReader next(*m);
    m->requestServerStatus();
    QTRY_VERIFY_WITH_TIMEOUT(next.countStartingWith("requestServerStatus finished.") >= 1, 10000);
    QVERIFY(m->serverConnected());
}

void TestFirmwareHostile::catalogue_data()
{
    QTest::addColumn<QJsonObject>("route");
    QTest::addColumn<QString>("reason"); // the error part of the log line
    // 4194304 is the default 4 MiB bound. Error 5 is Qt's OperationCanceledError, the code of a
    // request ended from this side, and the text in brackets names the bound that ended it.
    QTest::newRow("endless body") << QJsonObject { { "endless", true } } << "error=5(answer larger than 4194304 bytes)";
    QTest::newRow("oversize with length") << QJsonObject { { "size", 6 * 1024 * 1024 } }
                                          << "error=5(answer larger than 4194304 bytes)";
    // Never inflated: the compressed bytes arrive as they are and do not
    // parse.
    QTest::newRow("gzip bomb") << QJsonObject { { "gzipBomb", 256 * 1024 * 1024 } } << "error=0(";
    // 100000 bytes at 200 ms each would take 20000 s, about five and a half hours. Every gap is
    // shorter than the 1000 ms silence bound, so the 2500 ms deadline has to end it.
    QTest::newRow("drip") << QJsonObject { { "size", 100000 }, { "drip", 200 } } << "error=5(not finished within 2500 ms)";
    // The headers arrive but the body is held back for 20 s, so the silence bound fires at 1000
    // ms, before the deadline.
    QTest::newRow("silent after the headers")
        << QJsonObject { { "size", 100 }, { "bodyDelayMs", 20000 } } << "error=5(no data for 1000 ms)";
}

void TestFirmwareHostile::catalogue()
{
    QFETCH(QJsonObject, route);
    QFETCH(QString, reason);
    auto m = manager();
    QVERIFY(m);
    // Gives the manager a list to lose. Without it, the later check for an empty list would pass
    // even if a failed request left the old list standing.
    QVERIFY(loadCatalogue(*m, url("/good/boot.bin")));
    QVERIFY(m_server.setRoute(kCatalogue, route));
    LogReader log(*m);
    QSignalSpy changed(m.get(), &SystemManager::mcuTypesChanged);
    QElapsedTimer elapsed;
    elapsed.start();
    m->requestMcuTypes(url(kCatalogue));
    QVERIFY(changed.wait(10000));
    qInfo("catalogue request ended after %lld ms", elapsed.elapsed());
    // Far less than the hostile answer would take without its bound (the
    // drip alone would run for hours), with room for a busy machine.
    QVERIFY(elapsed.elapsed() < 20000);
    QCOMPARE(m->mcuTypes(), QStringList());
    // value(0) yields an empty string when no line matches, so a missing log line fails the check
    // below with a message instead of crashing the test.
    const QString line = log.lines().filter("requestMcuTypes finished.").value(0);
    QVERIFY2(line.startsWith(QStringLiteral("requestMcuTypes finished. ") + reason), qPrintable(line));
    QVERIFY(peakKb() - m_peakBefore < kMemoryAllowanceKb);
    // The next normal request works.
    QVERIFY(loadCatalogue(*m, url("/good/boot.bin")));
}

void TestFirmwareHostile::image_data()
{
    QTest::addColumn<QJsonObject>("route"); // served at /fw/boot.bin
    QTest::addColumn<QString>("bootUrl");   // "" for the fixture's /fw/boot.bin
    QTest::addColumn<QString>("reason");    // part of the log line of the refusal
    QTest::newRow("endless") << QJsonObject { { "endless", true } } << ""
                             << "answer larger than 1048576 bytes";
    QTest::newRow("oversize with length") << QJsonObject { { "size", 3 * 1024 * 1024 } } << ""
                                          << "answer larger than 1048576 bytes";
    // Refused for its encoding, not its size. The small gzip row below gets the same refusal with
    // just 3000 bytes.
    QTest::newRow("gzip bomb") << QJsonObject { { "gzipBomb", 200 * 1024 * 1024 } } << ""
                               << "content encoding gzip";
    QTest::newRow("small gzip") << QJsonObject { { "size", 3000 }, { "gzip", true } } << ""
                                << "content encoding gzip";
    // At 100 ms a byte the 5000 bytes would need 500 s. About 25 of them have arrived when the
    // 2500 ms deadline ends the download.
    QTest::newRow("drip") << QJsonObject { { "size", 5000 }, { "drip", 100 } } << ""
                          << "not finished within 2500 ms";
    // The expected text is loose on purpose of the outcome: a cut chunked answer may end with or
    // without an error from Qt, and cutOffImageIsNeverFlashed() counts both ways.
    QTest::newRow("chunked cut-off") << QJsonObject { { "size", 5000 }, { "chunked", true }, { "cutAfter", 1200 } } << ""
                                     << "download finished";
    // Even a complete chunked answer is refused, since it announces no total against which the
    // received bytes could be checked.
    QTest::newRow("chunked, complete") << QJsonObject { { "size", 5000 }, { "chunked", true } } << ""
                                       << "transfer encoding chunked";
    QTest::newRow("no length") << QJsonObject { { "size", 5000 }, { "contentLength", false } } << ""
                               << "no Content-Length";
    QTest::newRow("length cut-off") << QJsonObject { { "size", 5000 }, { "cutAfter", 1200 } } << ""
                                    << "download finished";
    // An empty route means that nothing is set on the fixture. The URL goes into the catalogue as
    // it stands and must be refused by its form.
    QTest::newRow("file URL") << QJsonObject() << "file:///etc/hostname"
                              << "not an http or https URL";
    QTest::newRow("ftp URL") << QJsonObject() << "ftp://127.0.0.1/boot.bin"
                             << "not an http or https URL";
    QTest::newRow("http without host") << QJsonObject() << "http:///boot.bin"
                                       << "not an http or https URL";
}

void TestFirmwareHostile::image()
{
    QFETCH(QJsonObject, route);
    QFETCH(QString, bootUrl);
    QFETCH(QString, reason);
    if (!route.isEmpty())
        QVERIFY(m_server.setRoute("/fw/boot.bin", route));
    auto m = manager();
    QVERIFY(m);
    QVERIFY(loadCatalogue(*m, bootUrl.isEmpty() ? url("/fw/boot.bin") : bootUrl));
    QStringList messages;
    connect(m.get(), &SystemManager::logMessage, this, [&](const QString& msg) { messages << msg; });
    LogReader log(*m);
    QSignalSpy finished(m.get(), &SystemManager::upgradeFinished);
    QElapsedTimer elapsed;
    elapsed.start();
    m->startUpgrade("T");
    // An upgrade may be refused while startUpgrade() is still running. The signal has then been
    // recorded already, and wait() alone would look for a second one and time out.
    QVERIFY(finished.count() == 1 || finished.wait(30000));
    qInfo("upgrade ended after %lld ms", elapsed.elapsed());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    // The logo and the third image are good, so zero writes shows that one bad image stops the
    // whole upgrade, not just its own part.
    QCOMPARE(flashWrites(), 0);
    QCOMPARE(cacheFiles(), QStringList());
    QCOMPARE(m->flashStep(), 0);
    QVERIFY2(log.lines().filter(reason).size() >= 1, qPrintable(log.lines().join('\n')));
    const QString name = bootUrl.isEmpty() ? QStringLiteral("boot.bin") : bootUrl.mid(bootUrl.lastIndexOf('/') + 1);
    // Either wording is accepted, since the manager tells a failed download from one it cannot
    // verify, but exactly one such message must appear. The name is escaped so that its dot
    // matches a dot and nothing else.
    QVERIFY2(messages.filter(QRegularExpression("^(Firmware download failed|Firmware image not verifiably complete, "
                                                "not flashed): "
                                                + QRegularExpression::escape(name) + "$"))
                     .size()
                 == 1,
             qPrintable(messages.join('\n')));
    QVERIFY(peakKb() - m_peakBefore < kMemoryAllowanceKb);
    // The next normal upgrade runs through.
    QVERIFY(normalUpgradeWorks(*m));
}

void TestFirmwareHostile::imageAtTheBound_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("flashed");
    // The product's bound: an image that fills the flash exactly is valid.
    constexpr qint64 flash = FirmwareTransferBounds::kFlashBytes;
    // The bound is inclusive: 16777216 bytes pass and 16777217 are refused.
    QTest::newRow("fills the flash") << flash << true;
    QTest::newRow("one byte more") << flash + 1 << false;
}

void TestFirmwareHostile::imageAtTheBound()
{
    QFETCH(qint64, size);
    QFETCH(bool, flashed);
    // Sent with its length, in many network reads.
    QVERIFY(m_server.setRoute("/fw/boot.bin", QJsonObject { { "size", size } }));
    auto m = manager();
    QVERIFY(m);
    // manager() allows just 1 MiB and 2.5 s for an image, which would refuse both rows. The
    // product's image bounds are put back before any download starts, and the other short bounds
    // stay.
    FirmwareEnvironment env = m->environment();
    env.bounds.image = FirmwareTransferBounds::defaults().image;
    m->setEnvironment(env);
    QVERIFY(loadCatalogue(*m, url("/fw/boot.bin")));
    QStringList messages;
    connect(m.get(), &SystemManager::logMessage, this, [&](const QString& msg) { messages << msg; });
    LogReader log(*m);
    QSignalSpy finished(m.get(), &SystemManager::upgradeFinished);
    m->startUpgrade("T");
    QVERIFY(finished.count() == 1 || finished.wait(120000));
    QCOMPARE(finished.at(0).at(0).toBool(), flashed);
    QCOMPARE(messages.contains("Downloaded: boot.bin"), flashed);
    QCOMPARE(flashWrites(), flashed ? 3 : 0);
    const QString refusal = QStringLiteral("answer larger than %1 bytes").arg(FirmwareTransferBounds::kFlashBytes);
    // The refusal must be absent in the row that flashes and present in the other, so one
    // comparison covers both.
    QCOMPARE(log.lines().filter(refusal).isEmpty(), flashed);
    if (!flashed)
        QVERIFY(messages.contains("Firmware download failed: boot.bin"));
}

void TestFirmwareHostile::catalogueAtTheBound_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QStringList>("types");
    constexpr qint64 bound = 4 * 1024 * 1024;
    QTest::newRow("exactly the bound") << bound << QStringList { "T" };
    QTest::newRow("one byte more") << bound + 1 << QStringList();
}

void TestFirmwareHostile::catalogueAtTheBound()
{
    QFETCH(qint64, size);
    QFETCH(QStringList, types);
    // A catalogue of one type, padded with blanks to the size.
    QByteArray body = R"({"firmware":[{"type":"T","files":[]}]})";
    // Blanks after the last brace are valid JSON and change the size without changing the content.
    // The text is 38 bytes long, so the exact row gets 4194266 blanks to reach 4194304.
    body += QByteArray(int(size - body.size()), ' ');
    auto m = manager();
    QVERIFY(m);
    QVERIFY(m_server.setRoute(kCatalogue, QJsonObject { { "bodyBase64", QString::fromLatin1(body.toBase64()) } }));
    // Makes sure that manager() has not shortened this bound, as the sizes in the data rows are
    // built around the default.
    QCOMPARE(m->environment().bounds.catalogue.maxBytes, FirmwareTransferBounds::defaults().catalogue.maxBytes);
    LogReader log(*m);
    QSignalSpy changed(m.get(), &SystemManager::mcuTypesChanged);
    m->requestMcuTypes(url(kCatalogue));
    QVERIFY(changed.wait(30000));
    QCOMPARE(m->mcuTypes(), types);
    const QString line = log.lines().filter("requestMcuTypes finished.").value(0);
    if (types.isEmpty())
        QVERIFY2(line.contains("error=5(answer larger than 4194304 bytes)"), qPrintable(line));
    else
        QVERIFY2(line.contains("error=0(") && line.endsWith(QStringLiteral(" bytes=%1").arg(size)), qPrintable(line));
}

void TestFirmwareHostile::progressStaysInRange()
{
    // Chunked, with a stray "Content-Length: 1": Qt reports a total of 1
    // while thousands of bytes arrive.
    QVERIFY(
        m_server.setRoute("/fw/boot.bin", QJsonObject { { "size", 50000 },
                                                        { "chunked", true },
                                                        { "headers", QJsonObject { { "Content-Length", "1" } } },
                                                        { "slow", QJsonObject { { "bytes", 5000 }, { "intervalMs", 120 } } } }));
    // The route sends 5000 bytes every 120 ms, so 50000 bytes take about 1.2 s. That leaves time
    // for several progress reports and stays within both the 1000 ms silence bound and the 2500 ms
    // deadline.
    auto m = manager();
    QVERIFY(m);
    QVERIFY(loadCatalogue(*m, url("/fw/boot.bin")));
    QStringList downloads;
    QList<int> progress;
    connect(m.get(), &SystemManager::logMessage, this, [&](const QString& msg) {
        if (msg.startsWith("Download: "))
            downloads << msg;
    });
    connect(m.get(), &SystemManager::progressChanged, this, [&](int v) { progress << v; });
    QSignalSpy finished(m.get(), &SystemManager::upgradeFinished);
    m->startUpgrade("T");
    QVERIFY(finished.wait(15000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    // Without a report the loop below would check nothing and pass. Dividing the first 5000 bytes
    // by the announced total of 1 would give 500000 %, which is the kind of value it has to catch.
    QVERIFY2(!downloads.isEmpty(), "the server announced a length, so progress is reported");
    // Three digits still allow 999, so the number is compared with 100 separately. A minus sign or
    // a fourth digit fails the match itself.
    const QRegularExpression line("^Download: boot\\.bin (\\d{1,3})%$");
    for (const QString& d : downloads) {
        const QRegularExpressionMatch match = line.match(d);
        QVERIFY2(match.hasMatch() && match.captured(1).toInt() <= 100, qPrintable(d));
    }
    // Overall progress must stay in the first 30 percent, because this upgrade ends during its
    // downloads and no flashing follows.
    for (int v : progress)
        QVERIFY2(v >= 0 && v <= 30, qPrintable(QString::number(v)));
    QCOMPARE(flashWrites(), 0);
}

void TestFirmwareHostile::cutOffImageIsNeverFlashed()
{
    // The logo is sent chunked and the connection dropped after 1,200 of
    // 5,000 bytes. By hand: AMPLIQ_CUTOFF_ROUNDS=200 for the long loop.
    const int rounds
        = qEnvironmentVariableIsSet("AMPLIQ_CUTOFF_ROUNDS") ? qEnvironmentVariableIntValue("AMPLIQ_CUTOFF_ROUNDS") : 5;
    // The boot image is good and the second file is the broken one, so the failure comes when an
    // intact image is already at hand. Not even that one may be written.
    QVERIFY(m_server.setRoutes(
        QJsonObject { { "/fw/boot.bin", QJsonObject { { "size", 3000 } } },
                      { "/cut/logo.bin", QJsonObject { { "size", 5000 }, { "chunked", true }, { "cutAfter", 1200 } } } }));
    auto m = manager();
    QVERIFY(m);
    // Built by hand because loadCatalogue() lets the caller choose the boot image's URL but fixes
    // the logo's.
    const QJsonArray firmware { QJsonObject {
        { "type", "T" },
        { "files", QJsonArray { file(url("/fw/boot.bin"), "boot.bin"), file(url("/cut/logo.bin"), "logo.bin"),
                                file(url("/fw/f1c100s.bin"), "f1c100s.bin") } } } };
    QVERIFY(m_server.setRoute(kCatalogue, catalogueRoute(firmware)));
    m->requestMcuTypes(url(kCatalogue));
    QTRY_COMPARE(m->mcuTypes(), QStringList { "T" });
    int succeeded = 0;
    int reportedByQt = 0;
    int refusedByUs = 0;
    for (int i = 0; i < rounds; ++i) {
        // A new reader for each round keeps the lines of earlier rounds out, so value(0) below
        // finds this round's download.
        LogReader log(*m);
        QSignalSpy finished(m.get(), &SystemManager::upgradeFinished);
        m->startUpgrade("T");
        QVERIFY(finished.count() == 1 || finished.wait(15000));
        succeeded += finished.at(0).at(0).toBool() ? 1 : 0;
        const QString done = log.lines().filter("download finished: url=" + url("/cut/logo.bin")).value(0);
        // Error 0 means that Qt took the shortened answer for a complete one, and the manager's
        // own check had to refuse it. The split depends on timing, so it is printed and not
        // asserted; what must hold is that no round succeeds and nothing is written.
        if (done.contains(" error=0("))
            ++refusedByUs;
        else
            ++reportedByQt;
    }
    qInfo("cut-off rounds %d: flashed %d, writes %d, Qt reported an error %d, refused as unverifiable %d", rounds, succeeded,
          flashWrites(), reportedByQt, refusedByUs);
    QCOMPARE(succeeded, 0);
    QCOMPARE(flashWrites(), 0);
}

void TestFirmwareHostile::cacheForgetsEveryStoredName()
{
    // The boot image's URL carries a query, so it is stored as
    // "boot.bin?v=2", a name "*.bin" does not match.
    QVERIFY(m_server.setRoute("/q/boot.bin", QJsonObject { { "size", 3000 } }));
    auto m = manager();
    QVERIFY(m);
    QVERIFY(loadCatalogue(*m, url("/q/boot.bin?v=2"), "boot.bin?v=2"));
    QSignalSpy finished(m.get(), &SystemManager::upgradeFinished);
    m->startUpgrade("T");
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(flashWrites(), 3);
    QCOMPARE(cacheFiles(), QStringList()); // emptied after success

    // After a failure the images stay until the next upgrade, which starts
    // by removing them.
    QVERIFY(m_server.setRoute("/fw/logo.bin", QJsonObject { { "status", 404 } }));
    // Empties the spy so that at(0) refers to the next upgrade and not to the one before.
    finished.clear();
    m->startUpgrade("T");
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    // The boot image had arrived before the logo's 404 and is kept, while the failed logo leaves
    // no file behind.
    QCOMPARE(cacheFiles(), QStringList { "boot.bin?v=2" });
    // Type "X" names a single file that no route of this case serves, so the upgrade has nothing
    // to store. An empty cache afterwards shows that the old image of "T" went although "X" does
    // not list it.
    QVERIFY(m_server.setRoute(
        kCatalogue,
        catalogueRoute({ QJsonObject { { "type", "X" }, { "files", QJsonArray { file(url("/none.bin"), "none.bin") } } } })));
    m->requestMcuTypes(url(kCatalogue));
    QTRY_COMPARE(m->mcuTypes(), QStringList { "X" });
    finished.clear();
    m->startUpgrade("X");
    QVERIFY(finished.wait(20000));
    QCOMPARE(cacheFiles(), QStringList());
}

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
AMPLIQ_TEST_MAIN(TestFirmwareHostile)
#include "tst_firmware_hostile.moc"
