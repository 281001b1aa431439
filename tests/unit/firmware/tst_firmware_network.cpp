// Everything of the system manager that talks to the server, against the
// loopback fixture: the status probe, the catalogue, the image downloads and
// the whole upgrade with the fake FEL tool.
#include "FirmwareTestSupport.h"
#include "tests/common/AmpliqTestMain.h"
#include "tests/common/HttpFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTcpServer>

namespace {
// One entry of a catalogue "files" list. The upgrade takes the cached file's name from the last
// part of the url, as refusedFileName() shows, so tests that expect success keep url and name in
// step.
QJsonObject file(const QString& url, const QString& name)
{
    return QJsonObject { { "url", url }, { "name", name } };
}

// Wraps the entries as {"firmware": [...]} and turns that into a fixture route. The fixture wants
// the body as text, so the JSON is serialised here. An empty array gives a valid catalogue with no
// types, which is not the same as a failed request.
QJsonObject catalogueRoute(const QJsonArray& firmware)
{
    return QJsonObject { { "body", QString::fromUtf8(QJsonDocument(QJsonObject { { "firmware", firmware } }).toJson()) },
                         { "headers", QJsonObject { { "Content-Type", "application/json" } } } };
}

// Names of the images now in the cache, sorted so that a test can compare against a literal list.
// It looks at plain files directly in the folder, so neither a directory called logo.bin nor a
// keep.txt is counted. A folder that does not exist gives an empty list.
QStringList cachedImages()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/firmware";
    return QDir(dir).entryList({ "*.bin" }, QDir::Files, QDir::Name);
}

// Paths in the order the fixture logged them, repeats included, so tests can count requests as
// well as look for one. The log starts again at each reset() of the fixture.
QStringList requestedPaths(const HttpFixture& server)
{
    QStringList paths;
    for (const QJsonValue& r : server.requests())
        paths << r.toObject().value("path").toString();
    return paths;
}

// Every logMessage with the progress value reported right after it.
struct Transcript
{
    QStringList messages;
    QList<int> progress;
    // The message comes first and the value second because the manager reports a download's text
    // before its bar position. A pair keeps -1 if another message arrives before any progress
    // does.
    QList<QPair<QString, int>> afterMessage; // (message, the progress value that followed, -1 none yet)
    int flashStart = -1;                     // index in progress where the write steps began

    // Records both signals in the order they are emitted, which is what ties a value to its
    // message. The lambdas store into this very object, so a Transcript must not be copied or
    // moved once attached. Attach before startUpgrade(), which reports its first 0 before it
    // returns.
    void attach(SystemManager* m, QObject* context)
    {
        QObject::connect(m, &SystemManager::logMessage, context, [this](const QString& msg) {
            messages << msg;
            afterMessage << qMakePair(msg, -1);
            // The size at this moment is the index the next progress value will get, so
            // flashValues() leaves out everything reported during the downloads. It stays -1 when
            // the upgrade ends before flashing, and flashValues() is then empty.
            if (msg == QLatin1String("Starting MCU firmware flashing."))
                flashStart = progress.size();
        });
        QObject::connect(m, &SystemManager::progressChanged, context, [this](int v) {
            progress << v;
            // Only the first value after a message is kept. Later values find the entry already
            // filled and go into progress alone.
            if (!afterMessage.isEmpty() && afterMessage.last().second < 0)
                afterMessage.last().second = v;
        });
    }
    // Progress values from the start of the first write step on.
    QList<int> flashValues() const { return flashStart < 0 ? QList<int>() : progress.mid(flashStart); }
    // The whole bar history on one line, for the failure text of a QVERIFY2.
    QString progressText() const
    {
        QStringList values;
        for (int v : progress)
            values << QString::number(v);
        return values.join(QLatin1Char(' '));
    }
    // Progress values that came right after a "Download: <name>" message.
    QList<int> downloadValues(const QString& name) const
    {
        QList<int> values;
        // The space after the name ends the match, so "Download: b.bin 50%" counts for b.bin and
        // not for a longer name starting the same way. "Downloaded: b.bin" does not match either,
        // because the colon must follow "Download".
        for (const auto& p : afterMessage)
            if (p.first.startsWith("Download: " + name + " "))
                values << p.second;
        return values;
    }
};
} // namespace

// Runs a real SystemManager against a local HTTP server and a fake FEL tool, and judges it by its
// signals, its log lines, the requests the server saw and the calls the tool logged. Most tests
// set routes, get a settled manager from upgradeManager(), attach their recorders, start an
// upgrade and wait for upgradeFinished. Server and sysfs tree are shared by all tests, so init()
// puts the routes, environment variables, settings and image cache back to a known state each
// time.
class TestFirmwareNetwork : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once, and init() and cleanup() around every test function and
    // every row of a _data() table. A row therefore never sees routes or cached images of the row
    // before it.
    void initTestCase();
    void init();
    void cleanup();

    void probe_data();
    void probe();
    void probeRefused();
    void setterRequests();

    void catalogue_data();
    void catalogue();

    void wholeUpgrade();
    void twoImagesFillTheDownloadBand();
    void downloadWithoutLength();
    void partialProgressIsTruncated();
    void redrawsInOneReadShowTheNewest();
    void failedDownload_data();
    void failedDownload();
    void refusedFileName_data();
    void refusedFileName();
    void unsavableImage();
    void failingWriteStepKeepsImages();
    void toolThatCannotStart();
    void noFelDevice();
    void hangingProbeAbortsWithinItsBound();
    void unknownType();
    void secondUpgradeIsRefused();

