#pragma once

#include <QString>

// Packs every file of a folder into a zip archive, entries relative to the
// folder. The fields mirror an outside archiver's run so the caller logs
// the same line on every system.
struct LogArchiveResult
{
    bool ok = false;
    int exitCode = -1;
    QString stdOut;
    QString stdErr;
};

LogArchiveResult createLogArchive(const QString& sourceDir, const QString& archivePath);
