// The installer download against the loopback server: the worker thread,
// the statuses in their order, the digest check, stop and restart, the
// private installer place, memory while streaming, shutdown mid transfer and
// the start of the installer.
#include "app/GenApplication.h"
#include "platform/InstallerPlace.h"
#include "tests/common/AmpliqTestMain.h"
#include "tests/common/HttpFixture.h"
#include "tests/support/ProcessMemory.h"
#include "update/CUpgradeControl.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

namespace {
using S = CUpgradeControl;
const QString kCheckPath = QStringLiteral("/api/check_version");

// The statuses with runs of UPC_Download folded into one, which is what
// the order of the download states is about.
QList<int> folded(const QSignalSpy& spy)
{
    QList<int> out;
    for (const QList<QVariant>& args : spy) {
        const int s = args.at(0).toInt();
        if (!(s == S::UPC_Download && !out.isEmpty() && out.last() == S::UPC_Download))
            out << s;
    }
    return out;
}

// True once the download has come to an end: a stop, a refusal, a failed
// check or the second UPC_Finished (the digest check's).
bool ended(const QSignalSpy& spy)
{
    int finished = 0;
    for (const QList<QVariant>& args : spy) {
        const int s = args.at(0).toInt();
        if (s == S::UPC_Canceled || s == S::UPC_Access || s == S::UPC_NetworkError)
            return true;
        if (s == S::UPC_Finished && ++finished == 2)
            return true;
    }
    return false;
}

using processmemory::statusKb;

int modeOf(const QString& path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QString installerPath()
{
    return installerFolder() + QLatin1Char('/') + installerFileName();
}
} // namespace

class TstUpgradeDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void downloads_data();
    void downloads();
    void stopRemovesFileAndRestartDownloads();
    void unwritableTarget_data();
    void unwritableTarget();
    void streamsLargeInstaller();
    void destroyMidDownloadReturnsQuickly();
    void installStartsVerifiedInstallerAndQuits();
    void installRefusesUnverifiedFile();

private:
    // Serves route at path as the installer and lets a check offer it with
    // the given digest; the controller then holds URL and digest.
    bool offer(CUpgradeControl& control, const QString& path, const QJsonObject& route, const QString& sha256);
    // Serves route at path and offers it with the route's own digest.
    bool offerGood(CUpgradeControl& control, const QString& path, const QJsonObject& route);

    HttpFixture m_server;
};

void TstUpgradeDownload::initTestCase()
{
    QVERIFY2(m_server.isRunning(), qPrintable(m_server.errorString()));
}

void TstUpgradeDownload::init()
{
    QVERIFY(m_server.reset());
    // Each case starts without an installer folder.
    QFileInfo place(installerFolder());
    if (place.isDir() && !place.isSymLink())
        QVERIFY(QDir(installerFolder()).removeRecursively());
    else
        QFile::remove(installerFolder());
}

bool TstUpgradeDownload::offer(CUpgradeControl& control, const QString& path, const QJsonObject& route, const QString& sha256)
{
    if (!route.isEmpty() && !m_server.setRoute(path, route))
        return false;
    QString digest = sha256;
    if (sha256 == QLatin1String("route"))
        digest = m_server.sha256(path);
    else if (sha256 == QLatin1String("ROUTE"))
        digest = m_server.sha256(path).toUpper();
    const QJsonObject answer { { "data", QJsonObject { { "need_update", true },
                                                       { "url", m_server.url(path) },
                                                       { "latest_version", "1.2.0" },
                                                       { "sha256", digest },
                                                       { "desc", "notes" } } } };
    if (!m_server.setRoute(kCheckPath,
                           QJsonObject { { "method", "POST" }, { "body", QString::fromUtf8(QJsonDocument(answer).toJson()) } }))
        return false;
    control.checkUpdate(m_server.url(kCheckPath));
    return QTest::qWaitFor([&] { return control.downloadUrl() == m_server.url(path); }, 5000);
}

bool TstUpgradeDownload::offerGood(CUpgradeControl& control, const QString& path, const QJsonObject& route)
{
    return offer(control, path, route, QStringLiteral("route"));
}

