/*
 * Condenses a recording file into a RecordingInfo and looks after the side files named after it.
 * scan passes the rows in file order through one tracker and collects the sessions as they close;
 * the size and time it stores let sameFileState tell later whether the result still holds. Notes
 * go through cleanNote on reading as well as on writing, so a side file edited by hand is held to
 * the same form.
 */
#include "recording/RecordingScan.h"

#include "recording/MeasurementRecorder.h"
#include "recording/SessionReader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace recordingfiles {

QStringList recordingNameFilters()
{
    // filesOf turns these into suffixes by dropping the first character, so each must stay a '*'
    // followed by the extension.
    return { QStringLiteral("*.csv"), QStringLiteral("*.jsonl") };
}

RecordingInfo scan(const QString& path, const std::atomic<bool>* cancel)
{
    RecordingInfo info;
    info.path = path;
    const QFileInfo file(path);
    info.sizeBytes = file.size();
    info.modifiedMs = file.lastModified().toMSecsSinceEpoch();
    // Stands unless the first row brings a wall time above 0; later rows are not asked.
    info.startWallMs = info.modifiedMs;
    info.note = readNote(path);

    rowformat::SessionReader reader;
    if (!reader.open(path)) {
        info.error = reader.error();
        return info;
    }
    ChargeSessionTracker tracker;
    const auto keep = [&info](const std::optional<ChargeSummary>& closed) {
        if (closed)
            info.sessions.append(*closed);
    };
    SessionRow row;
    bool first = true;
    qint64 lastMs = 0;
    while (reader.next(&row)) {
        // Relaxed order is enough, as the flag guards no other data. A cancelled result keeps the
        // rows and sessions so far, but its duration and bad line count stay 0.
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            info.error = QStringLiteral("cancelled");
            return info;
        }
        if (first) {
            first = false;
            if (row.wallMs > 0)
                info.startWallMs = row.wallMs;
        }
        // Gap rows move the time on too, so a recording that ends in a gap keeps its full length.
        lastMs = row.elapsedMs;
        if (row.hasValues()) {
            ++info.rows;
            keep(tracker.addRow(row));
        } else {
            ++info.gaps;
            keep(tracker.disconnected(row.elapsedMs));
        }
    }
    // As the recorder ends a recording: time moves on to the last row, then
    // the open session is closed.
    keep(tracker.tick(lastMs));
    keep(tracker.finish());
    // The elapsed column counts from the start of the recording, so its
    // last value is how long the recording had run at its last row.
    info.durationMs = qMax<qint64>(0, lastMs);
    info.badLines = reader.badLines();
    // A read that fails midway keeps the totals up to that point beside the error.
    if (!reader.error().isEmpty())
        info.error = reader.error();
    return info;
}

bool sameFileState(const RecordingInfo& info)
{
    const QFileInfo file(info.path);
    // A missing file reports size 0, so the test for existence comes first.
    return file.exists() && file.size() == info.sizeBytes && file.lastModified().toMSecsSinceEpoch() == info.modifiedMs;
}

QString notePathFor(const QString& recordingPath)
{
    return recordingPath + QStringLiteral(".note");
}

QString cleanNote(const QString& note)
{
    QString out;
    out.reserve(note.size());
    for (const QChar c : note)
        out.append(
            c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ? QChar(' ') : c);
    // Runs after the loop so that the blanks it put in collapse too: a tab and a line feed between
    // two words leave one space.
    out = out.simplified();
    if (out.size() > kMaxNoteChars)
        out.truncate(kMaxNoteChars);
    // The cut can fall just behind a space, which would otherwise end the note.
    return out.trimmed();
}

QString readNote(const QString& recordingPath)
{
    QFile file(notePathFor(recordingPath));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // A note is one short line; more than a few KB is not one of ours.
    return cleanNote(QString::fromUtf8(file.read(4096)));
}

bool writeNote(const QString& recordingPath, const QString& note, QString* error)
{
    const QString path = notePathFor(recordingPath);
    const QString text = cleanNote(note);
    if (text.isEmpty()) {
        // Clearing a note that was never there counts as success.
        if (QFile::exists(path) && !QFile::remove(path)) {
            *error = QCoreApplication::translate("RecordingLibrary", "Cannot remove %1").arg(path);
            return false;
        }
        return true;
    }
    // Writes to a temporary file that takes the note's place only in commit, so a failed write
    // leaves the old note whole.
    QSaveFile out(path);
    const QByteArray bytes = text.toUtf8() + '\n';
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        *error = QCoreApplication::translate("RecordingLibrary", "Cannot write %1: %2").arg(path, out.errorString());
        return false;
    }
    return true;
}

QStringList filesOf(const QString& recordingPath)
{
    // Paths are listed whether or not the files exist.
    QStringList files { recordingPath, notePathFor(recordingPath) };
    const QFileInfo info(recordingPath);
    bool sharesBase = false;
    for (const QString& filter : recordingNameFilters()) {
        // For a.csv this tries a.csv, skipped below as the recording itself, and a.jsonl.
        const QString sibling = info.path() + QLatin1Char('/') + info.completeBaseName() + filter.mid(1);
        if (sibling != recordingPath && QFileInfo::exists(sibling))
            sharesBase = true;
    }
    if (!sharesBase)
        files.append(MeasurementRecorder::summaryPathFor(recordingPath));
    return files;
}

} // namespace recordingfiles
