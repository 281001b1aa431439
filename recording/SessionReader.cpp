/*
 * Reads recorded sessions back, CSV or JSON Lines, from a QIODevice in large chunks and one row at
 * a time. Opening consumes the header: it picks the format from the first character, collects the
 * tester's details and, for CSV, turns the column line into a table of roles by field position.
 * After that, next() cuts lines out of the shared buffer and hands them to the field or object
 * parser. Lines that do not parse are counted and skipped, while a failed read or missing required
 * columns set an error text. The one-line parsers and readSessionFile are built on the same
 * functions.
 */
#include "recording/SessionReader.h"

#include "device/MeasurementChannels.h"
#include "recording/RowFormat.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace rowformat {

namespace {

// Bytes asked of the device per read (1 MiB). It is also how far the buffer can grow beyond
// kMaxLineBytes while a line end is being looked for.
constexpr int kReadChunk = 1 << 20;

// What a CSV field holds, by its header name.
enum Role : qint8
{
    // A role from 0 up is itself the index into SessionRow::values, so the named roles must stay
    // outside that range, and within 127 to fit a qint8.
    Unknown = -1,
    // 0 .. 13: the value columns in packet order
    Elapsed = 100,
    Time = 101,
    EventColumn = 102,
};

// Narrows the range in place, spaces and tabs only. A blank field ends up with *b == *e, which the
// callers use as their test for empty.
void trim(const char** b, const char** e)
{
    while (*b < *e && (**b == ' ' || **b == '\t'))
        ++*b;
    while (*e > *b && ((*e)[-1] == ' ' || (*e)[-1] == '\t'))
        --*e;
}

// Exact, case-sensitive comparison. The lengths are compared first, so memcmp does not read past
// the field.
bool same(const char* b, const char* e, const char* text)
{
    const std::size_t n = std::strlen(text);
    return static_cast<std::size_t>(e - b) == n && std::memcmp(b, text, n) == 0;
}

// Plain decimals ("-0.0123457", "12") of up to 15 digits, the form the
// writer uses: the digits as an integer m and k decimals give m / 10^k in
// double, rounded correctly (both exact, one division); rounding that to
// float is the correctly rounded float too, unless the double lands
// exactly on a midpoint between two floats, which goes to from_chars.
// A third of the export's time was from_chars before this.
bool parseDecimalFast(const char* b, const char* e, float* value)
{
    // The table cannot be overrun: at most 15 digits are accepted and one of them must stand
    // before the point, so decimals is at most 14.
    static constexpr double kPow10[] = { 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
    // For "-0.0123457" the loop ends with m = 123457 and decimals = 7, and the division gives
    // 0.0123457 before the sign goes back on. False here does not mean a bad number, only that
    // parseFloat has to try the slower ways.
    const bool negative = b < e && *b == '-';
    if (negative)
        ++b;
    quint64 m = 0;
    int digitCount = 0;
    int decimals = 0;
    bool point = false;
    if (b == e)
        return false;
    for (const char* p = b; p < e; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            m = m * 10 + static_cast<quint64>(c - '0');
            // Leading zeros count as digits too. Fifteen digits stay below 2^53, so the conversion
            // of m to double is exact.
            if (++digitCount > 15)
                return false;
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point && p != b && p + 1 < e) {
            point = true;
        } else {
            return false;
        }
    }
    // Zero is settled before the range check below, which would turn it away, and keeps its sign:
    // "-0" reads back as -0.0f.
    if (m == 0) {
        *value = negative ? -0.0f : 0.0f;
        return true;
    }
    const double q = static_cast<double>(m) / kPow10[decimals];
    // Normal floats only: no subnormal or overflow corner to think about.
    if (q < 1e-30 || q > 1e30)
        return false;
    // A double has 52 fraction bits and a float 23, so the cast drops 29. A one followed by 28
    // zeros in those bits is the midpoint: 16777217, for example, lies halfway between the floats
    // 16777216 and 16777218. The double may itself have been rounded onto that point, so the text
    // has to decide.
    quint64 bits = 0;
    std::memcpy(&bits, &q, sizeof bits);
    if ((bits & ((quint64(1) << 29) - 1)) == (quint64(1) << 28))
        return false;
    const float f = static_cast<float>(q);
    *value = negative ? -f : f;
    return true;
}

// Tries the common form first, then the words the writer uses for values that are not finite, then
// from_chars. An empty field is a failure, not a zero or a NaN.
bool parseFloat(const char* b, const char* e, float* value)
{
    trim(&b, &e);
    if (parseDecimalFast(b, e, value))
        return true;
    if (same(b, e, "nan")) {
        *value = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    if (same(b, e, "inf") || same(b, e, "-inf")) {
        *value = *b == '-' ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return true;
    }
    if (b == e)
        return false;
    // The whole field must be used up: "1.5x" stops at the x and is refused. A number outside the
    // float range is refused through r.ec.
    const auto r = std::from_chars(b, e, *value);
    return r.ec == std::errc() && r.ptr == e;
}

// Whole numbers only. from_chars takes no leading '+', and a number too large for 64 bits comes
// back as an error, so it cannot wrap round.
bool parseInt(const char* b, const char* e, qint64* value)
{
    trim(&b, &e);
    if (b == e)
        return false;
    long long v = 0;
    const auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e)
        return false;
    *value = v;
    return true;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // Years are counted from March, which puts the leap day at the end of the year, so January and
    // February belong to the year before. 1970-01-01 becomes y = 1969, era 4, yoe 369, doy 306 and
    // doe 135080; 4 * 146097 + 135080 is 719468, which the last line takes off to give day 0.
    y -= m <= 2;
    // Division rounds towards zero, so negative years are shifted first to make era round down and
    // keep yoe within 0 to 399.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<qint64>(doe) - 719468;
}

// Reads exactly n characters without looking for an end; the caller must have checked that they
// are there.
bool digits(const char* p, int n, int* value)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        v = v * 10 + (p[i] - '0');
    }
    *value = v;
    return true;
}

