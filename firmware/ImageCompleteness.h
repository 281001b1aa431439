#pragma once

#include <QByteArray>
#include <QString>

// Whether a downloaded firmware image is known to be whole. An image is
// written to the instrument's flash, where a cut-off one can leave it
// unable to boot, so "probably complete" is not enough: the server must
// have announced the length of a plain (unchunked, uncompressed) body and
// exactly that many bytes must have arrived. A chunked reply cut before its
// last chunk is not always reported as an error by Qt 5.15, and a reply
// without a length simply ends where the connection drops; both are
// refused.
namespace ImageCompleteness {

// Why the image cannot be taken as complete, or "" when it can. The
// arguments are the raw header values ("" when absent).
QString problem(const QByteArray& contentLength, const QByteArray& transferEncoding, const QByteArray& contentEncoding,
                qint64 received);

} // namespace ImageCompleteness
