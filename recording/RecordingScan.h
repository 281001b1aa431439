#pragma once

#include "recording/ChargeSessions.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <atomic>

// What one recording in the Sessions folder holds, read once from the file
// with the project's reader and a fresh charge-session tracker (the default
// thresholds, as the window's recorder uses): the same sessions the
// recorder found while it ran. Pure file work, safe on any thread.
struct RecordingInfo
{
    QString path;
    qint64 sizeBytes = 0;
    qint64 modifiedMs = 0;  // the file's last change, ms since the epoch
    qint64 startWallMs = 0; // the first row's wall time; the file's time when it has none
    qint64 durationMs = 0;  // the last row's elapsed time (from the start, gaps included)
    qint64 rows = 0;        // rows with values
    int gaps = 0;           // rows that mark a gap
    qint64 badLines = 0;
    QString error; // the file could not be read as a recording
    QString note;  // the user's name for it, from its side file
    QVector<ChargeSummary> sessions;
};

namespace recordingfiles {

// The session files of a folder: *.csv and *.jsonl.
QStringList recordingNameFilters();

// Reads the whole file; stops early (with error "cancelled") when cancel
// turns true.
RecordingInfo scan(const QString& path, const std::atomic<bool>* cancel = nullptr);
// The file's size and time as they are now, without reading it: two
// readings that agree mean an earlier scan still holds.
bool sameFileState(const RecordingInfo& info);

// The user's note lives beside the recording, named after its whole file
// name ("session_20261218_182923.csv.note"), so a CSV and a JSON Lines
// file of one base name keep their own.
QString notePathFor(const QString& recordingPath);
// One line of at most kMaxNoteChars characters, without control
// characters, blanks at the ends removed.
constexpr int kMaxNoteChars = 120;
QString cleanNote(const QString& note);
QString readNote(const QString& recordingPath);
// Replaces the note at once (an empty note removes its file).
bool writeNote(const QString& recordingPath, const QString& note, QString* error);

// The files that belong to a recording: the file itself, its note and its
// charge-session summaries (the summaries are named after the base name;
// they stay when another recording of that base name is still there).
QStringList filesOf(const QString& recordingPath);

} // namespace recordingfiles