// The form the recorder writes, "2026-12-18T18:29:23.045+01:00" (or "Z"),
// read without QDateTime: at millions of rows the general parser is most
// of the export's time. Anything else goes to QDateTime.
bool parseWallTimeFast(const char* b, const char* e, qint64* wallMs)
{
    const qint64 n = e - b;
    // The two lengths are the "Z" form and the "+hh:mm" form. This check must come first, as the
    // fixed positions below are read without further bounds checks.
    if (n != 24 && n != 29)
        return false;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    if (!digits(b, 4, &y) || b[4] != '-' || !digits(b + 5, 2, &mo) || b[7] != '-' || !digits(b + 8, 2, &d) || b[10] != 'T'
        || !digits(b + 11, 2, &h) || b[13] != ':' || !digits(b + 14, 2, &mi) || b[16] != ':' || !digits(b + 17, 2, &s)
        || b[19] != '.' || !digits(b + 20, 3, &ms))
        return false;
    // February is let through with 29 days here and the leap year test below takes the 29th back
    // where it does not exist.
    static const int kDays[] = { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h > 23 || mi > 59 || s > 59)
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && d == 29 && !leap)
        return false;
    int offsetMin = 0;
    if (n == 24) {
        if (b[23] != 'Z')
            return false;
    } else {
        int oh = 0, om = 0;
        if ((b[23] != '+' && b[23] != '-') || !digits(b + 24, 2, &oh) || b[26] != ':' || !digits(b + 27, 2, &om) || oh > 23
            || om > 59)
            return false;
        offsetMin = (b[23] == '-' ? -1 : 1) * (oh * 60 + om);
    }
    // The text is local time, so the offset is subtracted to reach UTC: 18:29:23.045+01:00 is
    // 17:29:23.045 UTC.
    const qint64 days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    *wallMs = ((days * 24 + h) * 60 + mi) * 60000 + s * 1000 + ms - offsetMin * 60000LL;
    return true;
}

// Failure of the fast form only sends the text on to QDateTime; the field is refused when that
// cannot read it either. *wallMs is set only on success.
bool parseWallTime(const char* b, const char* e, qint64* wallMs)
{
    trim(&b, &e);
    if (parseWallTimeFast(b, e, wallMs))
        return true;
    const QDateTime at = QDateTime::fromString(QString::fromLatin1(b, static_cast<int>(e - b)), Qt::ISODateWithMs);
    if (!at.isValid())
        return false;
    *wallMs = at.toMSecsSinceEpoch();
    return true;
}