void TstUpgradeDownload::downloads_data()
{
    QTest::addColumn<QJsonObject>("route"); // empty: nothing served at the path (404)
    QTest::addColumn<QString>("digest");    // "route", "ROUTE" (upper case) or a fixed text
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<bool>("kept");

    const QList<int> good { S::UPC_Start, S::UPC_Download, S::UPC_Finished, S::UPC_Finished };
    const QList<int> bad { S::UPC_Start, S::UPC_Download, S::UPC_Finished, S::UPC_NetworkError };
    // In pieces further apart than the 100 ms Qt leaves between two progress
    // notifications, so that progress is reported along the way.
    const QJsonObject pieces { { "bytes", 100000 }, { "intervalMs", 150 } };
    const QJsonObject body { { "size", 300000 }, { "pattern", "installer-bytes;" }, { "slow", pieces } };
    QTest::newRow("good, upper-case digest") << body << "ROUTE" << good << true;
    QTest::newRow("good, no length") << QJsonObject { { "size", 170000 }, { "contentLength", false }, { "slow", pieces } }
                                     << "route" << good << true;
    QTest::newRow("wrong digest") << body << QString(64, QLatin1Char('0')) << bad << false;
    QTest::newRow("empty digest") << body << "" << bad << false;
    QTest::newRow("cut off mid-way") << QJsonObject { { "size", 300000 }, { "cutAfter", 120000 }, { "bodyDelayMs", 50 } }
                                     << "route" << bad << false;
    QTest::newRow("not found") << QJsonObject() << QString(64, QLatin1Char('0')) << bad << false;
}

void TstUpgradeDownload::downloads()
{
    QFETCH(QJsonObject, route);
    QFETCH(QString, digest);
    QFETCH(QList<int>, statuses);
    QFETCH(bool, kept);

    CUpgradeControl control(UpdateEnvironment::manualOnly(), nullptr);
    QVERIFY(offer(control, QStringLiteral("/files/setup.bin"), route, digest));
    if (digest == QLatin1String("ROUTE"))
        QVERIFY(control.expectedSha256() != control.expectedSha256().toLower());
    QVERIFY(m_server.reset()); // forget the check request
    if (!route.isEmpty())
        QVERIFY(m_server.setRoute(QStringLiteral("/files/setup.bin"), route));

    QSignalSpy status(&control, &CUpgradeControl::updateStatus);
    QSignalSpy progress(&control, &CUpgradeControl::emitdownloadProgress);
    // The argument is not used: the URL of the check answer is downloaded.
    control.startUpdate(QStringLiteral("http://127.0.0.1:1/elsewhere"));
    QVERIFY(QTest::qWaitFor([&] { return ended(status); }, 10000));
    QCOMPARE(folded(status), statuses);

    const QJsonArray seen = m_server.requests();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().toObject().value("method").toString(), QStringLiteral("GET"));
    QCOMPARE(seen.first().toObject().value("path").toString(), QStringLiteral("/files/setup.bin"));

    QCOMPARE(QFileInfo::exists(installerPath()), kept);
    if (kept) {
        QCOMPARE(control.installerPath(), installerPath());
        QCOMPARE(QFileInfo(installerPath()).size(),
                 m_server.routeInfo("/files/setup.bin").value("size").toVariant().toLongLong());
        QCOMPARE(modeOf(installerFolder()), 0700);
        QCOMPARE(modeOf(installerPath()), 0600);
        QVERIFY(!progress.isEmpty());
        QStringList texts;
        for (const QList<QVariant>& args : progress)
            texts << args.at(0).toString();
        qInfo("progress texts: %s ... %s (%d)", qPrintable(texts.first()), qPrintable(texts.last()), int(texts.size()));
        QVERIFY(texts.size() > 1);
        QCOMPARE(texts.last(), QStringLiteral("1"));
        // While no length is announced (total -1) the texts are negative.
        QCOMPARE(texts.first().startsWith(QLatin1Char('-')), route.contains("contentLength"));
    }
}