private:
    // A manager pointed at the fixture, with a FEL device present and the
    // fake tool in its application folder; catalogue loaded.
    std::unique_ptr<SystemManager> upgradeManager(const QJsonArray& firmware, bool productFelLimits = false);
    // Type "T": boot.bin, logo.bin and f1c100s.bin from the fixture's /fw/.
    QJsonArray threeImageSet() const;
    // The three images of that set, 100 bytes each.
    bool serveThreeSmallImages();
    QString url(const QString& path) const { return m_server.url(path); }

    // One server for the whole run, so its port stays the same. Routes and the request log are
    // cleared by reset(), which some tests also call halfway to count from zero.
    HttpFixture m_server;
    QTemporaryDir m_work;
    // The application folder that holds the fake tool. It is made anew for each test because
    // toolThatCannotStart() deletes the tool from it.
    std::unique_ptr<FakeAppDir> m_app;
    QString m_sysfs;
    // Where the fake tool writes one JSON array of arguments per call. The file need not exist if
    // the tool was never run.
    QString m_felLog;
};

void TestFirmwareNetwork::initTestCase()
{
    quietToolboxManager();
    setDebugLog(true);
    // The shared toolbox manager has to be at rest before the first test, since the tests count
    // requests and log lines.
    QVERIFY(settleToolboxManager());
    QVERIFY2(m_server.isRunning(), qPrintable(m_server.errorString()));
    m_sysfs = m_work.filePath("sys");
    // The fake sysfs tree is built once. No test changes it, so each manager given m_sysfs sees
    // the same USB device. A test that wants no FEL device changes the tool's answer instead.
    QVERIFY(addUsbDevice(m_sysfs, "3-1", "1f3a", "efe8"));
}

// Puts everything that outlives a single test back to its default. The order matters to the
// callers: settings and environment must be in place before a test builds its manager.
void TestFirmwareNetwork::init()
{
    // Counts up over all tests and rows, giving fel1.log, fel2.log and so on, so a test reads only
    // the calls made during its own run.
    static int round = 0;
    QVERIFY(m_server.reset());
    m_app = std::make_unique<FakeAppDir>();
    QVERIFY(m_app->addFelTool());
    m_felLog = m_work.filePath(QStringLiteral("fel%1.log").arg(++round));
    // The tool is a child process and is steered through inherited environment variables. Whatever
    // a test sets here lasts until the next init(), which is why each variable is set or unset
    // again.
    qputenv("FAKE_FEL_LOG", m_felLog.toLocal8Bit());
    qunsetenv("FAKE_FEL_VERSION");
    qunsetenv("FAKE_FEL_FAIL_AT");
    qunsetenv("FAKE_FEL_ONE_CHUNK");
    // By default every write step draws 0, 45 and 100 %. wholeUpgrade() works out its allowed bar
    // values from these three numbers.
    qputenv("FAKE_FEL_PROGRESS", "0,45,100");
    // Managers read host and port at construction: start each test from the
    // defaults, so the setters below always change something.
    GenSettings* settings = testToolbox()->genSettings();
    settings->setValue("serverHost", "http://127.0.0.1", "sysSettings");
    settings->setValue("apiPort", 8078, "sysSettings");
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/firmware";
    // Removes the folder with everything in it, including other files and subfolders that the
    // manager's own clean-up would leave.
    QDir(cache).removeRecursively();
}

void TestFirmwareNetwork::cleanup()
{
    // The managers are locals of the test functions and are gone by now, so the folder with the
    // tool is dropped after its last user.
    m_app.reset();
}

// Returns a manager whose start-up traffic is over, so a test can count requests from here on.
// Failure is reported as a null pointer because QVERIFY needs a function that returns void. Every
// caller must therefore check the result with QVERIFY(m) before using it.
std::unique_ptr<SystemManager> TestFirmwareNetwork::upgradeManager(const QJsonArray& firmware, bool productFelLimits)
{
    FirmwareEnvironment env = testEnvironment(m_app->path(), m_sysfs);
    // The product's own FEL probe brings its real time limit, which
    // hangingProbeAbortsWithinItsBound() measures. The other tests use the probe of the test
    // environment.
    if (productFelLimits)
        env.felProbe = FirmwareEnvironment::product().felProbe;
    // No periodic probe in the middle of a test that counts requests.
    env.statusIntervalMs = 3600 * 1000;
    auto m = makeManager(env);
    // A LogReader sees what is logged after it is made. It has to exist before the setters, or the
    // first request would be missing from the counts below.
    LogReader log(*m);
    m->setServerHost(QStringLiteral("http://127.0.0.1"));
    // The route must stand before setApiPort(), because the port change sends its requests at
    // once. The host set above equals the default from init() and triggers nothing.
    if (!m_server.setRoute("/api/mcu/firmware_list", catalogueRoute(firmware)))
        return nullptr;
    m->setApiPort(m_server.port());
    // The port change asks for the status and the catalogue, and the deferred
    // start on the next loop turn asks for both again. Each request pairs a
    // probe with a catalogue request: ready once the deferred start ran and
    // every request made so far has its answer, so none arrives in a test.
    const auto settled = [&] {
        // The normal end state is two asked and two answered of each kind. Comparing answers with
        // requests alone could already pass at one of each, before the deferred start has sent the
        // second pair, hence the extra check for its log line.
        const int asked = log.countStartingWith("requestMcuTypes: ");
        return log.count("Deferred initialization started.") == 1 && log.countStartingWith("requestMcuTypes finished.") == asked
               && log.countStartingWith("requestServerStatus finished.") == asked;
    };
    if (!QTest::qWaitFor(settled, 10000))
        return nullptr;
    // Both sides are "is empty" flags. An empty list where entries were served means the catalogue
    // did not load, and types where none were served would be left from elsewhere.
    if (m->mcuTypes().isEmpty() != firmware.isEmpty())
        return nullptr;
    return m;
}

QJsonArray TestFirmwareNetwork::threeImageSet() const
{
    return { QJsonObject { { "type", "T" },
                           { "files", QJsonArray { file(url("/fw/boot.bin"), "boot.bin"), file(url("/fw/logo.bin"), "logo.bin"),
                                                   file(url("/fw/f1c100s.bin"), "f1c100s.bin") } } } };
}

