#include "device/HidLink.h"

#include "core/GenSettings.h"
#include "core/GenToolHost.h"
#include "core/LogCategories.h"
#include "device/CurveArchive.h"
#include "device/MeasurementChannels.h"
#include "device/MultimeterCsv.h"
#include "platform/RevealPath.h"

#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>
#include <cstring>
#include <memory>

namespace {

// The link's flags as the store last had them. A read of the store costs
// microseconds (its lock, the group, a QVariant) and the debug flag is read
// for every hand-over of the worker, so a value is kept until the store says
// that its key was written (the next packet after a write reads it again).
// GUI thread: written from another thread, the key is forgotten once the
// GUI thread gets the queued signal.
class StoreFlags
{
public:
    explicit StoreFlags(QObject* context)
        : m_context(context)
    {
    }
    ~StoreFlags() { QObject::disconnect(m_watch); }
    StoreFlags(const StoreFlags&) = delete;
    StoreFlags& operator=(const StoreFlags&) = delete;

    bool read(GenSettings* store, const QString& key)
    {
        if (!store)
            return false;
        if (store != m_store.data())
            follow(store);
        const auto known = m_values.constFind(key);
        if (known != m_values.constEnd())
            return *known;
        const bool value = store->bValue(key, false, linkkeys::group());
        m_values.insert(key, value);
        return value;
    }

private:
    void follow(GenSettings* store)
    {
        QObject::disconnect(m_watch);
        m_values.clear();
        m_store = store;
        m_watch
            = QObject::connect(store, &GenSettings::valueChanged, m_context, [this](const QString& group, const QString& key) {
                  if (group == linkkeys::group())
                      m_values.remove(key);
              });
    }

    QObject* const m_context; //!< ends the connection when the link goes
    QPointer<GenSettings> m_store;
    QMetaObject::Connection m_watch;
    QHash<QString, bool> m_values;
};

// The product's own places and settings, read through the toolbox's store.
LinkEnvironment productEnvironment(HidLink* link)
{
    LinkEnvironment env;
    env.documentsRoot = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Ampliq");
    auto flags = std::make_shared<StoreFlags>(link);
    env.flag = [link, flags](const QString& key) {
        GenToolHost* toolbox = link->toolbox();
        return flags->read(toolbox ? toolbox->genSettings() : nullptr, key);
    };
    return env;
}

} // namespace

// The base class is not built yet when productEnvironment(this) runs, so that function may only
// store the pointer. Asking for a flag there would call toolbox() on an unbuilt object.
HidLink::HidLink(GenApplication* app, GenToolHost* toolbox)
    : HidLink(app, toolbox, productEnvironment(this), TransportTimings())
{
}

HidLink::HidLink(GenApplication* app, GenToolHost* toolbox, LinkEnvironment env, TransportTimings timings)
    : GenTool(app, toolbox)
    , m_env(std::move(env))
{
    m_multimeter.loadHistoryIfEnabled();

    m_transport = std::make_unique<HidTransport>(m_linkLog, timings);
    m_transport->setSelector(requestedTester());
    connect(m_transport.get(), &HidTransport::connectedChanged, this, &HidLink::devicesStatusChanged);
    connect(m_transport.get(), &HidTransport::packetTraceChanged, this, &HidLink::packetTraceChanged);
    connect(m_transport.get(), &HidTransport::errorOccurred, this, &HidLink::errorOccurred);
    connect(m_transport.get(), &HidTransport::packetReceived, this, &HidLink::dispatch);
    connect(m_transport.get(), &HidTransport::delivered, this, [this] { scheduleAnnouncement(true); });
    connect(m_transport.get(), &HidTransport::closed, this, &HidLink::resetConnectionState);
    m_measurementTimer.setSingleShot(true);
    m_measurementTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_measurementTimer, &QTimer::timeout, this, &HidLink::announcePendingMeasurement);
}

namespace {
// Written once by the command line before any link exists.
QString& requestedTesterStore()
{
    static QString selector;
    return selector;
}
} // namespace

void HidLink::setRequestedTester(const QString& selector)
{
    // The constructor reads this once; a link that already exists keeps its tester.
    requestedTesterStore() = selector;
}

QString HidLink::requestedTester()
{
    return requestedTesterStore();
}

