// The update check against the loopback server, through the real
// application object and its settings store.
#include "AmpliqVersion.h"
#include "app/GenApplication.h"
#include "app/GenToolbox.h"
#include "core/GenSettings.h"
#include "tests/common/AmpliqTestMain.h"
#include "tests/common/HttpFixture.h"
#include "update/CUpgradeControl.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QTcpServer>
#include <QtTest>

namespace {
// Runs update checks against a local HTTP server and reads their outcome from the controller's
// signals. Before each test, init() clears the server and points the shared settings at it; the
// test then sets an answer, builds a controller, attaches spies and starts a check. An automatic
// check reports an update through needUpdate2, a manual one reports any outcome through
// manualCheckFinished, and failures of both also raise updateStatus. The settings belong to the
// application object and outlive each controller, so what one test writes stays until init() or
// another test overwrites it.
const QString kCheckPath = QStringLiteral("/api/check_version");
// The tests only compare this address as text; none of them downloads from it.
const QString kInstallerUrl = QStringLiteral("http://127.0.0.1:1/Ampliq-installer");

// need is a QJsonValue and not a bool, so that a row can send the text "true" where the server
// should send a boolean. The digest has the 64 hex digits of a SHA-256 but belongs to no real
// file.
QJsonObject offer(const QJsonValue& need, const QString& latest)
{
    return QJsonObject { { "data", QJsonObject { { "need_update", need },
                                                 { "url", kInstallerUrl },
                                                 { "latest_version", latest },
                                                 { "sha256", QString(64, QLatin1Char('a')) },
                                                 { "desc", "Faster charts" } } } };
}

QString json(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson());
}

GenSettings* settings()
{
    return GenApplication::instance()->toolbox()->genSettings();
}

// A loopback port nobody listens on.
int refusedPort()
{
    // Port 0 lets the system pick a free port. The probe stops listening when it is destroyed on
    // return, so a later connection to that port is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
} // namespace

// One server serves all the tests. Qt Test calls initTestCase() once and init() before every test
// and every data row, so rows do not see each other's routes or requests.
class TstUpgradeCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void automaticCheckAfterStart();
    void answers_data();
    void answers();
    void failures_data();
    void failures();
    void silentServerEndsTheManualCheck();
    void ignoredVersion();
    void ignoreVersionWrites_data();
    void ignoreVersionWrites();
    void resultTextsAreTranslated();

private:
    bool setAnswer(int status, const QString& body);
    // Waits until every answer the controller asked for has been handled.
    static bool settle(CUpgradeControl& control);

    HttpFixture m_server;
};

void TstUpgradeCheck::initTestCase()
{
    // A failure in initTestCase() makes Qt Test skip the rest, so a server that did not start
    // gives one clear message instead of a timeout in each test.
    QVERIFY2(m_server.isRunning(), qPrintable(m_server.errorString()));
    // English: the result texts are compared with their source texts.
    QVERIFY(GenApplication::instance()->setLanguage(1));
}

void TstUpgradeCheck::init()
{
    QVERIFY(m_server.reset());
    // No scheme: the controller puts "http://" in front.
    settings()->setValue(QStringLiteral("serverHost"), QStringLiteral("127.0.0.1"), QStringLiteral("sysSettings"));
    // failures() stores other hosts and ports, so both are written again before every row. The
    // port is the one the server really listens on.
    settings()->setValue(QStringLiteral("apiPort"), m_server.port(), QStringLiteral("sysSettings"));
    // Tests that ignore a version leave it in the store. A leftover 1.1.10 would silence the
    // automatic check in tests that offer that same version.
    settings()->setValue(QStringLiteral("ignoredVersion"), QString(), QStringLiteral("upgrade"));
}

// Sets what the server answers to a POST on the check path; calling it again within a test
// replaces the answer. The result must be checked, or a route that was not set would show up later
// as a failed check.
bool TstUpgradeCheck::setAnswer(int status, const QString& body)
{
    return m_server.setRoute(kCheckPath, QJsonObject { { "method", "POST" },
                                                       { "status", status },
                                                       { "body", body },
                                                       { "headers", QJsonObject { { "Content-Type", "application/json" } } } });
}

