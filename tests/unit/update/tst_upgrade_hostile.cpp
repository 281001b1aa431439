// The update check and the installer download against a server that cannot
// be trusted: answers that never end, drip, inflate or hold back. Each
// request ends like a network error within its bound, memory stays bounded,
// nothing is installed, and the next normal request works. Also: what of an
// answer reaches the debug output.
#include "app/GenToolbox.h"
#include "core/GenSettings.h"
#include "platform/InstallerPlace.h"
#include "tests/common/AmpliqTestMain.h"
#include "tests/common/HttpFixture.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/ProcessMemory.h"
#include "update/CUpgradeControl.h"
#include "update/UpdateRules.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QtTest>

namespace {
using S = CUpgradeControl;
// Drives a real CUpgradeControl against the loopback HttpFixture and checks how it gets out of a
// bad answer. A case sets a route on m_server, has the controller ask for it, and reads the
// outcome from signal spies, the installer path on disk and the peak memory. For downloads a check
// answer must come first, because it gives the controller the URL and digest that startUpdate()
// then works with. Spies are attached before the call they watch, so no status is missed. Several
// cases end with a normal request on the same controller, to show that the failure left nothing
// behind.
const QString kCheckPath = QStringLiteral("/api/check_version");

using processmemory::peakKb;
// 131072 KiB, compared with the growth since m_peakBefore and not with the peak itself.
constexpr qint64 kMemoryAllowanceKb = 128 * 1024;

// Two layers: the inner object is the JSON text the controller parses, the outer one is the
// fixture's description of the route that serves this text as its body.
QJsonObject answerRoute(const QJsonObject& data)
{
    return QJsonObject { { "body", QString::fromUtf8(QJsonDocument(QJsonObject { { "data", data } }).toJson()) } };
}

// An installer download has ended: in a network error, or in the verified
// file (whose status comes twice: downloaded, then checked).
bool downloadEnded(const QSignalSpy& status)
{
    // last() needs a non-empty list, and this is polled from the moment the download is started.
    if (status.isEmpty())
        return false;
    const int last = status.last().at(0).toInt();
    // One UPC_Finished is not the end: after Start, Download, Finished the entry before the last
    // is Download, so the wait goes on until the digest check adds Finished or NetworkError. Other
    // endings, such as UPC_Canceled or UPC_Access, are not recognised here and would run into the
    // caller's timeout.
    return last == CUpgradeControl::UPC_NetworkError
           || (last == CUpgradeControl::UPC_Finished && status.count() >= 2
               && status.at(status.count() - 2).at(0).toInt() == CUpgradeControl::UPC_Finished);
}

QString installerPath()
{
    return installerFolder() + QLatin1Char('/') + installerFileName();
}

} // namespace

// QtTest calls init() and cleanup() around each data row, not just around each function, so every
// row begins with a reset fixture, no installer folder and its own memory baseline.
class TstUpgradeHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaultBounds();
    void answerExcerpt_data();
    void answerExcerpt();
    void hostileCheckAnswer_data();
    void hostileCheckAnswer();
    void answerIsLoggedAsShortText();
    void hostileInstaller_data();
    void hostileInstaller();
    void installerAtTheBound_data();
    void installerAtTheBound();

private:
    // A controller with short bounds, so that the cases end quickly.
    std::unique_ptr<CUpgradeControl> controller();
    // Offers /files/setup.bin (route) with the digest of its normal form.
    bool offer(CUpgradeControl& control, const QJsonObject& route);

    HttpFixture m_server;
    // Peak memory in KiB at the end of init(), the baseline of the growth checks.
    qint64 m_peakBefore = 0;
};

void TstUpgradeHostile::initTestCase()
{
    QVERIFY2(m_server.isRunning(), qPrintable(m_server.errorString()));
}

void TstUpgradeHostile::init()
{
    QVERIFY(m_server.reset());
    // A check asked for by the user goes to the stored server: the fixture.
    GenSettings* settings = GenApplication::instance()->toolbox()->genSettings();
    // checkUpdateNow() takes no address, so host and port must both be stored here. checkUpdate()
    // is given its URL and does not depend on them in these cases.
    settings->setValue("serverHost", "http://127.0.0.1", "sysSettings");
    settings->setValue("apiPort", m_server.port(), "sysSettings");
    // An installer left by an earlier row would make the checks that no file exists fail.
    QDir(installerFolder()).removeRecursively();
    // Read last, so that the preparation above is not counted as growth of the case.
    m_peakBefore = peakKb();
}