HidLink::~HidLink()
{
    // Stop the worker and close the handle while every part still exists;
    // queued packets die with the transport and are never handled.
    m_transport->shutdown();
    // The order matters: shutdown() emits closed, and resetConnectionState then uses m_transport.
    // reset() empties the pointer before it deletes, so a close left to the transport's destructor
    // would go through null.
    m_transport.reset();
}

QVariantMap HidLink::channels()
{
    // Made once: the table is constant and the pages read it in bindings.
    static const QVariantMap table = measurement::qmlTable();
    return table;
}

void HidLink::setToolbox(GenToolHost* toolbox)
{
    GenTool::setToolbox(toolbox);
    registerToolType(this, "GenTool.HidLink", "HidLink");
}

bool HidLink::openDevice()
{
    return m_transport->openDevice();
}

void HidLink::closeDevice()
{
    m_transport->closeDevice();
}

void HidLink::pollDevice()
{
    m_transport->pollDevice();
}

void HidLink::handleIncomingPacket(const QByteArray& packet)
{
    m_transport->handleIncomingPacket(packet);
}

void HidLink::handleReadError(const QString& message)
{
    m_transport->handleReadError(message);
}

bool HidLink::writePacket(const QByteArray& packet)
{
    return m_transport->writePacket(packet);
}

void HidLink::resetConnectionState()
{
    m_deviceId.clear();
    m_deviceVersion.clear();
    m_values.fill(0.0f);
    m_announcedValues = m_values;
    m_multimeter.resetConnectionState();
    m_deviceLog.clearLast();
    m_transport->clearTraces();
    emit deviceInfoChanged();
    emit measurementChanged();
    emit multimeterChanged();
    emit multimeterCurrentTableChanged();
    emit deviceLogChanged();
    emit packetTraceChanged();
}

// Other types end here without a signal; the transport has already kept the packet as the last one
// received and, with debug on, logged it.
void HidLink::dispatch(const QByteArray& packet, bool debug)
{
    switch (packet::actionableType(packet)) {
    case packet::Measurement:
        handleMeasurement(packet);
        break;
    case packet::DeviceInfo:
        handleDeviceInformation(packet);
        break;
    case packet::UiControl:
        handleUiControl(packet, debug);
        break;
    case packet::Multimeter:
        handleMultimeter(packet, debug);
        break;
    case packet::DeviceLog:
        handleDeviceLogPacket(packet);
        break;
    default:
        break;
    }
}

void HidLink::handleMeasurement(const QByteArray& packet)
{
    m_values = packet::measurementValues(packet);
    ++m_measurementCount;
    m_measurementPending = true;
    // Within a delivery of the worker its end tells (the packets and their
    // announcement then cost one wake-up of the GUI thread).
    if (!m_transport->isDelivering())
        scheduleAnnouncement(false);
}

// The first packets after a quiet frame are announced at once (at the end
// of their delivery) or, handed over one by one, once the GUI thread has
// handled what is already queued; packets within a frame of the last
// announcement wait for the frame's end. So a burst becomes one
// announcement with its newest values, whatever the tester's rate. Values
// that equal the announced ones wait longer (unchangedMeasurementMs), and a
// change among them shortens the wait again to the frame. Unchanged values
// handed over by the worker within a frame of their time are told at the
// end of that hand-over: the worker holds such a burst for about the same
// interval, so waiting out the last milliseconds would cost a wake-up of
// its own for nearly every announcement.
void HidLink::scheduleAnnouncement(bool mayAnnounceNow)
{
    if (!m_measurementPending)
        return;
    const TransportTimings& timings = m_transport->timings();
    const bool unchanged = std::memcmp(m_values.data(), m_announcedValues.data(), sizeof m_values) == 0;
    const qint64 intervalMs
        = unchanged ? qMax(timings.unchangedMeasurementMs, timings.measurementFrameMs) : timings.measurementFrameMs;
    const qint64 waitMs = m_sinceMeasurementChanged.isValid() ? intervalMs - m_sinceMeasurementChanged.elapsed() : 0;
    const qint64 earlyMs = unchanged ? qMin<qint64>(timings.measurementFrameMs, intervalMs - timings.measurementFrameMs) : 0;
    if (mayAnnounceNow && waitMs <= earlyMs) {
        announcePendingMeasurement();
        return;
    }
    if (m_announcementScheduled && !(m_measurementTimer.isActive() && m_measurementTimer.remainingTime() > waitMs))
        return;
    m_announcementScheduled = true;
    if (waitMs <= 0) {
        m_measurementTimer.stop();
        QMetaObject::invokeMethod(this, &HidLink::announcePendingMeasurement, Qt::QueuedConnection);
    } else {
        m_measurementTimer.start(static_cast<int>(waitMs));
    }
}

