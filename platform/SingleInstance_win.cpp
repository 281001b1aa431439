/*
 * The guard name is constant and the lock path depends only on the temporary folder, so copies
 * sharing that folder agree on both.
 */
#include "platform/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

QString singleInstanceServerName()
{
    return QStringLiteral("org.Ampliq.SingleInstance");
}

QString singleInstanceLockPath()
{
    // %TEMP% is per user on Windows.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
        .filePath(QStringLiteral("org.Ampliq.SingleInstance.lock"));
}
