#pragma once

#include "core/GenTool.h"
#include "core/SettingsKeys.h"
#include "firmware/BoundedReply.h"
#include "firmware/PresenceProbe.h"
#include "firmware/SystemLog.h"
#include "firmware/TaskGuard.h"
#include "platform/ScriptTrust.h"

#include <QAbstractNativeEventFilter>
#include <QStringList>
#include <memory>

class GenSettings;
class QNetworkAccessManager;
class QTimer;
class UdevMonitor;
class ConnectionMonitor;
class FelDriverActions;
class FirmwareUpgrade;

// The limits of the manager's requests (see TransferBounds).
struct FirmwareTransferBounds
{
    // The largest SPI flash sunxi-fel's spiflash-write can address (3-byte
    // addresses): no image for the instrument can be larger.
    static constexpr qint64 kFlashBytes = 16 * 1024 * 1024;

    TransferBounds probe;     // the status line only, within one probe period
    TransferBounds catalogue; // a few MiB, within 30 s
    TransferBounds image;     // the flash size, stall limit plus a size-bound deadline

    static FirmwareTransferBounds defaults();
};

// Everything the manager takes from outside, in one value handed in at
// construction: the places it looks in, the program it elevates through, its
// intervals, the log's clock and the limits of its requests. product() holds
// the real places and intervals; tests and benches start from it and change
// what they need.
struct FirmwareEnvironment
{
    QString applicationDir;   // "plugins/sunxi-tools" and the driver scripts are looked up here
    QString usbSysfsRoot;     // where the USB devices are listed (/sys/bus/usb/devices)
    QString elevationProgram; // pkexec on Linux; empty: none installed
    int statusIntervalMs = 10000;
    int startupCheckDelayMs = 1500;
    int waitBeforeDownloadMs = 1000;
    int waitAfterFlashMs = 2000;
    SystemLog::Clock logClock; // null: the local clock
    FirmwareTransferBounds bounds = FirmwareTransferBounds::defaults();
    PresenceProbe::FelLimits felProbe; // how long sunxi-fel may take to answer "version"
    ScriptTrustRule scriptTrust;       // whose files the driver scripts must be to run as root
    // Where the package's udev rule sits when it is installed (any one of
    // them): then the install action has nothing to do.
    QStringList packagedUdevRules;

    static FirmwareEnvironment product();
};

// The tool that looks after the instrument's controller: whether it sits in
// the Allwinner USB boot mode (FEL) and sunxi-fel reaches it, whether the
// firmware server answers, which firmware types it offers; it downloads and
// writes a firmware set, runs the FEL driver actions and packs the logs.
// Those three jobs sit in pieces of their own (ConnectionMonitor,
// FirmwareUpgrade, FelDriverActions) that reach each other only through
// this interface.
//
// Threads: everything here is GUI-thread state. Presence checks and driver
// actions run on the global thread pool and come back as queued calls
// through a TaskGuard, so a task still running at shut-down never touches a
// destroyed manager. The system log is the only thing both sides write.
class SystemManager : public GenTool, public QAbstractNativeEventFilter
{
    Q_OBJECT
    Q_PROPERTY(QStringList mcuTypes READ mcuTypes NOTIFY mcuTypesChanged FINAL)
    Q_PROPERTY(bool usbConnected READ usbConnected NOTIFY usbConnectedChanged FINAL)
    Q_PROPERTY(bool felReady READ felReady NOTIFY felReadyChanged FINAL)
    Q_PROPERTY(bool serverConnected READ serverConnected NOTIFY serverConnectedChanged FINAL)
    Q_PROPERTY(QString serverHost READ serverHost NOTIFY serverHostChanged FINAL)
    Q_PROPERTY(int docsPort READ docsPort NOTIFY docsPortChanged FINAL)
    Q_PROPERTY(int apiPort READ apiPort NOTIFY apiPortChanged FINAL)
    Q_PROPERTY(bool felDriverInstallBusy READ felDriverInstallBusy NOTIFY felDriverInstallBusyChanged FINAL)
    // True where the driver actions raise the Windows permission prompt; the
    // settings page words its request after it.
    Q_PROPERTY(bool windowsPermissionPrompt READ windowsPermissionPrompt CONSTANT FINAL)

public:
    SystemManager(GenApplication* app, GenToolHost* toolbox, const FirmwareEnvironment& env = FirmwareEnvironment::product());
    ~SystemManager() override;

