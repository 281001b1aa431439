#pragma once

#include <QString>
#include <functional>

// A recording written out in another form, in one streaming pass over the
// file: CSV, JSON Lines (rows as the recorder writes them, the tester's
// header lines kept) or a sigrok session (see SigrokExport). The result is
// written whole or not at all (QSaveFile): a failed or cancelled export
// leaves no half file, and an earlier file of that name stays.
namespace recordingexport {

enum class Format
{
    Csv,
    JsonLines,
    Sigrok
};

// "csv", "jsonl", "sr".
bool formatFromName(const QString& name, Format* format);
// ".csv", ".jsonl", ".sr".
QString extension(Format format);

// Fraction of the source read (0...1); false stops the export.
using Progress = std::function<bool(double fraction)>;

struct Result
{
    QString error; // empty: written
    bool cancelled = false;
    qint64 rows = 0;
    QString path;
    QString warning; // lines of the source that did not parse, in words
};

// destination: where the user chose to write (never the source itself).
Result exportRecording(const QString& source, const QString& destination, Format format, const Progress& progress = {});

} // namespace recordingexport
