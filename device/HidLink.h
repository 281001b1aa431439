#pragma once

#include "core/GenTool.h"
#include "device/DeviceLog.h"
#include "device/HidTransport.h"
#include "device/LinkEnvironment.h"
#include "device/LinkLog.h"
#include "device/MeasurementChannelList.h"
#include "device/MultimeterModel.h"
#include "device/PacketCodec.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

// The property and the getter of each measurement value, made from the
// channel list inside the class below (moc expands them as well).
#define AMPLIQ_LINK_PROPERTY(index, indexName, property, ...) Q_PROPERTY(float property READ property NOTIFY measurementChanged)
#define AMPLIQ_LINK_GETTER(index, indexName, property, ...) \
    float property() const                                  \
    {                                                       \
        return m_values[index];                             \
    }

// The instrument as the pages see it ("GenToolbox.hidLink"): connection
// state, live measurements, the multimeter, curves and the instrument's
// log. A facade over the transport, the packet codec, the multimeter model,
// the curve archive and the two logs; every value changes on the GUI thread.
class HidLink : public GenTool
{
    Q_OBJECT
    Q_PROPERTY(bool connected READ connected NOTIFY devicesStatusChanged)
    Q_PROPERTY(QString deviceId READ deviceId NOTIFY deviceInfoChanged)
    Q_PROPERTY(QString deviceVersion READ deviceVersion NOTIFY deviceInfoChanged)
    // The 14 measurement values, from the channel table.
    AMPLIQ_MEASUREMENT_CHANNELS(AMPLIQ_LINK_PROPERTY)
    // Unit, decimals and file column of each of them, by property name.
    Q_PROPERTY(QVariantMap channels READ channels CONSTANT)
    // Measurement packets handled since start; between two announcements it
    // counts the packets the announcement stands for.
    Q_PROPERTY(quint64 measurementCount READ measurementCount NOTIFY measurementChanged)
    Q_PROPERTY(int multimeterMode READ multimeterMode NOTIFY multimeterChanged)
    Q_PROPERTY(QString multimeterValue READ multimeterValue NOTIFY multimeterChanged)
    Q_PROPERTY(QString multimeterNumericValue READ multimeterNumericValue NOTIFY multimeterChanged)
    Q_PROPERTY(QString multimeterUnit READ multimeterUnit NOTIFY multimeterChanged)
    Q_PROPERTY(QVariantList multimeterCurrentTable READ multimeterCurrentTable NOTIFY multimeterCurrentTableChanged)
    Q_PROPERTY(QVariantList multimeterSessionHistory READ multimeterSessionHistory NOTIFY multimeterSessionHistoryChanged)
    Q_PROPERTY(QVariantList multimeterHistory READ multimeterHistory NOTIFY multimeterHistoryChanged)
    Q_PROPERTY(QString lastDeviceLog READ lastDeviceLog NOTIFY deviceLogChanged)
    Q_PROPERTY(QVariantList deviceLogs READ deviceLogs NOTIFY deviceLogsChanged)
    Q_PROPERTY(QString lastRxPacket READ lastRxPacket NOTIFY packetTraceChanged)
    Q_PROPERTY(QString lastTxPacket READ lastTxPacket NOTIFY packetTraceChanged)

public:
    HidLink(GenApplication* app, GenToolHost* toolbox);
    // With the folders, clock, settings and timers given (tests, benchmarks).
    HidLink(GenApplication* app, GenToolHost* toolbox, LinkEnvironment env, TransportTimings timings);
    ~HidLink() override;

    // The window keeps one tester: the one named on the command line
    // ("--device", a tester's identity, port or path), else the first
    // found. Set before the link is made.
    static void setRequestedTester(const QString& selector);
    static QString requestedTester();

    void setToolbox(GenToolHost* toolbox) override;

    bool connected() const { return m_transport->isConnected(); }
    QString deviceId() const { return m_deviceId; }
    QString deviceVersion() const { return m_deviceVersion; }
    AMPLIQ_MEASUREMENT_CHANNELS(AMPLIQ_LINK_GETTER)
    static QVariantMap channels();
    int multimeterMode() const { return m_multimeter.mode(); }
    QString multimeterValue() const { return m_multimeter.value(); }
    QString multimeterNumericValue() const { return m_multimeter.numericValue(); }
    QString multimeterUnit() const { return m_multimeter.unit(); }
    QVariantList multimeterCurrentTable() const { return m_multimeter.currentTable(); }
    QVariantList multimeterSessionHistory() const { return m_multimeter.sessionHistory(); }
    QVariantList multimeterHistory() const { return m_multimeter.history(); }
    QString lastDeviceLog() const { return m_deviceLog.last(); }
    QVariantList deviceLogs() const { return m_deviceLog.entries(); }
    QString lastRxPacket() const { return m_transport->lastRxPacket(); }
    QString lastTxPacket() const { return m_transport->lastTxPacket(); }

