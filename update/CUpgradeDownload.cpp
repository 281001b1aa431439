// The download half of CUpgradeControl: the worker thread, the digest check
// and the start of the installer.
#include "core/LogCategories.h"
#include "platform/InstallerPlace.h"
#include "update/CDownWorkThread.h"
#include "update/CUpgradeControl.h"
#include "update/UpdateRules.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QThread>

void CUpgradeControl::startUpdate(const QString& url)
{
    // The worker downloads the URL of the check answer it was created with;
    // the argument is not used.
    Q_UNUSED(url)
    // The package manager owns the installed files; the window offers no
    // download in such a build, and a call from elsewhere fetches nothing.
    if (m_packageManaged) {
        qCDebug(lcUpdate) << "CUpgradeControl::startUpdate"
                          << "refused: updates come from the package manager";
        return;
    }
    // An offer nobody vouches for is not fetched at all: the window says
    // why and offers the download to the browser instead.
    const QString refusal = installRefusalReason();
    if (!refusal.isEmpty()) {
        qCDebug(lcUpdate) << "CUpgradeControl::startUpdate"
                          << "refused:" << refusal;
        emit installRefused(refusal, m_downloadUrl);
        return;
    }
    if (!m_downloadThread) {
        m_downloadThread = std::make_unique<QThread>();
        m_downloadThread->setObjectName(QStringLiteral("CUpgradeDownload"));
    }
    if (!m_downloadWorker) {
        m_downloadWorker.reset(new CDownWorkThread(m_downloadUrl, installerFolder(), m_installerBounds, m_hosts));
        CDownWorkThread* worker = m_downloadWorker.get();
        connect(worker, &CDownWorkThread::sigFinished, this, &CUpgradeControl::slotDownloadFinish);
        connect(worker, &CDownWorkThread::emitdownloadProgress, this, &CUpgradeControl::emitdownloadProgress);
        connect(worker, &CDownWorkThread::sigDownloadStatus, this, &CUpgradeControl::updateStatus);
        worker->moveToThread(m_downloadThread.get());
    }
    // A start after a stop is a new download, not one that is stopped as
    // soon as its first data arrives.
    m_downloadWorker->setStop(false);
    m_verified = false;
    emit updateStatus(UPC_Start);
    // The thread keeps running between downloads and each start is queued to
    // it: ending and restarting the thread per download would lose a start
    // that arrives before the previous end has been handled.
    if (!m_downloadThread->isRunning())
        m_downloadThread->start();
    QMetaObject::invokeMethod(m_downloadWorker.get(), &CDownWorkThread::processMount, Qt::QueuedConnection);
}

QString CUpgradeControl::installRefusalReason() const
{
    const updatetrust::Verdict v
        = updatetrust::judge(QUrl(m_downloadUrl), QUrl(buildCheckUrl(QStringLiteral("/api/check_version"))), m_signature);
    switch (v.refusal) {
    case updatetrust::Verdict::None:
        return QString();
    case updatetrust::Verdict::BadSignature:
        return tr("The update's signature does not match this program's key, so it will not be installed.");
    case updatetrust::Verdict::PlainHttp:
        return tr("The update is not signed and its installer would come over plain HTTP from %1, so it will not be "
                  "installed automatically.")
            .arg(v.host);
    case updatetrust::Verdict::OtherHost:
        return tr("The update is not signed and its installer comes from %1, not from the configured server, so it will "
                  "not be installed automatically.")
            .arg(v.host);
    }
    return QString();
}

void CUpgradeControl::stopUpdate()
{
    if (!m_downloadWorker)
        return;
    m_downloadWorker->setStop(true);
    // The transfer is aborted at once rather than run to its end; the worker
    // then reports UPC_Canceled.
    QMetaObject::invokeMethod(m_downloadWorker.get(), &CDownWorkThread::abortTransfer, Qt::QueuedConnection);
}

void CUpgradeControl::slotDownloadFinish(const QString& name)
{
    qCDebug(lcUpdate) << "CUpgradeControl::slotDownloadFinish"
                      << "download finished";
    m_installerPath = name;
    if (name.isEmpty())
        return; // UPC_Canceled or UPC_Access has been reported already

    const QString local = fileSha256(name);
    qCDebug(lcUpdate) << "server sha256:" << m_expectedSha256;
    qCDebug(lcUpdate) << "local  sha256:" << local;
    if (!digestsMatch(local, m_expectedSha256)) {
        qCDebug(lcUpdate) << "sha256 verify failed";
        QFile::remove(name);
        emit updateStatus(UPC_NetworkError);
        return;
    }
    qCDebug(lcUpdate) << "sha256 verify success";
    m_verified = true;
    emit updateStatus(UPC_Finished);
}

void CUpgradeControl::startInstall()
{
    qCDebug(lcUpdate) << "CUpgradeControl::startInstall" << m_installerPath;
    // Only a file whose digest matched is ever started, and the program
    // stays open when the installer cannot be started at all.
    if (!m_verified || m_installerPath.isEmpty() || !installRefusalReason().isEmpty()) {
        qCDebug(lcUpdate) << "CUpgradeControl::startInstall"
                          << "no verified installer";
        return;
    }
    if (!startInstaller(m_installerPath)) {
        qCDebug(lcUpdate) << "CUpgradeControl::startInstall"
                          << "installer did not start";
        return;
    }
    QCoreApplication::quit();
}

void CUpgradeControl::stopDownloadThread()
{
    if (m_downloadWorker) {
        m_downloadWorker->setStop(true);
        if (m_downloadThread && m_downloadThread->isRunning())
            m_downloadWorker.reset(); // deleteLater(): destroyed on its thread, aborting its transfer
        else
            delete m_downloadWorker.release(); // its thread never ran: nothing else touches it
    }
    if (!m_downloadThread)
        return;
    QThread* thread = m_downloadThread.get();
    thread->quit();
    if (thread->wait(1500))
        return;
    thread->requestInterruption();
    thread->quit();
    if (thread->wait(500))
        return;
    // The worker never blocks, so this means the thread is stuck in the
    // system (a hung disk write). Shutdown must not wait for it.
    qCWarning(lcUpdate) << "CUpgradeControl: download thread did not end; terminating it";
    thread->terminate();
    if (!thread->wait(500)) {
        // Deleting a running QThread aborts the process; leave it to the OS.
        (void)m_downloadThread.release();
    }
}
