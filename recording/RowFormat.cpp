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
    QByteArray quoted = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    out.append(quoted.mid(1, quoted.size() - 2));
}

const char* const kDeviceComment = "# device: ";
const char* const kPortComment = "# port: ";
const char* const kProductComment = "# product: ";

bool parseFloat(const QByteArray& text, float* value)
{
    const QByteArray t = text.trimmed();
    if (t == "nan") {
        *value = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    if (t == "inf" || t == "-inf") {
        *value = t.startsWith('-') ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return true;
    }
    const char* begin = t.constData();
    const char* end = begin + t.size();
    const auto r = std::from_chars(begin, end, *value);
    return r.ec == std::errc() && r.ptr == end;
}

bool parseWallTime(const QString& text, qint64* wallMs)
{
    const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        return false;
    *wallMs = at.toMSecsSinceEpoch();
    return true;
}

bool eventFromText(const QString& text, SessionRow::Event* event)
{
    if (text.isEmpty())
        *event = SessionRow::Measurement;
    else if (text == QLatin1String("reconnected"))
        *event = SessionRow::Reconnected;
    else if (text == QLatin1String("disconnected"))
        *event = SessionRow::Disconnected;
    else
        return false;
    return true;
}

} // namespace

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
    }
    return QString();
}

QString wallTimeText(qint64 wallMs)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(wallMs, Qt::LocalTime);
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
           + QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

void appendFloat(QByteArray& out, float value)
{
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

bool parseCsvLine(const QByteArray& rawLine, SessionRow* row)
{
    QByteArray line = rawLine;
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    const QList<QByteArray> fields = line.split(',');
    if (fields.size() != packet::kMeasurementValueCount + 3)
        return false;
    SessionRow r;
    bool ok = false;
    r.elapsedMs = fields[0].toLongLong(&ok);
    if (!ok || !parseWallTime(QString::fromLatin1(fields[1]), &r.wallMs))
        return false;
    if (!eventFromText(QString::fromLatin1(fields.last()), &r.event))
        return false;
    for (int i = 0; i < packet::kMeasurementValueCount; ++i) {
        const QByteArray& f = fields[2 + i];
        if (!r.hasValues()) {
            if (!f.isEmpty())
                return false;
            continue;
        }
        if (!parseFloat(f, &r.values[static_cast<std::size_t>(i)]))
            return false;
    }
    *row = r;
    return true;
}

bool parseJsonLine(const QByteArray& line, SessionRow* row)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    SessionRow r;
    if (!o.value(QStringLiteral("elapsed_ms")).isDouble())
        return false;
    r.elapsedMs = static_cast<qint64>(o.value(QStringLiteral("elapsed_ms")).toDouble());
    if (!parseWallTime(o.value(QStringLiteral("time")).toString(), &r.wallMs))
        return false;
    if (!eventFromText(o.value(QStringLiteral("event")).toString(), &r.event))
        return false;
    for (const measurement::Channel& c : measurement::kChannels) {
        const QJsonValue v = o.value(measurement::columnName(c));
        float& out = r.values[static_cast<std::size_t>(c.index)];
        if (v.isDouble())
            out = static_cast<float>(v.toDouble());
        else if (v.isNull() && o.contains(measurement::columnName(c)))
            out = r.hasValues() ? std::numeric_limits<float>::quiet_NaN() : 0.0f;
        else
            return false;
    }
    *row = r;
    return true;
}

ParsedSession readSessionFile(const QString& path)
{
    ParsedSession result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Cannot read session file %1: %2").arg(path, file.errorString());
        return result;
    }
    const QByteArray all = file.readAll();
    const bool json = all.startsWith('{');
    int start = 0;
    bool header = !json;
    while (start < all.size()) {
        int end = all.indexOf('\n', start);
        // A last line without its line end was cut short by whatever ended
        // the recording; it is not a row.
        if (end < 0) {
            ++result.badLines;
            break;
        }
        const QByteArray line = all.mid(start, end - start + 1);
        start = end + 1;
        if (header && line.startsWith('#')) {
            const QString text = QString::fromUtf8(line).trimmed();
            if (text.startsWith(QLatin1String(kDeviceComment)))
                result.header.device = text.mid(int(qstrlen(kDeviceComment)));
            else if (text.startsWith(QLatin1String(kPortComment)))
                result.header.port = text.mid(int(qstrlen(kPortComment)));
            else if (text.startsWith(QLatin1String(kProductComment)))
                result.header.product = text.mid(int(qstrlen(kProductComment)));
            continue;
        }
        if (json && result.rows.isEmpty() && result.badLines == 0 && result.header.isEmpty()) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (o.contains(QStringLiteral("device")) && !o.contains(QStringLiteral("elapsed_ms"))) {
                result.header.device = o.value(QStringLiteral("device")).toString();
                result.header.port = o.value(QStringLiteral("port")).toString();
                result.header.product = o.value(QStringLiteral("product")).toString();
                continue;
            }
        }
        if (header) {
            header = false;
            if (line.trimmed() != csvHeader().trimmed()) {
                result.error = QStringLiteral("Not a session file (unexpected header): %1").arg(path);
                return result;
            }
            continue;
        }
        SessionRow row;
        if (json ? parseJsonLine(line, &row) : parseCsvLine(line, &row))
            result.rows.append(row);
        else
            ++result.badLines;
    }
    return result;
}

} // namespace rowformat
