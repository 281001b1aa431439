#include "device/MultimeterHistoryFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

QVariantList MultimeterHistoryFile::load() const
{
    QVariantList records;
    QFile file(path());
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return records;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isArray())
        return records;
    const QJsonArray array = doc.array();
    for (const QJsonValue& v : array) {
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
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(array).toJson(QJsonDocument::Indented));
    return file.commit();
}
