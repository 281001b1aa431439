#pragma once

#include "firmware/BoundedReply.h"
#include "firmware/PresenceProbe.h"
#include "firmware/TaskGuard.h"

#include <QObject>
#include <QString>
#include <functional>

class QNetworkAccessManager;

// Where the presence checks look and how long they may take.
struct ConnectionPlaces
{
    QString applicationDir; // "plugins/sunxi-tools" is looked up here first
    QString usbSysfsRoot;   // where the USB devices are listed
    PresenceProbe::FelLimits felProbe;
    TransferBounds probe; // the server probe: the status line only, within one period
};

// The system manager's view of its connections: whether the FEL device is
// on the USB bus, whether sunxi-fel reaches it, and whether the firmware
// server answers. Owns those three states, the busy flag of the pool check
// and its pool-task guard; the manager forwards the change signals.
class ConnectionMonitor : public QObject
{
    Q_OBJECT
public:
    using Log = std::function<void(const QString&)>;

    // log: any thread (the pool check logs through the guard).
    ConnectionMonitor(Log log, QObject* parent);
    ~ConnectionMonitor() override;

    // From here on no pool check logs or delivers, and a running sunxi-fel
    // is killed. The manager calls it before its log goes.
    void detach();

    void setPlaces(const ConnectionPlaces& places) { m_places = places; }
    const ConnectionPlaces& places() const { return m_places; }

    bool usbConnected() const { return m_usbConnected; }
    bool felReady() const { return m_felReady; }
    bool serverConnected() const { return m_serverConnected; }
    bool checkBusy() const { return m_checkBusy; }

    // Presence of the FEL device: asynchronous on the pool (skipped while
    // one runs), or synchronous on the calling thread.
    void requestRefresh(bool force);
    void updateNow(bool force);
    bool checkUsbDevice(const QString& vid, const QString& pid);
    bool checkFelDevice();

    // Probes the server at `url` through `network`.
    void requestServerStatus(QNetworkAccessManager* network, const QString& url);

signals:
    void usbConnectedChanged();
    void felReadyChanged();
    void serverConnectedChanged();

private:
    void apply(bool force, bool usb, bool fel, bool synchronous);

    Log m_log;
    ConnectionPlaces m_places;
    bool m_usbConnected = false;
    bool m_felReady = false;
    bool m_serverConnected = false;
    bool m_checkBusy = false; // a pool check is under way
    TaskGuardPtr m_guard;     // shared with a running pool check
};