    void setToolbox(GenToolHost* toolbox) override;

    // Windows device-change notifications; never consumes a message.
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

    // Presence of the FEL device: asynchronous on the pool (skipped while
    // one runs), or synchronous on the calling thread (start of an upgrade).
    void requestConnectionStateRefresh(bool force);
    void updateConnectionStates(bool force);
    bool checkUsbDevice(const QString& vid, const QString& pid);
    bool checkFelDevice();
    // A device change, in the Windows codes (the udev monitor maps to them).
    void handleDeviceChange(quintptr wParam);

    void requestServerStatus();

    void writeSystemLog(const QString& message);
    QString firmwareCacheDir() const;

    QStringList mcuTypes() const;
    bool usbConnected() const;
    bool felReady() const;
    bool serverConnected() const;
    bool felDriverInstallBusy() const;
    bool windowsPermissionPrompt() const;
    bool connectionCheckBusy() const;
    int flashStep() const;

    // The toolbox creates its manager with the product's environment; a test
    // that drives the toolbox's own manager replaces the whole value before
    // the event loop starts.
    void setEnvironment(const FirmwareEnvironment& env);
    FirmwareEnvironment environment() const;
    QString applicationDir() const { return m_appDir; }
    FirmwareTransferBounds transferBounds() const;
    UdevMonitor* udevMonitor() const { return m_udevMonitor; }

signals:
    void logMessage(const QString& msg);
    void upgradeFinished(bool ok);
    void progressChanged(int value);
    void mcuTypesChanged();
    void usbConnectedChanged();
    void felReadyChanged();
    void serverConnectedChanged();
    void serverHostChanged();
    void docsPortChanged();
    void apiPortChanged();
    void felDriverInstallBusyChanged();
    void felDriverInstallFinished(bool ok, const QString& message);

private slots:
    void slotlogMessage(const QString& msg);

public:
    Q_INVOKABLE void requestMcuTypes(const QString& api);
    Q_INVOKABLE void startUpgrade(const QString& type);
    Q_INVOKABLE QString systemLogFilePath();
    Q_INVOKABLE QString exportLogsArchive();
    Q_INVOKABLE QString serverHost() const { return m_serverHost; }
    Q_INVOKABLE void setServerHost(const QString& host);
    Q_INVOKABLE int docsPort() const { return m_docsPort; }
    Q_INVOKABLE void setDocsPort(int port);
    Q_INVOKABLE int apiPort() const { return m_apiPort; }
    Q_INVOKABLE void setApiPort(int port);
    Q_INVOKABLE QString docsZhUrl() const;
    Q_INVOKABLE QString docsEnUrl() const;
    Q_INVOKABLE void installFelDriver();
    Q_INVOKABLE void uninstallFelDriver();
    Q_INVOKABLE void launchLegacyFelDriverInstaller();
    // The "version" member of a type's catalogue entry, or "" when the
    // entry has none (or the type is unknown).
    Q_INVOKABLE QString firmwareVersion(const QString& type) const;

private:
    GenSettings* settings() const;
    bool storePort(int& current, int port, const SettingsKeys::Key<int>& key);
    QString buildApiUrl(const QString& path) const;
    QNetworkAccessManager* network();
    void deferredInit();

    void onDeviceAction(quintptr code, const QString& action);

    // Declaration order follows the data model; all GUI-thread only.
    QNetworkAccessManager* m_network = nullptr; // child, created on first use
    QString m_serverHost;
    int m_docsPort = 8000;
    int m_apiPort = 8078;
    QTimer* m_statusTimer = nullptr; // child

    bool m_filterInstalled = false;

    QString m_appDir;
    SystemLog::Clock m_logClock; // as handed in; null: the local clock
    int m_startupCheckDelayMs = 1500;

    std::unique_ptr<SystemLog> m_log;
    TaskGuardPtr m_guard;                      // shared with running pool tasks
    ConnectionMonitor* m_connection = nullptr; // child; its pool check has a guard of its own
    FelDriverActions* m_driver = nullptr;      // child; its tasks have a guard of their own
    FirmwareUpgrade* m_upgrade = nullptr;      // child, deleted before the log and the network
    UdevMonitor* m_udevMonitor = nullptr;      // child
};
