#pragma once

#include <QString>

class QFile;

// Where the downloaded application installer lives and how it is started.
//
// On Linux the installer goes into a folder of the user's cache location that
// only the user can enter (mode 0700): a fixed file name in a shared temporary
// folder would let another local user plant a link there to redirect the
// write, or swap the file between its verification and its start. On Windows
// it is the user's own temporary folder, as the installer expects.

// The value of "platform" in the update check: "linux" or "windows".
QString installerPlatformName();

// The folder the installer is written to (not created here).
QString installerFolder();

// "Ampliq-installer" on Linux, "Ampliq-installer.exe" on Windows.
QString installerFileName();

// Creates folder if it is missing and makes sure it is private to the user.
// False when it cannot be made, or when something else (a file, a link, a
// folder of another user) is in its place.
bool prepareInstallerFolder(const QString& folder);

// Opens path write-only and truncated, creating it for the user only. A link
// at path is never followed: opening fails instead. On success file is open
// (its fileName() may be empty; callers keep the path themselves).
bool openInstallerForWriting(QFile& file, const QString& path);

// Starts the verified installer as a detached process without a shell. On
// Linux it is made executable for the user first.
bool startInstaller(const QString& path);
