// Which offered installers are run: an Ed25519 signature made with the key
// built into the program (signed here with scripts/sign-update.sh and a key
// pair of the test's own), or an installer over https with a verified
// certificate from the configured server, or one from this machine. Every
// other offer is refused before anything is fetched, with the reason and
// the download left to the browser. The "remote" host names are mapped to
// the loopback servers through the controller's host seam: no request
// leaves the machine, and every rule still sees the name.
#include "app/GenApplication.h"
#include "app/GenToolbox.h"
#include "core/GenSettings.h"
#include "platform/InstallerPlace.h"
#include "tests/common/AmpliqTestMain.h"
#include "tests/common/HttpFixture.h"
#include "update/CUpgradeControl.h"
#include "update/UpdateTrust.h"

#include <QJsonDocument>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

using S = CUpgradeControl;
const QString kRemote = QStringLiteral("updates.ampliq.test");
const QString kMirror = QStringLiteral("mirror.ampliq.test");
const QString kInstallerPath = QStringLiteral("/dl/setup.sh");
const QString kScript = QStringLiteral("#!/bin/sh\necho ran > \"$(dirname \"$0\")/installer-ran\"\n");

QString signTool()
{
    return QStringLiteral(AMPLIQ_TEST_FIXTURES_DIR "/../../scripts/sign-update.sh");
}

// The tool's output, trimmed; empty when it failed.
QString runTool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("bash"), QStringList { signTool() } + args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

GenSettings* settings()
{
    return GenApplication::instance()->toolbox()->genSettings();
}

QString markPath()
{
    return installerFolder() + QStringLiteral("/installer-ran");
}

} // namespace

class TstUpgradeTrust : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void installerRunsOnlyWhenVouchedFor_data();
    void installerRunsOnlyWhenVouchedFor();
    void productUsesTheBuildsKeyAndNoHostMap();

private:
    QTemporaryDir m_dir;
    QString m_rightKey;
    QString m_wrongKey;
    QByteArray m_publicKey;
    HttpFixture m_http;
    std::unique_ptr<HttpFixture> m_https;
};

void TstUpgradeTrust::initTestCase()
{
    QVERIFY2(m_http.isRunning(), qPrintable(m_http.errorString()));
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        QSKIP("openssl is not installed (scripts/setup-deps.sh installs it)");
    m_rightKey = m_dir.filePath(QStringLiteral("right.pem"));
    m_wrongKey = m_dir.filePath(QStringLiteral("wrong.pem"));
    m_publicKey = QByteArray::fromBase64(runTool({ QStringLiteral("genkey"), m_rightKey }).toLatin1());
    QCOMPARE(m_publicKey.size(), 32);
    QCOMPARE(runTool({ QStringLiteral("pubkey"), m_rightKey }).toLatin1(), m_publicKey.toBase64());
    QVERIFY(!runTool({ QStringLiteral("genkey"), m_wrongKey }).isEmpty());

    if (!QSslSocket::supportsSsl())
        QSKIP("Qt has no TLS backend here");
    QString certificate;
    QString key;
    QString error;
    QVERIFY2(HttpFixture::makeTestCertificate(m_dir.path(), &certificate, &key, &error, kRemote), qPrintable(error));
    m_https = std::make_unique<HttpFixture>(certificate, key);
    QVERIFY2(m_https->isRunning(), qPrintable(m_https->errorString()));
    // Trusted as a system CA would be; the name it is checked against is
    // the configured one, not the loopback address it is reached on.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(QSslCertificate::fromPath(certificate));
    QSslConfiguration::setDefaultConfiguration(config);
}

void TstUpgradeTrust::init()
{
    QVERIFY(m_http.reset());
    if (m_https)
        QVERIFY(m_https->reset());
    QFile::remove(markPath());
}

void TstUpgradeTrust::installerRunsOnlyWhenVouchedFor_data()
{
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("configuredHost"); // the server setting's host
    QTest::addColumn<QString>("installerHost");  // the host of the offered URL
    QTest::addColumn<QString>("signature");      // "", "right", "wrong", "right, other URL"
    QTest::addColumn<bool>("runs");
    QTest::addColumn<QString>("reason"); // part of the refusal, in the default language (Chinese)

    QTest::newRow("unsigned over http from a remote host")
        << false << kRemote << kRemote << QString() << false << QStringLiteral("未加密的 HTTP 从 updates.ampliq.test");
    QTest::newRow("signed with the wrong key")
        << false << kRemote << kRemote << QStringLiteral("wrong") << false << QStringLiteral("签名与本程序的密钥不符");
    QTest::newRow("wrong key from this machine") << false << QStringLiteral("127.0.0.1") << QStringLiteral("127.0.0.1")
                                                 << QStringLiteral("wrong") << false << QStringLiteral("签名与本程序的密钥不符");
    QTest::newRow("signed for another URL") << false << kRemote << kRemote << QStringLiteral("right, other URL") << false
                                            << QStringLiteral("签名与本程序的密钥不符");
    QTest::newRow("signed with the right key") << false << kRemote << kRemote << QStringLiteral("right") << true << QString();
    QTest::newRow("https from the configured host") << true << kRemote << kRemote << QString() << true << QString();
    QTest::newRow("https from another host")
        << true << kRemote << kMirror << QString() << false << QStringLiteral("来自 mirror.ampliq.test，而不是所设置的服务器");
    QTest::newRow("unsigned from this machine")
        << false << QStringLiteral("127.0.0.1") << QStringLiteral("127.0.0.1") << QString() << true << QString();
}