bool TestFirmwareNetwork::serveThreeSmallImages()
{
    return m_server.setRoutes(QJsonObject { { "/fw/boot.bin", QJsonObject { { "size", 100 } } },
                                            { "/fw/logo.bin", QJsonObject { { "size", 100 } } },
                                            { "/fw/f1c100s.bin", QJsonObject { { "size", 100 } } } });
}

void TestFirmwareNetwork::probe_data()
{
    QTest::addColumn<QJsonObject>("route");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("finalPath"); // last path the probe fetched
    // The rows differ in the final status after redirects. Any body will do, and even the empty
    // 204 counts as connected. "/nowhere" has no route, so the redirect to it ends in a 404.
    QTest::newRow("200") << QJsonObject { { "body", "{}" } } << true << "/api/mcu/firmware_list";
    QTest::newRow("302 followed to 200") << QJsonObject { { "redirect", "/moved" } } << true << "/moved";
    QTest::newRow("302 followed to 404") << QJsonObject { { "redirect", "/nowhere" } } << false << "/nowhere";
    QTest::newRow("404") << QJsonObject { { "status", 404 } } << false << "/api/mcu/firmware_list";
    QTest::newRow("500") << QJsonObject { { "status", 500 }, { "body", "oops" } } << false << "/api/mcu/firmware_list";
    QTest::newRow("204 without body") << QJsonObject { { "status", 204 } } << true << "/api/mcu/firmware_list";
}

// First brings the manager to the connected state with a good route, then swaps in the row's route
// and probes once more. Starting from connected makes the signal count meaningful: a good row must
// cause no change and a bad row exactly one.
void TestFirmwareNetwork::probe()
{
    QFETCH(QJsonObject, route);
    QFETCH(bool, connected);
    QFETCH(QString, finalPath);
    const QString path = QStringLiteral("/api/mcu/firmware_list");
    QVERIFY(m_server.setRoute(path, QJsonObject { { "body", "{}" } }));
    auto m = makeManager(QString(), m_sysfs);
    LogReader start(*m);
    m->setServerHost(QStringLiteral("127.0.0.1"));
    m->setApiPort(m_server.port());
    // The setter's probe and catalogue request, then the deferred start's:
    // all answered before the route changes.
    QTRY_COMPARE(start.countStartingWith("requestServerStatus finished."), 2);
    QTRY_COMPARE(start.countStartingWith("requestMcuTypes finished."), 2);
    QVERIFY(m->serverConnected());
    // Clears the routes and the request log, so the requests checked at the end belong to the
    // single probe below.
    QVERIFY(m_server.reset());
    QVERIFY(m_server.setRoute("/moved", QJsonObject { { "body", "fine" } }));
    QVERIFY(m_server.setRoute(path, route));

    // A second reader starts at zero, so this probe's answer is counted as 1 and not as the third.
    LogReader log(*m);
    QSignalSpy changed(m.get(), &SystemManager::serverConnectedChanged);
    m->requestServerStatus();
    QTRY_COMPARE(log.countStartingWith("requestServerStatus finished."), 1);
    QCOMPARE(m->serverConnected(), connected);
    QCOMPARE(changed.count(), connected ? 0 : 1);
    QVERIFY2(
        log.lines().filter("requestServerStatus finished.").value(0).endsWith(QStringLiteral("connected=%1").arg(int(connected))),
        qPrintable(log.lines().join('\n')));

    const QJsonArray requests = m_server.requests();
    QVERIFY(!requests.isEmpty());
    QCOMPARE(requests.first().toObject().value("path").toString(), path);
    QCOMPARE(requests.last().toObject().value("path").toString(), finalPath);
    // In the redirect rows there are two requests, the original and the one for the new address.
    // Both must carry the User-Agent.
    for (const QJsonValue& r : requests)
        QCOMPARE(r.toObject().value("headers").toObject().value("User-Agent").toString(), QStringLiteral("Ampliq"));
}

void TestFirmwareNetwork::probeRefused()
{
    // Listening and closing again yields a port number that was free a moment ago. With nobody
    // listening on it, the connection is refused at once instead of running into a timeout.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    auto m = makeManager(QString(), m_sysfs);
    m->setServerHost(QStringLiteral("http://127.0.0.1"));
    LogReader log(*m);
    m->setApiPort(port);
    // The setter's probe and the deferred start's.
    QTRY_COMPARE(log.countStartingWith("requestServerStatus finished."), 2);
    QVERIFY(!m->serverConnected());
    // Both probes must name the refused connection as their error and end with connected=0. The
    // number is taken from Qt's enum, so the test does not depend on its literal value.
    for (const QString& line : log.lines().filter("requestServerStatus finished."))
        QVERIFY2(line.startsWith(
                     QStringLiteral("requestServerStatus finished. error=%1(").arg(int(QNetworkReply::ConnectionRefusedError)))
                     && line.endsWith("connected=0"),
                 qPrintable(line));
}

