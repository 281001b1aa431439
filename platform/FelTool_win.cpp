/*
 * Builds tool paths from the given folders without looking at the disk, so a returned path may
 * name a file that is not there.
 */
#include "platform/FelTool.h"

QString felToolPath(const QString& appDir)
{
    return appDir + QStringLiteral("/plugins/sunxi-tools/sunxi-fel.exe");
}

QStringList legacyFelDriverInstallerCandidates(const QString& appDir, const QString& workingDir)
{
    const QString name = QStringLiteral("sunxi-fel-USB-zadig-2.3.exe");
    return { appDir + QLatin1Char('/') + name, appDir + QStringLiteral("/deploy/") + name,
             workingDir + QStringLiteral("/deploy/") + name };
}
