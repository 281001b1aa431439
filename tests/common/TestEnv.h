#pragma once

#include <QByteArray>
#include <QString>

// Points every per-user folder of the process (home, documents, data, cache,
// config, runtime) into one fresh throw-away folder and turns on Qt's test
// mode. Call first thing in main(), before any application object exists.
// Returns the root of the folder; it is removed when the process ends.
QString isolateUserFolders();

// The documents folder "Ampliq" the settings, logs and archives go to.
QString testDocumentsFolder();

// Writes content to path, making the folders on the way; executable adds
// the owner's execute bit (scripts the tests hand to the program).
bool writeTestFile(const QString& path, const QByteArray& content, bool executable = false);