void TestFirmwareNetwork::setterRequests()
{
    const QString path = QStringLiteral("/api/mcu/firmware_list");
    QVERIFY(m_server.setRoute(path, catalogueRoute({})));
    auto m = makeManager(QString(), m_sysfs);
    m->setServerHost(QStringLiteral("http://127.0.0.1/"));
    m->setApiPort(m_server.port());
    // Two pairs on the same path: probe and catalogue from the port change, then probe and
    // catalogue from the deferred start. The host with its trailing slash normalises to the
    // default and adds none.
    QTRY_COMPARE(requestedPaths(m_server).count(path), 4);
    // Another host text for the same loopback server: https, which the plain
    // fixture cannot speak, so both of its requests fail before the reset.
    LogReader log(*m);
    // This switch is needed to have a host different from the one set at the end. Waiting for both
    // failures keeps them out of the counts taken after the reset.
    m->setServerHost(QStringLiteral("https://127.0.0.1"));
    QTRY_VERIFY(log.countStartingWith("requestServerStatus finished.") >= 1
                && log.countStartingWith("requestMcuTypes finished.") >= 1);
    QVERIFY(m_server.reset());
    QVERIFY(m_server.setRoute(path, catalogueRoute({})));

    QSignalSpy host(m.get(), &SystemManager::serverHostChanged);
    QSignalSpy api(m.get(), &SystemManager::apiPortChanged);
    QSignalSpy docs(m.get(), &SystemManager::docsPortChanged);
    // Surrounding blanks and any number of trailing slashes are dropped before the comparison with
    // the current host, so no signal and no request may follow.
    m->setServerHost(QStringLiteral("  https://127.0.0.1///  ")); // same once normalised
    m->setServerHost(QStringLiteral("https://127.0.0.1/"));
    m->setApiPort(m_server.port());
    // The first call changes the port and signals once, the second repeats the value and must stay
    // silent. The docs port also asks nothing of the server, as the empty request list below
    // shows.
    m->setDocsPort(8123);
    m->setDocsPort(8123);
    QCOMPARE(host.count() + api.count(), 0);
    QCOMPARE(docs.count(), 1);
    // A changed host asks again: one probe (with its User-Agent) and one
    // plain catalogue request. Nothing else went out before.
    QVERIFY(m_server.requests().isEmpty());
    m->setServerHost(QStringLiteral("127.0.0.1"));
    QCOMPARE(host.count(), 1);
    QCOMPARE(m->serverHost(), QStringLiteral("http://127.0.0.1"));
    QCOMPARE(m->docsZhUrl(), QStringLiteral("http://127.0.0.1:8123/"));
    QCOMPARE(m->docsEnUrl(), QStringLiteral("http://127.0.0.1:8123/en/"));
    QTRY_COMPARE(requestedPaths(m_server).size(), 2);
    int probes = 0;
    // Both requests use the same path, so the User-Agent is what tells them apart. The comparison
    // adds 1 for the probe and 0 for the catalogue request.
    for (const QJsonValue& r : m_server.requests())
        probes += r.toObject().value("headers").toObject().value("User-Agent").toString() == QLatin1String("Ampliq");
    QCOMPARE(probes, 1);
}

void TestFirmwareNetwork::catalogue_data()
{
    QTest::addColumn<QJsonObject>("route");
    QTest::addColumn<QStringList>("types");
    // Entries are not merged by type: the repeated "A" must come out twice and in the order
    // served.
    const QJsonArray same { QJsonObject { { "type", "A" }, { "files", QJsonArray { file("u1", "boot.bin") } } },
                            QJsonObject { { "type", "B" } }, QJsonObject { { "type", "A" }, { "files", QJsonArray {} } } };
    QTest::newRow("two entries of one type") << catalogueRoute(same) << QStringList { "A", "B", "A" };
    QTest::newRow("not JSON") << QJsonObject { { "body", "<html>maintenance</html>" } } << QStringList {};
    QTest::newRow("no firmware") << QJsonObject { { "body", "{\"list\":[1,2]}" } } << QStringList {};
    // An entry without "type" is kept with an empty name rather than skipped, so the list stays as
    // long as the catalogue.
    QTest::newRow("missing members") << QJsonObject { { "body", "{\"firmware\":[{\"files\":[]},{}]}" } }
                                     << QStringList { "", "" };
    QTest::newRow("HTTP 404") << QJsonObject { { "status", 404 }, { "body", "gone" } } << QStringList {};
    // Unlike the status probe, the catalogue request must not go to another address.
    QTest::newRow("redirect not followed") << QJsonObject { { "redirect", "/elsewhere" } } << QStringList {};
}

void TestFirmwareNetwork::catalogue()
{
    QFETCH(QJsonObject, route);
    QFETCH(QStringList, types);
    QVERIFY(m_server.setRoute("/fw/list", route));
    // The redirect target is a valid catalogue with type "X". Had the manager followed, both the
    // type list and the request log would show it.
    QVERIFY(m_server.setRoute("/elsewhere", catalogueRoute({ QJsonObject { { "type", "X" } } })));
    auto m = makeManager(QString(), m_sysfs);
    LogReader log(*m);
    // The deferred start asks the default host first; let that answer in,
    // or it could land after ours and empty the list again.
    QTRY_COMPARE(log.countStartingWith("requestMcuTypes finished."), 1);
    QSignalSpy changed(m.get(), &SystemManager::mcuTypesChanged);
    m->requestMcuTypes(url("/fw/list"));
    // Every answer must signal once, even one that leaves the list empty as it was before.
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(m->mcuTypes(), types);
    QVERIFY(log.lines().contains("requestMcuTypes: " + url("/fw/list")));
    QVERIFY(!requestedPaths(m_server).contains("/elsewhere"));
}