void TstUpgradeDownload::stopRemovesFileAndRestartDownloads()
{
    const QString path = QStringLiteral("/slow.bin");
    CUpgradeControl control(UpdateEnvironment::manualOnly(), nullptr);
    // About 4 s in full: the stop comes long before the end.
    QVERIFY(offerGood(control, path,
                      QJsonObject { { "size", 80000 }, { "slow", QJsonObject { { "bytes", 1000 }, { "intervalMs", 50 } } } }));
    QSignalSpy status(&control, &CUpgradeControl::updateStatus);
    control.startUpdate(QString());
    // Data on disk and a progress report seen: the transfer is under way.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(installerPath()).size() > 0 && folded(status).contains(S::UPC_Download), 5000);

    control.stopUpdate();
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(installerPath()), 1000);
    QVERIFY(QTest::qWaitFor([&] { return ended(status); }, 2000));
    QCOMPARE(folded(status), (QList<int> { S::UPC_Start, S::UPC_Download, S::UPC_Canceled }));
    QVERIFY(!QFileInfo::exists(installerPath()));

    // Started again, the same worker downloads the whole file.
    QVERIFY(m_server.setRoute(path, QJsonObject { { "size", 80000 } }));
    status.clear();
    control.startUpdate(QString());
    QVERIFY(QTest::qWaitFor([&] { return ended(status); }, 10000));
    QCOMPARE(folded(status), (QList<int> { S::UPC_Start, S::UPC_Download, S::UPC_Finished, S::UPC_Finished }));
    QCOMPARE(QFileInfo(installerPath()).size(), 80000);
}

void TstUpgradeDownload::unwritableTarget_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::newRow("file where the folder belongs") << "folder";
    QTest::newRow("file above the folder") << "parent";
    QTest::newRow("link where the installer belongs") << "link";
}

void TstUpgradeDownload::unwritableTarget()
{
    QFETCH(QString, blocker);
    // Root ignores permissions, so the target is made impossible instead.
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim"));
    if (blocker == QLatin1String("link")) {
        QVERIFY(prepareInstallerFolder(installerFolder()));
        QFile v(victim);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("keep me");
        v.close();
        QVERIFY(QFile::link(victim, installerPath()));
    } else {
        const QString spot = blocker == QLatin1String("folder") ? installerFolder() : QFileInfo(installerFolder()).absolutePath();
        QDir().mkpath(QFileInfo(spot).absolutePath());
        QDir(spot).removeRecursively();
        QFile f(spot);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
    }

    CUpgradeControl control(UpdateEnvironment::manualOnly(), nullptr);
    QVERIFY(offerGood(control, QStringLiteral("/i.bin"), QJsonObject { { "size", 1000 } }));
    QSignalSpy status(&control, &CUpgradeControl::updateStatus);
    control.startUpdate(QString());
    QVERIFY(QTest::qWaitFor([&] { return ended(status); }, 5000));
    QCOMPARE(folded(status), (QList<int> { S::UPC_Start, S::UPC_Access }));
    QCOMPARE(m_server.requests().size(), 1); // only the check: no download was started
    QCOMPARE(control.installerPath(), QString());
    if (blocker == QLatin1String("link")) {
        QFile v(victim);
        QVERIFY(v.open(QIODevice::ReadOnly));
        QCOMPARE(v.readAll(), QByteArray("keep me"));
    }
    if (blocker == QLatin1String("parent"))
        QFile::remove(QFileInfo(installerFolder()).absolutePath());
}