// Empty text means an ordinary measurement. An unknown word fails the line, so a row is not taken
// for a measurement by mistake.
bool eventFromText(const char* b, const char* e, SessionRow::Event* event)
{
    trim(&b, &e);
    if (b == e)
        *event = SessionRow::Measurement;
    else if (same(b, e, "reconnected"))
        *event = SessionRow::Reconnected;
    else if (same(b, e, "disconnected"))
        *event = SessionRow::Disconnected;
    else if (same(b, e, "silent"))
        *event = SessionRow::Silent;
    else
        return false;
    return true;
}

// Turns the layout round, from "which field holds this column" to "what does this field hold", so
// parseFields can go through a line once from left to right. Columns the file lacks (-1) are left
// out by put, and fields nobody claims stay Unknown.
std::vector<qint8> rolesOf(const ColumnLayout& layout)
{
    std::vector<qint8> roles(static_cast<std::size_t>(layout.fieldCount), Unknown);
    const auto put = [&roles](int at, qint8 role) {
        if (at >= 0 && at < static_cast<int>(roles.size()))
            roles[static_cast<std::size_t>(at)] = role;
    };
    put(layout.elapsed, Elapsed);
    put(layout.time, Time);
    put(layout.event, EventColumn);
    for (std::size_t i = 0; i < layout.values.size(); ++i)
        put(layout.values[i], static_cast<qint8>(i));
    return roles;
}

// Works in two passes: first it notes where each field lies, then it converts them. The event has
// to be known before the values, because it decides whether they must be filled or empty, and it
// may stand after them in the line. *row is written only when the whole line is good.
bool parseFields(const char* begin, const char* end, const std::vector<qint8>& roles, bool hasTime, bool hasEvent,
                 SessionRow* row)
{
    struct Span
    {
        // A null b after the split means the file has no such column; an empty field has a
        // non-null b equal to e. The conversion below treats the two differently.
        const char* b = nullptr;
        const char* e = nullptr;
    };
    std::array<Span, packet::kMeasurementValueCount> values {};
    Span elapsed, time, event;
    std::size_t field = 0;
    const char* p = begin;
    for (;;) {
        // Each comma splits, with no regard for quotes. A comma at the end of the line makes one
        // more, empty, field.
        const char* comma = static_cast<const char*>(std::memchr(p, ',', static_cast<std::size_t>(end - p)));
        const char* fieldEnd = comma ? comma : end;
        if (field >= roles.size())
            return false;
        const qint8 role = roles[field];
        if (role >= 0 && role < packet::kMeasurementValueCount)
            values[static_cast<std::size_t>(role)] = { p, fieldEnd };
        else if (role == Elapsed)
            elapsed = { p, fieldEnd };
        else if (role == Time)
            time = { p, fieldEnd };
        else if (role == EventColumn)
            event = { p, fieldEnd };
        ++field;
        if (!comma)
            break;
        p = comma + 1;
    }
    // A line with too few fields, such as one cut short, is refused as a whole, even if the
    // missing fields are ones the reader does not use.
    if (field != roles.size())
        return false;

    SessionRow r;
    if (!parseInt(elapsed.b, elapsed.e, &r.elapsedMs))
        return false;
    if (hasTime && !parseWallTime(time.b, time.e, &r.wallMs))
        return false;
    if (hasEvent) {
        if (!eventFromText(event.b, event.e, &r.event))
            return false;
    } else {
        // Without the event column a gap is a row with no values at all.
        bool anyValue = false;
        for (const Span& s : values) {
            const char* b = s.b;
            const char* e = s.e;
            trim(&b, &e);
            anyValue = anyValue || b != e;
        }
        r.event = anyValue ? SessionRow::Measurement : SessionRow::Disconnected;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Span& s = values[i];
        float& out = r.values[i];
        // An absent column gives NaN in a row that has values, so a consumer can tell "not
        // recorded" from a measured zero.
        if (!s.b) {
            out = r.hasValues() ? std::numeric_limits<float>::quiet_NaN() : 0.0f;
            continue;
        }
        // A row without values must have its value fields empty; text in one of them contradicts
        // the event and fails the line. The reverse holds below: in a row with values, an empty
        // field fails in parseFloat.
        if (!r.hasValues()) {
            const char* b = s.b;
            const char* e = s.e;
            trim(&b, &e);
            if (b != e)
                return false;
            continue;
        }
        if (!parseFloat(s.b, s.e, &out))
            return false;
    }
    *row = r;
    return true;
}