void HidLink::announcePendingMeasurement()
{
    m_announcementScheduled = false;
    m_measurementTimer.stop();
    if (!m_measurementPending)
        return;
    m_measurementPending = false;
    m_sinceMeasurementChanged.start();
    m_announcedValues = m_values;
    emit measurementChanged();
}

void HidLink::handleDeviceInformation(const QByteArray& packet)
{
    const packet::DeviceInformation info = packet::deviceInformation(packet);
    m_deviceId = info.id;
    m_deviceVersion = info.version;
    emit deviceInfoChanged();
}

void HidLink::handleUiControl(const QByteArray& packet, bool debug)
{
    const packet::UiControlRequest r = packet::uiControlRequest(packet);
    // The flag is the transport's one reading for this packet, so its log lines and these appear
    // together or not at all.
    if (debug) {
        m_linkLog.write(QStringLiteral("UI control packet received. direction=%1 layer0=%2 layer1=%3 layer2=%4 layer3=%5")
                            .arg(r.direction)
                            .arg(r.layer0)
                            .arg(r.layer1)
                            .arg(r.layer2)
                            .arg(r.layer3));
        qCDebug(lcDevice) << "[HID][10H][RX]"
                          << "direction=" << r.direction << "layer0=" << r.layer0 << "layer1=" << r.layer1
                          << "layer2=" << r.layer2 << "layer3=" << r.layer3;
    }
    emit uiControlRequested(r.direction, r.layer0, r.layer1, r.layer2, r.layer3);
}

void HidLink::handleMultimeter(const QByteArray& packet, bool debug)
{
    const packet::MultimeterReading reading = packet::multimeterReading(packet);
    const MultimeterModel::Changes changes = m_multimeter.handleReading(reading.mode, reading.text);
    if (debug)
        qCDebug(lcDevice) << "[HID][04][Multimeter]"
                          << "mode=" << m_multimeter.mode() << "value=" << m_multimeter.value();
    emitMultimeterChanges(changes);
    emit multimeterChanged();
}

// Each list has its own signal, so a reading that leaves a list alone does not make the pages
// fetch it again.
void HidLink::emitMultimeterChanges(const MultimeterModel::Changes& changes)
{
    if (changes.currentTable)
        emit multimeterCurrentTableChanged();
    if (changes.sessionHistory)
        emit multimeterSessionHistoryChanged();
    if (changes.history)
        emit multimeterHistoryChanged();
}

void HidLink::handleDeviceLogPacket(const QByteArray& packet)
{
    const QString text = packet::deviceLogText(packet);
    // DeviceLog::append does not check for empty text, so it is dropped here; other callers of
    // appendDeviceLog must do the same.
    if (!text.isEmpty())
        appendDeviceLog(text);
}

void HidLink::appendDeviceLog(const QString& text)
{
    m_deviceLog.append(text);
    emit deviceLogChanged();
    emit deviceLogsChanged();
}

bool HidLink::sendUiControlPacket(int layer0, int layer1, int layer2, int layer3, int direction)
{
    // Returns true straight away when the device is already open; a failed open has emitted its
    // own error.
    if (!m_transport->openDevice())
        return false;
    return writePacket(packet::uiControlPacket(layer0, layer1, layer2, layer3, direction));
}