void TstUpgradeHostile::cleanup()
{
    const qint64 peak = peakKb();
    qInfo("peak resident memory %lld KiB (%+lld KiB in this case)", peak, peak - m_peakBefore);
}

std::unique_ptr<CUpgradeControl> TstUpgradeHostile::controller()
{
    UpdateEnvironment env = UpdateEnvironment::manualOnly();
    // The silence limit lies below the deadline so that the two can be told apart: an answer held
    // back ends after 1000 ms, one that keeps dripping only at 2500 ms. The size bound of the
    // check is left as it is.
    env.check.silenceMs = 1000;
    env.check.deadlineMs = 2500;
    // 2097152 bytes: room for the normal 300000-byte installer, too little for the 5 MiB one.
    env.installer.maxBytes = 2 * 1024 * 1024;
    env.installer.silenceMs = 1000;
    env.installer.deadlineMs = 3000;
    return std::make_unique<CUpgradeControl>(env, nullptr);
}

bool TstUpgradeHostile::offer(CUpgradeControl& control, const QJsonObject& route)
{
    const QString path = QStringLiteral("/files/setup.bin");
    // The normal form is served first only so that the fixture can compute its digest. The route
    // is then replaced by the one under test while the offered digest stays, so a later download
    // of the 300000-byte form passes the check without a new offer.
    if (!m_server.setRoute(path, QJsonObject { { "size", 300000 } }))
        return false;
    const QString digest = m_server.sha256(path);
    if (!m_server.setRoute(path, route))
        return false;
    if (!m_server.setRoute(
            kCheckPath,
            answerRoute(QJsonObject {
                { "need_update", true }, { "url", m_server.url(path) }, { "latest_version", "9.0.0" }, { "sha256", digest } })))
        return false;
    control.checkUpdate(m_server.url(kCheckPath));
    // The check runs asynchronously. The URL showing up in the controller is the sign that the
    // answer was taken in and startUpdate() may follow.
    return QTest::qWaitFor([&] { return control.downloadUrl() == m_server.url(path); }, 5000);
}

void TstUpgradeHostile::defaultBounds()
{
    const TransferBounds check = CUpgradeControl::defaultCheckBounds();
    QCOMPARE(check.maxBytes, qint64(4 * 1024 * 1024));
    QCOMPARE(check.deadlineMs, 30000);
    // A silence limit at or above the deadline could never be the one that ends a transfer.
    QVERIFY(check.silenceMs > 0 && check.silenceMs < check.deadlineMs);
    const TransferBounds installer = CUpgradeControl::defaultInstallerBounds();
    QCOMPARE(installer.maxBytes, qint64(512) * 1024 * 1024);
    QCOMPARE(installer.deadlineMs, TransferLimits::deadlineFor(installer.maxBytes));
    QVERIFY(installer.silenceMs > 0 && installer.silenceMs < installer.deadlineMs);
    QCOMPARE(UpdateEnvironment::product().check.deadlineMs, check.deadlineMs);
    QCOMPARE(UpdateEnvironment::product().installer.maxBytes, installer.maxBytes);
}

void TstUpgradeHostile::answerExcerpt_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("excerpt");
    QTest::newRow("short text") << QByteArray(R"({"data":{}})") << R"({"data":{}})";
    // The length 9 counts each escape as one byte. The line feed, 0x01 and 0x1b become one U+FFFD
    // each, while the printable rest of the escape sequence, [2Jc, is kept.
    QTest::newRow("line breaks and binary") << QByteArray("a\nb\x01\x1b[2Jc", 9) << QString("a\uFFFDb\uFFFD\uFFFD[2Jc");
    // The explicit length is needed: without it the byte array would end at the leading zero and
    // be empty.
    QTest::newRow("zero byte first") << QByteArray("\0ok", 3) << QString("\uFFFDok");
    QTest::newRow("exactly 2 KiB") << QByteArray(2048, 'x') << QString(2048, 'x');
    // Only a body above 2048 bytes is cut and gets the tail, which names the full size and not the
    // size shown.
    QTest::newRow("longer") << QByteArray(5000, 'y') << QString(2048, 'y') + " ... (5000 bytes in all)";
    QTest::newRow("empty") << QByteArray() << QString();
}

void TstUpgradeHostile::answerExcerpt()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, excerpt);
    QCOMPARE(checkAnswerExcerpt(body), excerpt);
}