// Takes off one LF and then one CR, so CR LF, LF and a last line with no end at all give the same
// fields.
void stripLineEnd(const char* begin, const char** end)
{
    if (*end > begin && (*end)[-1] == '\n')
        --*end;
    if (*end > begin && (*end)[-1] == '\r')
        --*end;
}

} // namespace

// The least a file needs to count as a session: the elapsed time and the first two channels. Time,
// event and the other channels may be missing.
QStringList requiredColumns()
{
    return { QStringLiteral("elapsed_ms"), measurement::columnName(measurement::kChannels[0]),
             measurement::columnName(measurement::kChannels[1]) };
}

// The layout for lines without a header at hand: elapsed time in field 0, time in 1, the 14 values
// in 2 to 15 and the event in 16, which makes 17 fields.
ColumnLayout ColumnLayout::standard()
{
    ColumnLayout l;
    l.elapsed = 0;
    l.time = 1;
    for (std::size_t i = 0; i < l.values.size(); ++i)
        l.values[i] = 2 + static_cast<int>(i);
    l.event = 2 + packet::kMeasurementValueCount;
    l.fieldCount = l.event + 1;
    return l;
}

// Finds columns by name, so their order is free. Unknown names are allowed but still count in
// fieldCount, and data lines must have a field for them. *layout is filled even when the answer is
// false; *missing then names what was not found.
bool ColumnLayout::fromHeader(const QByteArray& header, ColumnLayout* layout, QStringList* missing)
{
    ColumnLayout l;
    l.values.fill(-1);
    QByteArray text = header;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    const QList<QByteArray> names = text.split(',');
    l.fieldCount = names.size();
    for (int i = 0; i < names.size(); ++i) {
        QByteArray name = names[i].trimmed();
        if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
            name = name.mid(1, name.size() - 2);
        const QString n = QString::fromLatin1(name);
        // The first column of a name wins; a repeated one is ignored.
        if (n == QLatin1String("elapsed_ms") && l.elapsed < 0)
            l.elapsed = i;
        else if (n == QLatin1String("time") && l.time < 0)
            l.time = i;
        else if (n == QLatin1String("event") && l.event < 0)
            l.event = i;
        for (const measurement::Channel& c : measurement::kChannels) {
            int& at = l.values[static_cast<std::size_t>(c.index)];
            if (at < 0 && n == measurement::columnName(c))
                at = i;
        }
    }
    missing->clear();
    if (l.elapsed < 0)
        missing->append(QStringLiteral("elapsed_ms"));
    // Here i serves both as the packet index and as the position in kChannels, so the first two
    // entries of that table must be channels 0 and 1, in that order.
    for (int i = 0; i < 2; ++i)
        if (l.values[static_cast<std::size_t>(i)] < 0)
            missing->append(measurement::columnName(measurement::kChannels[static_cast<std::size_t>(i)]));
    *layout = l;
    return missing->isEmpty();
}

// Builds the role table anew on each call. SessionReader avoids that cost by keeping its table in
// m_roles.
bool parseCsvFields(const char* begin, const char* end, const ColumnLayout& layout, SessionRow* row)
{
    return parseFields(begin, end, rolesOf(layout), layout.time >= 0, layout.event >= 0, row);
}

