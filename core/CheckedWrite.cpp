#include "core/CheckedWrite.h"

#include <QFile>
#include <QSaveFile>

namespace CheckedWrite {

namespace {

// Qt reports ENOSPC (and EDQUOT through the same path) as a resource error.
Failure writeFailure(const QSaveFile& file)
{
    return file.error() == QFileDevice::ResourceError ? Failure::DiskFull : Failure::Write;
}

} // namespace

bool replaceFile(const QString& path, const QByteArray& data, QString* error, Failure* failure)
{
    if (failure)
        *failure = Failure::None;
    QSaveFile file(path);
    // Unbuffered: each write below reaches the system, so its result is the
    // real one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        if (failure)
            *failure = Failure::Open;
        return false;
    }
    // A write that the disk cuts short reports no error of its own; the
    // next one fails and says why (a full disk among others).
    qint64 written = 0;
    while (written < data.size()) {
        const qint64 n = file.write(data.constData() + written, data.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    const bool whole = written == data.size() && file.flush() && file.error() == QFileDevice::NoError;
    if (!whole) {
        if (error)
            *error = file.errorString();
        // Before cancelWriting(), which replaces the error with its own.
        if (failure)
            *failure = writeFailure(file);
        file.cancelWriting();
        file.commit(); // removes the temporary file
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        if (failure)
            *failure = writeFailure(file);
        return false;
    }
    return true;
}

bool appendToFile(const QString& path, const QByteArray& data, QIODevice::OpenMode mode)
{
    QFile file(path);
    // Unbuffered, so the write below is the write that reaches the system
    // and its result is the real one.
    if (!file.open(mode | QIODevice::Unbuffered))
        return false;
    const qint64 before = file.size();
    if (file.write(data) == data.size() && file.flush())
        return true;
    // Shrinking needs no space, so this works on a full disk too.
    file.resize(before);
    return false;
}

} // namespace CheckedWrite