// Relies on the replies being children of the controller and on the check creating its reply
// before it returns. Called with no check started, it is true at once and proves nothing. It gives
// up with false after 10 seconds.
bool TstUpgradeCheck::settle(CUpgradeControl& control)
{
    // Answered replies are released with deleteLater(); qWaitFor runs those
    // deletions while it waits.
    return QTest::qWaitFor([&] { return control.findChildren<QNetworkReply*>().isEmpty(); }, 10000);
}

void TstUpgradeCheck::automaticCheckAfterStart()
{
    QVERIFY(setAnswer(200, json(offer(true, "1.1.10"))));
    CUpgradeControl control; // the constructor the QML singleton uses, with the product's environment
    QCOMPARE(UpdateEnvironment::product().autoCheckDelayMs, 1800);
    // A delay of -1 means no automatic check at all. The other tests use this environment, so the
    // only requests they see are the ones they start.
    QCOMPARE(UpdateEnvironment::manualOnly().autoCheckDelayMs, -1);
    QSignalSpy need(&control, &CUpgradeControl::needUpdate2);
    // One pass of the event loop would fire a timer without delay, so this shows that the first
    // request really waits.
    QCoreApplication::processEvents();
    QCOMPARE(m_server.requests().size(), 0); // not at once: the UI starts first
    // The 5 seconds must cover the 1.8 second delay and the round trip to the server.
    QVERIFY(need.wait(5000));
    QCOMPARE(need.first().at(0).toString(), QStringLiteral("1.1.10"));
    QCOMPARE(need.first().at(1).toString(), QStringLiteral("Faster charts"));
    QCOMPARE(control.downloadUrl(), kInstallerUrl);
    QCOMPARE(control.expectedSha256(), QString(64, QLatin1Char('a')));

    const QJsonArray seen = m_server.requests();
    QCOMPARE(seen.size(), 1);
    const QJsonObject request = seen.first().toObject();
    QCOMPARE(request.value("method").toString(), QStringLiteral("POST"));
    QCOMPARE(request.value("path").toString(), kCheckPath);
    QCOMPARE(request.value("headers").toObject().value("Content-Type").toString(), QStringLiteral("application/json"));
    // The version comes from the build through AMPLIQ_VERSION, so the text follows a version
    // change. The platform is fixed, so the test expects a Linux build.
    QCOMPARE(request.value("body").toString(),
             QStringLiteral("{\n    \"platform\": \"linux\",\n    \"version\": \"" AMPLIQ_VERSION "\"\n}\n"));
}

