#include "firmware/SystemManager.h"

#include "core/GenSettings.h"
#include "core/GenToolHost.h"
#include "core/LogCategories.h"
#include "firmware/ConnectionMonitor.h"
#include "firmware/DriverAction.h"
#include "firmware/FelDriverActions.h"
#include "firmware/FirmwareUpgrade.h"
#include "firmware/FlashProgress.h"
#include "firmware/ServerAddress.h"
#include "platform/DeviceChange.h"
#include "platform/Elevation.h"
#include "platform/LogArchive.h"
#include "platform/UdevMonitor.h"
#include "platform/UsbPresence.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QStandardPaths>
#include <QTimer>

namespace {
using namespace SettingsKeys;
} // namespace

FirmwareTransferBounds FirmwareTransferBounds::defaults()
{
    FirmwareTransferBounds b;
    // The status line must arrive within one 10 s probe period, so that
    // probes never pile up on the host's few connections.
    b.probe.headersOnly = true;
    b.probe.silenceMs = 9000;
    b.probe.deadlineMs = 9000;
    b.catalogue.maxBytes = 4 * 1024 * 1024;
    b.catalogue.silenceMs = 15000;
    b.catalogue.deadlineMs = 30000;
    b.image.maxBytes = kFlashBytes;
    b.image.silenceMs = 30000;
    // Derived from the largest possible image, 16,777,216 bytes, so this one deadline does not
    // depend on the size of the image being fetched.
    b.image.deadlineMs = TransferLimits::deadlineFor(kFlashBytes);
    return b;
}

FirmwareEnvironment FirmwareEnvironment::product()
{
    FirmwareEnvironment env;
    // applicationDirPath() needs an application object; without one the directory stays empty.
    env.applicationDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    env.usbSysfsRoot = defaultUsbSysfsRoot();
    env.elevationProgram = defaultElevationProgram();
    env.packagedUdevRules = packagedUdevRulePaths();
    return env;
}

SystemManager::SystemManager(GenApplication* app, GenToolHost* toolbox, const FirmwareEnvironment& env)
    : GenTool(app, toolbox)
    , m_serverHost(QString::fromLatin1(ServerAddress::defaultHost))
{
    // The log asks the settings store on every line; the store outlives the
    // manager (the toolbox deletes it later), and pool tasks reach the log
    // only through the guard, which is cut before the manager goes.
    m_log = std::make_unique<SystemLog>(SystemLog::defaultFolder(), [this] {
        GenSettings* s = settings();
        return s && s->value(UsbDebugEnabled);
    });
    m_guard = std::make_shared<TaskGuard>(this, [log = m_log.get()](const QString& m) { log->write(m); });
    m_connection = new ConnectionMonitor([log = m_log.get()](const QString& m) { log->write(m); }, this);
    connect(m_connection, &ConnectionMonitor::usbConnectedChanged, this, &SystemManager::usbConnectedChanged);
    connect(m_connection, &ConnectionMonitor::felReadyChanged, this, &SystemManager::felReadyChanged);
    connect(m_connection, &ConnectionMonitor::serverConnectedChanged, this, &SystemManager::serverConnectedChanged);
    m_driver = new FelDriverActions([log = m_log.get()](const QString& m) { log->write(m); }, this);
    connect(m_driver, &FelDriverActions::busyChanged, this, &SystemManager::felDriverInstallBusyChanged);
    connect(m_driver, &FelDriverActions::finished, this, &SystemManager::felDriverInstallFinished);
    connect(m_driver, &FelDriverActions::actionEnded, this, [this] { requestConnectionStateRefresh(true); });
    FirmwareUpgradeHooks hooks;
    hooks.log = [log = m_log.get()](const QString& m) { log->write(m); };
    hooks.network = [this] { return network(); };
    hooks.felReadyNow = [this] {
        updateConnectionStates(false);
        return felReady();
    };
    m_upgrade = new FirmwareUpgrade(std::move(hooks), this);
    connect(m_upgrade, &FirmwareUpgrade::typesChanged, this, &SystemManager::mcuTypesChanged);
    connect(m_upgrade, &FirmwareUpgrade::logMessage, this, &SystemManager::logMessage);
    connect(m_upgrade, &FirmwareUpgrade::progressChanged, this, &SystemManager::progressChanged);
    connect(m_upgrade, &FirmwareUpgrade::finished, this, &SystemManager::upgradeFinished);
    m_statusTimer = new QTimer(this);
    connect(m_statusTimer, &QTimer::timeout, this, &SystemManager::requestServerStatus);
    setEnvironment(env);

    if (GenSettings* s = settings()) {
        m_serverHost = ServerAddress::normalizeServerHost(s->sValue(ServerHost.keyName(), m_serverHost, ServerHost.groupName()));
        m_docsPort = ServerAddress::validPort(s->value(DocsPort), ServerAddress::defaultDocsPort);
        m_apiPort = ServerAddress::validPort(s->value(ApiPort), ServerAddress::defaultApiPort);
    }
    writeSystemLog(QStringLiteral("SystemManager constructed. appDir=%1").arg(m_appDir));

    connect(this, &SystemManager::logMessage, this, &SystemManager::slotlogMessage, Qt::DirectConnection);

    m_udevMonitor = new UdevMonitor(this);
    connect(m_udevMonitor, &UdevMonitor::deviceChanged, this, &SystemManager::onDeviceAction);

    QTimer::singleShot(0, this, &SystemManager::deferredInit);
}