// The good case from end to end: old images cleared, three downloads, three write steps, images
// removed afterwards. It checks the bar, the exact tool calls and the order of the messages.
void TestFirmwareNetwork::wholeUpgrade()
{
    QVERIFY(m_server.setRoutes(QJsonObject { { "/fw/boot_v2.bin", QJsonObject { { "size", 3000 } } },
                                             { "/fw/logo.bin", QJsonObject { { "size", 2000 } } },
                                             { "/fw/f1c100s.bin", QJsonObject { { "size", 5000 } } } }));
    auto m = upgradeManager({ QJsonObject {
        { "type", "F1C" },
        { "files", QJsonArray { file(url("/fw/boot_v2.bin"), "boot_v2.bin"), file(url("/fw/logo.bin"), "logo.bin"),
                                file(url("/fw/f1c100s.bin"), "f1c100s.bin") } } } });
    QVERIFY(m);
    // A leftover image of an earlier upgrade goes first.
    QVERIFY(writeFile(m->firmwareCacheDir() + "/stale.bin", "old"));
    QVERIFY(writeFile(m->firmwareCacheDir() + "/keep.txt", "not an image"));
    Transcript t;
    t.attach(m.get(), this);
    QSignalSpy finished(m.get(), &SystemManager::upgradeFinished);
    m->startUpgrade("F1C");
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(t.progress.first(), 0);
    QCOMPARE(t.progress.last(), 100);
    // The tool draws 0, 45 and 100 % per step; redraws may share a read, and
    // a read shows its newest, so only each step's 100 % is sure to be seen.
    const QList<int> flash = t.flashValues();
    QVERIFY2(flash.contains(50) && flash.contains(70), qPrintable(t.progressText()));
    // Step 1 covers 30 to 50, step 2 50 to 70 and step 3 70 to 100. A step at 45 % gives 30 + 9 =
    // 39, 50 + 9 = 59 and 70 + 13.5, cut to 83. The end of one step equals the start of the next,
    // so 50 and 70 appear once in the list.
    const QList<int> possible { 30, 39, 50, 59, 70, 83, 100 };
    for (int i = 0; i < flash.size(); ++i) {
        QVERIFY2(possible.contains(flash.at(i)), qPrintable(t.progressText()));
        // Equal neighbours are allowed, since 100 % of one step and 0 % of the next give the same
        // value. Going backwards is not.
        QVERIFY2(i == 0 || flash.at(i) >= flash.at(i - 1), qPrintable(t.progressText()));
    }

    const QString cache = m->firmwareCacheDir();
    const QString tool = m_app->path() + "/plugins/sunxi-tools/sunxi-fel";
    QFile log(m_felLog);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> calls = log.readAll().trimmed().split('\n');
    // One presence probe and one call per image, so no step was repeated or left out.
    QCOMPARE(calls.size(), 4);
    QCOMPARE(calls.at(0), QByteArray(R"(["version"])"));
    // Builds the expected argument list in compact JSON. The logged line is parsed and written out
    // in the same form before comparing, so spacing in the tool's log does not matter.
    const auto call = [&](const char* address, const QString& name) {
        return QJsonDocument(QJsonArray { "-p", "spiflash-write", address, cache + "/" + name }).toJson(QJsonDocument::Compact);
    };
    // The address belongs to the step and the name to the downloaded file. The boot step takes
    // boot_v2.bin, so it does not insist on the name boot.bin.
    QCOMPARE(QJsonDocument::fromJson(calls.at(1)).toJson(QJsonDocument::Compact), call("0x0", "boot_v2.bin"));
    QCOMPARE(QJsonDocument::fromJson(calls.at(2)).toJson(QJsonDocument::Compact), call("0x6000", "logo.bin"));
    QCOMPARE(QJsonDocument::fromJson(calls.at(3)).toJson(QJsonDocument::Compact), call("0x50000", "f1c100s.bin"));

    QVERIFY(t.messages.contains("Executing: " + tool + " -p spiflash-write 0x0 " + cache + "/boot_v2.bin"));
    // Leaves out the "Download: ... %" and "Executing:" lines, whose number or text varies. What
    // remains is the fixed sequence compared below.
    const QStringList milestones
        = t.messages.filter(QRegularExpression("^(Downloaded|Firmware download|Starting|BOOT|LOGO|EXEC|Upgrade)"));
    QCOMPARE(milestones, (QStringList { "Downloaded: boot_v2.bin", "Downloaded: logo.bin", "Downloaded: f1c100s.bin",
                                        "Firmware download completed.", "Starting MCU firmware flashing.", "BOOT completed.",
                                        "LOGO completed.", "EXEC completed.", "Upgrade completed." }));
    // The cache is emptied of images after success; other files stay.
    QCOMPARE(cachedImages(), QStringList());
    QVERIFY(QFileInfo::exists(cache + "/keep.txt"));
    // Zero means no write step is running. The failing upgrades check for the same value.
    QCOMPARE(m->flashStep(), 0);
}

// Downloads share the range 0 to 30 in equal parts. With two images the first one owns 0 to 15 and
// the second 15 to 30.
void TestFirmwareNetwork::twoImagesFillTheDownloadBand()
{
    QVERIFY(m_server.setRoutes(
        QJsonObject { // Qt reports download progress at most every 100 ms, counted from
                      // the headers: the pauses make each piece a notification of its own.
                      { "/fw/a_boot.bin", QJsonObject { { "size", 200000 },
                                                        { "bodyDelayMs", 150 },
                                                        { "slow", QJsonObject { { "bytes", 50000 }, { "intervalMs", 150 } } } } },
                      { "/fw/b.bin", QJsonObject { { "size", 200000 },
                                                   { "bodyDelayMs", 150 },
                                                   { "slow", QJsonObject { { "bytes", 50000 }, { "intervalMs", 150 } } } } } }));
    auto m = upgradeManager({ QJsonObject {
        { "type", "two" },
        { "files", QJsonArray { file(url("/fw/a_boot.bin"), "a_boot.bin"), file(url("/fw/b.bin"), "b.bin") } } } });
    QVERIFY(m);
    Transcript t;
    t.attach(m.get(), this);
    QSignalSpy finished(m.get(), &SystemManager::upgradeFinished);
    m->startUpgrade("two");
    QVERIFY(finished.wait(20000));
    const QList<int> first = t.downloadValues("a_boot.bin");
    const QList<int> second = t.downloadValues("b.bin");
    // At least two reports per image are needed, otherwise the range checks below would look at
    // nothing but the final value.
    QVERIFY2(first.size() >= 2 && second.size() >= 2, qPrintable(t.messages.join('\n')));
    // 100 % of the first of two images is half of 30. The second starts there and ends at 30.
    QCOMPARE(first.last(), 15);
    QCOMPARE(second.last(), 30);
    for (int v : first)
        QVERIFY(v >= 0 && v <= 15);
    for (int v : second)
        QVERIFY(v >= 15 && v <= 30);
    // No "logo.bin" in this set: step 2 cannot find its image.
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY(t.messages.contains("Firmware file missing: " + m->firmwareCacheDir() + "/logo.bin"));
}

