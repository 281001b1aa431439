#pragma once

#include <QString>

// Shows an existing file selected in the system's file manager. Answers
// whether a file manager was asked to. The caller checks that the file
// exists.
bool revealInFileManager(const QString& filePath);
