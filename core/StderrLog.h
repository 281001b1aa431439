#pragma once

#include <QDateTime>
#include <QString>

// The system and link logs' copy on standard error, for a user who starts
// the program from a terminal with --log-stderr, and for systemd, whose
// journal collects a service's (or a desktop session's application's)
// standard error. The daily files are written as before; every line they get
// also goes here, whole, in one write.
//
// The journal stamps every line itself, so a line on a journal stream
// carries no time of its own; anywhere else it starts with the file's stamp.
namespace StderrLog {

// Whether standard error is the journal: systemd names the stream in
// JOURNAL_STREAM ("device:inode"), which must match standard error, since a
// child whose standard error was redirected elsewhere inherits the variable
// but not the journal.
bool stderrIsJournal();

// --log-stderr: lines go to standard error wherever it leads.
void setRequested(bool requested);

// Requested, or standard error is the journal (looked at once per process).
bool enabled();

// The line for standard error, line end included.
QString line(const QDateTime& when, const QString& tag, const QString& message, bool journal);

// Writes line() when enabled().
void write(const QDateTime& when, const QString& tag, const QString& message);

} // namespace StderrLog