// Each body is used for an automatic and a manual check. The columns from "need" on follow the
// arguments of manualCheckFinished, except that the running version, its second argument, is the
// same for all rows and has no column.
void TstUpgradeCheck::answers_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("autoNeed"); // needUpdate2 from an automatic check
    QTest::addColumn<bool>("need");     // manualCheckFinished ...
    QTest::addColumn<QString>("latest");
    QTest::addColumn<QString>("desc");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("message");

    const QString latest = QStringLiteral("Already latest version.");
    const QString invalid = QStringLiteral("Invalid update response.");
    // Holds while AMPLIQ_VERSION is below 1.1.10. The next row builds its version from the macro
    // and holds for any numeric version.
    QTest::newRow("1.1.10 is newer") << json(offer(true, "1.1.10")) << true << true << "1.1.10"
                                     << "Faster charts" << kInstallerUrl << "";
    QTest::newRow("one more digit is newer") << json(offer(true, AMPLIQ_VERSION ".1")) << true << true << AMPLIQ_VERSION ".1"
                                             << "Faster charts" << kInstallerUrl << "";
    // The server says yes, but the version is not newer, so no update is reported. The server's
    // version, text and address are still passed on, next to the "already latest" message.
    QTest::newRow("1.1 is not") << json(offer(true, "1.1")) << false << false << "1.1"
                                << "Faster charts" << kInstallerUrl << latest;
    QTest::newRow("a trailing .0 is not") << json(offer(true, AMPLIQ_VERSION ".0")) << false << false << AMPLIQ_VERSION ".0"
                                          << "Faster charts" << kInstallerUrl << latest;
    // Without a boolean true the offer is dropped as a whole: the latest version becomes the
    // running one, and text and address stay empty, although the body names 1.2.
    QTest::newRow("need_update as string") << json(offer("true", "1.2")) << false << false << AMPLIQ_VERSION << ""
                                           << "" << latest;
    QTest::newRow("need_update false") << json(offer(false, "1.2")) << false << false << AMPLIQ_VERSION << ""
                                       << "" << latest;
    QTest::newRow("data not an object") << R"({"data":"need_update"})" << false << false << AMPLIQ_VERSION << ""
                                        << "" << latest;
    // An unreadable answer says nothing about versions, so even the running version is not given
    // as the latest. The message differs as well, so the user is not told that all is up to date.
    QTest::newRow("root not an object") << R"([{"data":{"need_update":true}}])" << false << false << ""
                                        << ""
                                        << "" << invalid;
    QTest::newRow("not json") << "Service busy" << false << false << ""
                              << ""
                              << "" << invalid;
}

void TstUpgradeCheck::answers()
{
    QFETCH(QString, body);
    QFETCH(bool, autoNeed);
    QFETCH(bool, need);
    QFETCH(QString, latest);
    QFETCH(QString, desc);
    QFETCH(QString, url);
    QFETCH(QString, message);
    QVERIFY(setAnswer(200, body));

    CUpgradeControl control(UpdateEnvironment::manualOnly(), nullptr);
    QSignalSpy status(&control, &CUpgradeControl::updateStatus);
    QSignalSpy autoSpy(&control, &CUpgradeControl::needUpdate2);
    QSignalSpy manual(&control, &CUpgradeControl::manualCheckFinished);

    control.checkUpdate(m_server.url(kCheckPath));
    // Waiting for needUpdate2 would run into the timeout in rows that expect no signal. Waiting
    // until the reply is gone works for both kinds, and the count can be checked right after.
    QVERIFY(settle(control));
    QCOMPARE(autoSpy.size(), autoNeed ? 1 : 0);
    QCOMPARE(manual.size(), 0); // an automatic check never answers the dialog

    control.checkUpdateNow();
    QVERIFY(manual.wait(5000));
    // takeFirst() removes the recorded signal. The arguments are: update needed, running version,
    // latest version, description, address and message.
    const QList<QVariant> args = manual.takeFirst();
    QCOMPARE(args.at(0).toBool(), need);
    QCOMPARE(args.at(1).toString(), QStringLiteral(AMPLIQ_VERSION));
    QCOMPARE(args.at(2).toString(), latest);
    QCOMPARE(args.at(3).toString(), desc);
    QCOMPARE(args.at(4).toString(), url);
    QCOMPARE(args.at(5).toString(), message);
    QVERIFY(settle(control));
    // The count is still that of the first check: a manual check that finds an update must not
    // raise the automatic signal too.
    QCOMPARE(autoSpy.size(), autoNeed ? 1 : 0);
    QCOMPARE(status.size(), 0); // only failures touch the status
}

void TstUpgradeCheck::failures_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port"); // 0: the fixture's port
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("http 500") << "127.0.0.1" << 0 << 500 << "server replied";
    QTest::newRow("http 404") << "http://127.0.0.1" << 0 << 404 << "server replied";
    // The port is picked when the rows are built and is closed again before the row runs. The 200
    // answer is set on the test server and never reached.
    QTest::newRow("refused") << "127.0.0.1" << refusedPort() << 200 << "refused";
    QTest::newRow("empty host") << "" << 0 << 200 << "";
}