void TstUpgradeHostile::hostileCheckAnswer_data()
{
    QTest::addColumn<QJsonObject>("route");
    QTest::addColumn<QString>("message"); // of manualCheckFinished
    QTest::addColumn<bool>("networkError");
    QTest::newRow("endless") << QJsonObject { { "endless", true } } << "answer larger than 4194304 bytes" << true;
    QTest::newRow("oversize") << QJsonObject { { "size", 6 * 1024 * 1024 } } << "answer larger than 4194304 bytes" << true;
    // Data keeps arriving, so the silence limit does not apply and the deadline has to end it.
    QTest::newRow("drip") << QJsonObject { { "size", 10000 }, { "drip", 200 } } << "not finished within 2500 ms" << true;
    QTest::newRow("held back") << QJsonObject { { "delayMs", 20000 } } << "no data for 1000 ms" << true;
    // Never inflated: what arrives is the compressed bytes, which are no
    // JSON object.
    QTest::newRow("gzip bomb") << QJsonObject { { "gzipBomb", 128 * 1024 * 1024 } } << "Invalid update response." << false;
}

void TstUpgradeHostile::hostileCheckAnswer()
{
    QFETCH(QJsonObject, route);
    QFETCH(QString, message);
    QFETCH(bool, networkError);
    auto control = controller();
    QVERIFY(m_server.setRoute(kCheckPath, route));
    QSignalSpy status(control.get(), &CUpgradeControl::updateStatus);
    QSignalSpy finished(control.get(), &CUpgradeControl::manualCheckFinished);
    QElapsedTimer elapsed;
    elapsed.start();
    control->checkUpdateNow();
    QVERIFY(finished.wait(20000));
    qInfo("check ended after %lld ms", elapsed.elapsed());
    // Far less than the hostile answer would take without its bound.
    QVERIFY(elapsed.elapsed() < 20000);
    QCOMPARE(finished.count(), 1);
    // Argument 0 of manualCheckFinished tells success, 2 holds the version and 5 the message.
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    // The texts of the check itself are translated; the network errors are not.
    QCOMPARE(finished.at(0).at(5).toString(), networkError ? message : CUpgradeControl::tr(qPrintable(message)));
    // An answer that arrives but cannot be parsed is reported through manualCheckFinished alone,
    // with no updateStatus.
    QCOMPARE(status.count(), networkError ? 1 : 0);
    if (networkError)
        QCOMPARE(status.at(0).at(0).toInt(), int(S::UPC_NetworkError));
    QVERIFY(peakKb() - m_peakBefore < kMemoryAllowanceKb);

    // The next normal answer is understood.
    QVERIFY(m_server.setRoute(kCheckPath, answerRoute(QJsonObject { { "need_update", true },
                                                                    { "url", m_server.url("/files/setup.bin") },
                                                                    { "latest_version", "9.0.0" },
                                                                    { "sha256", "00" } })));
    // Without this, at(0) below would still read the failed check.
    finished.clear();
    control->checkUpdateNow();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(finished.at(0).at(2).toString(), QStringLiteral("9.0.0"));
}

void TstUpgradeHostile::answerIsLoggedAsShortText()
{
    // One MiB of binary, no JSON: only its first 2 KiB reach the debug
    // output, as one line of text.
    QByteArray binary(1024 * 1024, Qt::Uninitialized);
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) & 0xff);
    QVERIFY(m_server.setRoute(kCheckPath, QJsonObject { { "bodyBase64", QString::fromLatin1(binary.toBase64()) } }));
    auto control = controller();
    QSignalSpy finished(control.get(), &CUpgradeControl::manualCheckFinished);
    // Created before the check starts, so that the reply line falls into the capture.
    MessageCapture debug;
    control->checkUpdateNow();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.at(0).at(5).toString(), CUpgradeControl::tr("Invalid update response."));
    const QStringList replies = debug.lines().filter(QRegularExpression("^update reply:"));
    QCOMPARE(replies.size(), 1);
    const QString line = replies.first();
    qInfo("logged %d characters of a %d-byte answer", int(line.size()), int(binary.size()));
    // 2 KiB of binary decode to about as many characters (each invalid byte
    // one U+FFFD), a zero byte included.
    QVERIFY2(line.size() > 1024 && line.size() <= 2048 + 64, qPrintable(QString::number(line.size())));
    QVERIFY(line.endsWith(QStringLiteral("(1048576 bytes in all)")));
    // U+FFFD is a symbol and passes. A line feed or escape character left in the text would fail
    // here.
    for (const QChar c : line)
        QVERIFY2(c.category() != QChar::Other_Control, qPrintable(QString::number(c.unicode(), 16)));
}

