#include "core/CheckedWrite.h"

#include <QFile>
#include <QSaveFile>

namespace CheckedWrite {

bool replaceFile(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // write() may buffer; only flush() reaches the disk and can fail there.
    const bool whole = file.write(data) == data.size() && file.flush() && file.error() == QFileDevice::NoError;
    if (!whole) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        file.commit(); // removes the temporary file
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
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
