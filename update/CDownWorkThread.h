#pragma once

#include "firmware/BoundedReply.h"
#include "update/UpdateTrust.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <atomic>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

// Downloads the installer into its file. A worker object that lives on the
// controller's download thread: everything it owns (network manager, reply,
// file) is created and used on that thread only. The one value shared with
// the GUI thread is the stop flag.
class CDownWorkThread : public QObject
{
    Q_OBJECT
public:
    // url: the installer URL, fixed for the worker's lifetime.
    // folder: where the installer file is written.
    // bounds: size, stall and deadline limits of the transfer.
    // hosts: the test seam of UpdateTrust.h (empty in the product).
    CDownWorkThread(const QString& url, const QString& folder, const TransferBounds& bounds,
                    const updatetrust::HostMap& hosts = {}, QObject* parent = nullptr);
    ~CDownWorkThread() override;

    // Written by the GUI thread, read by the download thread.
    void setStop(bool stop) { m_stop.store(stop); }

signals:
    void sigFinished(const QString& name);
    void sigDownloadStatus(int status);
    void emitdownloadProgress(const QString& progress);

public slots:
    // Starts one download of the URL into the installer file.
    void processMount();
    // A stop request: the partial file goes at once and the transfer is
    // aborted, which ends it as cancelled.
    void abortTransfer();

private:
    // Takes one block of the body; false when it could not be written.
    bool store(const QByteArray& block);
    void onProgress(qint64 received, qint64 total);
    void onFinished();
    // Closes and deletes the partial file; no more data is written.
    void discardFile();

    QNetworkAccessManager* m_manager = nullptr; // child, download thread
    QFile* m_file = nullptr;                    // child, download thread
    QPointer<QNetworkReply> m_reply;            // child of m_manager while a transfer runs
    QPointer<BoundedReply> m_guard;             // child of m_reply
    TransferBounds m_bounds;
    updatetrust::HostMap m_hosts;
    QUrl m_url;
    QString m_folder;
    QString m_path;
    std::atomic_bool m_stop { false }; //!< set by the GUI thread to request a stop
    bool m_cancelled = false;          //!< this transfer was stopped (download thread only)
};
