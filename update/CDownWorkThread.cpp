#include "update/CDownWorkThread.h"

#include "core/LogCategories.h"
#include "platform/InstallerPlace.h"
#include "update/CUpgradeControl.h"
#include "update/UpdateRules.h"

#include <QDebug>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

CDownWorkThread::CDownWorkThread(const QString& url, const QString& folder, const TransferBounds& bounds,
                                 const updatetrust::HostMap& hosts, QObject* parent)
    : QObject(parent)
    , m_bounds(bounds)
    , m_hosts(hosts)
    , m_url(url)
    , m_folder(folder)
    , m_path(folder + QLatin1Char('/') + installerFileName())
{
}

CDownWorkThread::~CDownWorkThread()
{
    // Destroyed on its own thread at shutdown, maybe mid transfer: the partial
    // file is useless and must not be mistaken for an installer later.
    if (m_reply) {
        m_cancelled = true;
        discardFile();
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void CDownWorkThread::processMount()
{
    if (m_reply) {
        // A transfer is already running; a second start changes nothing.
        qCDebug(lcUpdate) << "CDownWorkThread::processMount"
                          << "download already running";
        return;
    }
    m_cancelled = false;
    qCDebug(lcUpdate) << "url = " << m_url;
    qCDebug(lcUpdate) << "pathpackage = " << m_path;

    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    if (!m_file)
        m_file = new QFile(this);
    if (m_file->isOpen())
        m_file->close();

    if (!prepareInstallerFolder(m_folder) || !openInstallerForWriting(*m_file, m_path)) {
        qCDebug(lcUpdate) << "open file fail" << m_path;
        emit sigDownloadStatus(CUpgradeControl::UPC_Access);
        emit sigFinished(QString());
        return;
    }

    QNetworkRequest request = updatetrust::routedRequest(m_url, m_hosts);
    TransferLimits::askForPlainBody(request);
    QNetworkReply* reply = m_manager->get(request);
    m_reply = reply;
    // The guard reads the body as it comes (a bounded buffer in Qt, so a
    // slow disk never lets the installer pile up in memory) and hands every
    // block to store(); it ends the transfer past the size bound, the stall
    // limit or the deadline, or at the first block that cannot be written.
    m_guard = new BoundedReply(reply, m_bounds, [this](const QByteArray& block) { return store(block); });
    connect(reply, &QNetworkReply::downloadProgress, this, &CDownWorkThread::onProgress);
    connect(reply, &QNetworkReply::finished, this, &CDownWorkThread::onFinished);
}

void CDownWorkThread::abortTransfer()
{
    if (!m_reply)
        return;
    m_cancelled = true;
    discardFile();
    // finished follows from abort() and reports the cancellation.
    m_reply->abort();
}

bool CDownWorkThread::store(const QByteArray& block)
{
    if (m_stop.load() || m_cancelled) {
        abortTransfer();
        return true; // a stop, not a failed write
    }
    if (m_file->isOpen() && m_file->write(block) == block.size())
        return true;
    // A full disk: one line, and the transfer ends here.
    qCDebug(lcUpdate) << "CDownWorkThread::store"
                      << "write failed" << m_file->errorString();
    return false;
}

void CDownWorkThread::onProgress(qint64 received, qint64 total)
{
    if (m_cancelled)
        return;
    emit sigDownloadStatus(CUpgradeControl::UPC_Download);
    emit emitdownloadProgress(progressText(received, total));
}

void CDownWorkThread::onFinished()
{
    // The guard has read the last buffered data into the file already.
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    const bool writeFailed = m_guard && m_guard->sinkFailed();
    const QString bounded = m_guard && !writeFailed ? m_guard->failure() : QString();
    if (reply)
        reply->deleteLater();
    if (m_stop.load() || m_cancelled) {
        discardFile();
        emit sigDownloadStatus(CUpgradeControl::UPC_Canceled);
        emit sigFinished(QString());
        return;
    }
    // The last bytes reach the disk only here, and can fail here too.
    if (writeFailed || !m_file->flush()) {
        discardFile();
        emit sigDownloadStatus(CUpgradeControl::UPC_Access);
        emit sigFinished(QString());
        return;
    }
    if (!bounded.isEmpty()) {
        // Too large, stalled or past its deadline: ended like a network error.
        qCDebug(lcUpdate) << "CDownWorkThread::onFinished"
                          << "transfer ended:" << bounded;
        discardFile();
        emit sigDownloadStatus(CUpgradeControl::UPC_NetworkError);
        emit sigFinished(QString());
        return;
    }
    m_file->close();
    emit sigDownloadStatus(CUpgradeControl::UPC_Finished);
    emit sigFinished(m_path);
}

void CDownWorkThread::discardFile()
{
    if (m_file && m_file->isOpen())
        m_file->close();
    QFile::remove(m_path);
}