void TstUpgradeCheck::failures()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(int, httpStatus);
    QFETCH(QString, errorPart);
    // The body is a good offer of 9.9 even for status 500 and 404. A controller that read the body
    // without looking at the status would report an update and fail the checks below.
    QVERIFY(setAnswer(httpStatus, json(offer(true, "9.9"))));
    settings()->setValue(QStringLiteral("serverHost"), host, QStringLiteral("sysSettings"));
    if (port)
        settings()->setValue(QStringLiteral("apiPort"), port, QStringLiteral("sysSettings"));
    // checkUpdate() takes a finished address, while checkUpdateNow() builds its own from the
    // settings. Both must lead to the same place, so the address is put together here from the
    // same host and port.
    const QString checkUrl = (host.isEmpty() ? QStringLiteral("http://") : QStringLiteral("http://127.0.0.1"))
                             + QStringLiteral(":%1").arg(port ? port : m_server.port()) + kCheckPath;

    CUpgradeControl control(UpdateEnvironment::manualOnly(), nullptr);
    QSignalSpy status(&control, &CUpgradeControl::updateStatus);
    QSignalSpy autoSpy(&control, &CUpgradeControl::needUpdate2);
    QSignalSpy manual(&control, &CUpgradeControl::manualCheckFinished);

    control.checkUpdate(checkUrl);
    QVERIFY(status.wait(5000));
    // takeFirst() empties the spy, so the single entry expected after the manual check belongs to
    // that check alone.
    QCOMPARE(status.takeFirst().at(0).toInt(), int(CUpgradeControl::UPC_NetworkError));
    QVERIFY(settle(control));
    QCOMPARE(manual.size(), 0);

    control.checkUpdateNow();
    QVERIFY(manual.wait(5000));
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.takeFirst().at(0).toInt(), int(CUpgradeControl::UPC_NetworkError));
    const QList<QVariant> args = manual.takeFirst();
    QCOMPARE(args.at(0).toBool(), false);
    QCOMPARE(args.at(1).toString(), QStringLiteral(AMPLIQ_VERSION));
    QCOMPARE(args.at(2).toString(), QString());
    QCOMPARE(args.at(4).toString(), QString());
    const QString error = args.at(5).toString();
    // The "empty host" row has an empty errorPart, which any text contains; for that row only a
    // non-empty message is required.
    QVERIFY2(!error.isEmpty() && error.contains(errorPart, Qt::CaseInsensitive), qPrintable(error));
    QCOMPARE(autoSpy.size(), 0);
    QCOMPARE(control.downloadUrl(), QString());
}

void TstUpgradeCheck::silentServerEndsTheManualCheck()
{
    // The server accepts the request and then says nothing for a long time.
    QVERIFY(m_server.setRoute(
        kCheckPath,
        QJsonObject { { "method", "POST" }, { "status", 200 }, { "delayMs", 4000 }, { "body", json(offer(true, "9.9")) } }));
    UpdateEnvironment env = UpdateEnvironment::manualOnly();
    // env is this test's own copy and goes to the constructor, so the short limit must be set
    // before the controller is built and affects no other one.
    env.check.silenceMs = 300;
    CUpgradeControl control(env, nullptr);
    QSignalSpy status(&control, &CUpgradeControl::updateStatus);
    QSignalSpy manual(&control, &CUpgradeControl::manualCheckFinished);
    control.checkUpdateNow();
    // The times depend on each other: the limit of 300 ms must end the check within this 3000 ms
    // wait, and the answer, due after 4000 ms, must come too late to be the cause.
    QVERIFY(manual.wait(3000));
    QCOMPARE(manual.first().at(0).toBool(), false);
    QVERIFY(!manual.first().at(5).toString().isEmpty());
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.first().at(0).toInt(), int(CUpgradeControl::UPC_NetworkError));
    // The reply that was given up must be released as well, and not stay with the controller until
    // the late answer.
    QVERIFY(settle(control));
}

