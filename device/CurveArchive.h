#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

// Recorded voltage/current curves on disk: "Curves/curve_<stamp>.json" with
// a CSV companion for spreadsheets. The JSON is written through a temporary
// file, so a failed write never leaves a half archive behind.
namespace curve {

struct Recording
{
    QVector<double> voltage;
    QVector<double> current;
    double sampleIntervalSec = 0.0;
    QString deviceId;
    QString deviceVersion;
};

struct ArchiveResult
{
    QString path;  // the JSON file; empty on failure
    QString error; // the English failure text, empty on success
    // The archive was written but its CSV companion was not (the English
    // failure text naming the CSV); empty otherwise.
    QString csvError;
};

struct LoadResult
{
    QVariantMap archive; // empty on failure
    QString error;
};

// A list of QML numbers as doubles; anything that is not a number is 0.
QVector<double> toNumbers(const QVariantList& values);

// General format, 6 significant digits: 0.08, 1, 0.5, 1e-07.
QString csvNumber(double value);
// Header plus one line per index, CR LF line ends; missing samples are 0.
QByteArray csvText(const Recording& recording);

QString archiveFileName(const QDateTime& when);
ArchiveResult writeArchive(const QString& folder, const Recording& recording, const QDateTime& when);
LoadResult loadArchive(const QString& filePath);
// The same over an archive's content; filePath goes into the map and the
// failure text.
LoadResult parseArchive(const QByteArray& content, const QString& filePath);

} // namespace curve
