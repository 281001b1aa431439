// The update over HTTPS: a server whose certificate is trusted serves the
// check and the installer end to end; one that is not trusted is refused
// (no certificate error is ever ignored).
#include "app/GenApplication.h"
#include "app/GenToolbox.h"
#include "core/GenSettings.h"
#include "platform/InstallerPlace.h"
#include "tests/common/AmpliqTestMain.h"
#include "tests/common/HttpFixture.h"
#include "update/CUpgradeControl.h"

#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// Both tests reach the server through the values stored here, so they must be set before a
// controller is asked to check.
GenSettings* settings()
{
    return GenApplication::instance()->toolbox()->genSettings();
}
}

// Both tests share one HTTPS server, and their order matters: Qt Test runs the slots as declared,
// and the trusted case adds the certificate to the process-wide defaults without taking it out
// again. Run first, it would make the untrusted case pass the handshake.
class TstUpgradeTls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void untrustedServerIsRefused();
    void trustedServerEndToEnd();

private:
    QTemporaryDir m_dir;
    QString m_certificate;
    std::unique_ptr<HttpFixture> m_server;
};

void TstUpgradeTls::initTestCase()
{
    // A skip in initTestCase() skips the test functions too, so neither runs without a server.
    if (!QSslSocket::supportsSsl())
        QSKIP("Qt has no TLS backend here");
    QString key;
    QString error;
    if (!HttpFixture::makeTestCertificate(m_dir.path(), &m_certificate, &key, &error))
        QSKIP(qPrintable(QStringLiteral("no test certificate: ") + error));
    m_server = std::make_unique<HttpFixture>(m_certificate, key);
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    QVERIFY(m_server->baseUrl().startsWith(QLatin1String("https://")));

    // The installer route comes before the answer, which quotes its digest. The size is compared
    // with the file on disk at the end.
    QVERIFY(m_server->setRoute(QStringLiteral("/dl/setup.bin"), QJsonObject { { "size", 200000 } }));
    const QJsonObject answer { { "data", QJsonObject { { "need_update", true },
                                                       { "url", m_server->url(QStringLiteral("/dl/setup.bin")) },
                                                       { "latest_version", "1.2.0" },
                                                       { "sha256", m_server->sha256(QStringLiteral("/dl/setup.bin")) },
                                                       { "desc", "notes" } } } };
    QVERIFY(
        m_server->setRoute(QStringLiteral("/api/check_version"),
                           QJsonObject { { "method", "POST" }, { "body", QString::fromUtf8(QJsonDocument(answer).toJson()) } }));
    // The host is stored without a port, which goes into its own setting because the fixture's
    // port is known only at run time.
    settings()->setValue(QStringLiteral("serverHost"), QStringLiteral("https://127.0.0.1/"), QStringLiteral("sysSettings"));
    settings()->setValue(QStringLiteral("apiPort"), m_server->port(), QStringLiteral("sysSettings"));
}

void TstUpgradeTls::untrustedServerIsRefused()
{
    CUpgradeControl control(UpdateEnvironment::manualOnly(), nullptr);
    // The spies are connected before the check starts, so no early signal is missed.
    QSignalSpy status(&control, &CUpgradeControl::updateStatus);
    QSignalSpy manual(&control, &CUpgradeControl::manualCheckFinished);
    control.checkUpdateNow();
    QVERIFY(manual.wait(10000));
    QCOMPARE(manual.first().at(0).toBool(), false);
    const QString error = manual.first().at(5).toString();
    // The text must speak of SSL; otherwise a server that is simply down would pass for a refused
    // certificate.
    QVERIFY2(error.contains(QLatin1String("SSL")), qPrintable(error));
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.first().at(0).toInt(), int(CUpgradeControl::UPC_NetworkError));
    // A refused check must leave no URL behind that a later download could use.
    QVERIFY(control.downloadUrl().isEmpty());
}

void TstUpgradeTls::trustedServerEndToEnd()
{
    // Trust the test certificate process-wide, as a system CA would be.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(QSslCertificate::fromPath(m_certificate));
    QSslConfiguration::setDefaultConfiguration(config);

    CUpgradeControl control(UpdateEnvironment::manualOnly(), nullptr);
    QSignalSpy manual(&control, &CUpgradeControl::manualCheckFinished);
    control.checkUpdateNow();
    QVERIFY(manual.wait(10000));
    QVERIFY2(manual.first().at(0).toBool(), qPrintable(manual.first().at(5).toString()));
    QCOMPARE(manual.first().at(4).toString(), m_server->url(QStringLiteral("/dl/setup.bin")));

    // Connected only after the check, so the count holds what startUpdate() causes. A spy is a
    // list of argument lists: count({ code }) counts the emissions whose sole argument is that
    // code.
    QSignalSpy status(&control, &CUpgradeControl::updateStatus);
    control.startUpdate(QString());
    // Over once the digest check has answered (the second UPC_Finished) or
    // anything went wrong.
    QTRY_VERIFY_WITH_TIMEOUT(status.count({ CUpgradeControl::UPC_Finished }) == 2
                                 || status.count({ CUpgradeControl::UPC_NetworkError }) > 0
                                 || status.count({ CUpgradeControl::UPC_Access }) > 0,
                             10000);
    // The wait also ends on a failure, so the last status decides which way it went.
    QCOMPARE(status.last().at(0).toInt(), int(CUpgradeControl::UPC_Finished));
    QCOMPARE(QFileInfo(installerFolder() + QLatin1Char('/') + installerFileName()).size(), 200000);

    QStringList seen;
    for (const QJsonValue& r : m_server->requests())
        seen << r.toObject().value("method").toString() + QLatin1Char(' ') + r.toObject().value("path").toString();
    // The log spans both tests: a single POST shows that the refused handshake of the first test
    // let no request through, and a single GET that the installer was fetched once.
    QCOMPARE(seen, (QStringList { "POST /api/check_version", "GET /dl/setup.bin" }));
}

AMPLIQ_TEST_MAIN(TstUpgradeTls)
#include "tst_upgrade_tls.moc"
