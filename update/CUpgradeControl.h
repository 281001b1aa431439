#pragma once

#include "firmware/BoundedReply.h"
#include "update/UpdateTrust.h"

#include <QObject>
#include <QString>
#include <memory>

class CDownWorkThread;
class QNetworkAccessManager;
class QNetworkReply;
class QThread;

// What the update controller takes from outside, handed in at construction:
// when the automatic check goes out and the limits of its two transfers.
struct UpdateEnvironment
{
    int autoCheckDelayMs = 1800; // after construction; negative: no automatic check
    TransferBounds check;        // the check request (see CUpgradeControl::defaultCheckBounds)
    TransferBounds installer;    // the installer download
    // A program installed by the package manager must not replace itself:
    // the check still runs and reports a newer version, but nothing is
    // downloaded or started. The product's value is the build's
    // AMPLIQ_DISTRO_PACKAGE.
    bool packageManaged = false;
    // The key update answers are signed with: the build's (see UpdateTrust.h).
    QByteArray updateKey;
    // Test seam: names routed to a loopback address (UpdateTrust.h); empty
    // in the product.
    updatetrust::HostMap hosts;

    static UpdateEnvironment product();
    // The product's, without the automatic check (tests, benches).
    static UpdateEnvironment manualOnly();
};

// The application's own update: asks the server whether a newer version
// exists, downloads the offered installer on a thread of its own, checks its
// SHA-256 and starts it. A QML singleton owned by the engine.
class CUpgradeControl : public QObject
{
    Q_OBJECT
    // True in a build for a distribution package: the upgrade window then
    // points at the package manager instead of offering the download.
    Q_PROPERTY(bool packageManaged READ packageManaged NOTIFY packageManagedChanged)
public:
    enum UPC_Status
    {
        UPC_Unknow = 0,
        UPC_Start,
        UPC_Download,
        UPC_Finished,
        UPC_Canceled,
        UPC_Access,
        UPC_NetworkError,
        UPC_Install,
    };
    Q_ENUM(UPC_Status)

    // The product's environment: the automatic check 1800 ms after construction.
    explicit CUpgradeControl(QObject* parent = nullptr);
    CUpgradeControl(const UpdateEnvironment& env, QObject* parent);
    ~CUpgradeControl() override;

    // What the last check answer offered.
    QString downloadUrl() const { return m_downloadUrl; }
    QString expectedSha256() const { return m_expectedSha256; }
    QString latestVersion() const { return m_latestVersion; }
    QString installerPath() const { return m_installerPath; }
    bool packageManaged() const { return m_packageManaged; }
    // Seam for tests of the packaged behaviour in a build without it; not
    // reachable from QML.
    void setPackageManaged(bool managed);

    // Limits of the check request and of the installer download. A check
    // whose answer stalls, trickles past its deadline or grows past its
    // bound fails like a network error, so a hostile or broken server can
    // neither leave a check waiting for ever nor fill memory.
    static TransferBounds defaultCheckBounds();
    static TransferBounds defaultInstallerBounds();

signals:
    void packageManagedChanged();
    void updateStatus(int status);
    void emitdownloadProgress(const QString& progress);
    void needUpdate2(const QString& version, const QString& desc);
    void manualCheckFinished(bool needUpdate, const QString& currentVersion, const QString& latestVersion, const QString& desc,
                             const QString& downloadUrl, const QString& message);
    // startUpdate found the offer untrusted: nothing is fetched; reason says
    // why (translated), downloadUrl is what the user may open in a browser.
    void installRefused(const QString& reason, const QString& downloadUrl);

public slots:
    void slotDownloadFinish(const QString& name);

public:
    Q_INVOKABLE void startUpdate(const QString& url);
    Q_INVOKABLE void stopUpdate();
    Q_INVOKABLE void startInstall();
    Q_INVOKABLE void checkUpdate(const QString& apiUrl);
    Q_INVOKABLE void checkUpdateNow();
    Q_INVOKABLE void ignoreVersion(const QString& version);
    // Why the last offer would not be installed; empty when it would.
    Q_INVOKABLE QString installRefusalReason() const;

private:
    // Calls deleteLater() instead of delete: the worker must die on its thread.
    struct DeleteLater
    {
        void operator()(QObject* object) const;
    };

    QString buildCheckUrl(const QString& path) const;
    void requestCheckUpdate(const QString& url, bool manual);
    void handleCheckReply(QNetworkReply* reply, const BoundedReply* guard, bool manual);
    static QString currentVersion();
    // Ends the download thread without ever blocking shutdown for long.
    void stopDownloadThread();

    QString m_downloadUrl;
    QString m_installerPath;
    const TransferBounds m_checkBounds;
    const TransferBounds m_installerBounds;                         // taken by the download worker when it is created
    std::unique_ptr<QThread> m_downloadThread;                      //!< created by the first startUpdate
    std::unique_ptr<CDownWorkThread, DeleteLater> m_downloadWorker; //!< lives on m_downloadThread
    QNetworkAccessManager* m_networkManager = nullptr;              //!< child, created by the first check
    QString m_expectedSha256;
    QString m_latestVersion;
    bool m_verified = false; //!< the installer file passed the digest check
    const QByteArray m_updateKey;
    const updatetrust::HostMap m_hosts;
    updatetrust::Signature m_signature = updatetrust::Signature::Absent; //!< of the last offer
    bool m_packageManaged = false;
};
