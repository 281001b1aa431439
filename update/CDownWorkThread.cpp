#include "update/CDownWorkThread.h"

#include "platform/InstallerPlace.h"
#include "update/CUpgradeControl.h"
#include "update/UpdateRules.h"

#include <QDebug>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
// Caps what Qt holds between two read notifications, so that a slow disk
// never lets a large installer pile up in memory.
constexpr qint64 kReadBufferBytes = 256 * 1024;
} // namespace

CDownWorkThread::CDownWorkThread(const QString& url, const QString& folder, QObject* parent)
    : QObject(parent)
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
        qDebug() << "CDownWorkThread::processMount" << "download already running";
        return;
    }
    m_cancelled = false;
    qDebug() << "url = " << m_url;
    qDebug() << "pathpackage = " << m_path;

    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    if (!m_file)
        m_file = new QFile(this);
    if (m_file->isOpen())
        m_file->close();

    if (!prepareInstallerFolder(m_folder) || !openInstallerForWriting(*m_file, m_path)) {
        qDebug() << "open file fail" << m_path;
        emit sigDownloadStatus(CUpgradeControl::UPC_Access);
        emit sigFinished(QString());
        return;
    }

    QNetworkReply* reply = m_manager->get(QNetworkRequest(m_url));
    reply->setReadBufferSize(kReadBufferBytes);
    m_reply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &CDownWorkThread::onReadyRead);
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

void CDownWorkThread::onReadyRead()
{
    while (m_reply && m_reply->bytesAvailable() > 0) {
        if (m_stop.load() || m_cancelled) {
            abortTransfer();
            return;
        }
        const QByteArray chunk = m_reply->readAll();
        if (m_file->isOpen() && m_file->write(chunk) != chunk.size()) {
            // A full disk: the short file fails the digest check later.
            qDebug() << "CDownWorkThread::onReadyRead" << "write failed" << m_file->errorString();
        }
    }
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
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    if (reply) {
        // Whatever is still buffered belongs to the file too.
        if (!m_cancelled && !m_stop.load() && m_file->isOpen())
            m_file->write(reply->readAll());
        reply->deleteLater();
    }
    if (m_stop.load() || m_cancelled) {
        discardFile();
        emit sigDownloadStatus(CUpgradeControl::UPC_Canceled);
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
