// Firmware catalogue, image downloads into the cache and the three FEL
// write steps.
#include "core/CheckedWrite.h"
#include "firmware/BoundedReply.h"
#include "firmware/FirmwareCatalogue.h"
#include "firmware/FlashProgress.h"
#include "firmware/ImageCompleteness.h"
#include "firmware/SystemManager.h"
#include "platform/FelTool.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

void SystemManager::requestMcuTypes(const QString& api)
{
    const QString url = api.isEmpty() ? buildApiUrl(QStringLiteral("/api/mcu/firmware_list")) : api;
    writeSystemLog(QStringLiteral("requestMcuTypes: %1").arg(url));
    QNetworkRequest request { QUrl(url) };
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    TransferLimits::askForPlainBody(request);
    QNetworkReply* reply = network()->get(request);
    const BoundedReply* guard = new BoundedReply(reply, m_bounds.catalogue);
    connect(reply, &QNetworkReply::finished, this, [this, reply, guard] { onMcuTypesReply(reply, guard); });
}

void SystemManager::onMcuTypesReply(QNetworkReply* reply, const BoundedReply* guard)
{
    const QByteArray& body = guard->body();
    writeSystemLog(QStringLiteral("requestMcuTypes finished. error=%1(%2) bytes=%3")
                       .arg(QString::number(int(reply->error())), guard->errorText(), QString::number(body.size())));
    // A failed request reads as an empty catalogue: the error is only logged.
    // A body cut off by a bound is not parsed at all.
    FirmwareCatalogue catalogue = parseFirmwareCatalogue(guard->failed() ? QByteArray() : body);
    m_mcuTypes = catalogue.types;
    m_firmwareByType = catalogue.byType;
    emit mcuTypesChanged();
    reply->deleteLater();
}

QString SystemManager::firmwareVersion(const QString& type) const
{
    return firmwareEntryVersion(m_firmwareByType.value(type));
}

void SystemManager::startUpgrade(const QString& type)
{
    writeSystemLog(QStringLiteral("startUpgrade(type) called. type=%1").arg(type));
    if (m_upgradeRunning) {
        // One plan, one download and one flashing step exist; a second
        // request would tear the running one apart.
        writeSystemLog(QStringLiteral("startUpgrade refused: upgrade already running. currentType=%1 flashStep=%2")
                           .arg(m_currentType, QString::number(m_flashStep)));
        return;
    }
    const QString cacheDir = firmwareCacheDir();
    writeSystemLog(QStringLiteral("firmware cache dir=%1").arg(cacheDir));
    emit progressChanged(0);
    m_bootFileName.clear();

    updateConnectionStates(false);
    if (!felReady()) {
        writeSystemLog(QStringLiteral("startUpgrade aborted: FEL device not detected."));
        emit logMessage(QStringLiteral("FEL device not detected. Connect USB and hold the FEL key."));
        return;
    }

    // Set before the wait: it re-enters the event loop, where the page may
    // ask again.
    m_upgradeRunning = true;
    clearCachedImages();
    waitWithEvents(m_waitBeforeDownloadMs);

    if (!m_firmwareByType.contains(type)) {
        writeSystemLog(QStringLiteral("startUpgrade aborted: firmware type not found. knownTypes=%1")
                           .arg(m_mcuTypes.join(QLatin1Char(','))));
        m_upgradeRunning = false;
        return;
    }
    m_currentType = type;
    const DownloadPlan plan = planDownloads(m_firmwareByType.value(type));
    m_downloadUrls = plan.urls;
    m_bootFileName = plan.bootFileName;
    m_downloadIndex = 0;
    downloadNext();
}

void SystemManager::downloadNext()
{
    if (m_downloadIndex >= m_downloadUrls.size()) {
        emit logMessage(QStringLiteral("Firmware download completed."));
        startFelUpgrade();
        return;
    }
    const QString url = m_downloadUrls.at(m_downloadIndex);
    writeSystemLog(QStringLiteral("downloadNext: index=%1 url=%2").arg(QString::number(m_downloadIndex), url));

    // The image is stored under the URL's last segment; a name that would
    // leave the cache folder is refused like a file that cannot be saved.
    const QString name = urlFileName(url);
    if (!isSafeCacheFileName(name)) {
        reportSaveFailure(firmwareCacheDir() + QLatin1Char('/') + name, QStringLiteral("unsafe file name"));
        finishUpgrade(false);
        return;
    }

    // Only the server's own kind of address: a catalogue must not make the
    // program copy a local file ("file:///etc/...") or anything else into
    // the cache and on to the flash.
    const QUrl target(url);
    const QString scheme = target.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || target.host().isEmpty()) {
        refuseDownload(url, QStringLiteral("not an http or https URL"));
        return;
    }

    QNetworkRequest request { target };
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    TransferLimits::askForPlainBody(request);
    QNetworkReply* reply = network()->get(request);
    m_currentDownload = reply;
    const BoundedReply* guard = new BoundedReply(reply, m_bounds.image);
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, url](qint64 received, qint64 total) { onDownloadProgress(url, received, total); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, guard, url] { onDownloadFinished(reply, guard, url); });
}

