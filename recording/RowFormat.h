#pragma once

#include "recording/SessionRow.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// The text forms of session rows. CSV: one header line, '.' decimals,
// CR LF line ends (the curve archive's companion does the same, so
// spreadsheet programs on every system read both alike). JSON Lines: one
// object per row with the same keys as the CSV columns.
//
// Values are written as the shortest text that reads back to the same
// single-precision float the instrument sent: nothing is rounded away.
namespace rowformat {

enum class Format
{
    Csv,
    JsonLines
};

// Which tester a file holds, when the logger was told to pick one (or all):
// in CSV comment lines before the column line ("# device: APQ-SIM-000418",
// "# port: ...", "# product: ..."), in JSON Lines a first object with the
// keys "device", "port" and "product" and no "elapsed_ms".
struct FileHeader
{
    QString device;
    QString port;
    QString product;
    bool isEmpty() const { return device.isEmpty(); }
};

// "elapsed_ms", "time", the 14 value columns ("main_voltage_V", ...), "event".
QStringList columns();
QByteArray csvHeader();
// What comes before the first row: the device lines (when header is not
// empty) and, for CSV, the column line.
QByteArray fileStart(Format format, const FileHeader& header = {});
void appendCsv(QByteArray& out, const SessionRow& row);
void appendJsonLine(QByteArray& out, const SessionRow& row);
void append(QByteArray& out, const SessionRow& row, Format format);

// ISO 8601 with milliseconds and the local offset: 2026-12-18T18:29:23.123+01:00.
QString wallTimeText(qint64 wallMs);
// Shortest round-trip text of a float; "nan", "inf", "-inf" for the rest.
void appendFloat(QByteArray& out, float value);
QString eventText(SessionRow::Event event);

// Reading a whole session file back into memory (small files, tests);
// SessionReader (SessionReader.h) streams and says which columns it found.
// Rows that do not parse are counted, not guessed at.
struct ParsedSession
{
    FileHeader header;
    QVector<SessionRow> rows;
    int badLines = 0;
    qint64 firstBadLine = 0; // line number from 1, the header included
    QString error;           // the file could not be read at all
};
ParsedSession readSessionFile(const QString& path);
// One line in the layout this build writes.
bool parseCsvLine(const QByteArray& line, SessionRow* row);
bool parseJsonLine(const QByteArray& line, SessionRow* row);

} // namespace rowformat