void TstUpgradeDownload::streamsLargeInstaller()
{
    const qint64 size = 50LL * 1024 * 1024;
    CUpgradeControl control(UpdateEnvironment::manualOnly(), nullptr);
    QVERIFY(offerGood(control, QStringLiteral("/big.bin"), QJsonObject { { "size", size } }));

    // Restart the peak-memory mark so that it covers this download only.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    const bool reset = clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
    clearRefs.close();
    const qint64 rssBefore = statusKb("VmRSS:");
    const qint64 peakBefore = statusKb("VmHWM:");

    QSignalSpy status(&control, &CUpgradeControl::updateStatus);
    QElapsedTimer timer;
    timer.start();
    control.startUpdate(QString());
    QVERIFY(QTest::qWaitFor([&] { return ended(status); }, 60000));
    const qint64 ms = timer.elapsed();
    const qint64 peakAfter = statusKb("VmHWM:");
    QCOMPARE(folded(status), (QList<int> { S::UPC_Start, S::UPC_Download, S::UPC_Finished, S::UPC_Finished }));
    QCOMPARE(QFileInfo(installerPath()).size(), size);

    const qint64 growthKb = peakAfter - (reset ? rssBefore : peakBefore);
    qInfo("50 MB installer: %lld ms incl. digest; VmRSS before %lld kB, VmHWM before %lld kB, after %lld kB "
          "(peak mark reset: %s); peak growth %lld kB",
          ms, rssBefore, peakBefore, peakAfter, reset ? "yes" : "no", growthKb);
    QVERIFY(peakAfter > 0);
    // Buffered whole, the installer alone would add 51200 kB.
    QVERIFY2(growthKb < 16 * 1024, qPrintable(QStringLiteral("peak grew by %1 kB").arg(growthKb)));
}

void TstUpgradeDownload::destroyMidDownloadReturnsQuickly()
{
    auto control = std::make_unique<CUpgradeControl>(UpdateEnvironment::manualOnly(), nullptr);
    QVERIFY(offerGood(*control, QStringLiteral("/slow.bin"),
                      QJsonObject { { "size", 200000 }, { "slow", QJsonObject { { "bytes", 500 }, { "intervalMs", 50 } } } }));
    QSignalSpy status(control.get(), &CUpgradeControl::updateStatus);
    control->startUpdate(QString());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(installerPath()).size() > 0, 5000);

    QElapsedTimer timer;
    timer.start();
    control.reset();
    const qint64 elapsed = timer.elapsed();
    qInfo("controller destroyed mid download in %lld ms", elapsed);
    QVERIFY2(elapsed < 2500, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    // The half-written installer went with the worker.
    QVERIFY(!QFileInfo::exists(installerPath()));
}

void TstUpgradeDownload::installStartsVerifiedInstallerAndQuits()
{
    // A stand-in installer that leaves a mark next to itself.
    const QString script = QStringLiteral("#!/bin/sh\necho ran > \"$(dirname \"$0\")/installer-ran\"\n");
    CUpgradeControl control(UpdateEnvironment::manualOnly(), nullptr);
    QVERIFY(offerGood(control, QStringLiteral("/setup.sh"), QJsonObject { { "body", script } }));
    QSignalSpy status(&control, &CUpgradeControl::updateStatus);
    control.startUpdate(QString());
    QVERIFY(QTest::qWaitFor([&] { return ended(status); }, 10000));
    QCOMPARE(status.last().at(0).toInt(), int(S::UPC_Finished));

    // startInstall asks the application to quit: run a real event loop that
    // only that quit (code 0) ends before the watchdog (code 1).
    QTimer::singleShot(0, &control, [&control] { control.startInstall(); });
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);

    QCOMPARE(modeOf(installerPath()), 0700);
    const QString mark = installerFolder() + QStringLiteral("/installer-ran");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(mark).size() > 0, 5000);
}

void TstUpgradeDownload::installRefusesUnverifiedFile()
{
    CUpgradeControl control(UpdateEnvironment::manualOnly(), nullptr);
    QVERIFY(offer(control, QStringLiteral("/setup.sh"),
                  QJsonObject { { "body", QStringLiteral("#!/bin/sh\necho ran > \"$(dirname \"$0\")/installer-ran\"\n") } },
                  QString(64, QLatin1Char('0'))));
    QSignalSpy status(&control, &CUpgradeControl::updateStatus);
    control.startUpdate(QString());
    QVERIFY(QTest::qWaitFor([&] { return ended(status); }, 10000));
    QCOMPARE(status.last().at(0).toInt(), int(S::UPC_NetworkError));

    // Nothing is started and the program stays open: only the watchdog ends
    // this loop.
    QTimer::singleShot(0, &control, [&control] { control.startInstall(); });
    QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 1);
    QVERIFY(!QFileInfo::exists(installerFolder() + QStringLiteral("/installer-ran")));
}

AMPLIQ_TEST_MAIN(TstUpgradeDownload)
#include "tst_upgrade_download.moc"