void SystemManager::refuseDownload(const QString& url, const QString& reason)
{
    writeSystemLog(QStringLiteral("download refused: url=%1 reason=%2").arg(url, reason));
    emit logMessage(QStringLiteral("Firmware download failed: %1").arg(urlFileName(url)));
    finishUpgrade(false);
}

void SystemManager::onDownloadProgress(const QString& url, qint64 received, qint64 total)
{
    const auto percent = FlashProgress::downloadPercent(received, total);
    const auto overall = FlashProgress::downloadOverall(m_downloadIndex, m_downloadUrls.size(), received, total);
    if (!percent || !overall)
        return;
    // Order matters: the message runs through the progress parser, which
    // reports 0 while no write step runs; the value right after it stands.
    emit logMessage(QStringLiteral("Download: %1 %2%").arg(urlFileName(url), QString::number(*percent)));
    emit progressChanged(*overall);
}

void SystemManager::onDownloadFinished(QNetworkReply* reply, const BoundedReply* guard, const QString& url)
{
    const QByteArray body = guard->body();
    const QNetworkReply::NetworkError error = reply->error();
    writeSystemLog(QStringLiteral("download finished: url=%1 error=%2(%3) bytes=%4")
                       .arg(url, QString::number(int(error)), guard->errorText(), QString::number(body.size())));

    // Redirects are not followed for images, and a redirect or any other
    // non-success answer carries no image: writing its body to the flash
    // would brick the controller.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool badStatus = status.isValid() && (status.toInt() < 200 || status.toInt() > 299);
    if (guard->failed() || badStatus) {
        emit logMessage(QStringLiteral("Firmware download failed: %1").arg(urlFileName(url)));
        failDownload(reply);
        return;
    }
    // A partial image in the SPI flash can leave the instrument unable to
    // boot, so only an image proven whole is kept. Qt does not reliably
    // report a chunked reply cut before its last chunk, and a reply without
    // a length ends wherever the connection drops: the one proof is a
    // Content-Length of an uncompressed, unchunked body that matches the
    // bytes received.
    const QString incomplete
        = ImageCompleteness::problem(reply->rawHeader("Content-Length"), reply->rawHeader("Transfer-Encoding"),
                                     reply->rawHeader("Content-Encoding"), body.size());
    if (!incomplete.isEmpty()) {
        writeSystemLog(QStringLiteral("download refused: url=%1 reason=%2").arg(url, incomplete));
        emit logMessage(QStringLiteral("Firmware image not verifiably complete, not flashed: %1").arg(urlFileName(url)));
        failDownload(reply);
        return;
    }

    const QString name = urlFileName(url);
    const QString path = firmwareCacheDir() + QLatin1Char('/') + name;
    writeSystemLog(QStringLiteral("download target path=%1").arg(path));
    // Through a temporary file: a full disk never leaves a truncated image
    // under the name the write step reads.
    QString saveError;
    if (!CheckedWrite::replaceFile(path, body, &saveError)) {
        reportSaveFailure(path, saveError);
        failDownload(reply);
        return;
    }
    if (!m_storedImages.contains(name))
        m_storedImages.append(name);
    emit logMessage(QStringLiteral("Downloaded: ") + name);
    ++m_downloadIndex;
    m_currentDownload = nullptr;
    reply->deleteLater();
    downloadNext();
}

void SystemManager::reportSaveFailure(const QString& path, const QString& error)
{
    writeSystemLog(QStringLiteral("download save failed: path=%1 error=%2").arg(path, error));
    emit logMessage(QStringLiteral("Failed to save firmware file: ") + path);
}

void SystemManager::failDownload(QNetworkReply* reply)
{
    m_currentDownload = nullptr;
    reply->deleteLater();
    finishUpgrade(false);
}

void SystemManager::finishUpgrade(bool ok)
{
    m_flashStep = 0;
    m_upgradeRunning = false;
    emit upgradeFinished(ok);
}

