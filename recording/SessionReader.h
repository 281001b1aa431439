#pragma once

#include "recording/RowFormat.h"
#include "recording/SessionRow.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

// Reads a session file (CSV or JSON Lines, told apart by the first
// character) one row at a time, in one pass and in bounded memory, so that
// a recording of days exports as fast as the disk reads it.
//
// Columns are found by name: a file written before a column existed, or
// with columns this build does not know, opens; a missing value column
// reads as NaN, a missing time as 0, a missing event column makes a row of
// empty values a gap. Only the columns without which a row means nothing
// are required. Lines that do not parse are counted with the number of
// the first one, never guessed at.
namespace rowformat {

// "elapsed_ms", "main_voltage_V", "main_current_A".
QStringList requiredColumns();

// Where each known column sits in the lines of one file.
struct ColumnLayout
{
    int fieldCount = 0; // CSV: fields on every line
    int elapsed = -1;
    int time = -1;
    int event = -1;
    std::array<int, packet::kMeasurementValueCount> values {};

    // The layout this build writes.
    static ColumnLayout standard();
    // From a CSV header line; false with the missing required names.
    static bool fromHeader(const QByteArray& header, ColumnLayout* layout, QStringList* missing);
};

bool parseCsvFields(const char* begin, const char* end, const ColumnLayout& layout, SessionRow* row);
// missing (may be null) receives the required keys the object lacks.
bool parseJsonObject(const QByteArray& line, SessionRow* row, QStringList* missing = nullptr);

class SessionReader
{
public:
    // Longest line taken as a row; anything longer is a bad line, skipped
    // without holding it.
    static constexpr int kMaxLineBytes = 64 * 1024;

    SessionReader();
    ~SessionReader();
    SessionReader(const SessionReader&) = delete;
    SessionReader& operator=(const SessionReader&) = delete;

    // A file by path, or any open device (name is for messages). False
    // with error() when it cannot be read or is not a session file.
    bool open(const QString& path);
    bool open(QIODevice* device, const QString& name);

    // The next row; false at the end of the file or on a read error.
    bool next(SessionRow* row);

    QString error() const { return m_error; }
    bool isJson() const { return m_json; }
    // The tester named before the rows, if the file names one.
    const FileHeader& header() const { return m_header; }
    // Line (from 1, the header included) of the row next() gave.
    qint64 lineNumber() const { return m_rowLine; }
    qint64 badLines() const { return m_badLines; }
    qint64 firstBadLine() const { return m_firstBadLine; }
    // Bytes of the device taken up by the lines read so far (for progress
    // and for sizing what a caller keeps of the rows).
    qint64 bytesConsumed() const;
    // How far the rows given so far reach into the file, 0...1 (0 for a
    // device of unknown size): a long export's progress.
    double fractionRead() const;

private:
    enum class Line
    {
        Whole,
        Last, // the end of the file without a line end
        TooLong,
        End
    };
    Line readLine(const char** begin, const char** end);
    void countBad();
    bool readHeader();

    std::unique_ptr<QIODevice> m_owned;
    QIODevice* m_device = nullptr;
    QString m_name;
    QString m_error;
    QByteArray m_buffer;
    int m_pos = 0;
    bool m_eof = false;
    bool m_json = false;
    bool m_layoutChecked = false;
    ColumnLayout m_layout;
    FileHeader m_header;
    std::vector<qint8> m_roles; // what each CSV field holds
    qint64 m_line = 0;
    qint64 m_rowLine = 0;
    qint64 m_badLines = 0;
    qint64 m_firstBadLine = 0;
};

// "Line 4 goes back in time (elapsed_ms 50 after 100 on line 3); ...": a
// row out of order, which nothing that reads a session in time can take.
QString backwardsLineText(qint64 line, qint64 elapsedMs, qint64 previousMs, qint64 previousLine);

// "Skipped 2 lines that do not parse (the first is line 7) in s.csv", or
// empty when nothing was skipped.
QString skippedLinesText(qint64 badLines, qint64 firstBadLine, const QString& name);

} // namespace rowformat
