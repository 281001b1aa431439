/*
 * Stores a recorded curve as an indented JSON file with a CSV copy beside it, and reads the JSON
 * back as a map. writeArchive makes the folder, writes the JSON and only then the CSV; loadArchive
 * reads the bytes and leaves the rest to parseArchive, which needs no file. The keys are
 * snake_case on disk and camelCase in the map, so a new field has to be added on both sides.
 */
#include "device/CurveArchive.h"

#include "core/CheckedWrite.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace curve {

namespace {

// A NaN or infinite sample has no JSON form: Qt writes it as null, and samplesFrom turns that into
// 0.
QJsonArray toJson(const QVector<double>& values)
{
    QJsonArray array;
    for (double v : values)
        array.append(v);
    return array;
}

// Anything but an array, a missing key included, gives an empty list. An entry that is no number
// becomes 0 instead of being skipped, since a sample's place in the list gives its time.
QVariantList samplesFrom(const QJsonValue& value)
{
    QVariantList samples;
    const QJsonArray array = value.toArray();
    for (const QJsonValue& v : array)
        samples.append(v.isDouble() ? v.toDouble() : 0.0);
    return samples;
}

} // namespace

QVector<double> toNumbers(const QVariantList& values)
{
    QVector<double> numbers;
    numbers.reserve(values.size());
    for (const QVariant& v : values) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        numbers.append(ok ? d : 0.0);
    }
    return numbers;
}

QString csvNumber(double value)
{
    // QString::number ignores the locale, so the decimal mark is a point and cannot be taken for
    // the comma between fields. The six digits count from the first non-zero one: 1234567 becomes
    // 1.23457e+06.
    return QString::number(value, 'g', 6);
}

QByteArray csvText(const Recording& recording)
{
    QByteArray text = "index,time_sec,voltage,current\r\n";
    // The longer curve sets the row count. At 0.5 s, voltages 5, 5.1, 5.2 and currents 1, 2 end
    // with the row 2,1,5.2,0.
    const int rows = qMax(recording.voltage.size(), recording.current.size());
    for (int i = 0; i < rows; ++i) {
        const double v = i < recording.voltage.size() ? recording.voltage.at(i) : 0.0;
        const double c = i < recording.current.size() ? recording.current.at(i) : 0.0;
        text += QStringLiteral("%1,%2,%3,%4\r\n")
                    .arg(QString::number(i), csvNumber(i * recording.sampleIntervalSec), csvNumber(v), csvNumber(c))
                    .toUtf8();
    }
    return text;
}

QString archiveFileName(const QDateTime& when)
{
    return QStringLiteral("curve_%1.json").arg(when.toString(QStringLiteral("yyyyMMdd_HHmmss")));
}

ArchiveResult writeArchive(const QString& folder, const Recording& recording, const QDateTime& when)
{
    if (!QDir().mkpath(folder))
        return { QString(), QStringLiteral("Failed to create archive directory: %1").arg(folder), QString() };

    QJsonObject object;
    object.insert(QStringLiteral("created_at"), when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    object.insert(QStringLiteral("device_id"), recording.deviceId);
    object.insert(QStringLiteral("device_version"), recording.deviceVersion);
    object.insert(QStringLiteral("sample_interval_sec"), recording.sampleIntervalSec);
    object.insert(QStringLiteral("voltage_samples"), toJson(recording.voltage));
    object.insert(QStringLiteral("current_samples"), toJson(recording.current));

    const QString path = QDir(folder).filePath(archiveFileName(when));
    if (!CheckedWrite::replaceFile(path, QJsonDocument(object).toJson(QJsonDocument::Indented)))
        return { QString(), QStringLiteral("Failed to write curve archive: %1").arg(path), QString() };

    // The archive itself is whole at this point and is kept; a companion
    // that did not get onto the disk whole is reported with its own path
    // instead of being left cut short.
    QString csvPath = path;
    // Swaps just the last five characters, the .json that archiveFileName ends with; a .json in
    // the folder's name stays.
    csvPath.replace(csvPath.size() - 5, 5, QStringLiteral(".csv"));
    if (!CheckedWrite::replaceFile(csvPath, csvText(recording)))
        return { path, QString(), QStringLiteral("Failed to write curve archive: %1").arg(csvPath) };
    return { path, QString(), QString() };
}

LoadResult loadArchive(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return { {}, QStringLiteral("Failed to open curve archive: %1").arg(filePath) };
    return parseArchive(file.readAll(), filePath);
}

LoadResult parseArchive(const QByteArray& content, const QString& filePath)
{
    const QJsonDocument doc = QJsonDocument::fromJson(content);
    // Malformed or empty content gives a null document, which is no object, and neither is a
    // top-level array. Missing keys are no failure: they come out as empty texts, 0 or empty
    // lists.
    if (!doc.isObject())
        return { {}, QStringLiteral("Invalid curve archive: %1").arg(filePath) };
    const QJsonObject o = doc.object();
    QVariantMap archive;
    archive.insert(QStringLiteral("filePath"), filePath);
    archive.insert(QStringLiteral("createdAt"), o.value(QStringLiteral("created_at")).toVariant().toString());
    // Going through QVariant accepts a number too: a device_id of 42 gives the text 42, where
    // QJsonValue::toString() would give an empty one.
    archive.insert(QStringLiteral("deviceId"), o.value(QStringLiteral("device_id")).toVariant().toString());
    archive.insert(QStringLiteral("deviceVersion"), o.value(QStringLiteral("device_version")).toVariant().toString());
    archive.insert(QStringLiteral("sampleIntervalSec"), o.value(QStringLiteral("sample_interval_sec")).toDouble(0.0));
    archive.insert(QStringLiteral("voltageSamples"), samplesFrom(o.value(QStringLiteral("voltage_samples"))));
    archive.insert(QStringLiteral("currentSamples"), samplesFrom(o.value(QStringLiteral("current_samples"))));
    return { archive, QString() };
}

} // namespace curve
