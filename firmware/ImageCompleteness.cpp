/*
 * Judges from the response headers and the byte count whether an image arrived whole; an empty
 * result means it did. Encodings are ruled out first, because the length comparison means
 * something only for a plain body.
 */
#include "firmware/ImageCompleteness.h"

namespace ImageCompleteness {

namespace {
// A missing header arrives as empty text and counts as plain.
bool isIdentity(const QByteArray& encoding)
{
    const QByteArray e = encoding.trimmed().toLower();
    return e.isEmpty() || e == "identity";
}
} // namespace

QString problem(const QByteArray& contentLength, const QByteArray& transferEncoding, const QByteArray& contentEncoding,
                qint64 received)
{
    if (!isIdentity(transferEncoding))
        return QStringLiteral("transfer encoding %1, the end of the image cannot be confirmed")
            .arg(QString::fromLatin1(transferEncoding.trimmed()));
    if (!isIdentity(contentEncoding))
        return QStringLiteral("content encoding %1, no length of the image itself was announced")
            .arg(QString::fromLatin1(contentEncoding.trimmed()));
    const QByteArray text = contentLength.trimmed();
    if (text.isEmpty())
        return QStringLiteral("no Content-Length, the end of the image cannot be confirmed");
    bool ok = false;
    const qint64 announced = text.toLongLong(&ok);
    // Text such as "12, 12" or a number beyond 64 bits fails the conversion; the quoted part is
    // cut to 40 characters.
    if (!ok || announced < 0)
        return QStringLiteral("unreadable Content-Length %1").arg(QString::fromLatin1(text.left(40)));
    // Too many bytes are as wrong as too few: 90 or 110 against 100 announced both fail.
    if (announced != received)
        return QStringLiteral("received %1 of %2 announced bytes").arg(received).arg(announced);
    return QString();
}

} // namespace ImageCompleteness