// When missing is given, it is filled as soon as the line proves to be an object, before any value
// is checked. The caller can thus tell a file with the wrong keys from a single bad row; for text
// that is not an object, *missing is left alone.
bool parseJsonObject(const QByteArray& line, SessionRow* row, QStringList* missing)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    if (missing) {
        missing->clear();
        for (const QString& name : requiredColumns())
            if (!o.contains(name))
                missing->append(name);
    }
    SessionRow r;
    const QJsonValue elapsed = o.value(QStringLiteral("elapsed_ms"));
    // Whole milliseconds that a 64-bit count holds, no more.
    const double e = elapsed.toDouble();
    // The bound lies just under 2^63 (about 9.223e18), so the cast below is defined. An absent key
    // is not a double and fails here as well.
    if (!elapsed.isDouble() || e != std::floor(e) || !(std::fabs(e) < 9.2e18))
        return false;
    r.elapsedMs = static_cast<qint64>(e);
    if (o.contains(QStringLiteral("time"))) {
        const QByteArray t = o.value(QStringLiteral("time")).toString().toLatin1();
        if (!parseWallTime(t.constData(), t.constData() + t.size(), &r.wallMs))
            return false;
    }
    // An absent event gives empty text and so a measurement, but a key holding something other
    // than a string, null included, fails the row.
    const QByteArray ev = o.value(QStringLiteral("event")).toString().toLatin1();
    if (o.contains(QStringLiteral("event")) && !o.value(QStringLiteral("event")).isString())
        return false;
    if (!eventFromText(ev.constData(), ev.constData() + ev.size(), &r.event))
        return false;
    for (const measurement::Channel& c : measurement::kChannels) {
        const QString name = measurement::columnName(c);
        const QJsonValue v = o.value(name);
        float& out = r.values[static_cast<std::size_t>(c.index)];
        if (v.isDouble())
            out = static_cast<float>(v.toDouble());
        else if (v.isNull() || v.isUndefined())
            out = r.hasValues() ? std::numeric_limits<float>::quiet_NaN() : 0.0f;
        else
            return false;
        // The first two channels may be null but their keys must exist, matching
        // requiredColumns(). A missing key for another channel was already treated like null
        // above.
        if (c.index < 2 && v.isUndefined())
            return false;
    }
    *row = r;
    return true;
}

SessionReader::SessionReader() = default;
SessionReader::~SessionReader() = default;

// The file is handed to m_owned only once it is open, so it lives as long as the reader uses it
// through m_device.
bool SessionReader::open(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Cannot read session file %1: %2").arg(path, file->errorString());
        return false;
    }
    m_owned = std::move(file);
    return open(m_owned.get(), path);
}

// The reader keeps only the pointer: the device must already be open for reading and must outlive
// its use here. The counters and the buffer are reset before readHeader, which already reads lines
// and counts them.
bool SessionReader::open(QIODevice* device, const QString& name)
{
    m_device = device;
    m_name = name;
    m_error.clear();
    m_buffer.clear();
    m_pos = 0;
    m_eof = false;
    m_line = 0;
    m_badLines = 0;
    m_firstBadLine = 0;
    m_layoutChecked = false;
    m_header = FileHeader();
    return readHeader();
}