void SystemManager::startFelUpgrade()
{
    writeSystemLog(QStringLiteral("startFelUpgrade: cacheDir=%1 bootFile=%2").arg(firmwareCacheDir(), m_bootFileName));
    emit logMessage(QStringLiteral("Starting MCU firmware flashing."));
    m_flashStep = 1;
    runFel(QStringLiteral("0x0"), m_bootFileName);
}

void SystemManager::runFel(const QString& address, const QString& fileName)
{
    const QString path = firmwareCacheDir() + QLatin1Char('/') + fileName;
    // The boot image's name comes from the catalogue; one that climbs out of
    // the cache would write some other local file to the flash. An empty
    // name stays allowed: it names the folder itself, which the tool refuses.
    const bool escapes
        = fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) || fileName == QLatin1String("..");
    if (escapes || !QFileInfo::exists(path)) {
        writeSystemLog(QStringLiteral("runFel aborted: firmware file missing. path=%1").arg(path));
        emit logMessage(QStringLiteral("Firmware file missing: ") + path);
        finishUpgrade(false);
        return;
    }
    const QString tool = felToolPath(m_appDir);
    const QStringList arguments { QStringLiteral("-p"), QStringLiteral("spiflash-write"), address, path };
    const QString joined = arguments.join(QLatin1Char(' '));
    emit logMessage(QStringLiteral("Executing: ") + tool + QLatin1Char(' ') + joined);
    writeSystemLog(QStringLiteral("runFel: program=%1 args=%2").arg(tool, joined));
    m_flashProcess->start(tool, arguments);
}

void SystemManager::onReadStdout()
{
    const QString text = QString::fromLocal8Bit(m_flashProcess->readAllStandardOutput());
    writeSystemLog(QStringLiteral("Process stdout: %1").arg(text));
    emit logMessage(text);
}

void SystemManager::onFlashProcessError(QProcess::ProcessError error)
{
    // A tool that cannot start never sends finished; end the upgrade as if
    // it had failed.
    if (error != QProcess::FailedToStart || m_flashStep == 0)
        return;
    emit logMessage(QStringLiteral("Upgrade failed."));
    finishUpgrade(false);
}

void SystemManager::onProcessFinished(int exitCode, QProcess::ExitStatus status)
{
    writeSystemLog(QStringLiteral("Upgrade process finished. exitCode=%1 status=%2")
                       .arg(QString::number(exitCode), QString::number(int(status))));
    if (m_flashStep == 0)
        return;
    // A crash counts as a failure even if it left exit code 0 behind.
    if (exitCode != 0 || status != QProcess::NormalExit) {
        emit logMessage(QStringLiteral("Upgrade failed."));
        finishUpgrade(false);
        return;
    }
    switch (m_flashStep) {
    case 1:
        emit logMessage(QStringLiteral("BOOT completed."));
        m_flashStep = 2;
        runFel(QStringLiteral("0x6000"), QStringLiteral("logo.bin"));
        break;
    case 2:
        emit logMessage(QStringLiteral("LOGO completed."));
        m_flashStep = 3;
        runFel(QStringLiteral("0x50000"), QStringLiteral("f1c100s.bin"));
        break;
    case 3:
        emit logMessage(QStringLiteral("EXEC completed."));
        emit progressChanged(100);
        emit logMessage(QStringLiteral("Upgrade completed."));
        waitWithEvents(m_waitAfterFlashMs);
        clearCachedImages();
        finishUpgrade(true);
        break;
    default:
        break;
    }
}

void SystemManager::clearCachedImages()
{
    QDir cache(firmwareCacheDir());
    const QStringList images = cache.entryList({ QStringLiteral("*.bin") }, QDir::Files | QDir::Hidden);
    for (const QString& image : images)
        cache.remove(image);
    // Images stored under names that do not end in ".bin" (a query part).
    for (const QString& image : qAsConst(m_storedImages)) {
        if (QFileInfo(cache.filePath(image)).isFile())
            cache.remove(image);
    }
    m_storedImages.clear();
}

void SystemManager::waitWithEvents(int ms)
{
    // A monotonic clock: the wait must not stretch or vanish at midnight or
    // when the wall clock is set. The tick wakes the blocking wait at least
    // every 100 ms instead of spinning on an empty queue.
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer tick;
    tick.setInterval(qBound(1, ms, 100));
    tick.start();
    QEventLoop loop;
    while (elapsed.elapsed() < ms)
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