    Q_INVOKABLE bool openDevice();
    Q_INVOKABLE void closeDevice();
    Q_INVOKABLE bool sendCurveData(const QVariantList& points);
    Q_INVOKABLE bool sendUiControlPacket(int layer0, int layer1 = 255, int layer2 = 255, int layer3 = 255, int direction = 1);
    Q_INVOKABLE QString archiveCurrentCurve(const QVariantList& voltageSamples, const QVariantList& currentSamples,
                                            double sampleIntervalSec);
    Q_INVOKABLE QVariantMap loadCurveArchive(const QString& filePath);
    Q_INVOKABLE bool revealPath(const QString& filePath);
    Q_INVOKABLE void clearMultimeterCurrentTable();
    Q_INVOKABLE void removeMultimeterCurrentTableRow(int row);
    // The current table as a CSV file at target (a local path or a file
    // URL, as a file dialog hands it over). Answers "ok", "rows", "path"
    // (the local path), and on failure "reason" ("notWritable", "diskFull"
    // or "failed") and "detail" (the system's text).
    Q_INVOKABLE QVariantMap exportMultimeterCurrentTable(const QString& target) const;
    Q_INVOKABLE void clearMultimeterHistory();
    Q_INVOKABLE void clearTypeCMahandSec();

    // Native side.
    bool writePacket(const QByteArray& packet);
    void appendLinkLog(const QString& message) const { m_linkLog.append(message); }
    void appendDeviceLog(const QString& text);
    HidTransport* transport() const { return m_transport.get(); }
    quint64 measurementCount() const { return m_measurementCount; }
    // The end of a frame: what arrived since the last announcement is
    // announced now (the frame timer calls it; a test ends a frame with it).
    void announcePendingMeasurement();
    const LinkEnvironment& environment() const { return m_env; }

signals:
    void devicesStatusChanged();
    void measurementChanged();
    void deviceInfoChanged();
    void multimeterChanged();
    void multimeterCurrentTableChanged();
    void multimeterSessionHistoryChanged();
    void multimeterHistoryChanged();
    void deviceLogChanged();
    void deviceLogsChanged();
    void uiControlRequested(int direction, int layer0, int layer1, int layer2, int layer3);
    void errorOccurred(const QString& message);
    void packetTraceChanged();
    void curveArchived(const QString& filePath);
    void curveArchiveLoaded(const QString& filePath);

public slots:
    void pollDevice();
    void handleIncomingPacket(const QByteArray& packet);
    void handleReadError(const QString& message);

private:
    // debug: the link log's flag as the transport read it for this packet.
    void dispatch(const QByteArray& packet, bool debug);
    void handleMeasurement(const QByteArray& packet);
    void scheduleAnnouncement(bool mayAnnounceNow);
    void handleDeviceInformation(const QByteArray& packet);
    void handleUiControl(const QByteArray& packet, bool debug);
    void handleMultimeter(const QByteArray& packet, bool debug);
    void handleDeviceLogPacket(const QByteArray& packet);
    void emitMultimeterChanges(const MultimeterModel::Changes& changes);
    void resetConnectionState();

    LinkEnvironment m_env;
    LinkLog m_linkLog { m_env };
    DeviceLog m_deviceLog { m_env };
    MultimeterModel m_multimeter { m_env };
    QString m_deviceId;
    QString m_deviceVersion;
    packet::MeasurementValues m_values {};
    packet::MeasurementValues m_announcedValues {}; //!< what the pages were last told
    // A fast tester (1000 packets a second) would otherwise re-evaluate every
    // page binding per packet; the pages see the newest values once a frame,
    // the recorder still every packet (it listens to the transport).
    quint64 m_measurementCount = 0;
    bool m_measurementPending = false;
    bool m_announcementScheduled = false; //!< a queued call or the frame timer will announce
    QElapsedTimer m_sinceMeasurementChanged;
    QTimer m_measurementTimer;
    // Declared last: it is shut down first, while the parts above still exist.
    std::unique_ptr<HidTransport> m_transport;
};

#undef AMPLIQ_LINK_PROPERTY
#undef AMPLIQ_LINK_GETTER