// Without a Content-Length there is no total, so no percentage can be worked out while data
// arrives and a cut-off cannot be told from a normal end. The image must be refused even though
// all 100000 bytes came in.
void TestFirmwareNetwork::downloadWithoutLength()
{
    QVERIFY(m_server.setRoute("/fw/x.bin", QJsonObject { { "size", 100000 },
                                                         { "contentLength", false },
                                                         { "slow", QJsonObject { { "bytes", 30000 }, { "intervalMs", 20 } } } }));
    auto m = upgradeManager({ QJsonObject { { "type", "x" }, { "files", QJsonArray { file(url("/fw/x.bin"), "x.bin") } } } });
    QVERIFY(m);
    Transcript t;
    t.attach(m.get(), this);
    LogReader log(*m);
    QSignalSpy finished(m.get(), &SystemManager::upgradeFinished);
    m->startUpgrade("x");
    QVERIFY(finished.wait(20000));
    // Nothing while the bytes came in; Qt reports the size it got once the
    // body is complete, and that is the only download message.
    QCOMPARE(t.messages.filter("Download: "), QStringList { "Download: x.bin 100%" });
    QCOMPARE(t.downloadValues("x.bin"), QList<int> { 30 });
    // The first 0 is the start of the upgrade. The second comes from the parser, which sees the
    // "100%" in the download message while no write step runs. The 30 is the download's own value,
    // the full range for a single image.
    QCOMPARE(t.progress.mid(0, 3), (QList<int> { 0, 0, 30 }));
    // But a body that ends where the connection ends may as well have been
    // cut off: it is not stored and nothing is flashed.
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY(!t.messages.contains("Downloaded: x.bin"));
    QVERIFY(t.messages.contains("Firmware image not verifiably complete, not flashed: x.bin"));
    QCOMPARE(log.countStartingWith("download refused: url=" + url("/fw/x.bin")
                                   + " reason=no Content-Length, the end of the image cannot be confirmed"),
             1);
    QVERIFY(!QFileInfo::exists(m->firmwareCacheDir() + "/x.bin"));
    // The line ["version"] is 11 characters plus a line end. A spiflash-write call with its
    // address and path is longer than 20, so this limit proves that none was logged.
    QVERIFY(!QFileInfo::exists(m_felLog) || QFile(m_felLog).size() < 20); // at most the "version" probe
}

void TestFirmwareNetwork::partialProgressIsTruncated()
{
    // The first piece is 45.9 % of the image.
    QVERIFY(
        m_server.setRoute("/fw/img.bin", QJsonObject { { "size", 1000 },
                                                       { "bodyDelayMs", 200 },
                                                       { "slow", QJsonObject { { "bytes", 459 }, { "intervalMs", 300 } } } }));
    auto m = upgradeManager({ QJsonObject { { "type", "t" }, { "files", QJsonArray { file(url("/fw/img.bin"), "img.bin") } } } });
    QVERIFY(m);
    Transcript t;
    t.attach(m.get(), this);
    QSignalSpy finished(m.get(), &SystemManager::upgradeFinished);
    m->startUpgrade("t");
    QVERIFY(finished.wait(20000));
    QVERIFY2(t.messages.contains("Download: img.bin 45%"), qPrintable(t.messages.join('\n')));
    // Both lists hold the same download messages in the same order, so the index of the text in
    // one finds its bar value in the other.
    QCOMPARE(t.downloadValues("img.bin").value(t.messages.filter("Download: ").indexOf("Download: img.bin 45%")), 13);
    // The parser saw "45%" with no write step running and reported 0 first.
    const int at = t.progress.indexOf(13);
    QVERIFY(at > 0);
    QCOMPARE(t.progress.at(at - 1), 0);
}

void TestFirmwareNetwork::redrawsInOneReadShowTheNewest()
{
    // Each write step prints 10 %, 45 % and 83 % in one chunk and exits:
    // the bar must stand at 83 % of the step, not at the oldest redraw.
    qputenv("FAKE_FEL_ONE_CHUNK", "1");
    qputenv("FAKE_FEL_PROGRESS", "10,45,83");
    QVERIFY(serveThreeSmallImages());
    auto m = upgradeManager(threeImageSet());
    QVERIFY(m);
    Transcript t;
    t.attach(m.get(), this);
    QSignalSpy finished(m.get(), &SystemManager::upgradeFinished);
    m->startUpgrade("T");
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    // One value per step (83 % of 30-50, 50-70, 70-100), then the end.
    QCOMPARE(t.flashValues(), (QList<int> { 46, 66, 94, 100 }));
}

void TestFirmwareNetwork::failedDownload_data()
{
    QTest::addColumn<QJsonObject>("route");
    QTest::newRow("404") << QJsonObject { { "status", 404 }, { "body", "no such image" } };
    QTest::newRow("500") << QJsonObject { { "status", 500 }, { "body", "broken" } };
    // Announces 50000 bytes and drops the connection after 20000, so the status is fine but the
    // body is short.
    QTest::newRow("cut off") << QJsonObject { { "size", 50000 }, { "cutAfter", 20000 } };
    // Points at an image that really exists. If the redirect were followed, the request for
    // f1c100s.bin would give it away.
    QTest::newRow("redirect") << QJsonObject { { "redirect", "/fw/f1c100s.bin" }, { "body", "<a href>moved</a>" } };
}

