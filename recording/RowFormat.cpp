/*
 * Turns session rows into bytes appended to a caller's buffer, as CSV or JSON Lines. append picks
 * the format and hands the row to appendCsv or appendJsonLine, which share the number, time and
 * event helpers; fileStart gives what precedes the first row. No state is kept between calls, so
 * many rows can gather in one buffer before it is written. columns() sets the names and order of
 * the CSV header, and appendCsv follows that order by hand, so the two must change together.
 */
#include "recording/RowFormat.h"

#include "device/MeasurementChannels.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <charconv>
#include <cmath>

namespace rowformat {

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

void appendInt(QByteArray& out, qint64 value)
{
    // The longest 64-bit value, -9223372036854775808, takes 20 characters. to_chars adds no
    // terminating zero, so the length comes from r.ptr.
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<int>(r.ptr - buffer));
}

void appendJsonString(QByteArray& out, const QString& text)
{
    // Our strings are ASCII (column names, ISO times, event words).
    out.append('"');
    out.append(text.toLatin1());
    out.append('"');
}

// A device's own texts: anything, quoted by the JSON writer.
void appendJsonText(QByteArray& out, const QString& text)
{
    // The JSON writer takes whole documents, so the text goes in as an array of one and the outer
    // brackets are cut off again: ["a\"b"] becomes "a\"b", with quotes and escapes in place.
    QByteArray quoted = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    out.append(quoted.mid(1, quoted.size() - 2));
}

const char* const kDeviceComment = "# device: ";
const char* const kPortComment = "# port: ";
const char* const kProductComment = "# product: ";

} // namespace

// ColumnLayout::standard() in the reader repeats this order as field numbers, so a column added or
// moved here must be moved there too.
QStringList columns()
{
    QStringList names { QStringLiteral("elapsed_ms"), QStringLiteral("time") };
    for (const measurement::Channel& c : measurement::kChannels)
        names.append(measurement::columnName(c));
    names.append(QStringLiteral("event"));
    return names;
}

QByteArray csvHeader()
{
    return columns().join(QLatin1Char(',')).toLatin1() + kCrLf;
}

QString eventText(SessionRow::Event event)
{
    switch (event) {
    case SessionRow::Measurement:
        return QString();
    case SessionRow::Reconnected:
        return QStringLiteral("reconnected");
    case SessionRow::Disconnected:
        return QStringLiteral("disconnected");
    case SessionRow::Silent:
        return QStringLiteral("silent");
    }
    return QString();
}

QString wallTimeText(qint64 wallMs)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(wallMs, Qt::LocalTime);
    // The sign is written apart from the digits, which come from the absolute offset: -12600
    // seconds gives 210 minutes, then 3 and 30, so "-03:30".
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
           + QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

void appendFloat(QByteArray& out, float value)
{
    // Spelled out here because to_chars may put a sign before a NaN, and the reader's own test is
    // for exactly "nan".
    if (std::isnan(value)) {
        out.append("nan");
        return;
    }
    if (std::isinf(value)) {
        out.append(value < 0 ? "-inf" : "inf");
        return;
    }
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<int>(r.ptr - buffer));
}

void appendCsv(QByteArray& out, const SessionRow& row)
{
    appendInt(out, row.elapsedMs);
    out.append(',');
    out.append(wallTimeText(row.wallMs).toLatin1());
    for (const float v : row.values) {
        out.append(',');
        // A gap leaves its value fields empty but keeps their commas, so the row has as many
        // fields as the header; the reader rejects a row with any other count.
        if (row.hasValues())
            appendFloat(out, v);
    }
    out.append(',');
    out.append(eventText(row.event).toLatin1());
    out.append(kCrLf);
}

void appendJsonLine(QByteArray& out, const SessionRow& row)
{
    out.append("{\"elapsed_ms\":");
    appendInt(out, row.elapsedMs);
    out.append(",\"time\":");
    appendJsonString(out, wallTimeText(row.wallMs));
    for (const measurement::Channel& c : measurement::kChannels) {
        out.append(",\"");
        out.append(measurement::columnName(c).toLatin1());
        out.append("\":");
        // The value is found by the channel's index, not by its place in kChannels, so a key stays
        // with its own value whatever the order of that table.
        const float v = row.values[static_cast<std::size_t>(c.index)];
        // JSON has no NaN or infinity: those, like a gap, are null.
        if (!row.hasValues() || !std::isfinite(v))
            out.append("null");
        else
            appendFloat(out, v);
    }
    out.append(",\"event\":");
    appendJsonString(out, eventText(row.event));
    out.append("}\n");
}

void append(QByteArray& out, const SessionRow& row, Format format)
{
    if (format == Format::Csv)
        appendCsv(out, row);
    else
        appendJsonLine(out, row);
}

QByteArray fileStart(Format format, const FileHeader& header)
{
    QByteArray out;
    // Only the device name decides this: a header with a port or product but no device writes no
    // device lines.
    if (!header.isEmpty()) {
        // The texts come cleaned of control characters (testers::cleanText),
        // so none of them can end its line early.
        if (format == Format::Csv) {
            out.append(kDeviceComment).append(header.device.toUtf8()).append(kCrLf);
            out.append(kPortComment).append(header.port.toUtf8()).append(kCrLf);
            out.append(kProductComment).append(header.product.toUtf8()).append(kCrLf);
        } else {
            out.append("{\"device\":");
            appendJsonText(out, header.device);
            out.append(",\"port\":");
            appendJsonText(out, header.port);
            out.append(",\"product\":");
            appendJsonText(out, header.product);
            out.append("}\n");
        }
    }
    if (format == Format::Csv)
        out.append(csvHeader());
    return out;
}

} // namespace rowformat
