/*
 * Lets Qt Quick tests drive the simulated instrument and prepare or inspect files. The object
 * holds no state: the instrument calls turn the path into UTF-8 and pass on to ampliqsim, whose
 * interfaces are shared by the whole process, so what one test adds stays until reset(). Packets
 * are built by testpackets and then queued on an interface. The file helpers work on disk alone,
 * and writeRecording() produces session files that readRecording() can summarise.
 */
#include "tests/common/QmlSimScenario.h"

#include "device/HidLink.h"
#include "device/MeasurementChannels.h"
#include "recording/ChargeSessions.h"
#include "recording/RecordingScan.h"
#include "recording/RowFormat.h"
#include "sim/SimScenario.h"
#include "tests/unit/device/PacketBuilders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray bytes(const QString& path)
{
    return path.toUtf8();
}

// Bytes 0x01 0xAB become "01 AB", the form a test has to write its expected reports in.
QString hex(const QByteArray& data)
{
    return QString::fromLatin1(data.toHex(' ').toUpper());
}

} // namespace

QString QmlSimScenario::demoPath() const
{
    return QString::fromUtf8(ampliqsim::demoPath());
}

void QmlSimScenario::reset()
{
    ampliqsim::reset();
}

void QmlSimScenario::addInterface(const QString& path)
{
    // Everything but the path keeps InterfaceSpec's defaults. As demo is false there, the
    // interface has no demo packets and a test queues what it should send.
    ampliqsim::InterfaceSpec spec;
    spec.path = bytes(path);
    ampliqsim::addInterface(spec);
}

void QmlSimScenario::addDemoInstrument(const QString& path)
{
    ampliqsim::addDemoInstrument(bytes(path));
}

bool QmlSimScenario::unplug(const QString& path)
{
    return ampliqsim::unplug(bytes(path));
}

bool QmlSimScenario::replug(const QString& path)
{
    return ampliqsim::replug(bytes(path));
}

void QmlSimScenario::setSilent(const QString& path, bool silent)
{
    ampliqsim::setSilent(bytes(path), silent);
}

bool QmlSimScenario::queueMeasurement(const QString& path, const QVariantMap& values)
{
    // Each value is a four-byte float after a three-byte start, so index 0 sits at byte 3 and
    // index 2 at byte 11. The loop goes over the channels, not the map, so a key that matches no
    // property name is ignored and its intended channel stays 0.
    QByteArray packet = testpackets::blank(0x01);
    // Where each property of the link travels in the measurement report.
    for (const measurement::Channel& c : measurement::kChannels)
        testpackets::putFloat(packet, 3 + 4 * c.index,
                              static_cast<float>(values.value(QLatin1String(c.property), 0.0).toDouble()));
    return ampliqsim::queuePacket(bytes(path), packet);
}

bool QmlSimScenario::queueMultimeter(const QString& path, int mode, const QString& text)
{
    return ampliqsim::queuePacket(bytes(path), testpackets::multimeter(mode, text.toUtf8()));
}

bool QmlSimScenario::queueUiControl(const QString& path, int direction, int layer0, int layer1, int layer2, int layer3)
{
    return ampliqsim::queuePacket(bytes(path), testpackets::uiControl(direction, layer0, layer1, layer2, layer3));
}

QStringList QmlSimScenario::writtenReports(const QString& path) const
{
    QStringList out;
    for (const QByteArray& r : ampliqsim::writtenReports(bytes(path)))
        out << hex(r);
    return out;
}

void QmlSimScenario::clearWrittenReports(const QString& path)
{
    ampliqsim::clearWrittenReports(bytes(path));
}

int QmlSimScenario::openHandleCount(const QString& path) const
{
    return ampliqsim::openHandleCount(bytes(path));
}

int QmlSimScenario::pendingPackets(const QString& path) const
{
    return ampliqsim::pendingPackets(bytes(path));
}

qint64 QmlSimScenario::packetsRead(const QString& path) const
{
    return ampliqsim::packetsRead(bytes(path));
}

bool QmlSimScenario::demoRequestScreen(const QString& path, int screen, int function)
{
    return ampliqsim::demoRequestScreen(bytes(path), screen, function);
}

