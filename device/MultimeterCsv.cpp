/*
 * Turns multimeter record maps into CSV text and stores it. exportRecords() takes the bytes from
 * text(), which has rows() reduce each map to four strings and passes each of them through
 * field(). No state is kept between calls, so the functions can be called in any order.
 */
#include "device/MultimeterCsv.h"

#include "core/CheckedWrite.h"
#include "device/MultimeterRules.h"

#include <QVariantMap>

namespace multimetercsv {

namespace {

struct ModeKey
{
    const char* key;
    const char* mode;
};

// In the table's column order.
constexpr ModeKey kModeKeys[] = {
    { "VoltageValue", "voltage" },
    { "ResistanceValue", "resistance" },
    { "CapacitanceValue", "capacitance" },
    { "DiodeValue", "diode/buzzer" },
};

// Decides whether a leading sign is harmless: -1.5 parses and stays a plain number, while -OL does
// not and gets the apostrophe.
bool isNumber(const QString& text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

} // namespace

QVector<Row> rows(const QVariantList& records)
{
    QVector<Row> out;
    out.reserve(records.size());
    for (const QVariant& r : records) {
        const QVariantMap record = r.toMap();
        Row row;
        row.time = record.value(QStringLiteral("dateTime")).toString();
        // The first key with a non-blank value wins, so table order decides if a record holds
        // several.
        for (const ModeKey& k : kModeKeys) {
            const QString value = record.value(QLatin1String(k.key)).toString();
            if (value.trimmed().isEmpty())
                continue;
            const auto parts = multimeter::splitNumberUnit(value);
            row.value = parts.first;
            row.unit = parts.second;
            row.mode = QLatin1String(k.mode);
            break;
        }
        // Appended even when no key matched, which keeps one row per record; the rowCount of
        // exportRecords() relies on this.
        out.append(row);
    }
    return out;
}

QString field(const QString& text)
{
    QString f = text;
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!f.isEmpty() && formulaStarts.contains(f.at(0)) && !isNumber(f))
        f.prepend(QLatin1Char('\''));
    // Tested after the apostrophe is added, so =A1,B1 ends up as "'=A1,B1".
    const bool quote = f.contains(QLatin1Char(',')) || f.contains(QLatin1Char('"')) || f.contains(QLatin1Char('\n'))
                       || f.contains(QLatin1Char('\r')) || (!f.isEmpty() && (f.at(0).isSpace() || f.back().isSpace()));
    if (!quote)
        return f;
    // Inner quotes are doubled before the outer pair is added, or that pair would be doubled too.
    f.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + f + QLatin1Char('"');
}

QByteArray text(const QVariantList& records)
{
    QString out = QStringLiteral("time,value,unit,mode\r\n");
    for (const Row& row : rows(records)) {
        out += field(row.time) + QLatin1Char(',') + field(row.value) + QLatin1Char(',') + field(row.unit) + QLatin1Char(',')
               + field(row.mode) + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

Result exportRecords(const QString& path, const QVariantList& records)
{
    Result result;
    // Set before writing, so a failed export also carries the count.
    result.rowCount = records.size();
    QString error;
    CheckedWrite::Failure failure = CheckedWrite::Failure::None;
    if (CheckedWrite::replaceFile(path, text(records), &error, &failure)) {
        result.status = Status::Written;
        return result;
    }
    result.detail = error;
    switch (failure) {
    case CheckedWrite::Failure::Open:
        result.status = Status::NotWritable;
        break;
    case CheckedWrite::Failure::DiskFull:
        result.status = Status::DiskFull;
        break;
    default:
        result.status = Status::Failed;
        break;
    }
    return result;
}

} // namespace multimetercsv
