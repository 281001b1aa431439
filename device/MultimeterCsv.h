#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVector>

// The multimeter's records as a CSV file for spreadsheets: one header line
// ("time,value,unit,mode"), one line per record in the order given (the
// table's, newest first), CR LF line ends like the program's other CSV
// files, UTF-8 without a byte order mark. The header and the mode names are
// fixed English identifiers, whatever the interface language, so that a
// script reads every export alike.
namespace multimetercsv {

struct Row
{
    QString time;
    QString value;
    QString unit;
    QString mode;
};

// "voltage", "resistance", "capacitance", "diode/buzzer" by the record's
// value key (the record keeps no mode of its own; diode and buzzer share
// one key), "" for a record without a value.
QVector<Row> rows(const QVariantList& records);

// One field as RFC 4180 quotes it: in double quotes, with inner quotes
// doubled, when it holds a comma, a quote, a line break or leading or
// trailing blanks. A text a spreadsheet would run as a formula (starting
// with =, +, -, @, tab or CR and not a number) gets a leading apostrophe:
// the texts come from the instrument.
QString field(const QString& text);

QByteArray text(const QVariantList& records);

enum class Status
{
    Written,
    // The file could not be created there: a missing or read-only folder,
    // a folder in the way, no permission.
    NotWritable,
    // The disk filled up while writing.
    DiskFull,
    // Any other failed write; detail says what the system reported.
    Failed,
};

struct Result
{
    Status status = Status::Failed;
    int rowCount = 0;
    QString detail; // the system's error text on failure
};

// Writes through a temporary file in the target's folder that replaces the
// target only once every byte is on disk: a failure leaves neither a
// partial file nor the temporary one, and an existing file as it was.
Result exportRecords(const QString& path, const QVariantList& records);

} // namespace multimetercsv
