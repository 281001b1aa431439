#pragma once

#include <QString>

// Points every per-user folder of the process (home, documents, data, cache,
// config, runtime) into one fresh throw-away folder and turns on Qt's test
// mode. Call first thing in main(), before any application object exists.
// Returns the root of the folder; it is removed when the process ends.
QString isolateUserFolders();

// The documents folder "Ampliq" the settings, logs and archives go to.
QString testDocumentsFolder();
