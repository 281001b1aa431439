#include "firmware/FirmwareUpgrade.h"

#include "core/CheckedWrite.h"
#include "firmware/FirmwareCatalogue.h"
#include "firmware/FlashProgress.h"
#include "firmware/ImageCompleteness.h"
#include "platform/FelTool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTimer>

FirmwareUpgrade::FirmwareUpgrade(FirmwareUpgradeHooks hooks, QObject* parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
    , m_flashProcess(new QProcess(this))
{
    m_flashProcess->setProcessChannelMode(QProcess::MergedChannels);
    connect(m_flashProcess, &QProcess::readyReadStandardOutput, this, &FirmwareUpgrade::onReadStdout);
    connect(m_flashProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &FirmwareUpgrade::onProcessFinished);
    connect(m_flashProcess, &QProcess::errorOccurred, this, &FirmwareUpgrade::onProcessError);
}

FirmwareUpgrade::~FirmwareUpgrade()
{
    // A flashing step still running is killed; its finished signal must not
    // reach a half-destroyed upgrade.
    m_flashProcess->disconnect(this);
    delete m_flashProcess;
    m_flashProcess = nullptr;
}

QString FirmwareUpgrade::cacheDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/firmware");
    QDir().mkpath(dir);
    return dir;
}

void FirmwareUpgrade::requestCatalogue(const QString& url)
{
    m_hooks.log(QStringLiteral("requestMcuTypes: %1").arg(url));
    QNetworkRequest request { QUrl(url) };
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    TransferLimits::askForPlainBody(request);
    QNetworkReply* reply = m_hooks.network()->get(request);
    const BoundedReply* guard = new BoundedReply(reply, m_places.catalogue);
    connect(reply, &QNetworkReply::finished, this, [this, reply, guard] { onCatalogueReply(reply, guard); });
}

void FirmwareUpgrade::onCatalogueReply(QNetworkReply* reply, const BoundedReply* guard)
{
    const QByteArray& body = guard->body();
    m_hooks.log(QStringLiteral("requestMcuTypes finished. error=%1(%2) bytes=%3")
                    .arg(QString::number(int(reply->error())), guard->errorText(), QString::number(body.size())));
    // A failed request reads as an empty catalogue: the error is only logged.
    // A body cut off by a bound is not parsed at all.
    FirmwareCatalogue catalogue = parseFirmwareCatalogue(guard->failed() ? QByteArray() : body);
    m_types = catalogue.types;
    m_firmwareByType = catalogue.byType;
    emit typesChanged();
    reply->deleteLater();
}

QString FirmwareUpgrade::version(const QString& type) const
{
    return firmwareEntryVersion(m_firmwareByType.value(type));
}

void FirmwareUpgrade::start(const QString& type)
{
    m_hooks.log(QStringLiteral("startUpgrade(type) called. type=%1").arg(type));
    if (m_running) {
        // One plan, one download and one flashing step exist; a second
        // request would tear the running one apart.
        m_hooks.log(QStringLiteral("startUpgrade refused: upgrade already running. currentType=%1 flashStep=%2")
                        .arg(m_currentType, QString::number(m_flashStep)));
        return;
    }
    m_hooks.log(QStringLiteral("firmware cache dir=%1").arg(cacheDir()));
    emit progressChanged(0);
    m_bootFileName.clear();

    if (!m_hooks.felReadyNow()) {
        m_hooks.log(QStringLiteral("startUpgrade aborted: FEL device not detected."));
        emit logMessage(QStringLiteral("FEL device not detected. Connect USB and hold the FEL key."));
        return;
    }

    // Set before the wait: it re-enters the event loop, where the page may
    // ask again.
    m_running = true;
    clearCachedImages();
    waitWithEvents(m_places.waitBeforeDownloadMs);

    if (!m_firmwareByType.contains(type)) {
        m_hooks.log(
            QStringLiteral("startUpgrade aborted: firmware type not found. knownTypes=%1").arg(m_types.join(QLatin1Char(','))));
        m_running = false;
        return;
    }
    m_currentType = type;
    const DownloadPlan plan = planDownloads(m_firmwareByType.value(type));
    m_downloadUrls = plan.urls;
    m_bootFileName = plan.bootFileName;
    m_downloadIndex = 0;
    downloadNext();
}

void FirmwareUpgrade::downloadNext()
{
    if (m_downloadIndex >= m_downloadUrls.size()) {
        emit logMessage(QStringLiteral("Firmware download completed."));
        startFlashing();
        return;
    }
    const QString url = m_downloadUrls.at(m_downloadIndex);
    m_hooks.log(QStringLiteral("downloadNext: index=%1 url=%2").arg(QString::number(m_downloadIndex), url));

    // The image is stored under the URL's last segment; a name that would
    // leave the cache folder is refused like a file that cannot be saved.
    const QString name = urlFileName(url);
    if (!isSafeCacheFileName(name)) {
        reportSaveFailure(cacheDir() + QLatin1Char('/') + name, QStringLiteral("unsafe file name"));
        finish(false);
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
    QNetworkReply* reply = m_hooks.network()->get(request);
    m_currentDownload = reply;
    const BoundedReply* guard = new BoundedReply(reply, m_places.image);
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, url](qint64 received, qint64 total) { onDownloadProgress(url, received, total); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, guard, url] { onDownloadFinished(reply, guard, url); });
}