void TstUpgradeHostile::hostileInstaller_data()
{
    QTest::addColumn<QJsonObject>("route");
    QTest::newRow("endless") << QJsonObject { { "endless", true } };
    QTest::newRow("oversize with length") << QJsonObject { { "size", 5 * 1024 * 1024 } };
    QTest::newRow("drip") << QJsonObject { { "size", 300000 }, { "drip", 100 } };
    QTest::newRow("silent after the headers") << QJsonObject { { "size", 300000 }, { "bodyDelayMs", 20000 } };
}

void TstUpgradeHostile::hostileInstaller()
{
    QFETCH(QJsonObject, route);
    auto control = controller();
    QVERIFY(offer(*control, route));
    QSignalSpy status(control.get(), &CUpgradeControl::updateStatus);
    QElapsedTimer elapsed;
    elapsed.start();
    control->startUpdate(QString());
    QTRY_VERIFY_WITH_TIMEOUT(!status.isEmpty() && status.last().at(0).toInt() == S::UPC_NetworkError, 20000);
    qInfo("download ended after %lld ms", elapsed.elapsed());
    // Far less than the hostile answer would take without its bound.
    QVERIFY(elapsed.elapsed() < 20000);
    QList<int> seen;
    for (const auto& args : status)
        seen << args.at(0).toInt();
    // A wrong digest would give UPC_Finished before UPC_NetworkError. Its absence shows that the
    // transfer itself was broken off, not that a complete file was refused afterwards.
    QVERIFY(!seen.contains(S::UPC_Finished));
    QVERIFY(!QFileInfo::exists(installerPath()));
    QVERIFY(peakKb() - m_peakBefore < kMemoryAllowanceKb);

    // The same worker downloads a normal installer afterwards.
    QVERIFY(m_server.setRoute("/files/setup.bin", QJsonObject { { "size", 300000 } }));
    // The old UPC_NetworkError would otherwise satisfy downloadEnded() at once.
    status.clear();
    control->startUpdate(QString());
    QTRY_VERIFY_WITH_TIMEOUT(downloadEnded(status), 10000);
    QCOMPARE(status.last().at(0).toInt(), int(S::UPC_Finished));
    QCOMPARE(QFileInfo(installerPath()).size(), qint64(300000));
}

void TstUpgradeHostile::installerAtTheBound_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("stored");
    constexpr qint64 bound = 2 * 1024 * 1024; // the bound of controller()
    // The bound is inclusive: 2097152 bytes are stored, 2097153 are refused.
    QTest::newRow("exactly the bound") << bound << true;
    QTest::newRow("one byte more") << bound + 1 << false;
}

void TstUpgradeHostile::installerAtTheBound()
{
    QFETCH(qint64, size);
    QFETCH(bool, stored);
    auto control = controller();
    // Offered with the digest of exactly what is sent: only the bound can
    // refuse it.
    const QString path = QStringLiteral("/files/setup.bin");
    // offer() is not used here, since it would announce the digest of the 300000-byte form and
    // both rows would then fail the digest check.
    QVERIFY(m_server.setRoute(path, QJsonObject { { "size", size } }));
    QVERIFY(m_server.setRoute(kCheckPath, answerRoute(QJsonObject { { "need_update", true },
                                                                    { "url", m_server.url(path) },
                                                                    { "latest_version", "9.0.0" },
                                                                    { "sha256", m_server.sha256(path) } })));
    control->checkUpdate(m_server.url(kCheckPath));
    QTRY_COMPARE(control->downloadUrl(), m_server.url(path));
    QSignalSpy status(control.get(), &CUpgradeControl::updateStatus);
    control->startUpdate(QString());
    QTRY_VERIFY_WITH_TIMEOUT(downloadEnded(status), 30000);
    QCOMPARE(status.last().at(0).toInt(), int(stored ? S::UPC_Finished : S::UPC_NetworkError));
    QCOMPARE(QFileInfo::exists(installerPath()), stored);
    if (stored)
        QCOMPARE(QFileInfo(installerPath()).size(), size);
}

AMPLIQ_TEST_MAIN(TstUpgradeHostile)
#include "tst_upgrade_hostile.moc"
