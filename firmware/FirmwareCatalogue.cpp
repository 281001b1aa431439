/*
 * Turns the server's JSON into the type list and the per-type download plan, and decides which
 * names the cache accepts. The parsers report no errors: bad input yields empty results, which
 * callers must expect.
 */
#include "firmware/FirmwareCatalogue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

FirmwareCatalogue parseFirmwareCatalogue(const QByteArray& body)
{
    FirmwareCatalogue catalogue;
    // Each step of the chain falls back to an empty value, so a body that is not JSON gives an
    // empty catalogue.
    const QJsonArray elements = QJsonDocument::fromJson(body).object().value(QStringLiteral("firmware")).toArray();
    for (const QJsonValue& value : elements) {
        const QJsonObject element = value.toObject();
        const QString type = element.value(QStringLiteral("type")).toString();
        catalogue.types.append(type);
        catalogue.byType.insert(type, element);
    }
    return catalogue;
}

DownloadPlan planDownloads(const QJsonObject& firmwareEntry)
{
    DownloadPlan plan;
    const QJsonArray files = firmwareEntry.value(QStringLiteral("files")).toArray();
    for (const QJsonValue& value : files) {
        const QJsonObject file = value.toObject();
        plan.urls.append(file.value(QStringLiteral("url")).toString());
        const QString name = file.value(QStringLiteral("name")).toString();
        // Case-sensitive, so "Boot.img" does not match.
        if (name.contains(QLatin1String("boot")))
            plan.bootFileName = name;
    }
    return plan;
}

QString urlFileName(const QString& url)
{
    // Without a "/" lastIndexOf() gives -1, and mid(0) returns the whole text.
    return url.mid(url.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isSafeCacheFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/'))
           && !name.contains(QLatin1Char('\\'));
}

QString firmwareEntryVersion(const QJsonObject& firmwareEntry)
{
    const QJsonValue version = firmwareEntry.value(QStringLiteral("version"));
    if (version.isString())
        return version.toString().trimmed();
    // At most 15 significant digits keep binary rounding noise out: 1.1 reads "1.1" and 2.0 reads
    // "2".
    if (version.isDouble())
        return QString::number(version.toDouble(), 'g', 15);
    return QString();
}
