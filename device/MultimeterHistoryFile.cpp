/*
 * Converts history records between variant maps and a JSON array on disk. Loading gives an empty
 * list on failure, while saving builds the whole array in memory and replaces the file in one
 * step.
 */
#include "device/MultimeterHistoryFile.h"

#include "core/CheckedWrite.h"
#include "core/LogCategories.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QVariantList MultimeterHistoryFile::load() const
{
    QFile file(path());
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

QVariantList MultimeterHistoryFile::parse(const QByteArray& content)
{
    QVariantList records;
    const QJsonDocument doc = QJsonDocument::fromJson(content);
    // Content that fails to parse gives a null document, which is not an array either, so this one
    // test covers both cases.
    if (!doc.isArray())
        return records;
    const QJsonArray array = doc.array();
    for (const QJsonValue& v : array) {
        // Other elements are skipped without rejecting the rest: [{"id":"a"}, 5] yields one
        // record.
        if (v.isObject())
            records.append(v.toObject().toVariantMap());
    }
    return records;
}

bool MultimeterHistoryFile::save(const QVariantList& records) const
{
    if (!QDir().mkpath(m_folder))
        return false;
    QJsonArray array;
    for (const QVariant& r : records)
        array.append(QJsonObject::fromVariantMap(r.toMap()));
    QString error;
    if (CheckedWrite::replaceFile(path(), QJsonDocument(array).toJson(QJsonDocument::Indented), &error))
        return true;
    // The stored file stays as it was; the records are still in memory and
    // go to disk with the next write that succeeds.
    qCDebug(lcDevice) << "MultimeterHistoryFile::save failed:" << path() << error;
    return false;
}