// The middle image of three fails in each row. That shows what happens to the one before it, which
// stays cached, and to the one after it, which is never requested.
void TestFirmwareNetwork::failedDownload()
{
    QFETCH(QJsonObject, route);
    QVERIFY(m_server.setRoutes(QJsonObject { { "/fw/boot.bin", QJsonObject { { "size", 100 } } },
                                             { "/fw/logo.bin", route },
                                             { "/fw/f1c100s.bin", QJsonObject { { "size", 100 } } } }));
    auto m = upgradeManager(threeImageSet());
    QVERIFY(m);
    Transcript t;
    t.attach(m.get(), this);
    LogReader log(*m);
    QSignalSpy finished(m.get(), &SystemManager::upgradeFinished);
    m->startUpgrade("T");
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(m->flashStep(), 0);
    // Nothing was written for the failed image; the first one stays.
    QCOMPARE(cachedImages(), QStringList { "boot.bin" });
    QVERIFY(t.messages.contains("Firmware download failed: logo.bin"));
    // The error must be reported as a failed download. A save message would mean that an error
    // page or a partial body had been on its way to the disk.
    QCOMPARE(t.messages.filter("Failed to save").size(), 0);
    QCOMPARE(log.countStartingWith("download finished: url=" + url("/fw/logo.bin")), 1);
    QVERIFY(!requestedPaths(m_server).contains("/fw/f1c100s.bin"));
    QCOMPARE(finished.count(), 1);
}

// The last part of each path is no usable file name: "..", nothing at all, and one with
// backslashes, which are folder separators on Windows. The catalogue's own name is a plain
// boot.bin, so the refusal has to come from the url.
void TestFirmwareNetwork::refusedFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("dot dot") << "/fw/..";
    QTest::newRow("trailing slash") << "/fw/";
    QTest::newRow("backslashes") << "/fw/..\\..\\..\\evil.bin";
}

void TestFirmwareNetwork::refusedFileName()
{
    QFETCH(QString, path);
    auto m = upgradeManager({ QJsonObject { { "type", "bad" }, { "files", QJsonArray { file(url(path), "boot.bin") } } } });
    QVERIFY(m);
    Transcript t;
    t.attach(m.get(), this);
    QSignalSpy finished(m.get(), &SystemManager::upgradeFinished);
    const int before = requestedPaths(m_server).size();
    m->startUpgrade("bad");
    // The refusal needs no network and may be signalled before startUpgrade() returns.
    // QTRY_COMPARE accepts that, while finished.wait() would wait for a further signal.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    // For "/fw/" this is the empty string, so the expected message ends with the slash after the
    // cache folder.
    const QString name = path.mid(path.lastIndexOf('/') + 1);
    QCOMPARE(t.messages, (QStringList { "Failed to save firmware file: " + m->firmwareCacheDir() + "/" + name }));
    // Not even fetched.
    QCOMPARE(requestedPaths(m_server).size(), before);
}

// The download itself succeeds and the failure comes from the disk. The user's message names the
// path, and the log line adds the error.
void TestFirmwareNetwork::unsavableImage()
{
    QVERIFY(m_server.setRoute("/fw/logo.bin", QJsonObject { { "size", 100 } }));
    auto m
        = upgradeManager({ QJsonObject { { "type", "T" }, { "files", QJsonArray { file(url("/fw/logo.bin"), "logo.bin") } } } });
    QVERIFY(m);
    // A folder where the image must be written; the clean-up removes files
    // only, so it stays.
    const QString target = m->firmwareCacheDir() + "/logo.bin";
    QVERIFY(QDir().mkpath(target));
    Transcript t;
    t.attach(m.get(), this);
    LogReader log(*m);
    QSignalSpy finished(m.get(), &SystemManager::upgradeFinished);
    m->startUpgrade("T");
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY(t.messages.contains("Failed to save firmware file: " + target));
    QCOMPARE(log.countStartingWith("download save failed: path=" + target + " error="), 1);
    QDir(target).removeRecursively();
}

void TestFirmwareNetwork::failingWriteStepKeepsImages()
{
    // 0x6000 is the address of the LOGO step. BOOT has been written by then and EXEC must not run.
    qputenv("FAKE_FEL_FAIL_AT", "0x6000");
    QVERIFY(serveThreeSmallImages());
    auto m = upgradeManager(threeImageSet());
    QVERIFY(m);
    Transcript t;
    t.attach(m.get(), this);
    QSignalSpy finished(m.get(), &SystemManager::upgradeFinished);
    m->startUpgrade("T");
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(t.messages.count("Upgrade failed."), 1);
    QVERIFY(t.messages.contains("BOOT completed."));
    QVERIFY(!t.messages.contains("LOGO completed."));
    // Only a successful upgrade empties the cache. After a failure the images not yet written must
    // still be there.
    QVERIFY(cachedImages().contains("logo.bin"));
    QVERIFY(cachedImages().contains("f1c100s.bin"));
    QCOMPARE(m->flashStep(), 0);
}

void TestFirmwareNetwork::toolThatCannotStart()
{
    QVERIFY(m_server.setRoute("/fw/boot.bin", QJsonObject { { "size", 100 } }));
    auto m
        = upgradeManager({ QJsonObject { { "type", "T" }, { "files", QJsonArray { file(url("/fw/boot.bin"), "boot.bin") } } } });
    QVERIFY(m);
    // The tool answers the presence probe, then vanishes before the first
    // write step; PATH holds no other.
    const QByteArray path = qgetenv("PATH");
    // The slot runs inside the emit, because manager and test share a thread. The tool is
    // therefore gone before the manager goes on to the first write step.
    connect(m.get(), &SystemManager::logMessage, this, [&](const QString& msg) {
        if (msg == "Firmware download completed.") {
            QFile::remove(m_app->path() + "/plugins/sunxi-tools/sunxi-fel");
            qputenv("PATH", m_work.filePath("empty").toLocal8Bit());
        }
    });
    Transcript t;
    t.attach(m.get(), this);
    QSignalSpy finished(m.get(), &SystemManager::upgradeFinished);
    m->startUpgrade("T");
    const bool ended = finished.wait(20000);
    // Restored before the first check. A failing QVERIFY leaves the function at once, and later
    // tests would run with the broken PATH.
    qputenv("PATH", path);
    QVERIFY(ended);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(t.messages.count("Upgrade failed."), 1);
    QCOMPARE(m->flashStep(), 0);
}

