#pragma once

#include "firmware/BoundedReply.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Where the download and flash steps look, how long they wait and how much
// they take.
struct FirmwareUpgradePlaces
{
    QString applicationDir; // "plugins/sunxi-tools" is looked up here first
    TransferBounds catalogue;
    TransferBounds image;
    int waitBeforeDownloadMs = 1000; // the controller settles after the FEL check
    int waitAfterFlashMs = 2000;     // before the cache is cleared
};

// What the upgrade takes from the system manager, as calls on its public
// face: the log, the shared network access and a presence check that runs
// on the calling thread.
struct FirmwareUpgradeHooks
{
    std::function<void(const QString&)> log;
    std::function<QNetworkAccessManager*()> network;
    std::function<bool()> felReadyNow;
};

// The system manager's firmware catalogue, the image downloads into the
// cache and the three sunxi-fel write steps with their progress messages.
// Owns the catalogue, the plan of the running upgrade, the flashing process
// and the cache's bookkeeping; the manager forwards its signals.
//
// GUI thread only. The manager deletes it before its log and network go.
class FirmwareUpgrade : public QObject
{
    Q_OBJECT
public:
    FirmwareUpgrade(FirmwareUpgradeHooks hooks, QObject* parent);
    ~FirmwareUpgrade() override;

    // The folder the images are stored in (created when missing).
    static QString cacheDir();

    void setPlaces(const FirmwareUpgradePlaces& places) { m_places = places; }
    const FirmwareUpgradePlaces& places() const { return m_places; }

    QStringList types() const { return m_types; }
    QString version(const QString& type) const;
    // 0 idle, 1 boot, 2 logo, 3 application image.
    int flashStep() const { return m_flashStep; }

    void requestCatalogue(const QString& url);
    void start(const QString& type);

signals:
    void logMessage(const QString& msg);
    void progressChanged(int value);
    void finished(bool ok);
    void typesChanged();

private:
    void onCatalogueReply(QNetworkReply* reply, const BoundedReply* guard);
    void downloadNext();
    void onDownloadProgress(const QString& url, qint64 received, qint64 total);
    void onDownloadFinished(QNetworkReply* reply, const BoundedReply* guard, const QString& url);
    void refuseDownload(const QString& url, const QString& reason);
    void reportSaveFailure(const QString& path, const QString& error);
    void failDownload(QNetworkReply* reply);
    void startFlashing();
    void runFel(const QString& address, const QString& fileName);
    void onReadStdout();
    void onProcessError(QProcess::ProcessError error);
    void onProcessFinished(int exitCode, QProcess::ExitStatus status);
    void finish(bool ok);
    void clearCachedImages();
    static void waitWithEvents(int ms);

    FirmwareUpgradeHooks m_hooks;
    FirmwareUpgradePlaces m_places;
    QProcess* m_flashProcess = nullptr; // child
    int m_flashStep = 0;
    QStringList m_types;
    QMap<QString, QJsonObject> m_firmwareByType;
    int m_downloadIndex = 0;
    QString m_currentType;
    QStringList m_downloadUrls;
    QPointer<QNetworkReply> m_currentDownload;
    QString m_bootFileName;
    // From start until its end: one plan, one download and one flashing
    // step exist, so a second upgrade is refused meanwhile.
    bool m_running = false;
    // Cache files the upgrades of this run stored, so that clearing the
    // cache also removes images whose names do not end in ".bin".
    QStringList m_storedImages;
};
