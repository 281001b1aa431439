// Presence of the FEL device and reachability of the server.
#include "firmware/PresenceProbe.h"
#include "firmware/ServerAddress.h"
#include "firmware/SystemManager.h"
#include "platform/FelTool.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>

// Tracks whether the FEL device and the server can be reached, and turns the answers into signals.
// The device check has two routes, a blocking one on the calling thread and one on the thread
// pool. Both end in applyConnectionStates, which stores the results and announces them. The server
// probe is driven by network events and keeps a state of its own.
bool SystemManager::checkUsbDevice(const QString& vid, const QString& pid)
{
    return PresenceProbe::checkUsbDevice(vid, pid, m_usbSysfsRoot, [this](const QString& m) { writeSystemLog(m); });
}

bool SystemManager::checkFelDevice()
{
    return PresenceProbe::checkFelDevice(
        felToolPath(m_appDir), [this](const QString& m) { writeSystemLog(m); }, nullptr, m_felLimits);
}

void SystemManager::requestConnectionStateRefresh(bool force)
{
    // A request made during a running check is dropped, not queued, and its force flag goes with
    // it.
    if (m_connectionCheckBusy) {
        writeSystemLog(QStringLiteral("requestConnectionStateRefresh skipped: check already in progress."));
        return;
    }
    m_connectionCheckBusy = true;

    // The task gets copies and the guard only, never the manager itself.
    const TaskGuardPtr guard = m_guard;
    const QString sysRoot = m_usbSysfsRoot;
    const QString tool = felToolPath(m_appDir);
    const PresenceProbe::FelLimits limits = m_felLimits;
    QThreadPool::globalInstance()->start([guard, sysRoot, tool, limits, force] {
        const PresenceProbe::Log log = [guard](const QString& m) { guard->log(m); };
        const bool usb
            = PresenceProbe::checkUsbDevice(QString::fromLatin1(PresenceProbe::felVendorId),
                                            QString::fromLatin1(PresenceProbe::felProductId), sysRoot, log, guard->cancelFlag());
        // The tool runs only if the USB check found the device and the owner has not detached
        // meanwhile; otherwise fel is false.
        const bool fel = usb && !guard->isCancelled() && PresenceProbe::checkFelDevice(tool, log, guard->cancelFlag(), limits);
        // Queued to the manager's thread, so the pool thread never touches its members. The final
        // false makes applyConnectionStates release the busy flag.
        guard->post<SystemManager>(
            [force, usb, fel](SystemManager* manager) { manager->applyConnectionStates(force, usb, fel, false); });
    });
}

// Returns with both states up to date, which startUpgrade needs because it asks felReady()
// straight after. The busy flag is ignored here, so a pool check may still be under way and apply
// its own result later.
void SystemManager::updateConnectionStates(bool force)
{
    const bool usb
        = checkUsbDevice(QString::fromLatin1(PresenceProbe::felVendorId), QString::fromLatin1(PresenceProbe::felProductId));
    const bool fel = usb && checkFelDevice();
    applyConnectionStates(force, usb, fel, true);
}

void SystemManager::applyConnectionStates(bool force, bool usb, bool fel, bool synchronous)
{
    const QString summary = synchronous ? QStringLiteral("updateConnectionStates: usbConnected=%1 felReady=%2")
                                        : QStringLiteral("requestConnectionStateRefresh completed: usbConnected=%1 felReady=%2");
    writeSystemLog(summary.arg(QString::number(int(usb)), QString::number(int(fel))));
    // With force both signals go out even if nothing changed. Without it, going from usb=1 fel=1
    // to usb=0 fel=0 emits both, and a directly connected slot of the first still finds the old
    // m_felReady.
    if (force || usb != m_usbConnected) {
        m_usbConnected = usb;
        writeSystemLog(QStringLiteral("usbConnectedChanged emitted. newValue=%1").arg(int(usb)));
        emit usbConnectedChanged();
    }
    if (force || fel != m_felReady) {
        m_felReady = fel;
        writeSystemLog(QStringLiteral("felReadyChanged emitted. newValue=%1").arg(int(fel)));
        emit felReadyChanged();
    }
    // A synchronous pass must leave the flag alone, since a pool check may own it. It falls after
    // the signals, so a refresh requested directly from their slots is skipped.
    if (!synchronous)
        m_connectionCheckBusy = false;
}

void SystemManager::requestServerStatus()
{
    QNetworkRequest request(QUrl(buildApiUrl(QStringLiteral("/api/mcu/firmware_list"))));
    // Followed, but never from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Ampliq"));
    TransferLimits::askForPlainBody(request);
    QNetworkReply* reply = network()->get(request);
    // Only the status line matters: the body is never read, and a server
    // that holds the answer back is given up within one probe period, so
    // probes never pile up on the host's connections.
    const BoundedReply* guard = new BoundedReply(reply, m_bounds.probe);
    connect(reply, &QNetworkReply::finished, this, [this, reply, guard] {
        // Reads as 0 when no HTTP answer arrived, because the attribute is then invalid.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QNetworkReply::NetworkError error = guard->failed() ? reply->error() : QNetworkReply::NoError;
        const bool connected = ServerAddress::probeReachable(guard->failed(), status);
        writeSystemLog(QStringLiteral("requestServerStatus finished. error=%1(%2) httpStatus=%3 connected=%4")
                           .arg(QString::number(int(error)), guard->failed() ? guard->errorText() : QStringLiteral("none"),
                                QString::number(status), QString::number(int(connected))));
        if (connected != m_serverConnected) {
            m_serverConnected = connected;
            emit serverConnectedChanged();
        }
        // Deferred, because the reply is still emitting finished at this point.
        reply->deleteLater();
    });
}