int QmlSimScenario::demoScreen(const QString& path) const
{
    return ampliqsim::demoScreen(bytes(path));
}

int QmlSimScenario::demoFunction(const QString& path) const
{
    return ampliqsim::demoFunction(bytes(path));
}

bool QmlSimScenario::writeTextFile(const QString& path, const QString& text) const
{
    // The result is not looked at: if the folder could not be made, opening the file fails and
    // gives the answer.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // write() returns -1 on failure, so the test is >= 0: an empty text writes 0 bytes and still
    // succeeds.
    return file.write(text.toUtf8()) >= 0;
}

bool QmlSimScenario::fileExists(const QString& path) const
{
    return QFileInfo::exists(path);
}

QString QmlSimScenario::readTextFile(const QString& path) const
{
    QFile file(path);
    // A missing file and an empty one give the same "", so use fileExists() to tell them apart.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList QmlSimScenario::folderEntries(const QString& folder) const
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QVariantMap QmlSimScenario::readRecording(const QString& path) const
{
    // On failure the map holds "error" and nothing else; on success that key is absent.
    const RecordingInfo info = recordingfiles::scan(path);
    if (!info.error.isEmpty())
        return { { QStringLiteral("error"), info.error } };
    // Charge and energy are summed over all sessions found, so a recording split into several
    // still gives one total.
    double mah = 0.0;
    double wh = 0.0;
    for (const ChargeSummary& s : info.sessions) {
        mah += s.chargeMah;
        wh += s.energyWh;
    }
    // Gap rows are counted within "rows" as well as on their own under "gaps". The 64-bit counts
    // are passed as doubles, the number type of JavaScript.
    return {
        { QStringLiteral("rows"), double(info.rows + info.gaps) },
        { QStringLiteral("gaps"), info.gaps },
        { QStringLiteral("sessions"), info.sessions.size() },
        { QStringLiteral("chargeMah"), mah },
        { QStringLiteral("energyWh"), wh },
        { QStringLiteral("badLines"), double(info.badLines) },
        { QStringLiteral("durationMs"), double(info.durationMs) },
    };
}

// Keys absent from the profile fall back to 10 s of 5 V and 1 A without a gap. With zero or
// negative seconds the file holds only what fileStart() gives.
bool QmlSimScenario::writeRecording(const QString& path, const QVariantMap& profile) const
{
    const int seconds = profile.value(QStringLiteral("seconds"), 10).toInt();
    const float voltage = profile.value(QStringLiteral("voltage"), 5.0).toFloat();
    const float current = profile.value(QStringLiteral("current"), 1.0).toFloat();
    const qint64 gapMs = profile.value(QStringLiteral("gapMs"), 0).toLongLong();
    const qint64 wall0 = profile.value(QStringLiteral("wallMs"), 1797618563000.0).toLongLong();
    // The suffix test is case-sensitive: ".JSONL" is written as CSV.
    const rowformat::Format format
        = path.endsWith(QLatin1String(".jsonl")) ? rowformat::Format::JsonLines : rowformat::Format::Csv;
    QByteArray out = rowformat::fileStart(format);
    qint64 t = 0;
    for (int k = 0; k < seconds * 10; ++k) {
        // The gap row is extra and carries the time at which data stopped; the clock jumps only
        // afterwards. With 10 seconds and gapMs 2000 it lies at 5000 ms, the next reading at 7000
        // ms and the last at 11900 ms, 101 rows in all.
        if (gapMs > 0 && k == seconds * 5) {
            SessionRow gap;
            gap.elapsedMs = t;
            gap.wallMs = wall0 + t;
            gap.event = SessionRow::Disconnected;
            rowformat::append(out, gap, format);
            t += gapMs;
        }
        SessionRow r;
        r.elapsedMs = t;
        r.wallMs = wall0 + t;
        r.values[0] = voltage;
        r.values[1] = current;
        r.values[2] = voltage * current;
        // Amperes times milliseconds over 3600 gives mAh: 1 A at 9900 ms is 2.75. As t includes
        // the gap, the counter also grows across it.
        r.values[3] = float(current * t / 3600.0);
        rowformat::append(out, r, format);
        t += 100;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as failure, so a test does not go on with a truncated recording.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(out) == out.size();
}
