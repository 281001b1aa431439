/*
 * Writes a recording out as CSV, JSON Lines or a sigrok session. exportRecording() refuses an
 * unusable destination, then sends the two row formats through exportRows() and the third to the
 * sigrok exporter, whose result it copies into its own. exportRows() pulls rows from the reader,
 * formats them into a batch and writes that through QSaveFile, so the destination changes only at
 * commit(). The progress callback doubles as the cancel check.
 */
#include "recording/RecordingExport.h"

#include "recording/RowFormat.h"
#include "recording/SessionReader.h"
#include "recording/SigrokExport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

namespace recordingexport {

// An unknown name returns false and leaves *format as it was, so the caller must not read it then.
bool formatFromName(const QString& name, Format* format)
{
    if (name == QLatin1String("csv"))
        *format = Format::Csv;
    else if (name == QLatin1String("jsonl"))
        *format = Format::JsonLines;
    else if (name == QLatin1String("sr"))
        *format = Format::Sigrok;
    else
        return false;
    return true;
}

QString extension(Format format)
{
    switch (format) {
    case Format::Csv:
        return QStringLiteral(".csv");
    case Format::JsonLines:
        return QStringLiteral(".jsonl");
    case Format::Sigrok:
        return QStringLiteral(".sr");
    }
    return QString();
}

namespace {

Result exportRows(const QString& source, const QString& destination, rowformat::Format format, const Progress& progress)
{
    Result result;
    result.path = destination;
    rowformat::SessionReader reader;
    if (!reader.open(source)) {
        result.error = reader.error();
        return result;
    }
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly)) {
        result.error = QCoreApplication::translate("RecordingLibrary", "Cannot write %1: %2").arg(destination, out.errorString());
        return result;
    }
    // The error text is read before cancelWriting(), while it still describes the failed write.
    const auto failed = [&] {
        result.error = QCoreApplication::translate("RecordingLibrary", "Cannot write %1: %2").arg(destination, out.errorString());
        out.cancelWriting();
        return result;
    };
    // Asked once before the first row too, so that even a short export can
    // be stopped before it writes.
    if (progress && !progress(0.0)) {
        result.cancelled = true;
        result.error = QCoreApplication::translate("RecordingLibrary", "Export cancelled");
        out.cancelWriting();
        return result;
    }
    // Written a megabyte at a time: one write per batch, bounded memory.
    constexpr int kBatchBytes = 1 << 20;
    // The file's opening goes into the first batch, so a recording without rows still gets it from
    // the last write. The spare 4096 bytes let the row that crosses the megabyte fit without a
    // reallocation, unless it is longer than that.
    QByteArray batch = rowformat::fileStart(format, reader.header());
    batch.reserve(kBatchBytes + 4096);
    SessionRow row;
    while (reader.next(&row)) {
        rowformat::append(batch, row, format);
        ++result.rows;
        if (batch.size() >= kBatchBytes) {
            if (out.write(batch) != batch.size())
                return failed();
            // resize(0) keeps the reserved memory for the next batch; clear() would give it up.
            batch.resize(0);
        }
        // The mask is zero at rows 4096, 8192 and so on, which keeps the callback out of the
        // per-row cost.
        if (progress && (result.rows & 4095) == 0 && !progress(reader.fractionRead())) {
            result.cancelled = true;
            result.error = QCoreApplication::translate("RecordingLibrary", "Export cancelled");
            out.cancelWriting();
            return result;
        }
    }
    // next() also ends the loop on a read error, so this check has to come before commit(), or a
    // truncated export would replace an earlier file.
    if (!reader.error().isEmpty()) {
        result.error = reader.error();
        out.cancelWriting();
        return result;
    }
    // Writes the remainder, which is under a megabyte. A short write skips commit().
    if (out.write(batch) != batch.size() || !out.commit())
        return failed();
    result.warning = rowformat::skippedLinesText(reader.badLines(), reader.firstBadLine(), source);
    return result;
}

} // namespace

Result exportRecording(const QString& source, const QString& destination, Format format, const Progress& progress)
{
    Result result;
    result.path = destination;
    const QFileInfo from(source);
    const QFileInfo to(destination);
    if (destination.isEmpty() || to.isDir()) {
        result.error = QCoreApplication::translate("RecordingLibrary", "No file to write was chosen");
        return result;
    }
    // Writing over the source would replace the very rows being read.
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath()) {
        result.error
            = QCoreApplication::translate("RecordingLibrary", "%1 is the recording itself; choose another file").arg(destination);
        return result;
    }
    switch (format) {
    case Format::Csv:
        return exportRows(source, destination, rowformat::Format::Csv, progress);
    case Format::JsonLines:
        return exportRows(source, destination, rowformat::Format::JsonLines, progress);
    case Format::Sigrok: {
        const sigrokexport::Result r = sigrokexport::exportSession(source, destination, sigrokexport::kDefaultRateHz, progress);
        result.error = r.error;
        result.cancelled = r.cancelled;
        // Here rows carries the sigrok exporter's sample count.
        result.rows = r.samples;
        result.warning = r.warning;
        return result;
    }
    }
    return result;
}

} // namespace recordingexport
