#include "platform/InstallerPlace.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

QString installerPlatformName()
{
    return QStringLiteral("windows");
}

QString installerFolder()
{
    // %TEMP% is already the user's own folder on Windows.
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

QString installerFileName()
{
    return QStringLiteral("Ampliq-installer.exe");
}

bool prepareInstallerFolder(const QString& folder)
{
    return !folder.isEmpty() && QDir().mkpath(folder);
}

bool openInstallerForWriting(QFile& file, const QString& path)
{
    file.setFileName(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool startInstaller(const QString& path)
{
    // The shell starts the installer (and asks for elevation when it needs
    // it); the path goes over as one argument, blanks and all.
    return QProcess::startDetached(QStringLiteral("explorer"), { QStringLiteral("file:///") + path });
}
