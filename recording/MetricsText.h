#pragma once

#include "device/PacketCodec.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// The logger's live values in Prometheus' text exposition format (0.0.4):
// one "# HELP" and one "# TYPE" line per metric family, then a sample per
// tester with its identity in the "device" label. Names carry base units
// (volts, amperes, watts, coulombs, joules, seconds) and counters end in
// "_total", as Prometheus' naming conventions ask. Pure: a list of
// snapshots in, the page out.
namespace metrics {

// What one tester looks like at the moment of a scrape.
struct TesterSnapshot
{
    QString device;
    bool linkUp = false;
    bool hasValues = false; // a measurement has arrived since the start
    packet::MeasurementValues values {};
    quint64 rowsRecorded = 0;
    quint64 gaps = 0;
    bool sessionTracking = false; // charge sessions are being looked for
    bool sessionActive = false;
    double sessionChargeMah = 0.0;
    double sessionEnergyWh = 0.0;
};

// The content type a scrape is answered with.
QByteArray contentType();
QByteArray exposition(const QVector<TesterSnapshot>& testers);
// A label value with '\', '"' and line feeds escaped.
QByteArray labelValue(const QString& text);
// Shortest round-trip text; "NaN", "+Inf", "-Inf" as the format spells them.
void appendSample(QByteArray& out, double value);

} // namespace metrics