bool HidLink::sendCurveData(const QVariantList& points)
{
    // A curve the protocol cannot carry is refused before any device is
    // opened for it.
    if (packet::curvePacketCount(points.size()) > packet::kMaxCurvePackets) {
        emit errorOccurred(QStringLiteral("Curve packet count exceeds protocol limit."));
        return false;
    }
    if (!m_transport->openDevice())
        return false;
    // By now the device is open, so an empty curve still connects, sends nothing and counts as
    // success.
    if (points.isEmpty())
        return true;
    QVector<float> samples;
    samples.reserve(points.size());
    // toNumbers keeps one entry per point, so the packet count checked above also holds for the
    // samples.
    for (const double v : curve::toNumbers(points))
        samples.append(static_cast<float>(v));
    const QVector<QByteArray> packets = packet::curvePackets(samples);
    for (const QByteArray& p : packets) {
        // A failed write has closed the device; the rest would go nowhere.
        if (!writePacket(p))
            return false;
    }
    return true;
}

QString HidLink::archiveCurrentCurve(const QVariantList& voltageSamples, const QVariantList& currentSamples,
                                     double sampleIntervalSec)
{
    curve::Recording recording;
    recording.voltage = curve::toNumbers(voltageSamples);
    recording.current = curve::toNumbers(currentSamples);
    recording.sampleIntervalSec = sampleIntervalSec;
    // The id and version held now, not those at recording time: after a close both are empty.
    recording.deviceId = m_deviceId;
    recording.deviceVersion = m_deviceVersion;
    const curve::ArchiveResult result = curve::writeArchive(m_env.curveFolder(), recording, m_env.clock());
    if (!result.error.isEmpty()) {
        emit errorOccurred(result.error);
        return QString();
    }
    // A lost CSV is reported but does not undo the archive: curveArchived still follows and the
    // JSON path is returned.
    if (!result.csvError.isEmpty())
        emit errorOccurred(result.csvError);
    emit curveArchived(result.path);
    return result.path;
}

QVariantMap HidLink::loadCurveArchive(const QString& filePath)
{
    const curve::LoadResult result = curve::loadArchive(filePath);
    if (!result.error.isEmpty()) {
        emit errorOccurred(result.error);
        return QVariantMap();
    }
    // Emitted before the return, so slots run before the caller has the map.
    emit curveArchiveLoaded(filePath);
    return result.archive;
}

bool HidLink::revealPath(const QString& filePath)
{
    // An empty path is refused silently; a path to a missing file also raises an error.
    if (filePath.isEmpty())
        return false;
    if (!QFileInfo::exists(filePath)) {
        emit errorOccurred(QStringLiteral("File does not exist: %1").arg(filePath));
        return false;
    }
    return revealInFileManager(filePath);
}

void HidLink::clearMultimeterCurrentTable()
{
    m_multimeter.clearCurrentTable();
    emit multimeterCurrentTableChanged();
}

void HidLink::removeMultimeterCurrentTableRow(int row)
{
    if (m_multimeter.removeCurrentTableRow(row))
        emit multimeterCurrentTableChanged();
}

QVariantMap HidLink::exportMultimeterCurrentTable(const QString& target) const
{
    const QString path = target.startsWith(QLatin1String("file:")) ? QUrl(target).toLocalFile() : target;
    const multimetercsv::Result result = multimetercsv::exportRecords(path, m_multimeter.currentTable());
    QVariantMap answer;
    answer.insert(QStringLiteral("ok"), result.status == multimetercsv::Status::Written);
    answer.insert(QStringLiteral("rows"), result.rowCount);
    answer.insert(QStringLiteral("path"), path);
    switch (result.status) {
    case multimetercsv::Status::Written:
        return answer;
    case multimetercsv::Status::NotWritable:
        answer.insert(QStringLiteral("reason"), QStringLiteral("notWritable"));
        break;
    case multimetercsv::Status::DiskFull:
        answer.insert(QStringLiteral("reason"), QStringLiteral("diskFull"));
        break;
    case multimetercsv::Status::Failed:
        answer.insert(QStringLiteral("reason"), QStringLiteral("failed"));
        break;
    }
    answer.insert(QStringLiteral("detail"), result.detail);
    qCDebug(lcDevice) << "multimeter records export failed:" << path << result.detail;
    return answer;
}

void HidLink::clearMultimeterHistory()
{
    m_multimeter.clearHistory();
    emit multimeterSessionHistoryChanged();
    emit multimeterHistoryChanged();
}

void HidLink::clearTypeCMahandSec()
{
    m_values[measurement::TypeCMah] = 0.0f;
    m_values[measurement::TypeCTimeSec] = 0.0f;
    m_announcedValues = m_values;
    emit measurementChanged();
}
