#include "platform/FelTool.h"

#include <QFileInfo>
#include <QStandardPaths>

QString felToolPath(const QString& appDir)
{
    const QString bundled = appDir + QStringLiteral("/plugins/sunxi-tools/sunxi-fel");
    if (QFileInfo(bundled).isExecutable())
        return bundled;
    const QString system = QStandardPaths::findExecutable(QStringLiteral("sunxi-fel"));
    // Neither: keep the bundled path, so the failure names where the tool
    // was expected.
    return system.isEmpty() ? bundled : system;
}

QStringList legacyFelDriverInstallerCandidates(const QString& /*appDir*/, const QString& /*workingDir*/)
{
    return {};
}
