#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

// The server's firmware catalogue: {"firmware": [{"type": ..., "files":
// [{"url": ..., "name": ...}, ...]}, ...]}. Everything else is ignored, and
// anything missing or of the wrong JSON type reads as empty.
struct FirmwareCatalogue
{
    QStringList types;                 // server order; a repeated type is listed twice
    QMap<QString, QJsonObject> byType; // the later element of a repeated type wins
};

FirmwareCatalogue parseFirmwareCatalogue(const QByteArray& body);

// What an upgrade of one type downloads, and which image is the boot image
// (the last file whose name contains "boot").
struct DownloadPlan
{
    QStringList urls;
    QString bootFileName;
};

DownloadPlan planDownloads(const QJsonObject& firmwareEntry);

// The entry's "version" member as text (a string as it stands, a number in
// its shortest form); "" when the member is missing or of another type.
QString firmwareEntryVersion(const QJsonObject& firmwareEntry);

// All text after the last "/" of the URL, query included: the name an
// image is stored under in the cache.
QString urlFileName(const QString& url);

// A name the cache may store or read: not empty, not "." or "..", and
// without a path separator, so a server cannot reach outside the folder.
bool isSafeCacheFileName(const QString& name);
