#include "device/HidTransport.h"

#include "core/LogCategories.h"
#include "device/PacketCodec.h"
#include "platform/HidrawDescriptor.h"
#include "platform/UsbPort.h"

#include <QDateTime>
#include <QDebug>
#include <array>
#include <chrono>
#include <cstring>
#include <hidapi/hidapi.h>
#include <pthread.h>
#include <vector>

namespace {

QString hex4(int value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

QString wide(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// For intervals on the worker: not affected by changes of the wall clock.
qint64 monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

HidTransport::HidTransport(const LinkLog& log, TransportTimings timings, QObject* parent)
    : QObject(parent)
    , m_log(log)
    , m_timings(timings)
{
    m_pollTimer.setInterval(m_timings.pollIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &HidTransport::pollDevice);

    // hidapi starts a little after the program: the window comes up first.
    QTimer::singleShot(m_timings.initDelayMs, this, [this] {
        if (m_stopping || !ensureHidInitialised())
            return;
        m_pollTimer.start();
        QTimer::singleShot(m_timings.openDelayMs, this, [this] { tryOpenDevice(true); });
    });
}

HidTransport::~HidTransport()
{
    shutdown();
}

void HidTransport::shutdown()
{
    if (m_stopping.exchange(true))
        return;
    m_pollTimer.stop();
    closeDevice();
    if (m_hidInitialised) {
        hid_exit();
        m_hidInitialised = false;
    }
}

bool HidTransport::ensureHidInitialised()
{
    if (m_hidInitialised)
        return true;
    if (m_stopping)
        return false;
    if (hid_init() != 0) {
        m_log.append(QStringLiteral("hid_init failed."));
        return false;
    }
    m_hidInitialised = true;
    return true;
}

bool HidTransport::openDevice()
{
    return tryOpenDevice(true);
}

qint64 HidTransport::steadyMs()
{
    return monotonicMs();
}

std::vector<HidTransport::Candidate> HidTransport::enumerateCandidates()
{
    const QVector<testers::HidInterfaceInfo> interfaces = testers::enumerateInterfaces();
    m_enumerated = testers::group(interfaces, [](const QByteArray& path) { return usbPortOfHidPath(path); });
    // A chosen tester: only its interfaces are candidates.
    const testers::TesterInfo* chosen = m_selector.isEmpty() ? nullptr : testers::find(m_enumerated, m_selector);
    std::vector<Candidate> candidates;
    for (const testers::HidInterfaceInfo& d : interfaces) {
        if (!m_selector.isEmpty() && (!chosen || !chosen->paths.contains(d.path)))
            continue;
        Candidate c;
        c.path = d.path;
        c.description = QStringLiteral("path=%1 iface=%2 usagePage=0x%3 usage=0x%4 release=0x%5 "
                                       "manufacturer=%6 product=%7 serial=%8")
                            .arg(QString::fromLocal8Bit(c.path), QString::number(d.interfaceNumber), hex4(d.usagePage),
                                 hex4(d.usage), hex4(d.releaseNumber), d.manufacturer, d.product, d.serial);
        candidates.push_back(std::move(c));
    }
    return candidates;
}

hid_device* HidTransport::openBlocking(const QByteArray& path)
{
    hid_device* handle = hid_open_path(path.constData());
    if (handle)
        hid_set_nonblocking(handle, 0);
    return handle;
}

hid_device* HidTransport::probeCandidate(const QByteArray& path, QByteArray* initialPacket) const
{
    hid_device* probe = openBlocking(path);
    if (!probe)
        return nullptr;
    for (int attempt = 0; attempt < m_timings.probeReads && !m_stopping; ++attempt) {
        unsigned char buffer[packet::kReportSize] = {};
        const int n = hid_read_timeout(probe, buffer, sizeof buffer, m_timings.probeReadTimeoutMs);
        if (n < 0) {
            m_log.append(QStringLiteral("HID probe read failed: path=%1").arg(QString::fromLocal8Bit(path)));
            break;
        }
        if (n == 0)
            continue;
        const QByteArray received(reinterpret_cast<const char*>(buffer), n);
        m_log.append(
            QStringLiteral("HID probe packet: path=%1 packet=%2").arg(QString::fromLocal8Bit(path), packet::traceText(received)));
        if (packet::isValid(received)) {
            *initialPacket = received;
            return probe;
        }
        m_log.append(
            QStringLiteral("HID probe packet rejected as invalid protocol packet: path=%1").arg(QString::fromLocal8Bit(path)));
    }
    hid_close(probe);
    return nullptr;
}

bool HidTransport::tryOpenDevice(bool reportFailure)
{
    if (m_stopping || !ensureHidInitialised())
        return false;
    {
        std::lock_guard<std::mutex> lock(m_deviceMutex);
        if (m_device)
            return true;
    }

    m_log.append(QStringLiteral("tryOpenDevice started. vid=0x%1 pid=0x%2").arg(hex4(kVendorId), hex4(kProductId)));

    const std::vector<Candidate> candidates = enumerateCandidates();
    hid_device* handle = nullptr;
    QByteArray selectedPath;
    QByteArray initialPacket;
    QByteArray fallbackPath;

    for (auto c = candidates.cbegin(); c != candidates.cend() && !handle && !m_stopping; ++c) {
        m_log.append(QStringLiteral("HID candidate: ") + c->description);
        if (c->path.isEmpty())
            continue;
        if (fallbackPath.isEmpty())
            fallbackPath = c->path;

        if (candidates.size() == 1) {
            // Nothing to choose between: a silent instrument is still ours.
            m_log.append(QStringLiteral("Single HID candidate detected. Opening directly without synchronous probe. path=%1")
                             .arg(QString::fromLocal8Bit(c->path)));
            handle = openBlocking(c->path);
        } else {
            // Several interfaces share the identity; only the one that streams
            // protocol packets is the instrument's data interface.
            handle = probeCandidate(c->path, &initialPacket);
        }
        if (handle)
            selectedPath = c->path;
    }

    if (!handle && !fallbackPath.isEmpty()) {
        m_log.append(QStringLiteral("No HID candidate produced protocol data. Falling back to first path=%1")
                         .arg(QString::fromLocal8Bit(fallbackPath)));
        handle = openBlocking(fallbackPath);
        if (handle)
            selectedPath = fallbackPath;
    }

    if (m_stopping) {
        if (handle)
            hid_close(handle);
        return false;
    }
    if (!handle) {
        m_log.append(QStringLiteral("tryOpenDevice failed: no HID handle opened."));
        if (reportFailure)
            emit errorOccurred(
                QStringLiteral("Failed to open HID device: VID=0x%1 PID=0x%2").arg(hex4(kVendorId), hex4(kProductId)));
        return false;
    }
    adoptDevice(handle, selectedPath, initialPacket);
    return true;
}

void HidTransport::adoptDevice(hid_device* handle, const QByteArray& path, const QByteArray& initialPacket)
{
    {
        std::lock_guard<std::mutex> lock(m_deviceMutex);
        m_device = handle;
    }
    for (const testers::TesterInfo& t : qAsConst(m_enumerated)) {
        if (t.paths.contains(path)) {
            m_tester = t;
            break;
        }
    }
    // Chosen by port or path: from now on it is this tester, wherever it
    // is plugged in next.
    if (!m_selector.isEmpty() && !m_tester.identity.isEmpty())
        m_selector = m_tester.identity;
    m_log.append(QStringLiteral("HID opened successfully. selectedPath=%1 initialPacketSize=%2")
                     .arg(QString::fromLocal8Bit(path))
                     .arg(initialPacket.size()));
    m_log.append(QStringLiteral("HID report descriptor size=%1").arg(readReportDescriptor(handle, path)));
    m_reopenTicks = 0;
    m_openedAtMs = nowMs();
    m_packetSinceOpen = !initialPacket.isEmpty();
    if (!m_connected) {
        m_connected = true;
        emit connectedChanged();
    }
    startReader();
    if (!initialPacket.isEmpty())
        handleIncomingPacket(initialPacket);
}

int HidTransport::readReportDescriptor(hid_device* handle, const QByteArray& path) const
{
    unsigned char descriptor[4096];
#if defined(HID_API_VERSION) && HID_API_VERSION >= HID_API_MAKE_VERSION(0, 14, 0)
    Q_UNUSED(path)
    return hid_get_report_descriptor(handle, descriptor, sizeof descriptor);
#else
    // Older hidapi cannot ask the device; the kernel keeps a copy.
    Q_UNUSED(handle)
    return readHidrawReportDescriptor(path, descriptor, static_cast<int>(sizeof descriptor));
#endif
}

void HidTransport::startReader()
{
    {
        std::lock_guard<std::mutex> lock(m_deviceMutex);
        if (!m_device)
            return;
    }
    if (m_reader.joinable())
        return;
    m_readerRunning = true;
    const quint64 session = ++m_readerSession;
    m_reader = std::thread([this, session] {
        // Named for top -H and for the benchmarks' per-thread figures.
        pthread_setname_np(pthread_self(), "hid-reader");
        readLoop(session);
    });
}

void HidTransport::stopReader()
{
    if (!m_reader.joinable())
        return;
    m_readerRunning = false;
    m_reader.join();
}

// Worker thread. Touches nothing but the handle, the two atomic flags and
// the queued calls it posts; a read returns within workerReadTimeoutMs, so
// clearing m_readerRunning ends the loop promptly.
//
// Every packet reaches the GUI thread in read order. A packet that follows a
// quiet spell is posted at once. When packets come faster than one per
// burstCoalesceMs, each post would wake the GUI thread separately, and those
// wake-ups cost far more than handling the packet; so packets of a burst are
// held for at most burstCoalesceMs and posted as one call, which the GUI
// thread takes in one wake-up.
void HidTransport::readLoop(quint64 session)
{
    struct Read
    {
        QByteArray bytes;
        qint64 atMs;
    };
    std::vector<Read> burst;
    qint64 burstEndsMs = 0;
    qint64 lastPacketMs = 0;
    // The values of the last measurement read: a burst of packets that only
    // repeat them is held longer (nothing a page shows changes; the
    // recorder stamps every row with its read time either way).
    constexpr size_t kValueBytes = packet::kMeasurementMinSize - packet::kPayloadOffset;
    std::array<char, kValueBytes> lastValues {};
    bool haveValues = false;
    const qint64 unchangedHoldMs = qMax<qint64>(m_timings.burstCoalesceMs, m_timings.unchangedMeasurementMs);
    const auto isNews = [&](const QByteArray& bytes) {
        if (packet::actionableType(bytes) != packet::Measurement)
            return true;
        const char* values = bytes.constData() + packet::kPayloadOffset;
        if (haveValues && std::memcmp(values, lastValues.data(), kValueBytes) == 0)
            return false;
        std::memcpy(lastValues.data(), values, kValueBytes);
        haveValues = true;
        return true;
    };
    const Clock clock = m_clock;
    const auto post = [this](const Read& read) {
        QMetaObject::invokeMethod(
            this,
            [this, read] {
                if (m_stopping)
                    return;
                beginDelivery();
                receive(read.bytes, read.atMs);
                endDelivery();
            },
            Qt::QueuedConnection);
    };
    // A burst is one queued call: one event to allocate and dispatch for
    // all its packets, handled in read order.
    const auto flush = [&] {
        if (burst.empty())
            return;
        if (burst.size() == 1) {
            post(burst.front());
            burst.clear();
            return;
        }
        QMetaObject::invokeMethod(
            this,
            [this, reads = std::move(burst)] {
                if (m_stopping)
                    return;
                beginDelivery();
                for (const Read& read : reads) {
                    if (m_stopping)
                        return;
                    receive(read.bytes, read.atMs);
                }
                endDelivery();
            },
            Qt::QueuedConnection);
        burst = std::vector<Read>();
        burst.reserve(64);
    };

    while (m_readerRunning.load()) {
        hid_device* device = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_deviceMutex);
            device = m_device;
        }
        if (!device)
            break;

        int timeoutMs = m_timings.workerReadTimeoutMs;
        if (!burst.empty())
            timeoutMs = static_cast<int>(qBound<qint64>(0, burstEndsMs - monotonicMs(), timeoutMs));
        unsigned char buffer[packet::kReportSize] = {};
        const int n = hid_read_timeout(device, buffer, sizeof buffer, timeoutMs);
        if (!m_readerRunning.load())
            break; // what this read returned is not delivered; earlier packets are
        if (n < 0) {
            flush();
            const QString message = QStringLiteral("HID read failed. %1").arg(wide(hid_error(device)));
            QMetaObject::invokeMethod(
                this,
                [this, message, session] {
                    // A close and a re-open may have happened while this call
                    // waited in the queue; the error belongs to the old handle
                    // and must not close the new one.
                    if (m_stopping || session != m_readerSession)
                        return;
                    m_log.append(QStringLiteral("Read thread error: %1").arg(message));
                    handleReadError(message);
                },
                Qt::QueuedConnection);
            return;
        }
        const qint64 now = monotonicMs();
        if (n == 0) {
            if (!burst.empty() && now >= burstEndsMs)
                flush();
            continue;
        }
        const Read received { QByteArray(reinterpret_cast<const char*>(buffer), n), clock() };
        m_lastReadAtMs = received.atMs;
        const bool fast = m_timings.burstCoalesceMs > 0 && lastPacketMs > 0 && now - lastPacketMs < m_timings.burstCoalesceMs;
        const bool news = isNews(received.bytes);
        lastPacketMs = now;
        if (burst.empty() && !fast) {
            post(received);
            continue;
        }
        const qint64 endsMs = now + (news ? m_timings.burstCoalesceMs : unchangedHoldMs);
        if (burst.empty() || endsMs < burstEndsMs)
            burstEndsMs = endsMs;
        burst.push_back(received);
        if (now >= burstEndsMs)
            flush();
    }
    flush();
}

void HidTransport::closeDevice()
{
    stopReader();
    {
        std::lock_guard<std::mutex> lock(m_deviceMutex);
        if (m_device) {
            hid_close(m_device);
            m_device = nullptr;
        }
    }
    if (m_connected) {
        m_connected = false;
        emit connectedChanged();
    }
    emit closed();
}

void HidTransport::clearTraces()
{
    m_lastRxPacket.reset();
    m_lastTxPacket.reset();
}

QString HidTransport::lastRxPacket() const
{
    return m_lastRxPacket ? packet::traceText(*m_lastRxPacket) : QString();
}

QString HidTransport::lastTxPacket() const
{
    return m_lastTxPacket ? packet::traceText(*m_lastTxPacket) : QString();
}

void HidTransport::pollDevice()
{
    if (m_stopping)
        return;
    bool open = false;
    {
        std::lock_guard<std::mutex> lock(m_deviceMutex);
        open = m_device != nullptr;
    }
    if (!open && !m_reader.joinable()) {
        if (++m_reopenTicks >= m_timings.reopenEveryTicks) {
            m_reopenTicks = 0;
            tryOpenDevice(false);
        }
        return;
    }
    // Only the first packet after an open is watched: an interface that
    // never says anything was probably the wrong one, or a stuck device.
    if (open && !m_packetSinceOpen && m_openedAtMs >= 1 && nowMs() - m_openedAtMs > m_timings.silenceTimeoutMs) {
        m_log.append(QStringLiteral("No HID packet received within 10 seconds after open. Reopening device."));
        closeDevice();
        tryOpenDevice(false);
    }
}

// Not a delivery of the worker: the owner announces what it collects from
// here on its own schedule.
void HidTransport::handleIncomingPacket(const QByteArray& received, qint64 readAtMs)
{
    m_deliveryDebug = m_log.enabled();
    receive(received, readAtMs);
    emit packetTraceChanged();
}

// One read of the debug flag (a settings lookup) serves every packet of a
// delivery: the log lines, the trace and the owner's handling. Switching it
// acts from the next delivery, at most a frame later.
void HidTransport::beginDelivery()
{
    m_deliveryDebug = m_log.enabled();
    m_delivering = true;
}

// The trace property is announced once a delivery, for its newest packet:
// a fast tester would otherwise notify it a thousand times a second.
void HidTransport::endDelivery()
{
    m_delivering = false;
    emit packetTraceChanged();
    emit delivered();
}

void HidTransport::receive(const QByteArray& received, qint64 readAtMs)
{
    m_packetReadAtMs = readAtMs >= 0 ? readAtMs : m_clock();
    m_packetSinceOpen = true;
    m_lastRxPacket = received;

    const bool debug = m_deliveryDebug;
    if (debug) {
        const QString trace = packet::traceText(received);
        m_log.write(QStringLiteral("HID RX: %1").arg(trace));
        qCDebug(lcDevice).noquote() << "[HID][RX]" << trace;
        if (!packet::isValid(received))
            m_log.write(QStringLiteral("Received invalid/unknown HID packet: %1").arg(trace));
    }
    emit packetReceived(received, debug);
}

void HidTransport::handleReadError(const QString& message)
{
    emit errorOccurred(message);
    closeDevice();
}

bool HidTransport::writePacket(const QByteArray& data)
{
    if (data.isEmpty())
        return false;
    m_lastTxPacket = data;
    emit packetTraceChanged();
    if (m_log.enabled()) {
        const QString trace = packet::traceText(data);
        m_log.write(QStringLiteral("HID TX: %1").arg(trace));
        qCDebug(lcDevice).noquote() << "[HID][TX]" << trace;
    }

    const QByteArray report = packet::writeReport(data);
    int result = -1;
    {
        std::lock_guard<std::mutex> lock(m_deviceMutex);
        if (!m_device)
            return false;
        result
            = hid_write(m_device, reinterpret_cast<const unsigned char*>(report.constData()), static_cast<size_t>(report.size()));
        m_lastWriteResult = result;
    }
    if (result < 0) {
        emit errorOccurred(QStringLiteral("HID write failed."));
        closeDevice();
        return false;
    }
    return true;
}
