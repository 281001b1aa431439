#pragma once

#include <QString>
#include <QStringList>

// Where the Allwinner FEL tool (sunxi-fel) is taken from: the copy shipped
// in the application folder first, then the system's own.
QString felToolPath(const QString& appDir);

// The older driver tool the settings page can start. Linux has none, so the
// list is empty and the action does nothing.
QStringList legacyFelDriverInstallerCandidates(const QString& appDir, const QString& workingDir);