bool SessionReader::readHeader()
{
    const char* b = nullptr;
    const char* e = nullptr;
    const char* first = nullptr;
    for (;;) {
        const Line kind = readLine(&b, &e);
        // A failed read also ends in Line::End, and then m_error is set; without it a file that is
        // empty or holds only device lines opens as a session with no rows.
        if (kind == Line::End)
            return m_error.isEmpty(); // an empty file: no rows
        if (kind == Line::TooLong) {
            m_error = QStringLiteral("Not a session file (no header line): %1").arg(m_name);
            return false;
        }
        // first is the line without a byte order mark, while b keeps it. The tests on the first
        // character need the former; fromHeader gets b and removes the mark itself.
        first = b;
        if (m_line == 1 && e - first >= 3 && std::memcmp(first, "\xEF\xBB\xBF", 3) == 0)
            first += 3;
        // The device lines of a CSV file come before its column line.
        if (first < e && *first == '#') {
            const QString text = QString::fromUtf8(first, static_cast<int>(e - first)).trimmed();
            for (const auto& [prefix, field] : { std::pair<const char*, QString*> { "# device: ", &m_header.device },
                                                 std::pair<const char*, QString*> { "# port: ", &m_header.port },
                                                 std::pair<const char*, QString*> { "# product: ", &m_header.product } })
                if (text.startsWith(QLatin1String(prefix)))
                    *field = text.mid(static_cast<int>(std::strlen(prefix)));
            continue;
        }
        break;
    }
    m_json = first < e && *first == '{';
    if (m_json) {
        // A first object naming the tester (and holding no row) is the
        // header; otherwise the first line is a row: read it again.
        const QJsonObject o = QJsonDocument::fromJson(QByteArray(first, static_cast<int>(e - first))).object();
        if (o.contains(QStringLiteral("device")) && !o.contains(QStringLiteral("elapsed_ms"))) {
            m_header.device = o.value(QStringLiteral("device")).toString();
            m_header.port = o.value(QStringLiteral("port")).toString();
            m_header.product = o.value(QStringLiteral("product")).toString();
            return true;
        }
        // Going back works because readLine discards consumed bytes only when it needs more data,
        // so the line is still in the buffer. The position is set after a byte order mark, which
        // next() would not remove, and m_line is lowered so that the line is not counted twice.
        m_pos = static_cast<int>(first - m_buffer.constData());
        --m_line;
        return true;
    }
    stripLineEnd(b, &e);
    QStringList missing;
    if (!ColumnLayout::fromHeader(QByteArray(b, static_cast<int>(e - b)), &m_layout, &missing)) {
        m_error = QStringLiteral("Not a session file (missing columns: %1): %2").arg(missing.join(QStringLiteral(", ")), m_name);
        return false;
    }
    m_roles = rolesOf(m_layout);
    m_layoutChecked = true;
    return true;
}

// Progress from 0 to 1, measured by the lines handed out rather than by the device position, which
// runs ahead by what is buffered. A device without a known size gives 0.
double SessionReader::fractionRead() const
{
    if (!m_device || m_device->isSequential() || m_device->size() <= 0)
        return 0.0;
    return qBound(0.0, double(bytesConsumed()) / double(m_device->size()), 1.0);
}

// The returned range includes the line end and points into m_buffer, so it holds only until the
// next call. Each kind except End raises m_line by one, overlong lines included, so line numbers
// match the file.
SessionReader::Line SessionReader::readLine(const char** begin, const char** end)
{
    bool skipping = false;
    for (;;) {
        const char* data = m_buffer.constData();
        const int size = m_buffer.size();
        const char* nl = static_cast<const char*>(std::memchr(data + m_pos, '\n', static_cast<std::size_t>(size - m_pos)));
        if (nl) {
            *begin = data + m_pos;
            *end = nl + 1;
            m_pos = static_cast<int>(nl - data) + 1;
            ++m_line;
            return skipping ? Line::TooLong : Line::Whole;
        }
        if (m_eof) {
            // Bytes left after the last LF form a line of their own, so a file without a final
            // line end keeps its last row.
            if (m_pos < size || skipping) {
                *begin = data + m_pos;
                *end = data + size;
                m_pos = size;
                ++m_line;
                return skipping ? Line::TooLong : Line::Last;
            }
            return Line::End;
        }
        // Moves the unfinished line to the front before reading more, so the buffer does not grow
        // with the file.
        if (m_pos > 0) {
            m_buffer.remove(0, m_pos);
            m_pos = 0;
        }
        // A line longer than any row: forget what we have of it and skip
        // to its end, so memory stays bounded whatever the file holds.
        if (m_buffer.size() > kMaxLineBytes) {
            m_buffer.clear();
            skipping = true;
        }
        const int old = m_buffer.size();
        m_buffer.resize(old + kReadChunk);
        const qint64 n = m_device->read(m_buffer.data() + old, kReadChunk);
        m_buffer.resize(old + static_cast<int>(qMax<qint64>(0, n)));
        // A failed read is recorded and then treated as the end of the data, which stops the loop.
        if (n < 0)
            m_error = QStringLiteral("Cannot read session file %1: %2").arg(m_name, m_device->errorString());
        if (n <= 0)
            m_eof = true;
    }
}

qint64 SessionReader::bytesConsumed() const
{
    if (!m_device)
        return 0;
    // What was fetched minus what is still waiting: with 1048576 bytes read in and m_pos at 100,
    // the answer is 100.
    return m_device->pos() - (m_buffer.size() - m_pos);
}

