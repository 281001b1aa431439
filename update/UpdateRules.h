#pragma once

#include "firmware/ServerAddress.h"

#include <QByteArray>
#include <QString>

// The pure rules of the application update: URL building, the check
// request and answer, version order, progress text and the file digest.

// The server host used when none has been stored yet: the same product
// default as the firmware side, so one seed setting moves both.
inline QString defaultUpdateServerHost()
{
    return QString::fromLatin1(ServerAddress::defaultHost);
}
constexpr int kDefaultApiPort = ServerAddress::defaultApiPort;

// host + ":" + port + path from the stored host and port. The host is
// trimmed, loses its trailing slashes and gets "http://" unless it already
// names http:// or https://; an empty host is not replaced by the default
// (the URL then fails as a network error). A port outside 1..65535 reads
// as 8078.
QString buildCheckUrl(const QString& storedHost, int storedPort, const QString& path);

// The POST body: {"platform", "version"} in Qt's indented JSON layout.
QByteArray checkRequestBody(const QString& platform, const QString& version);

// What the server's check answer says. valid is false when the root is not
// a JSON object; everything else has its "missing" value then.
struct CheckAnswer
{
    bool valid = false;
    bool needUpdate = false; // only a JSON true counts
    QString url;
    QString latestVersion;
    QString sha256;
    QString desc;
    QString signature; // base64 Ed25519 over version, URL and digest (UpdateTrust.h); optional
};
CheckAnswer parseCheckAnswer(const QByteArray& body);

// True when latest is a later dotted version than current. Parts compare as
// decimal numbers (a missing or non-numeric part is 0), left to right, and
// the first differing part decides.
bool versionIsNewer(const QString& current, const QString& latest);

// received / total in the general format with 6 significant digits
// ("0.5", "0.123457", "1"). An unknown total (-1) gives a negative number,
// a total of 0 a non-finite text.
QString progressText(qint64 received, qint64 total);

// The first bytes of a check answer as one line of text for the debug
// output: at most 2 KiB, control characters shown as U+FFFD, and the full
// size named when the answer was longer.
QString checkAnswerExcerpt(const QByteArray& body);

// SHA-256 of the file in lower-case hexadecimal, read in 8192-byte blocks;
// "" when the file cannot be read.
QString fileSha256(const QString& path);

// Whether a local digest matches the one the server announced. Case does not
// matter; an empty digest on either side never matches.
bool digestsMatch(const QString& local, const QString& expected);