void TstUpgradeCheck::ignoredVersion()
{
    QVERIFY(setAnswer(200, json(offer(true, "1.1.10"))));
    CUpgradeControl control(UpdateEnvironment::manualOnly(), nullptr);
    // The blanks are cut before storing. Stored as given, the text would not equal the version the
    // server sends, and the automatic check would go on offering it.
    control.ignoreVersion(QStringLiteral(" 1.1.10 "));
    QCOMPARE(settings()->sValue(QStringLiteral("ignoredVersion"), QString(), QStringLiteral("upgrade")),
             QStringLiteral("1.1.10"));

    QSignalSpy autoSpy(&control, &CUpgradeControl::needUpdate2);
    QSignalSpy manual(&control, &CUpgradeControl::manualCheckFinished);
    control.checkUpdate(m_server.url(kCheckPath));
    QVERIFY(settle(control));
    // Without this count, the silence could also mean that no request was sent. The ignored
    // version suppresses the signal, not the check.
    QCOMPARE(m_server.requests().size(), 1); // it was asked, and answered
    QCOMPARE(autoSpy.size(), 0);

    // The user asking always hears about the update.
    control.checkUpdateNow();
    QVERIFY(manual.wait(5000));
    QCOMPARE(manual.first().at(0).toBool(), true);
    QCOMPARE(manual.first().at(2).toString(), QStringLiteral("1.1.10"));

    // Another version is offered to the automatic check again.
    QVERIFY(setAnswer(200, json(offer(true, "1.1.11"))));
    // Ignoring applies to one version only: 1.1.10 stays stored, yet 1.1.11 is reported. The spy
    // was empty until now, so its first entry comes from this check.
    control.checkUpdate(m_server.url(kCheckPath));
    QVERIFY(autoSpy.wait(5000));
    QCOMPARE(autoSpy.first().at(0).toString(), QStringLiteral("1.1.11"));
}

void TstUpgradeCheck::ignoreVersionWrites_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");
    QTest::newRow("blanks only") << "   "
                                 << "1.0.0";
    QTest::newRow("empty") << ""
                           << "1.0.0";
    QTest::newRow("trimmed") << "\t1.3.0 "
                             << "1.3.0";
}

void TstUpgradeCheck::ignoreVersionWrites()
{
    QFETCH(QString, given);
    QFETCH(QString, stored);
    // A known value is stored first, so that blank input can be seen to leave it alone instead of
    // clearing it.
    settings()->setValue(QStringLiteral("ignoredVersion"), QStringLiteral("1.0.0"), QStringLiteral("upgrade"));
    CUpgradeControl control(UpdateEnvironment::manualOnly(), nullptr);
    control.ignoreVersion(given);
    QCOMPARE(settings()->sValue(QStringLiteral("ignoredVersion"), QString(), QStringLiteral("upgrade")), stored);
}

void TstUpgradeCheck::resultTextsAreTranslated()
{
    QVERIFY(setAnswer(200, json(offer(false, AMPLIQ_VERSION))));
    // The language is switched before the check starts, so the message is in the new language
    // whenever the controller translates it.
    QVERIFY(GenApplication::instance()->setLanguage(0));
    CUpgradeControl control(UpdateEnvironment::manualOnly(), nullptr);
    QSignalSpy manual(&control, &CUpgradeControl::manualCheckFinished);
    control.checkUpdateNow();
    QVERIFY(manual.wait(5000));
    QCOMPARE(manual.first().at(5).toString(), QStringLiteral("已是最新版本。"));
    // init() does not set the language, so it is put back here for tests that compare English
    // texts.
    QVERIFY(GenApplication::instance()->setLanguage(1));
}

// The tests reach settings and language through GenApplication::instance(), so that object must
// exist before the first slot runs; the standard Qt Test main macros would not create it.
AMPLIQ_TEST_MAIN(TstUpgradeCheck)
#include "tst_upgrade_check.moc"