void FirmwareUpgrade::refuseDownload(const QString& url, const QString& reason)
{
    m_hooks.log(QStringLiteral("download refused: url=%1 reason=%2").arg(url, reason));
    emit logMessage(QStringLiteral("Firmware download failed: %1").arg(urlFileName(url)));
    finish(false);
}

void FirmwareUpgrade::onDownloadProgress(const QString& url, qint64 received, qint64 total)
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

void FirmwareUpgrade::onDownloadFinished(QNetworkReply* reply, const BoundedReply* guard, const QString& url)
{
    const QByteArray body = guard->body();
    const QNetworkReply::NetworkError error = reply->error();
    m_hooks.log(QStringLiteral("download finished: url=%1 error=%2(%3) bytes=%4")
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
        m_hooks.log(QStringLiteral("download refused: url=%1 reason=%2").arg(url, incomplete));
        emit logMessage(QStringLiteral("Firmware image not verifiably complete, not flashed: %1").arg(urlFileName(url)));
        failDownload(reply);
        return;
    }

    const QString name = urlFileName(url);
    const QString path = cacheDir() + QLatin1Char('/') + name;
    m_hooks.log(QStringLiteral("download target path=%1").arg(path));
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

void FirmwareUpgrade::reportSaveFailure(const QString& path, const QString& error)
{
    m_hooks.log(QStringLiteral("download save failed: path=%1 error=%2").arg(path, error));
    emit logMessage(QStringLiteral("Failed to save firmware file: ") + path);
}

void FirmwareUpgrade::failDownload(QNetworkReply* reply)
{
    m_currentDownload = nullptr;
    reply->deleteLater();
    finish(false);
}

void FirmwareUpgrade::finish(bool ok)
{
    m_flashStep = 0;
    m_running = false;
    emit finished(ok);
}

void FirmwareUpgrade::startFlashing()
{
    m_hooks.log(QStringLiteral("startFlashing: cacheDir=%1 bootFile=%2").arg(cacheDir(), m_bootFileName));
    emit logMessage(QStringLiteral("Starting MCU firmware flashing."));
    m_flashStep = 1;
    runFel(QStringLiteral("0x0"), m_bootFileName);
}

void FirmwareUpgrade::runFel(const QString& address, const QString& fileName)
{
    const QString path = cacheDir() + QLatin1Char('/') + fileName;
    // The boot image's name comes from the catalogue; one that climbs out of
    // the cache would write some other local file to the flash. An empty
    // name stays allowed: it names the folder itself, which the tool refuses.
    const bool escapes
        = fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) || fileName == QLatin1String("..");
    if (escapes || !QFileInfo::exists(path)) {
        m_hooks.log(QStringLiteral("runFel aborted: firmware file missing. path=%1").arg(path));
        emit logMessage(QStringLiteral("Firmware file missing: ") + path);
        finish(false);
        return;
    }
    const QString tool = felToolPath(m_places.applicationDir);
    const QStringList arguments { QStringLiteral("-p"), QStringLiteral("spiflash-write"), address, path };
    const QString joined = arguments.join(QLatin1Char(' '));
    emit logMessage(QStringLiteral("Executing: ") + tool + QLatin1Char(' ') + joined);
    m_hooks.log(QStringLiteral("runFel: program=%1 args=%2").arg(tool, joined));
    m_flashProcess->start(tool, arguments);
}

void FirmwareUpgrade::onReadStdout()
{
    const QString text = QString::fromLocal8Bit(m_flashProcess->readAllStandardOutput());
    m_hooks.log(QStringLiteral("Process stdout: %1").arg(text));
    emit logMessage(text);
}

void FirmwareUpgrade::onProcessError(QProcess::ProcessError error)
{
    // A tool that cannot start never sends finished; end the upgrade as if
    // it had failed.
    if (error != QProcess::FailedToStart || m_flashStep == 0)
        return;
    emit logMessage(QStringLiteral("Upgrade failed."));
    finish(false);
}

void FirmwareUpgrade::onProcessFinished(int exitCode, QProcess::ExitStatus status)
{
    m_hooks.log(QStringLiteral("Upgrade process finished. exitCode=%1 status=%2")
                    .arg(QString::number(exitCode), QString::number(int(status))));
    if (m_flashStep == 0)
        return;
    // A crash counts as a failure even if it left exit code 0 behind.
    if (exitCode != 0 || status != QProcess::NormalExit) {
        emit logMessage(QStringLiteral("Upgrade failed."));
        finish(false);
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
        waitWithEvents(m_places.waitAfterFlashMs);
        clearCachedImages();
        finish(true);
        break;
    default:
        break;
    }
}

void FirmwareUpgrade::clearCachedImages()
{
    QDir cache(cacheDir());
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

void FirmwareUpgrade::waitWithEvents(int ms)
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