SystemManager::~SystemManager()
{
    writeSystemLog(QStringLiteral("SystemManager destructing."));
    if (m_filterInstalled && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        writeSystemLog(QStringLiteral("Native event filter removed."));
    }
    // From here on no pool task logs or delivers; programs they run are
    // killed so that the pool (which the application waits for) drains.
    m_guard->detach();
    m_connection->detach();
    m_driver->detach();
    // A flashing step still running is killed, and no reply or process
    // reaches the upgrade once the log and the network are gone.
    delete m_upgrade;
    m_upgrade = nullptr;
    delete m_network;
    m_network = nullptr;
}

void SystemManager::setToolbox(GenToolHost* toolbox)
{
    GenTool::setToolbox(toolbox);
    registerToolType(this, "GenTool.SystemManager", "SystemManager");
}

// Looked up on each call because the toolbox can be set after construction. Callers must expect
// null.
GenSettings* SystemManager::settings() const
{
    return m_toolbox ? m_toolbox->genSettings() : nullptr;
}

void SystemManager::setEnvironment(const FirmwareEnvironment& env)
{
    m_appDir = env.applicationDir;
    m_upgrade->setPlaces(
        { env.applicationDir, env.bounds.catalogue, env.bounds.image, env.waitBeforeDownloadMs, env.waitAfterFlashMs });
    m_connection->setPlaces({ env.applicationDir, env.usbSysfsRoot, env.felProbe, env.bounds.probe });
    m_driver->setPlaces({ env.applicationDir, env.elevationProgram, env.scriptTrust, env.packagedUdevRules });
    m_statusTimer->setInterval(env.statusIntervalMs);
    m_startupCheckDelayMs = env.startupCheckDelayMs;
    m_logClock = env.logClock;
    m_log->setClock(env.logClock ? env.logClock : SystemLog::Clock([] { return QDateTime::currentDateTime(); }));
}

FirmwareEnvironment SystemManager::environment() const
{
    FirmwareEnvironment env;
    env.applicationDir = m_appDir;
    env.usbSysfsRoot = m_connection->places().usbSysfsRoot;
    env.elevationProgram = m_driver->places().elevationProgram;
    env.statusIntervalMs = m_statusTimer->interval();
    env.startupCheckDelayMs = m_startupCheckDelayMs;
    env.waitBeforeDownloadMs = m_upgrade->places().waitBeforeDownloadMs;
    env.waitAfterFlashMs = m_upgrade->places().waitAfterFlashMs;
    env.logClock = m_logClock;
    env.bounds = transferBounds();
    env.felProbe = m_connection->places().felProbe;
    env.scriptTrust = m_driver->places().scriptTrust;
    env.packagedUdevRules = m_driver->places().packagedUdevRules;
    return env;
}

void SystemManager::deferredInit()
{
    writeSystemLog(QStringLiteral("Deferred initialization started."));
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installNativeEventFilter(this);
        m_filterInstalled = true;
        writeSystemLog(QStringLiteral("Native event filter installed."));
    }
    // Linux stand-in for the device-change messages.
    const bool udev = m_udevMonitor->start();
    writeSystemLog(QStringLiteral("udev monitor started. active=%1").arg(int(udev)));

    // The timer first fires after a full interval, 10 s by default, so the first probe is sent
    // directly.
    requestServerStatus();
    m_statusTimer->start();
    requestMcuTypes(QString());
    // With this object as context, the pending call is dropped if the manager is destroyed first.
    QTimer::singleShot(m_startupCheckDelayMs, this, [this] { requestConnectionStateRefresh(true); });
}

