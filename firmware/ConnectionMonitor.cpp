/*
 * Keeps three connection states and signals their changes. The two USB-side states come from one
 * pair of probes, run on the global thread pool by requestRefresh() or in place by updateNow();
 * both paths end in apply(), which compares, stores and emits. The server state takes its own path
 * through a bounded network reply and is settled when that reply finishes. Pool tasks hold the
 * shared guard instead of the monitor, so detach() can cut them off at any moment.
 */
#include "firmware/ConnectionMonitor.h"

#include "firmware/ServerAddress.h"
#include "platform/FelTool.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>

ConnectionMonitor::ConnectionMonitor(Log log, QObject* parent)
    : QObject(parent)
    , m_log(log)
    , m_guard(std::make_shared<TaskGuard>(this, log))
{
}

ConnectionMonitor::~ConnectionMonitor()
{
    detach();
}

void ConnectionMonitor::detach()
{
    m_guard->detach();
}

bool ConnectionMonitor::checkUsbDevice(const QString& vid, const QString& pid)
{
    return PresenceProbe::checkUsbDevice(vid, pid, m_places.usbSysfsRoot, m_log);
}

// Blocks the calling thread and passes no cancel flag, so detach() does not reach this probe; the
// limits in m_places.felProbe bound its time.
bool ConnectionMonitor::checkFelDevice()
{
    return PresenceProbe::checkFelDevice(felToolPath(m_places.applicationDir), m_log, nullptr, m_places.felProbe);
}

// A call that comes while a pool check runs is dropped, not queued, and its force is lost with it.
// The busy flag falls again in apply(), once the task has delivered.
void ConnectionMonitor::requestRefresh(bool force)
{
    if (m_checkBusy) {
        m_log(QStringLiteral("requestConnectionStateRefresh skipped: check already in progress."));
        return;
    }
    m_checkBusy = true;

    // The task gets copies and the guard only, never the manager itself.
    const TaskGuardPtr guard = m_guard;
    const QString sysRoot = m_places.usbSysfsRoot;
    const QString tool = felToolPath(m_places.applicationDir);
    const PresenceProbe::FelLimits limits = m_places.felProbe;
    QThreadPool::globalInstance()->start([guard, sysRoot, tool, limits, force] {
        const PresenceProbe::Log log = [guard](const QString& m) { guard->log(m); };
        const bool usb
            = PresenceProbe::checkUsbDevice(QString::fromLatin1(PresenceProbe::felVendorId),
                                            QString::fromLatin1(PresenceProbe::felProductId), sysRoot, log, guard->cancelFlag());
        // The tool is started only when the USB listing showed the device, so fel is never true
        // while usb is false. The cancel test in between spares a process start after detach().
        const bool fel = usb && !guard->isCancelled() && PresenceProbe::checkFelDevice(tool, log, guard->cancelFlag(), limits);
        guard->post<ConnectionMonitor>([force, usb, fel](ConnectionMonitor* monitor) { monitor->apply(force, usb, fel, false); });
    });
}

// Leaves m_checkBusy alone: a pool check may be under way, and its own result still arrives
// through apply() later.
void ConnectionMonitor::updateNow(bool force)
{
    const bool usb
        = checkUsbDevice(QString::fromLatin1(PresenceProbe::felVendorId), QString::fromLatin1(PresenceProbe::felProductId));
    const bool fel = usb && checkFelDevice();
    apply(force, usb, fel, true);
}

// With force both signals go out even when nothing changed, e.g. usb false to false. Each value is
// stored before its signal, so a slot that reads the getter sees the new one.
void ConnectionMonitor::apply(bool force, bool usb, bool fel, bool synchronous)
{
    const QString summary = synchronous ? QStringLiteral("updateConnectionStates: usbConnected=%1 felReady=%2")
                                        : QStringLiteral("requestConnectionStateRefresh completed: usbConnected=%1 felReady=%2");
    m_log(summary.arg(QString::number(int(usb)), QString::number(int(fel))));
    if (force || usb != m_usbConnected) {
        m_usbConnected = usb;
        m_log(QStringLiteral("usbConnectedChanged emitted. newValue=%1").arg(int(usb)));
        emit usbConnectedChanged();
    }
    if (force || fel != m_felReady) {
        m_felReady = fel;
        m_log(QStringLiteral("felReadyChanged emitted. newValue=%1").arg(int(fel)));
        emit felReadyChanged();
    }
    // Cleared last, so a slot of the signals above that asks for a refresh is still skipped as
    // busy. A synchronous result must not clear it, as the flag belongs to the pool check.
    if (!synchronous)
        m_checkBusy = false;
}

void ConnectionMonitor::requestServerStatus(QNetworkAccessManager* network, const QString& url)
{
    QNetworkRequest request { QUrl(url) };
    // Followed, but never from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Ampliq"));
    TransferLimits::askForPlainBody(request);
    QNetworkReply* reply = network->get(request);
    // Only the status line matters: the body is never read, and a server
    // that holds the answer back is given up within one probe period, so
    // probes never pile up on the host's connections.
    const BoundedReply* guard = new BoundedReply(reply, m_places.probe);
    connect(reply, &QNetworkReply::finished, this, [this, reply, guard] {
        // Reads as 0 when no status line arrived.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A request ended on purpose at its body counts as success here, so the reply's own error
        // is looked at only when the guard reports a failure.
        const QNetworkReply::NetworkError error = guard->failed() ? reply->error() : QNetworkReply::NoError;
        const bool connected = ServerAddress::probeReachable(guard->failed(), status);
        m_log(QStringLiteral("requestServerStatus finished. error=%1(%2) httpStatus=%3 connected=%4")
                  .arg(QString::number(int(error)), guard->failed() ? guard->errorText() : QStringLiteral("none"),
                       QString::number(status), QString::number(int(connected))));
        if (connected != m_serverConnected) {
            m_serverConnected = connected;
            emit serverConnectedChanged();
        }
        // Deferred because this runs inside the reply's own signal; the guard is the reply's child
        // and goes with it.
        reply->deleteLater();
    });
}
