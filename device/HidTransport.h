#pragma once

#include "device/LinkLog.h"
#include "device/Testers.h"
#include "device/TransportTimings.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct hid_device_;
typedef struct hid_device_ hid_device;

// Finds the instrument among the HID interfaces, opens it, reads it on a
// worker thread and hands every packet to the GUI thread, writes packets,
// re-opens a device that stays silent after an open and keeps looking while
// none is present. Talks to hidapi's C functions; which library provides
// them is decided when the executable is linked.
//
// Threads: everything here runs on the GUI thread except readLoop(), which
// only reads. m_device is guarded by m_deviceMutex; the worker takes the
// handle under the lock at the top of each turn and reads without it.
// closeDevice() joins the worker before it closes the handle, so a handle
// is never closed under a running read.
class HidTransport : public QObject
{
    Q_OBJECT
public:
    static constexpr int kVendorId = 0x0483;
    static constexpr int kProductId = 0x5750;

    // Monotonic milliseconds; read on the worker, so it must be thread-safe.
    using Clock = std::function<qint64()>;

    HidTransport(const LinkLog& log, TransportTimings timings, QObject* parent = nullptr);
    ~HidTransport() override;

    // Which tester to open: empty for the first that streams (several
    // attached testers are probed like several interfaces of one), else a
    // tester's identity, serial, port or interface path (testers::TesterInfo
    // ::matches). Once a tester is open the selection follows its identity,
    // so the same tester found on another port is the one opened again.
    void setSelector(const QString& selector) { m_selector = selector; }
    QString selector() const { return m_selector; }
    // The tester open now or last, empty before the first open.
    const testers::TesterInfo& tester() const { return m_tester; }
    // Where packets are stamped; tests hand in a clock they move.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    static qint64 steadyMs();

    // Destruction steps, callable early by the owner: no deferred action
    // runs afterwards, the device is closed and hidapi released.
    void shutdown();

    // The open device, or one opened now (what every send does first); a
    // failure is reported.
    bool openDevice();
    void closeDevice();
    bool writePacket(const QByteArray& packet);
    bool tryOpenDevice(bool reportFailure);
    bool ensureHidInitialised();

    void pollDevice();
    // readAtMs: when the worker read it (the transport's clock); -1: now.
    void handleIncomingPacket(const QByteArray& packet, qint64 readAtMs = -1);
    void handleReadError(const QString& message);

    bool isConnected() const { return m_connected; }
    // True while the packets of one hand-over from the worker (one packet,
    // or a burst) are being emitted; delivered() follows the last of them.
    bool isDelivering() const { return m_delivering; }
    bool isStopping() const { return m_stopping.load(); }
    bool hasWorker() const { return m_reader.joinable(); }
    int lastWriteResult() const { return m_lastWriteResult; }
    // Formatted when asked for, not for every packet.
    QString lastRxPacket() const;
    QString lastTxPacket() const;
    void clearTraces();
    const TransportTimings& timings() const { return m_timings; }
    // While packetReceived is emitted: when that packet was read, on the
    // transport's clock. Rows of several testers are stamped here, at the
    // read, so a busy GUI thread does not skew one tester against another.
    qint64 packetReadAtMs() const { return m_packetReadAtMs; }
    // When the worker last read a packet (its clock), whether or not the GUI
    // thread has taken it yet; -1: none since the open. Any thread.
    qint64 lastReadAtMs() const { return m_lastReadAtMs.load(); }

signals:
    void connectedChanged();
    void packetTraceChanged();
    // Every packet, valid or not, after its trace; the owner dispatches it.
    // debug: the link log's flag, read once for the whole packet.
    void packetReceived(const QByteArray& packet, bool debug);
    // After the packets of one hand-over from the worker: what their owner
    // collects from them, it can tell now.
    void delivered();
    void errorOccurred(const QString& message);
    // End of closeDevice(): the owner resets what lives with the connection.
    void closed();

private:
    // Discovery, in its three jobs: list the interfaces with our identity,
    // probe one for protocol packets, take the chosen handle into use.
    struct Candidate
    {
        QByteArray path;
        QString description; //!< the interface's identity as the link log writes it
    };
    // Fills m_candidates' testers as a side effect: the grouping of this enumeration.
    std::vector<Candidate> enumerateCandidates();
    hid_device* probeCandidate(const QByteArray& path, QByteArray* initialPacket) const;
    static hid_device* openBlocking(const QByteArray& path);
    void adoptDevice(hid_device* handle, const QByteArray& path, const QByteArray& initialPacket);

    void beginDelivery();
    void receive(const QByteArray& packet, qint64 readAtMs);
    void endDelivery();

    void startReader();
    void stopReader();
    void readLoop(quint64 session);
    int readReportDescriptor(hid_device* handle, const QByteArray& path) const;

    const LinkLog& m_log;
    const TransportTimings m_timings;
    Clock m_clock = &HidTransport::steadyMs; //!< set before the first open; read on the worker
    QString m_selector;
    testers::TesterInfo m_tester;
    QVector<testers::TesterInfo> m_enumerated; //!< the testers of the last enumeration
    qint64 m_packetReadAtMs = 0;
    bool m_delivering = false;
    bool m_deliveryDebug = false; //!< the link log's flag, read once a delivery

    hid_device* m_device = nullptr; //!< guarded by m_deviceMutex
    std::mutex m_deviceMutex;
    int m_lastWriteResult = -1;
    bool m_hidInitialised = false;
    bool m_connected = false;
    std::atomic<bool> m_stopping { false }; //!< set once, by shutdown()
    QTimer m_pollTimer;
    std::thread m_reader;
    std::atomic<bool> m_readerRunning { false };
    std::atomic<qint64> m_lastReadAtMs { -1 };
    quint64 m_readerSession = 0; //!< GUI thread only: counts reader starts, tags their queued errors
    int m_reopenTicks = 0;
    qint64 m_openedAtMs = 0;
    bool m_packetSinceOpen = false;
    std::optional<QByteArray> m_lastRxPacket;
    std::optional<QByteArray> m_lastTxPacket;
};
