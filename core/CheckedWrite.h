#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// File writes that notice a full disk. Qt 5.15's QSaveFile::commit() does
// not see a short write or a failed final flush, and a plain QFile::write()
// that returns fewer bytes is easy to ignore: a truncated file then replaces
// a good one, or a log keeps half a line. Every writer of the program goes
// through these two.
namespace CheckedWrite {

// Where a replaceFile() went wrong, for callers that tell the user what to do.
enum class Failure
{
    None,
    // The temporary file could not be created: the folder is missing, read
    // only or not a folder, or the target is a folder.
    Open,
    // The disk or the user's quota filled up on the way.
    DiskFull,
    // Any other failed write, flush or rename.
    Write,
};

// Writes data to path through a temporary file in the same folder that
// replaces path only once every byte was written and flushed. On any failure
// the temporary file is discarded, path keeps its old content, and error (if
// given) says why, failure (if given) which step failed.
bool replaceFile(const QString& path, const QByteArray& data, QString* error = nullptr, Failure* failure = nullptr);

// Appends data to path in one piece (the file is opened with mode, which
// should hold Append, and closed again). A write that does not get through
// whole is cut back off, so the file never ends in a partial line.
bool appendToFile(const QString& path, const QByteArray& data,
                  QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Append);

} // namespace CheckedWrite