void TestFirmwareNetwork::noFelDevice()
{
    QVERIFY(m_server.setRoute("/fw/boot.bin", QJsonObject { { "size", 100 } }));
    auto m
        = upgradeManager({ QJsonObject { { "type", "T" }, { "files", QJsonArray { file(url("/fw/boot.bin"), "boot.bin") } } } });
    QVERIFY(m);
    // Changed only after upgradeManager() has returned, so the set-up is the same as in the other
    // tests and just the probe inside startUpgrade() gets this answer.
    qputenv("FAKE_FEL_VERSION", "none"); // the instrument runs normally, not in FEL mode
    QVERIFY(writeFile(m->firmwareCacheDir() + "/old.bin", "x"));
    Transcript t;
    t.attach(m.get(), this);
    LogReader log(*m);
    QSignalSpy finished(m.get(), &SystemManager::upgradeFinished);
    const int before = requestedPaths(m_server).size();
    m->startUpgrade("T");
    // Checked without waiting, since the refusal is complete when startUpgrade() returns. No
    // upgradeFinished is sent either, because no upgrade was begun.
    QCOMPARE(t.messages, QStringList { "FEL device not detected. Connect USB and hold the FEL key." });
    QCOMPARE(t.progress, QList<int> { 0 });
    QVERIFY(log.lines().contains("startUpgrade aborted: FEL device not detected."));
    QCOMPARE(log.lines().value(0), QStringLiteral("startUpgrade(type) called. type=T"));
    QCOMPARE(log.lines().value(1), "firmware cache dir=" + m->firmwareCacheDir());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(requestedPaths(m_server).size(), before);
    // The clean-up of old images comes after the device check. A start without a device must not
    // cost the user images already in the cache.
    QCOMPARE(cachedImages(), QStringList { "old.bin" }); // the cache is left alone
    QFile::remove(m->firmwareCacheDir() + "/old.bin");
}

void TestFirmwareNetwork::hangingProbeAbortsWithinItsBound()
{
    // The entry needs no files, because the upgrade stops at the device check. The second argument
    // picks the product's probe with its real limit.
    auto m = upgradeManager({ QJsonObject { { "type", "T" } } }, true);
    QVERIFY(m);
    qputenv("FAKE_FEL_VERSION", "hang");
    Transcript t;
    t.attach(m.get(), this);
    QElapsedTimer elapsed;
    elapsed.start();
    m->startUpgrade("T");
    // startUpgrade() blocks while it probes, so the time it takes is the time the user interface
    // would stand still. A tool that never answers is treated like a missing device.
    QVERIFY2(elapsed.elapsed() < 4000, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(t.messages, QStringList { "FEL device not detected. Connect USB and hold the FEL key." });
}

void TestFirmwareNetwork::unknownType()
{
    auto m = upgradeManager({ QJsonObject { { "type", "A" } }, QJsonObject { { "type", "B" } } });
    QVERIFY(m);
    Transcript t;
    t.attach(m.get(), this);
    LogReader log(*m);
    QSignalSpy finished(m.get(), &SystemManager::upgradeFinished);
    m->startUpgrade("C");
    // The log names the types in catalogue order, joined by commas. The user's transcript stays
    // empty.
    QVERIFY(log.lines().contains("startUpgrade aborted: firmware type not found. knownTypes=A,B"));
    QCOMPARE(t.messages, QStringList());
    QCOMPARE(finished.count(), 0);
    // Not left running: the next request is not refused.
    m->startUpgrade("C");
    QCOMPARE(log.countStartingWith("startUpgrade refused"), 0);
}

// Asks for a second upgrade from inside the first one's own messages, once during a download and
// once between two write steps. Both must be refused without disturbing the one that runs.
void TestFirmwareNetwork::secondUpgradeIsRefused()
{
    QVERIFY(m_server.setRoutes(
        QJsonObject { { "/fw/boot.bin", QJsonObject { { "size", 100000 },
                                                      { "slow", QJsonObject { { "bytes", 20000 }, { "intervalMs", 30 } } } } },
                      { "/fw/logo.bin", QJsonObject { { "size", 100 } } },
                      { "/fw/f1c100s.bin", QJsonObject { { "size", 100 } } } }));
    auto m = upgradeManager(threeImageSet());
    QVERIFY(m);
    LogReader log(*m);
    bool askedDuringDownload = false;
    bool askedDuringFlash = false;
    connect(m.get(), &SystemManager::logMessage, this, [&](const QString& msg) {
        if (!askedDuringDownload && msg.startsWith("Download: ")) {
            // Set before the nested call, so a message sent from within it cannot start another
            // one.
            askedDuringDownload = true;
            m->startUpgrade("T");
        } else if (!askedDuringFlash && msg == "BOOT completed.") {
            askedDuringFlash = true;
            m->startUpgrade("T");
        }
    });
    QSignalSpy finished(m.get(), &SystemManager::upgradeFinished);
    m->startUpgrade("T");
    QVERIFY(finished.wait(20000));
    QVERIFY(askedDuringDownload && askedDuringFlash);
    // A refused start sends no upgradeFinished. A second signal would make a listener believe that
    // the running upgrade had ended.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(log.countStartingWith("startUpgrade refused: upgrade already running."), 2);
    // A single request for the first image shows that neither refused call began downloading.
    QCOMPARE(requestedPaths(m_server).count("/fw/boot.bin"), 1);
}

AMPLIQ_TEST_MAIN(TestFirmwareNetwork)
#include "tst_firmware_network.moc"