void TstUpgradeTrust::installerRunsOnlyWhenVouchedFor()
{
    QFETCH(bool, tls);
    QFETCH(QString, configuredHost);
    QFETCH(QString, installerHost);
    QFETCH(QString, signature);
    QFETCH(bool, runs);
    QFETCH(QString, reason);
    if (tls && !m_https)
        QSKIP("no TLS server here");
    HttpFixture& server = tls ? *m_https : m_http;
    const QString scheme = tls ? QStringLiteral("https://") : QStringLiteral("http://");

    QVERIFY(server.setRoute(kInstallerPath, QJsonObject { { "body", kScript } }));
    const QString url = scheme + installerHost + QLatin1Char(':') + QString::number(server.port()) + kInstallerPath;
    const QString sha = server.sha256(kInstallerPath);
    QString signatureText;
    if (!signature.isEmpty()) {
        const QString signedUrl = signature.contains(QLatin1String("other URL")) ? url + QStringLiteral("?x") : url;
        signatureText = runTool({ QStringLiteral("sign"), signature.startsWith(QLatin1String("right")) ? m_rightKey : m_wrongKey,
                                  QStringLiteral("1.2.0"), signedUrl, sha });
        QVERIFY(!signatureText.isEmpty());
    }
    QJsonObject data {
        { "need_update", true }, { "url", url }, { "latest_version", "1.2.0" }, { "sha256", sha }, { "desc", "notes" }
    };
    if (!signatureText.isEmpty())
        data.insert(QStringLiteral("signature"), signatureText);
    const QJsonObject answer { { "data", data } };
    QVERIFY(server.setRoute(QStringLiteral("/api/check_version"),
                            QJsonObject { { "method", "POST" }, { "body", QString::fromUtf8(QJsonDocument(answer).toJson()) } }));
    settings()->setValue(QStringLiteral("serverHost"), scheme + configuredHost, QStringLiteral("sysSettings"));
    settings()->setValue(QStringLiteral("apiPort"), server.port(), QStringLiteral("sysSettings"));

    UpdateEnvironment env = UpdateEnvironment::manualOnly();
    env.updateKey = m_publicKey;
    env.hosts = { { kRemote, QStringLiteral("127.0.0.1") }, { kMirror, QStringLiteral("127.0.0.1") } };
    CUpgradeControl control(env, nullptr);
    QSignalSpy manual(&control, &S::manualCheckFinished);
    QSignalSpy refused(&control, &S::installRefused);
    QSignalSpy status(&control, &S::updateStatus);
    control.checkUpdateNow();
    QVERIFY(manual.wait(10000));
    QVERIFY2(manual.first().at(0).toBool(), qPrintable(manual.first().at(5).toString()));
    QCOMPARE(manual.first().at(4).toString(), url);
    QCOMPARE(control.installRefusalReason().isEmpty(), runs);

    control.startUpdate(QString());
    if (runs) {
        QTRY_VERIFY_WITH_TIMEOUT(status.count({ S::UPC_Finished }) == 2 || status.count({ S::UPC_NetworkError }) > 0, 10000);
        QCOMPARE(status.last().at(0).toInt(), int(S::UPC_Finished));
        // startInstall asks the application to quit: only that quit (0)
        // ends this loop before the watchdog (1).
        QTimer::singleShot(0, &control, [&control] { control.startInstall(); });
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(markPath()).size() > 0, 5000);
        QCOMPARE(refused.count(), 0);
        return;
    }
    // Refused at once, with the reason and the URL for the browser; no
    // download started, and nothing to install.
    QCOMPARE(refused.count(), 1);
    const QString said = refused.first().at(0).toString();
    QVERIFY2(said.contains(reason), qPrintable(said));
    QCOMPARE(refused.first().at(1).toString(), url);
    QCOMPARE(status.count({ S::UPC_Start }), 0);
    QTimer::singleShot(0, &control, [&control] { control.startInstall(); });
    QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 1);
    QVERIFY(!QFileInfo::exists(markPath()));
    // The server saw the check and nothing else.
    QStringList seen;
    for (const QJsonValue& r : server.requests())
        seen << r.toObject().value("method").toString() + QLatin1Char(' ') + r.toObject().value("path").toString();
    QCOMPARE(seen, QStringList { QStringLiteral("POST /api/check_version") });
}

void TstUpgradeTrust::productUsesTheBuildsKeyAndNoHostMap()
{
    const UpdateEnvironment product = UpdateEnvironment::product();
    QCOMPARE(product.updateKey, updatetrust::builtInPublicKey());
    // A build names a whole key or none (the default: nothing verifies).
    QVERIFY(product.updateKey.isEmpty() || product.updateKey.size() == 32);
    QVERIFY(product.hosts.isEmpty());
    QCOMPARE(UpdateEnvironment::manualOnly().updateKey, product.updateKey);
    // Without the request seam a name goes where its own resolution takes it.
    QCOMPARE(updatetrust::routedRequest(QUrl(QStringLiteral("https://") + kRemote + QStringLiteral("/x")), {}).url().host(),
             kRemote);
}

AMPLIQ_TEST_MAIN(TstUpgradeTrust)
#include "tst_upgrade_trust.moc"