// Must be called before the next readLine, as it takes m_line for the number of the bad line.
void SessionReader::countBad()
{
    if (m_badLines++ == 0)
        m_firstBadLine = m_line;
}

// Goes on until a line gives a row. False means the end or an error, and error() tells them apart.
bool SessionReader::next(SessionRow* row)
{
    if (!m_device || (!m_error.isEmpty() && m_eof))
        return false;
    for (;;) {
        const char* b = nullptr;
        const char* e = nullptr;
        const Line kind = readLine(&b, &e);
        if (kind == Line::End)
            return false;
        if (kind == Line::TooLong) {
            countBad();
            continue;
        }
        stripLineEnd(b, &e);
        const char* tb = b;
        const char* te = e;
        trim(&tb, &te);
        if (tb == te)
            continue; // a blank line holds no row
        bool ok = false;
        if (m_json) {
            QStringList missing;
            // fromRawData does not copy: the array points into m_buffer, which stays unchanged
            // until the next readLine. The list of missing keys is asked for only until the file's
            // keys have been checked.
            ok = parseJsonObject(QByteArray::fromRawData(b, static_cast<int>(e - b)), row, m_layoutChecked ? nullptr : &missing);
            // A first line that is not an object leaves ok false and missing empty. It counts as a
            // bad line and the check waits for the next one.
            if (!m_layoutChecked && (ok || !missing.isEmpty())) {
                // The first object shows the file's keys.
                m_layoutChecked = true;
                if (!missing.isEmpty()) {
                    m_error = QStringLiteral("Not a session file (missing columns: %1): %2")
                                  .arg(missing.join(QStringLiteral(", ")), m_name);
                    // Together with the error text this makes the test at the top of next() refuse
                    // later calls.
                    m_eof = true;
                    return false;
                }
            }
        } else {
            ok = parseFields(b, e, m_roles, m_layout.time >= 0, m_layout.event >= 0, row);
        }
        if (ok) {
            m_rowLine = m_line;
            return true;
        }
        countBad();
    }
}

// Resampler::add uses this as its error text when a row's time is lower than that of the row
// before; equal times are not an error there.
QString backwardsLineText(qint64 line, qint64 elapsedMs, qint64 previousMs, qint64 previousLine)
{
    return QStringLiteral("Line %1 goes back in time (elapsed_ms %2 after %3 on line %4); the rows must be in time order.")
        .arg(line)
        .arg(elapsedMs)
        .arg(previousMs)
        .arg(previousLine);
}

// Empty when nothing was skipped. The name is put in last, because a "%2" inside a file name would
// be taken for a marker by a later arg().
QString skippedLinesText(qint64 badLines, qint64 firstBadLine, const QString& name)
{
    if (badLines <= 0)
        return QString();
    return badLines == 1 ? QStringLiteral("Skipped 1 line that does not parse (line %1) in %2").arg(firstBadLine).arg(name)
                         : QStringLiteral("Skipped %1 lines that do not parse (the first is line %2) in %3")
                               .arg(badLines)
                               .arg(firstBadLine)
                               .arg(name);
}

bool parseCsvLine(const QByteArray& line, SessionRow* row)
{
    const char* b = line.constData();
    const char* e = b + line.size();
    stripLineEnd(b, &e);
    // Built once, on the first call, since the standard layout does not change.
    static const std::vector<qint8> roles = rolesOf(ColumnLayout::standard());
    return parseFields(b, e, roles, true, true, row);
}

bool parseJsonLine(const QByteArray& line, SessionRow* row)
{
    return parseJsonObject(line, row);
}

// Bad lines do not stop the reading. If the device fails part way, the rows read up to then are
// returned together with the error, so a caller has to look at error even when rows is not empty.
ParsedSession readSessionFile(const QString& path)
{
    ParsedSession result;
    SessionReader reader;
    if (!reader.open(path)) {
        result.error = reader.error();
        return result;
    }
    SessionRow row;
    while (reader.next(&row))
        result.rows.append(row);
    result.error = reader.error();
    result.badLines = static_cast<int>(reader.badLines());
    result.firstBadLine = reader.firstBadLine();
    result.header = reader.header();
    return result;
}

} // namespace rowformat
