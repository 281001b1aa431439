#include "platform/LogArchive.h"

#include <KZip>
#include <QDir>

LogArchiveResult createLogArchive(const QString& sourceDir, const QString& archivePath)
{
    LogArchiveResult result;
    KZip zip(archivePath);
    if (!zip.open(QIODevice::WriteOnly)) {
        result.stdErr = zip.errorString();
        return result;
    }
    // An empty destination puts the folder's files at the root of the
    // archive, as "folder\*" does for the Windows archiver.
    const bool added = zip.addLocalDirectory(sourceDir, QString());
    const QString addError = added ? QString() : zip.errorString();
    const bool closed = zip.close();
    if (!added || !closed) {
        result.stdErr = added ? zip.errorString() : addError;
        result.exitCode = 1;
        return result;
    }
    result.ok = true;
    result.exitCode = 0;
    result.stdOut = QStringLiteral("%1 entries").arg(QDir(sourceDir).entryList(QDir::Files).size());
    return result;
}
