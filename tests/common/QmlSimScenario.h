#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The simulated instrument's scenario API for Qt Quick tests (context
// property "SimScenario"). Paths are plain strings; packets are built as the
// instrument sends them (tests/unit/device/PacketBuilders.h); written reports come back
// as upper-case hexadecimal pairs so a test can compare them with the bytes
// it expects.
class QmlSimScenario : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE QString demoPath() const;
    Q_INVOKABLE void reset();
    Q_INVOKABLE void addInterface(const QString& path);
    Q_INVOKABLE void addDemoInstrument(const QString& path);
    Q_INVOKABLE bool unplug(const QString& path);
    Q_INVOKABLE bool replug(const QString& path);
    Q_INVOKABLE void setSilent(const QString& path, bool silent);
    // A measurement report with the named values (the link's property names,
    // "mainOutputCurrent", "typeCInputVoltage", ...); the others are 0. NaN
    // travels as a float NaN, as a damaged packet would carry it.
    Q_INVOKABLE bool queueMeasurement(const QString& path, const QVariantMap& values);
    // A multimeter report: mode byte and display text (UTF-8, 20 bytes).
    Q_INVOKABLE bool queueMultimeter(const QString& path, int mode, const QString& text);
    // A control report from the instrument (direction 2: its own screen).
    Q_INVOKABLE bool queueUiControl(const QString& path, int direction, int layer0, int layer1 = 255, int layer2 = 255,
                                    int layer3 = 255);
    Q_INVOKABLE QStringList writtenReports(const QString& path) const;
    Q_INVOKABLE void clearWrittenReports(const QString& path);
    Q_INVOKABLE int openHandleCount(const QString& path) const;
    Q_INVOKABLE int pendingPackets(const QString& path) const;
    Q_INVOKABLE qint64 packetsRead(const QString& path) const;
    Q_INVOKABLE bool demoRequestScreen(const QString& path, int screen, int function = 255);
    Q_INVOKABLE int demoScreen(const QString& path) const;
    Q_INVOKABLE int demoFunction(const QString& path) const;
    // Writes text into a file, making its folder (archives broken on purpose).
    Q_INVOKABLE bool writeTextFile(const QString& path, const QString& text) const;
    Q_INVOKABLE bool fileExists(const QString& path) const;
    // A file's bytes as UTF-8 text ("" when it cannot be read), and every
    // entry of a folder, hidden ones (a temporary file) included.
    Q_INVOKABLE QString readTextFile(const QString& path) const;
    Q_INVOKABLE QStringList folderEntries(const QString& folder) const;
    // A session file read back with the project's reader, and its rows fed
    // to a fresh charge-session tracker: rows, gaps (rows that mark one),
    // sessions and their chargeMah/energyWh, or error.
    Q_INVOKABLE QVariantMap readRecording(const QString& path) const;
    // A recording as the recorder writes it (CSV, or JSON Lines for a
    // ".jsonl" path): seconds at 10 rows a second of voltage and current,
    // a gap of gapMs half-way when given, starting at wall time wallMs.
    Q_INVOKABLE bool writeRecording(const QString& path, const QVariantMap& profile) const;
};