// --- server address -------------------------------------------------------

QString SystemManager::buildApiUrl(const QString& path) const
{
    return ServerAddress::buildApiUrl(m_serverHost, m_apiPort, path);
}

QString SystemManager::docsZhUrl() const
{
    return ServerAddress::docsZhUrl(m_serverHost, m_docsPort);
}

QString SystemManager::docsEnUrl() const
{
    return ServerAddress::docsEnUrl(m_serverHost, m_docsPort);
}

void SystemManager::setServerHost(const QString& host)
{
    const QString h = ServerAddress::normalizeServerHost(host);
    if (h == m_serverHost)
        return;
    // Set before the signal and the requests, because receivers read the member and buildApiUrl
    // builds from it.
    m_serverHost = h;
    if (GenSettings* s = settings())
        s->setValue(ServerHost, h);
    emit serverHostChanged();
    requestServerStatus();
    requestMcuTypes(QString());
}

// The port, or the fallback when it is out of range, kept and stored; false
// when that is the value already in use.
bool SystemManager::storePort(int& current, int port, const SettingsKeys::Key<int>& key)
{
    // An out-of-range port does not leave the current one alone: 70000 entered over a custom port
    // puts the key's default back, and that counts as a change.
    const int p = ServerAddress::validPort(port, key.defaultValue);
    if (p == current)
        return false;
    current = p;
    if (GenSettings* s = settings())
        s->setValue(key, p);
    return true;
}

// No request follows, since the docs port appears only in the documentation URLs, which are built
// on each call.
void SystemManager::setDocsPort(int port)
{
    if (storePort(m_docsPort, port, DocsPort))
        emit docsPortChanged();
}

// The status probe's address contains this port, so a change makes the last server state out of
// date; the probe and the type list are requested again at once.
void SystemManager::setApiPort(int port)
{
    if (!storePort(m_apiPort, port, ApiPort))
        return;
    emit apiPortChanged();
    requestServerStatus();
    requestMcuTypes(QString());
}

QNetworkAccessManager* SystemManager::network()
{
    // Created on first use and then shared by later requests, so they draw on the same
    // connections.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return m_network;
}

// --- logging ----------------------------------------------------------------

QString SystemManager::systemLogFilePath()
{
    // Works with logging off too, and creates the log folder as a side effect, so a later
    // exportLogsArchive finds the folder present.
    return m_log->filePath();
}

void SystemManager::writeSystemLog(const QString& message)
{
    m_log->write(message);
}

QString SystemManager::firmwareCacheDir() const
{
    return FirmwareUpgrade::cacheDir();
}

void SystemManager::slotlogMessage(const QString& msg)
{
    qCDebug(lcFirmware) << "SystemManager::slotlogMessage" << msg;
    QString text = msg;
    text.remove(QLatin1Char('\r'));
    writeSystemLog(QStringLiteral("logMessage: %1").arg(text));
    if (const auto value = FlashProgress::fromMessage(text, flashStep()))
        emit progressChanged(*value);
}

// --- device changes -----------------------------------------------------------

bool SystemManager::nativeEventFilter(const QByteArray& eventType, void* message, long* /*result*/)
{
    quint32 id = 0;
    quintptr wParam = 0;
    // id and wParam mean something only when decoding succeeds, so this test must stay ahead of
    // the one below.
    if (!DeviceChange::decodeNativeMessage(eventType, message, &id, &wParam))
        return false;
    // The filter sees every native message of the application, so nothing is logged until the
    // message has proved to be a handled device change.
    if (id != DeviceChange::windowsMessage || !DeviceChange::isHandledCode(wParam))
        return false;
    qCDebug(lcFirmware) << "SystemManager::nativeEventFilter"
                        << "enter" << id;
    handleDeviceChange(wParam);
    return false;
}

void SystemManager::onDeviceAction(quintptr code, const QString& action)
{
    writeSystemLog(QStringLiteral("udev event received. action=%1").arg(action));
    handleDeviceChange(code);
}

void SystemManager::handleDeviceChange(quintptr wParam)
{
    // Tested again here because the udev path and outside callers arrive without the filter's
    // check.
    if (!DeviceChange::isHandledCode(wParam))
        return;
    // Udev events produce this line as well; the "udev event received" line just before it tells
    // the two sources apart.
    writeSystemLog(QStringLiteral("WM_DEVICECHANGE received. wParam=%1").arg(QString::number(wParam)));
    requestConnectionStateRefresh(false);
}

bool SystemManager::checkUsbDevice(const QString& vid, const QString& pid)
{
    return m_connection->checkUsbDevice(vid, pid);
}

bool SystemManager::checkFelDevice()
{
    return m_connection->checkFelDevice();
}

void SystemManager::requestConnectionStateRefresh(bool force)
{
    m_connection->requestRefresh(force);
}

void SystemManager::updateConnectionStates(bool force)
{
    m_connection->updateNow(force);
}

void SystemManager::requestServerStatus()
{
    // The address is built anew for each probe, so the next timer tick follows a changed host or
    // port without restarting the timer.
    m_connection->requestServerStatus(network(), buildApiUrl(QStringLiteral("/api/mcu/firmware_list")));
}

bool SystemManager::usbConnected() const
{
    return m_connection->usbConnected();
}

bool SystemManager::felReady() const
{
    return m_connection->felReady();
}

bool SystemManager::serverConnected() const
{
    return m_connection->serverConnected();
}

bool SystemManager::connectionCheckBusy() const
{
    return m_connection->checkBusy();
}

void SystemManager::installFelDriver()
{
    m_driver->install();
}

void SystemManager::uninstallFelDriver()
{
    m_driver->uninstall();
}

void SystemManager::launchLegacyFelDriverInstaller()
{
    m_driver->launchLegacyInstaller();
}

bool SystemManager::felDriverInstallBusy() const
{
    return m_driver->busy();
}

// Does its work on the calling thread and returns the archive's path, or an empty string on
// failure. A missing log folder ends it before anything on the desktop is touched.
QString SystemManager::exportLogsArchive()
{
    const QString source = SystemLog::defaultFolder();
    if (!QDir(source).exists()) {
        writeSystemLog(QStringLiteral("exportLogsArchive aborted: sourceDir missing. path=%1").arg(source));
        return QString();
    }
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir().mkpath(desktop);
    const QString archive = desktop + QStringLiteral("/Ampliq_logs.zip");
    // An archive left from an earlier export is removed first, so that the existence test at the
    // end speaks for this run.
    QFile::remove(archive);

    const LogArchiveResult r = createLogArchive(source, archive);
    writeSystemLog(
        QStringLiteral("exportLogsArchive finished. ok=%1 exitCode=%2 archive=%3 stdout=%4 stderr=%5")
            .arg(QString::number(int(r.ok)), QString::number(r.exitCode), archive, r.stdOut.simplified(), r.stdErr.simplified()));
    // All three must hold: a run reported as ok with exit code 1, or one that left no file, gives
    // an empty string.
    return (r.ok && r.exitCode == 0 && QFile::exists(archive)) ? archive : QString();
}

// --- catalogue, download and flash -------------------------------------------

FirmwareTransferBounds SystemManager::transferBounds() const
{
    FirmwareTransferBounds bounds;
    bounds.probe = m_connection->places().probe;
    bounds.catalogue = m_upgrade->places().catalogue;
    bounds.image = m_upgrade->places().image;
    return bounds;
}

void SystemManager::requestMcuTypes(const QString& api)
{
    m_upgrade->requestCatalogue(api.isEmpty() ? buildApiUrl(QStringLiteral("/api/mcu/firmware_list")) : api);
}

QStringList SystemManager::mcuTypes() const
{
    return m_upgrade->types();
}

QString SystemManager::firmwareVersion(const QString& type) const
{
    return m_upgrade->version(type);
}

void SystemManager::startUpgrade(const QString& type)
{
    m_upgrade->start(type);
}

int SystemManager::flashStep() const
{
    // Messages still arrive while the manager is torn down.
    return m_upgrade ? m_upgrade->flashStep() : 0;
}

bool SystemManager::windowsPermissionPrompt() const
{
    // The property is declared CONSTANT, so bindings do not follow changes; the answer has to stay
    // the same for the life of the object.
    return permissionPrompt() == PermissionPrompt::Windows;
}
